// The fixture comes first: the application header must precede the window headers.
#include "core/external/PixelQueue.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/logindialog/SessionStartFixture.h"
#include "module/logindialog/controller/AvatarSetupMediator.h"
#include "module/logindialog/controller/DorvasMediator.h"
#include "module/logindialog/view/AcceptTosPopup.h"
#include "module/logindialog/view/AvatarSetupView.h"
#include "module/logindialog/view/DorvasPanel.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/Object.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::sessionstarttest {
namespace {

// The two values lie 86,400,000 ms apart, exactly one day, so they fall on either side of the age
// limit.
constexpr double kSixteenToday = 1262044800000.0;     // 2009-12-29, sixteen years before "now"
constexpr double kSixteenTomorrow = 1262131200000.0;  // 2009-12-30

using SessionStart = SessionStartTest;

// The birthday itself already counts as sixteen. One day short, the login stops at a dialog whose
// button is hidden. The same login manager then takes the second profile, which shows that the
// stop leaves nothing behind that blocks a later login.
TEST_F(SessionStart, SixteenTodayPassesTheAgeGateAndSixteenTomorrowIsStopped) {
    auto young = newProfile();
    young->setDateOfBirth(kSixteenTomorrow);
    login->handleLoggedInUser(young);
    auto dialog = modal->top<StandardDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isButtonHidden());
    EXPECT_EQ(dialog->copyText()->resource, "tooYoungPopup");
    // A start that has merely not happened yet would look the same, so pending work gets time to
    // run before its absence is checked.
    settle();
    EXPECT_FALSE(started());  // nothing else follows
    EXPECT_EQ(modal->shown.size(), 1u);

    auto grown = newProfile();
    grown->setDateOfBirth(kSixteenToday);
    login->handleLoggedInUser(grown);
    ASSERT_TRUE(wait([&] { return started(); }));
    EXPECT_EQ(record->profile(), grown);
}

TEST_F(SessionStart, TermsAreAcceptedBeforeTheStartAndARefusalEnablesThePopupAgain) {
    // Only the first acceptTC call is refused. The second press gets the usual answer and lets the
    // start go on.
    world.script("ProfileService", "acceptTC", 1, WorldReply::failure("Server.Error", "refused"));
    auto profile = newProfile();
    profile->setMustAcceptTCs(true);
    login->handleLoggedInUser(profile);
    auto popup = modal->top<AcceptTosPopup>();
    ASSERT_TRUE(popup);
    popup->initialize();
    EXPECT_EQ(popup->profileInfo(), profile);
    EXPECT_EQ(record->profile(), nullptr);

    popup->acceptButton()->dispatchEvent(std::make_shared<Event>(Text(MouseEvent::CLICK)));
    // The loop has not run since the click, so the popup must have disabled itself in the handler,
    // before any answer could arrive.
    EXPECT_FALSE(popup->componentsEnabled());
    EXPECT_FALSE(popup->acceptButton()->enabled());
    for (const auto& link : AcceptTosPopup::LINKS)
        EXPECT_FALSE(named<uikit::ResourceBoundedButton>(*popup, link.automationName)->enabled());
    // Calls accept() directly and so goes round the disabled button: the popup itself has to
    // ignore the press. The call count of 1 below, taken after the refusal came back, proves it.
    popup->accept();  // a second press while disabled sends nothing
    ASSERT_TRUE(wait([&] { return popup->componentsEnabled(); }));
    EXPECT_EQ(calls("ProfileService", "acceptTC"), 1);
    EXPECT_TRUE(popup->acceptButton()->enabled());
    EXPECT_EQ(record->profile(), nullptr);  // the start waits

    popup->accept();
    ASSERT_TRUE(wait([&] { return started(); }));
    EXPECT_EQ(calls("ProfileService", "acceptTC"), 2);
    EXPECT_FALSE(modal->top<AcceptTosPopup>());
    EXPECT_EQ(record->profile(), profile);
}

TEST_F(SessionStart, PolicyLinksOpenAsAnOverlayOfThePageElseInANewWindow) {
    auto shown = std::make_shared<AcceptTosPopup>();
    AcceptTosPopup& popup = *shown;
    popup.initialize();
    // Runs parallel to AcceptTosPopup::LINKS: entry i is the path that LINKS[i] has to open, so a
    // change of order there needs the same change here.
    const std::string expected[] = {"terms", "privacy", "cookies", "code-of-conduct"};
    for (std::size_t i = 0; i < 4; ++i) {
        named<uikit::ResourceBoundedButton>(popup, AcceptTosPopup::LINKS[i].automationName)
            ->dispatchEvent(std::make_shared<Event>(Text(MouseEvent::CLICK)));
        ASSERT_EQ(page->calls.size(), i + 1);
        EXPECT_EQ(page->calls[i].function, "client_overlay");
        ASSERT_EQ(page->calls[i].args.size(), 1u);
        // The policy address travels without a scheme inside the url parameter of the overlay
        // address; the fallback further down opens it with https instead.
        EXPECT_EQ(page->calls[i].args[0].asText().str(),
                  "https://web.kalvo.test/kalvo-web/overlay/overlay.do?url=//www.kalvo.test/" + expected[i] + "/");
    }
    EXPECT_TRUE(popup.componentsEnabled());  // a link changes nothing

    // With no page to call, the popup navigates itself, once and to a new window. The test calls
    // openPolicyPage() with the path name, without pressing a button.
    page->pageAvailable = false;
    popup.openPolicyPage("code-of-conduct");
    ASSERT_EQ(page->navigations.size(), 1u);
    EXPECT_EQ(page->navigations[0].url, "https://www.kalvo.test/code-of-conduct/");
    EXPECT_EQ(page->navigations[0].window, "_blank");
}

TEST_F(SessionStart, AnOrdinaryStartFillsTheUserDataAndTellsTheTrackers) {
    profiles.setRewards({"reward1", "reward2"});
    auto profile = newProfile();
    // The points at which level 12 is entered in the table come back as the last number of the
    // expected onLogin line; the 5000 set below is the number after the name.
    profile->setFamePoints(*FameLevelTable::entry(12));
    profile->setAccountInfoSince(5000);
    profile->setInviterProfileId(42);
    // This flag is what makes the page receive the single loginHook call checked below.
    login->informWebAfterLogin = true;
    login->handleLoggedInUser(profile);
    // This line is the signal that the start has run far enough for the user data and the tracking
    // lines to be checked.
    ASSERT_TRUE(wait([&] { return logged("showReactivationPopup 2"); }));

    EXPECT_EQ(record->profile(), profile);
    EXPECT_EQ(user->profileId(), static_cast<int32_t>(kOwnId));
    EXPECT_EQ(profile->avatarSex()->val(), "FEMALE");
    EXPECT_EQ(profile->activityStreamPrivacySetting()->val(), "EVERYBODY");
    // An ordinary start leaves -1 here, while the first-session test expects 0. The value
    // therefore tells which way the start went.
    EXPECT_EQ(profile->loginRewardStatus(), -1);
    auto own = profile->mySocialNetworkFriendInfo();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->profileId(), static_cast<int32_t>(kOwnId));
    EXPECT_TRUE(own->isKalvoFriend());
    EXPECT_EQ(own->level(), 7);  // from the compact profile
    // The features are on: the invite entry heads the list.
    ASSERT_EQ(profile->socialNetworkFriendInfos()->length(), 1u);
    auto invite = profile->socialNetworkFriendInfos()->items()[0].as<SocialNetworkFriendInfo>();
    ASSERT_TRUE(invite);
    // The largest int32_t, so no other entry can have a higher level than the invite entry.
    EXPECT_EQ(invite->level(), 2147483647);

    const std::vector<std::string> expected = {"login", "trackPage /Client/Login", "track onLogin Own 5000 3 12"};
    for (const auto& line : expected) EXPECT_TRUE(logged(line)) << line;
    // logged() only shows that a line is there; the count shows that the login was not announced
    // twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "login"), 1);
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].function, "loginHook");
    // The inviter's id on the profile, 42, leads to a friendship request of its own. The wait is
    // separate because the request may arrive later than the lines checked above.
    ASSERT_TRUE(wait([&] { return calls("ProfileService", "requestFriendship") == 1; }));
    const auto request = world.calls("ProfileService", "requestFriendship")[0].arguments;
    EXPECT_NE(request.find("42"), std::string::npos) << request;
    EXPECT_NE(request.find("Own invites you"), std::string::npos) << request;
    settle();
    // Read only after settle(), since a reset entry would arrive late. The counterpart is the test
    // with a foreign avatar directory, where this entry is filled.
    EXPECT_EQ(resetEntry(), "");  // the avatar directory is the user's
}

// One start: the room the host asked for, the room on the profile, the platform, and the override
// that should result.
struct RoomCase {
    const char* launchRoom;  // "" for none
    const char* target;
    bool mobile;
    const char* expected;  // "" for no override
};

class StartRoom : public SessionStartTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(StartRoom, TheTargetRoomIsTheStartRoomUnlessTheHostNamedOne) {
    const RoomCase& c = GetParam();
    // The launch parameter is set only when the case has one, so a missing room is really absent
    // and not an empty text.
    if (*c.launchRoom) client.parameters().values["room"] = c.launchRoom;
    // Has to be enabled before the login, because the start reads the feature when it decides on
    // the room.
    if (c.mobile) features::enable(features::mobile);
    auto profile = newProfile();
    profile->setTargetIsrn(Text(c.target));
    login->handleLoggedInUser(profile);
    ASSERT_TRUE(wait([&] { return started(); }));
    auto& overrides = client.facade().parameterOverrides;
    const auto it = overrides.find("room");
    // A missing key reads as an empty text, which is how the cases write "no override".
    EXPECT_EQ(it == overrides.end() ? std::string() : it->second.str(), c.expected);
}

// In order: the profile's target becomes the room; a room named by the host keeps the target out;
// on mobile the target "1-3100-0" is not taken; on mobile the target "0-1234567-1", which carries
// the user's own id, is.
INSTANTIATE_TEST_SUITE_P(Cases, StartRoom,
                         ::testing::Values(RoomCase{"", "1-3100-0", false, "1-3100-0"},
                                           RoomCase{"1-7-0", "0-1234567-0", false, ""},
                                           RoomCase{"", "1-3100-0", true, ""},
                                           RoomCase{"", "0-1234567-1", true, "0-1234567-1"}));

// Follows the whole chain of a first session: the template is bought, stored and announced, the
// session starts, the free starter items are bought and the first room is requested. The purchases
// are checked by index, so their order is part of what the test fixes.
TEST_F(SessionStart, AFirstSessionSetsTheTemplateUpThenBuysStarterItemsAndMakesTheFirstRoom) {
    // With a name set beforehand the set-up takes this template and does not have to ask the user.
    Mapping::getInstance().setSsoAvatarTemplateName(Text("T1"));
    auto config = std::make_shared<AvatarConfig>();
    auto slots = makeObject();
    auto hair = std::make_shared<ArrayCollection>();
    hair->addItem(Value(Text("hair_1")));
    auto torso = std::make_shared<ArrayCollection>();
    torso->addItem(Value(Text("torso_1")));
    torso->addItem(Value(Text("torso_2")));
    slots->set(Text("hair"), Value(hair));
    slots->set(Text("torso"), Value(torso));
    // The template maps each slot to a list of items. One hair and two torso items make three in
    // all, and they are bought together in the first purchase.
    config->setCompressedSkus(slots);
    put("object:/Shared/AvatarTemplates/T1", config);
    // Free clothes and a free decoration; a priced and a leveled one stay out.
    shop.addProduct(
        {.id = 1, .sku = "F_AC_Basic_trouser_capri01", .type2 = "FEMALE_TROUSER", .attributes = {{"price", "0"}}});
    shop.addProduct({.id = 2, .sku = "F_AC_Hair_Bob_05", .type2 = "FEMALE_HAIR", .attributes = {{"price", "5"}}});
    shop.addProduct({.id = 3,
                     .sku = "F_Extra_Bracelet06",
                     .type2 = "FEMALE_EXTRA",
                     .attributes = {{"price", "0"}, {"reqLevel", "3"}}});
    shop.addProduct({.id = 4, .sku = "UR_DEC_Vase_Bambus_01", .type2 = "DECORATION", .attributes = {{"price", "0"}}});
    worldController->roomAnswer = Value(Text("0-1234567-0"));  // the room was there already

    // The picture under /FirstRun/ is what sends this profile into the avatar set-up; a profile
    // made with the fixture's defaults starts without it.
    auto profile = newProfile("/FirstRun/female.png");
    profile->setSessionCount(1);
    profile->setTargetIsrn(Text("1-3100-0"));
    login->handleLoggedInUser(profile);
    // Three purchases are due: the template's items, the free clothes and the free decoration.
    // Waiting for the third makes the indexes below valid.
    ASSERT_TRUE(waitFrames([&] { return logged("login") && calls("ShopService", "purchase") == 3; }));

    const auto purchases = world.calls("ShopService", "purchase");
    EXPECT_NE(purchases[0].arguments.find("hair_1"), std::string::npos) << purchases[0].arguments;
    EXPECT_NE(purchases[0].arguments.find("torso_2"), std::string::npos);
    EXPECT_NE(purchases[0].arguments.find("AVATAR_INIT"), std::string::npos);
    EXPECT_NE(purchases[1].arguments.find("F_AC_Basic_trouser_capri01"), std::string::npos) << purchases[1].arguments;
    // The item with price 5 and the one with required level 3 were offered by the shop, so their
    // absence shows that the client filtered them out before buying.
    EXPECT_EQ(purchases[1].arguments.find("F_AC_Hair_Bob_05"), std::string::npos);
    EXPECT_EQ(purchases[1].arguments.find("F_Extra_Bracelet06"), std::string::npos);
    EXPECT_NE(purchases[1].arguments.find("\"avatar\""), std::string::npos);
    EXPECT_NE(purchases[1].arguments.find("AVATAR_INIT"), std::string::npos);
    EXPECT_NE(purchases[2].arguments.find("UR_DEC_Vase_Bambus_01"), std::string::npos) << purchases[2].arguments;
    EXPECT_NE(purchases[2].arguments.find("USER_ROOM_INIT"), std::string::npos);

    const auto stores = repository.stores();
    ASSERT_FALSE(stores.empty());
    // The folder comes from the profile id: 1234567 is padded to nine digits, 001234567, and split
    // into groups of three, 001/234/567.
    EXPECT_EQ(stores[0][0].uri, "object:/User/001/234/567/AvatarConfig");
    const auto baseCalls = world.calls("ProfileService", "setAvatarBaseUri");
    ASSERT_EQ(baseCalls.size(), 1u);
    EXPECT_NE(baseCalls[0].arguments.find("s3:/Shared/AvatarTemplates/T1"), std::string::npos);
    // The service is sent the s3 form of the template path, while the client's own base profile
    // must end up with the matching https address and a trailing /swf.
    ASSERT_TRUE(wait([&] {
        return host->getBaseProfileInfo(kOwnId)->avatarDir() ==
               "https://avatars.kalvo.test/Shared/AvatarTemplates/T1/swf";
    }));

    EXPECT_EQ(std::count(log.begin(), log.end(), "login"), 1);  // the set-up's, none of the start's own
    EXPECT_TRUE(logged("setGiftsDelay 240000"));
    EXPECT_TRUE(logged("trackPage /Client/Login/Firstsession"));
    EXPECT_TRUE(logged("createAndJoinUserRoom none none 0 0 0 0 111"));
    EXPECT_EQ(profile->loginRewardStatus(), 0);  // no ordinary start
    client.advance(PixelQueue::kSpacingMs);      // pixels go at most one per spacing
    bool pixel = false;
    // The page may have received other calls as well, so all are searched. The function name is
    // compared first, so args[0] is read only for a call of the expected kind.
    for (const auto& call : page->calls)
        pixel = pixel ||
                (call.function == "setAdIframeTarget" &&
                 call.args[0].asText() == "//de.kalvo.test/kalvo-web/partner/doiTrackingPixel.do?profileId=1234567");
    EXPECT_TRUE(pixel);
    settle();
    // Both helpers must have left the login context once their work is done; a member still
    // registered would be found here by name.
    EXPECT_FALSE(client.facade().retrieveMediator(Text(kLoginContext), Text("AvatarSetup")));
    EXPECT_FALSE(client.facade().retrieveMediator(Text(kLoginContext), Text("MyStuffInitializer")));
}

TEST_F(SessionStart, ALaterSessionGetsNoStarterItemsAndNoRoom) {
    auto profile = newProfile();
    profile->setSessionCount(2);
    record->setProfile(profile);
    // Called directly, without a login before it, so whatever appears in the log or at the shop
    // comes from this step alone.
    login->initializeStuffIfFirstSession();
    settle();
    EXPECT_EQ(calls("ShopService", "getProductsBySku"), 0);
    EXPECT_TRUE(log.empty());

    // A first session whose target is the first room already: the items, no room.
    profile->setSessionCount(1);
    // The middle part is the user's own id, so the target already is the room a first session
    // would make. In the long test above the target is "1-3100-0", and there the room is
    // requested.
    profile->setTargetIsrn(Text("0-1234567-0"));
    login->initializeStuffIfFirstSession();
    ASSERT_TRUE(wait([&] { return calls("ShopService", "getProductsBySku") == 1; }));
    settle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(calls("ShopService", "purchase"), 0);  // the catalogue knows none of them
    EXPECT_FALSE(client.facade().retrieveMediator(Text(kLoginContext), Text("MyStuffInitializer")));
}

// Here the template was chosen in advance, so there is no view in which to choose again: the
// set-up gives up and the start goes on. Nothing may be stored or announced for the template that
// failed, but the starter items are still looked up.
TEST_F(SessionStart, ASetUpThatCannotLoadTheTemplateStillStartsTheSession) {
    Mapping::getInstance().setSsoAvatarTemplateName(Text("Missing"));
    repository.putFailing("object:/Shared/AvatarTemplates/Missing");
    auto profile = newProfile("/FirstRun/female.png");
    profile->setSessionCount(1);
    login->handleLoggedInUser(profile);
    ASSERT_TRUE(waitFrames([&] { return logged("login"); }));
    ASSERT_TRUE(wait([&] { return calls("ShopService", "getProductsBySku") == 1; }));
    EXPECT_EQ(calls("ProfileService", "setAvatarBaseUri"), 0);
    EXPECT_TRUE(repository.stores().empty());
}

// The counterpart of the test above: when the user chooses, a failed template keeps the view open
// with an error text, and the session starts only after a choice that loads.
TEST_F(SessionStart, WithoutAChosenTemplateTheUserPicksOneAndMayPickAgainAfterAFailure) {
    Mapping::getInstance().setSsoAvatarTemplateName(Text());
    auto templates = std::make_shared<AvatarSelectedTemplates>();
    auto female = std::make_shared<ArrayCollection>();
    // The list offers a template that cannot be loaded, so the failure shows up only when it is
    // chosen.
    female->addItem(Value(Text("Missing")));
    female->addItem(Value(Text("Fem02")));
    templates->setFemaleTemplateNames(female);
    put("object:/Shared/AvatarTemplates/SelectedTemplates", templates);
    repository.putFailing("object:/Shared/AvatarTemplates/Missing");
    put("object:/Shared/AvatarTemplates/Fem02", std::make_shared<AvatarConfig>());

    auto profile = newProfile("/FirstRun/female.png");
    login->handleLoggedInUser(profile);
    auto view = modal->top<AvatarSetupView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->sexValue(), "FEMALE");
    // The names come from the repository and are not there when the view opens, so choosing has to
    // wait for both of them.
    ASSERT_TRUE(waitFrames([&] { return view->templateNames().size() == 2; }));
    view->choose(Text("Missing"));
    ASSERT_TRUE(waitFrames([&] { return view->errorText() == "Error loading avatar config!"; }));
    EXPECT_FALSE(logged("login"));  // the set-up waits for another choice
    EXPECT_TRUE(modal->top<AvatarSetupView>());

    view->choose(Text("Fem02"));
    ASSERT_TRUE(waitFrames([&] { return calls("ProfileService", "setAvatarBaseUri") == 1; }));
    EXPECT_TRUE(logged("login"));
    EXPECT_EQ(calls("ShopService", "purchase"), 0);  // a template without items buys nothing
    // Exactly one store: the failed choice must not have written a config for the user.
    ASSERT_EQ(repository.stores().size(), 1u);
    const auto baseCalls = world.calls("ProfileService", "setAvatarBaseUri");
    ASSERT_EQ(baseCalls.size(), 1u);
    EXPECT_NE(baseCalls[0].arguments.find("s3:/Shared/AvatarTemplates/Fem02"), std::string::npos);
    EXPECT_FALSE(modal->top<AvatarSetupView>());  // removed with the member
}

TEST_F(SessionStart, ADefaultAvatarGetsTheDefaultTemplateOfTheSexAndItsDescriptionRewritten) {
    // A name from the registration is present, yet a profile with a default avatar must get the
    // default template of its sex.
    Mapping::getInstance().setSsoAvatarTemplateName(Text("FromRegistration"));
    auto templates = std::make_shared<AvatarSelectedTemplates>();
    // Names are given for both sexes, but only Fem01 has a config in the repository.
    templates->setDefaultFemaleTemplateName(Text("Fem01"));
    templates->setDefaultMaleTemplateName(Text("Male01"));
    put("object:/Shared/AvatarTemplates/SelectedTemplates", templates);
    put("object:/Shared/AvatarTemplates/Fem01", std::make_shared<AvatarConfig>());
    auto style = std::make_shared<AvatarStyle>();
    style->setName(Text("mine"));
    // The style points at the same default avatar as the profile's picture, so the description
    // still refers to what is being replaced and has to be rewritten.
    style->setAvatarBaseUri(Text("s3:/Shared/DefaultAvatar/Type3/f"));
    auto styles = std::make_shared<ArrayCollection>();
    styles->addItem(Value(std::static_pointer_cast<Object>(style)));
    auto description = std::make_shared<AvatarDescription>();
    description->setAvatarStyles(styles);
    put("object:/User/001/234/567/AvatarDescription", description);
    put("object:/User/001/234/567/AvatarConfig", std::make_shared<AvatarConfig>());

    auto profile = newProfile("/Shared/DefaultAvatar/Type3/f.png");
    login->handleLoggedInUser(profile);
    // Two writes are expected, first the config and then the description; the indexes below rely
    // on that order.
    ASSERT_TRUE(waitFrames([&] { return repository.stores().size() == 2; }));
    EXPECT_FALSE(modal->top<AvatarSetupView>());  // nobody is asked
    const auto baseCalls = world.calls("ProfileService", "setAvatarBaseUri");
    ASSERT_EQ(baseCalls.size(), 1u);
    EXPECT_NE(baseCalls[0].arguments.find("s3:/Shared/AvatarTemplates/Fem01"), std::string::npos);
    const auto stores = repository.stores();
    EXPECT_EQ(stores[0][0].uri, "object:/User/001/234/567/AvatarConfig");
    EXPECT_EQ(stores[1][0].uri, "object:/User/001/234/567/AvatarDescription");
    // The description was put into the repository above, so this write replaces an existing object
    // and has to be allowed to.
    EXPECT_TRUE(stores[1][0].allowUpdate);
    // The pool was there only after loading: the registration's choice stays.
    EXPECT_EQ(Mapping::getInstance().ssoAvatarTemplateName(), "FromRegistration");
}

TEST_F(SessionStart, AForeignAvatarDirectoryIsResetToTheNakedTemplateAndLogged) {
    auto templates = std::make_shared<AvatarSelectedTemplates>();
    templates->setNakedMaleTemplateName(Text("nakedM"));
    templates->setNakedFemaleTemplateName(Text("nakedF"));
    put("object:/Shared/AvatarTemplates/SelectedTemplates", templates);
    // The folder 009/999/999 stands for the id 9999999, while the user 1234567 would own
    // 001/234/567. This mismatch is what makes the directory foreign.
    auto profile = newProfile("/User/009/999/999/Avatars/1/thumb.png", "/User/009/999/999/Avatars/1/swf");
    // With the sex unknown, the expected template is the female one.
    profile->setSex(Sex::UNKNOWN);
    login->handleLoggedInUser(profile);
    ASSERT_TRUE(waitFrames([&] { return calls("ProfileService", "setAvatarBaseUri") == 1; }));
    EXPECT_NE(world.calls("ProfileService", "setAvatarBaseUri")[0].arguments.find("s3:/Shared/AvatarTemplates/nakedF"),
              std::string::npos);
    // The log entry travels separately from the setAvatarBaseUri call and may arrive after it, so
    // it gets its own wait.
    ASSERT_TRUE(wait([&] { return !resetEntry().empty(); }));
    const std::string entry = resetEntry();
    EXPECT_NE(entry.find("AvatarDirResetTool: User 1234567 has invalid AvatarDir"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Old AvatarDir: /User/009/999/999/Avatars/1/swf"), std::string::npos);
    EXPECT_NE(entry.find("IllegalState.invalidAvatarDir"), std::string::npos);
    ASSERT_TRUE(wait([&] {
        return host->getBaseProfileInfo(kOwnId)->avatarDir() ==
               "https://avatars.kalvo.test/Shared/AvatarTemplates/nakedF/swf";
    }));
}

// On a reconnect the login must not replace the profile object, because others may already hold
// it: the new values are copied into the held one. The room is requested at once, while the
// callback waits for the answer about the rewards.
TEST_F(SessionStart, AReconnectRefreshesTheHeldProfileAndReturnsToTheRoomAfterTheRewards) {
    auto held = newProfile();
    held->setEmail(Text("held@kalvo.test"));
    held->setName(Text("Old"));
    record->setProfile(held);
    bool reconnectingWhenCalled = true;
    int callbacks = 0;
    login->reconnect(Text("0-1234567-0"), std::make_shared<Function>([&](Args) {
                         ++callbacks;
                         // Read inside the callback, because by then the reconnect has to be over
                         // already: code called from here must not see the old state.
                         reconnectingWhenCalled = !login->reconnecting.isNull();
                         return Value();
                     }));
    // The answer is held back until release(), which opens a window for checking that the room
    // change has been requested while the callback has not yet run.
    world.script("ProfileService", "claimRewards", 1, WorldReply::asUsual().held("rewards"));
    auto fresh = newProfile();
    fresh->setName(Text("New"));
    login->handleLoggedInUser(fresh);
    EXPECT_EQ(record->profile(), held);  // the same object stays bound
    EXPECT_EQ(held->name(), "New");
    EXPECT_EQ(held->email(), "held@kalvo.test");  // a null value copies nothing
    EXPECT_TRUE(logged("requestRoomChange 0-1234567-0 1101"));
    EXPECT_EQ(callbacks, 0);
    world.release("rewards");
    ASSERT_TRUE(wait([&] { return callbacks == 1; }));
    EXPECT_FALSE(reconnectingWhenCalled);
    // The callback is dropped after its one use, so a later login cannot call it again.
    EXPECT_FALSE(login->onReconnected);

    // A failing claim still ends the reconnect.
    world.script("ProfileService", "claimRewards", 2, WorldReply::failure("Server.Error", "down"));
    login->reconnect(Text("1-3100-0"), std::make_shared<Function>([&](Args) {
                         ++callbacks;
                         return Value();
                     }));
    login->handleLoggedInUser(newProfile());
    ASSERT_TRUE(wait([&] { return callbacks == 2; }));
    EXPECT_TRUE(login->reconnecting.isNull());
}

TEST_F(SessionStart, TheDorvasPanelHoldsTheStartUntilItCloses) {
    Mapping::getInstance().dorvasPlaceholderMailDomain = Text("@import.kalvo.test");
    // Each address meets only half of the condition: the first has the prefix but another domain,
    // the second the domain but no prefix. The address used further down has both and is accepted.
    for (const char* address : {"dorvas_1@mail.test", "someone@import.kalvo.test"}) {
        auto other = newProfile();
        other->setEmail(Text(address));
        EXPECT_FALSE(login->checkDorvasUser(other)) << address;
    }

    auto profile = newProfile();
    profile->setEmail(Text("dorvas_77@import.kalvo.test"));
    std::shared_ptr<IMyProfileInfo> heard;
    ASSERT_TRUE(login->checkDorvasUser(profile));
    // checkDorvasUser() does more than test the address: it has registered this member in the
    // login context, and the member has opened the panel.
    auto member = std::dynamic_pointer_cast<DorvasMediator>(
        client.facade().retrieveMediator(Text(kLoginContext), Text(DorvasMediator::NAME)));
    ASSERT_TRUE(member);
    auto panel = modal->top<DorvasPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->myProfileInfo(), profile);
    auto listening = member->addEventListener(Text(DorvasMediator::CLOSE), [&](Event& e) {
        EXPECT_EQ(e.target(), static_cast<Object*>(member.get()));
        // The profile has to be taken while the event runs. The member lets go of it afterwards,
        // as the check after done() shows.
        heard = member->myProfileInfo();
    });
    EXPECT_EQ(record->profile(), nullptr);

    // The checks up to the removed panel follow without running the loop, so closing is finished
    // when done() returns. Only the start that it releases has to be waited for.
    panel->done();
    EXPECT_EQ(heard, profile);
    EXPECT_FALSE(member->myProfileInfo());
    EXPECT_FALSE(modal->top<DorvasPanel>());
    ASSERT_TRUE(wait([&] { return started(); }));
    EXPECT_EQ(record->profile(), profile);
}

// The same close event has to come when nobody presses anything and the context simply goes away.
// Otherwise a start waiting for the panel would never hear of its end.
TEST_F(SessionStart, ADorvasMemberAnnouncesItsCloseWhenItsContextIsDeleted) {
    auto member = std::make_shared<DorvasMediator>(newProfile());
    auto context = client.facade().createContext(Text("com.kalvo::Other"), Text(), {}, {member});
    std::shared_ptr<IMyProfileInfo> heard;
    // As in the test above, the profile must still be readable during the event, although the
    // member is being taken down.
    auto listening =
        member->addEventListener(Text(DorvasMediator::CLOSE), [&](Event&) { heard = member->myProfileInfo(); });
    ASSERT_TRUE(modal->top<DorvasPanel>());
    client.facade().deleteContext(Text("com.kalvo::Other"));
    EXPECT_TRUE(heard);
    EXPECT_FALSE(modal->top<DorvasPanel>());
}

TEST_F(SessionStart, AnInvitationCodeOfADynamicLinkIsSentDecoded) {
    // The message sent with the code contains the user's name, so the record needs a profile
    // before a link arrives.
    record->setProfile(newProfile());
    record->setProfileId(kOwnId);
    struct Access : LoginMediator {
        using LoginMediator::receivedDynamicLink;
    };
    auto& open = static_cast<Access&>(*login);
    // The first link has no query and the second has no iCode; neither may cause a call.
    open.receivedDynamicLink(Text("kalvo://open"));
    open.receivedDynamicLink(Text("kalvo://open?a=1&code=x"));
    // The code comes after a second question mark, is percent-encoded and appears twice. The first
    // value wins, and "ab%20cd" is sent as "ab cd".
    open.receivedDynamicLink(Text("kalvo://open?x=1?a=1&iCode=ab%20cd&iCode=second"));
    ASSERT_TRUE(wait([&] { return calls("ProfileService", "requestFriendshipByInvitationCode") == 1; }));
    // Gives a wrongly sent second request time to arrive, so that the size of 1 below also covers
    // the first two links and the repeated parameter.
    settle();
    const auto sent = world.calls("ProfileService", "requestFriendshipByInvitationCode");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].arguments.find("\"ab cd\""), std::string::npos) << sent[0].arguments;
    EXPECT_NE(sent[0].arguments.find("Own invites you"), std::string::npos);
}

}  // namespace
}  // namespace kalvo::sessionstarttest
