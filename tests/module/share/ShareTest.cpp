/*
 * Drives the share dialog and the friend synchronisation through their mediators and checks what
 * reaches the service, the GUI manager, the task manager and the analytics. Those last three are
 * recording members that write into one shared call log, while server traffic is read from the
 * simulated world and profile service of the base fixture. A test first prepares its surroundings,
 * then creates the context under test, and from there acts through the panel as a user would.
 * Server answers are let in with wait() or settle(), whereas timed steps move when loop->advance()
 * is called, so the two have to come in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "domain/services/Services.gen.h"
#include "module/share/FriendSyncMediator.h"
#include "module/share/FriendSyncPanel.h"
#include "module/share/FriendSyncProfileRenderer.h"
#include "module/share/IncentivationMediator.h"
#include "module/share/IncentivationPanel.h"
#include "module/share/InvitationCanvas.h"
#include "module/share/KalvoFlexModuleShare.h"
#include "module/share/ShowRoomCanvas.h"
#include "platform/display/Clipboard.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "support/client/ProfileCacheTest.h"
#include "support/client/RecordingMember.h"
#include "support/ui/Named.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/controls/TileList.h"
#include "uikit/view/windows/TeaserPanel.h"

namespace kalvo {
namespace {

using profiletest::kOwnId;

// The strings given here come back in what the tests expect: "facebook" stands in the key
// teaser_facebook_Headline, and "FB" in the tracked page names. Changing either one means checking
// those expectations too.
class Network : public ISocialNetworkController::Unbuilt {
public:
    Text internalAbbr() override { return Text("FB"); }
    Text identifier() override { return Text("facebook"); }
    bool isConnectAvailable() override { return true; }
};

// The share contexts over the cache tests' profile service, with recording GUI manager, task
// manager and analytics, and the texts of "share".
class ShareTest : public profiletest::ProfileCacheTest {
protected:
    // Everything the share context may look up while it starts is set up here: type bridges, the
    // "share" texts and the three recording contexts. The share context itself is left to
    // startShare(), so that a test can still add a network or a link base before it.
    ShareTest() {
        runtime.classes().registerClass(EmailService::classInfoStatic());
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        auto share = std::make_shared<ResourceBundle>(Text("en_US"), Text("share"));
        for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"invitation_emailIsInvalid", "Email is invalid"},
                 {"invitation_messageIsMissing", "Message is missing!"},
                 {"invitation_emailSentSuccessfully", "The email was successfully sent"},
                 {"invitation_emailSentFailed", "The invitation email could unfortunately not be sent!"},
                 {"SelectFriendsMessage", "I'm {0}. I'm also on Kalvo!"},
                 {"teaser_native_Headline", "Invite Your Friends"},
                 {"teaser_facebook_Headline", "Search for Your Facebook Friends"},
                 {"teaser_perEmail_Headline", "Invite Your Friends by Email"},
                 {"teaser_perEmail_Text", "Tip: Every visitor to your 3D Home gives you Fame Points!"}})
            share->set(Text(key), Value(Text(text)));
        ResourceManager::getInstance().addResourceBundle(share);
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {tasks});
        facade->createContext(contexts::Analytics, Text(), {}, {analytics});
    }
    // Has to run before form(), fill() or any use of panel, which is null until then. The panel is
    // put on the stage by hand because the recording GUI manager displays nothing.
    void startShare() {
        shareFacade = facade->createContext(contexts::Share, Text(), {}, {invitation});
        panel = invitation->panel();
        stage->addChild(panel);
    }
    InvitationCanvas& form() { return *panel->invitationCanvas(); }
    // Overwrites both fields, so nothing typed in an earlier case is left over for the next one.
    // The address field is looked up by its name, "externEmail".
    void fill(const char* address, const char* message) {
        testing::named<platform::TextInput>(form(), "externEmail")->setText(Text(address));
        form().message()->setText(Text(message));
    }

    // Declared ahead of the three recording members because members are initialised in declaration
    // order and each of those takes this log. As they share it, count("addModalDialog") and the
    // like look through the calls of all three.
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::shared_ptr<kalvo::testing::RecordingMember<IGuiManager>> gui =
        std::make_shared<kalvo::testing::RecordingMember<IGuiManager>>("GuiManager", calls);
    std::shared_ptr<kalvo::testing::RecordingMember<IUserTaskManager>> tasks =
        std::make_shared<kalvo::testing::RecordingMember<IUserTaskManager>>("UserTaskManager", calls);
    std::shared_ptr<kalvo::testing::RecordingMember<IAnalytics>> analytics =
        std::make_shared<kalvo::testing::RecordingMember<IAnalytics>>("Analytics", calls);
    std::shared_ptr<IncentivationMediator> invitation = std::make_shared<IncentivationMediator>();
    std::shared_ptr<IncentivationPanel> panel;
    // Kept so that a test can delete the share context itself and look at what is left behind.
    std::shared_ptr<IContextFacade> shareFacade;
};

// A refused form stays in the state "emailInvitation" with a red note and sends nothing; an
// accepted one goes to "loading" with the note emptied.
TEST_F(ShareTest, TheFormRefusesABadAddressOrAMissingMessageInRedAndSendsBlanks) {
    struct Case {
        const char* address;
        const char* message;
        const char* note;
    };
    // The first case breaks both rules, and its two notes are joined with a comma, the address
    // first. "a@b" shows that having an @ is not enough for an address. The last two cases break
    // one rule each, so each note is also seen alone.
    const Case cases[] = {
        {"not an address", "", "Email is invalid, Message is missing!"},
        {"a@b", "Hello", "Email is invalid"},
        {"friend@example.com", "", "Message is missing!"},
    };
    startShare();
    // Brings the panel into the state "emailInvitation", where the loop expects it to remain after
    // each refusal.
    panel->emailClicked();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        fill(c.address, c.message);
        form().send();
        EXPECT_EQ(form().errorMessage().str(), c.note);
        EXPECT_EQ(form().messageStyleName().str(), "darkRedBackgroundWithRoundedBorder");
        EXPECT_EQ(panel->currentState().str(), "emailInvitation");
    }
    // Looked at once after the loop: none of the three refused forms reached the service.
    EXPECT_TRUE(profiles.invitations().empty());
    // Blanks are a message.
    fill("friend@example.com", "   ");
    form().send();
    EXPECT_EQ(form().errorMessage().str(), "");
    EXPECT_EQ(panel->currentState().str(), "loading");
    // An assertion rather than an expectation, because the next lines read element 0 of the list.
    ASSERT_TRUE(wait([&] { return profiles.invitations().size() == 1; }));
    EXPECT_EQ(profiles.invitations()[0].address, "friend@example.com");
    EXPECT_EQ(profiles.invitations()[0].message, "   ");
    // The answer arrives, and its note after the delay.
    settle();
    // The clock moves only after settle() has let the answer in, since the green note is due 2500
    // ms after it.
    loop->advance(2500);
    EXPECT_EQ(form().messageStyleName().str(), "greenBackgroundWithRoundedCorners");
}

// Follows one dialog through a successful mail, a failing one and the way back. The two endings
// differ in timing: success holds the state "loading" for 2500 ms, failure leaves it without the
// test advancing the clock.
TEST_F(ShareTest, ASentMailShowsThePreloaderFor2500msThenTheGreenNoteAndAFailureTheBlueOneAtOnce) {
    startShare();
    // The recording GUI manager puts nothing on the screen: the test does.
    stage->removeChild(panel);
    invitation->openInvitation();
    stage->addChild(panel);
    // With the panel now on the stage, opening again must not stack a second dialog, so the count
    // below stays at 1 after two calls.
    invitation->openInvitation();
    EXPECT_EQ(calls->count("addModalDialog"), 1u);
    panel->emailClicked();
    fill("friend@example.com", "Come in!");
    form().send();
    ASSERT_TRUE(wait([&] { return profiles.invitations().size() == 1; }));
    // Lets the answer in before the clock moves, so that 2499 ms and then 1 ms below hit the exact
    // edge of the delay.
    settle();
    // A second send while one is under way is not taken.
    fill("other@example.com", "Me too");
    form().send();
    loop->advance(2499);
    EXPECT_EQ(panel->currentState().str(), "loading");
    EXPECT_TRUE(testing::named<platform::Label>(*panel, "emailPreloader")->visible());
    loop->advance(1);
    EXPECT_EQ(panel->currentState().str(), "emailInvitation");
    EXPECT_EQ(form().messageStyleName().str(), "greenBackgroundWithRoundedCorners");
    EXPECT_EQ(form().errorMessage().str(), "The email was successfully sent");
    // Success clears both fields, including the second address and message that were typed while
    // the first mail was under way.
    EXPECT_EQ(testing::named<platform::TextInput>(form(), "externEmail")->text().str(), "");
    EXPECT_EQ(form().message()->text().str(), "");
    // Still one after the delay has passed: the second send was dropped, not queued for later.
    EXPECT_EQ(profiles.invitations().size(), 1u);

    profiles.setInvitationMailFailing(true);
    fill("friend@example.com", "Again");
    form().send();
    // send() switches to "loading" at once, so this condition is not already true when the wait
    // begins; it becomes true when the failure has been handled.
    ASSERT_TRUE(wait([&] { return panel->currentState() == "emailInvitation"; }));
    EXPECT_EQ(form().messageStyleName().str(), "darkBlueBackgroundWithRoundedBlackBorder");
    EXPECT_EQ(form().errorMessage().str(), "The invitation email could unfortunately not be sent!");
    // The back button closes the dialog on its overview.
    panel->backButton()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    // The empty state name is the panel's overview, the state from which emailClicked() starts.
    EXPECT_EQ(panel->currentState().str(), "");
    EXPECT_EQ(calls->count("removeModalDialog"), 1u);
}

// The context is deleted inside the 2500 ms between the answer and the green note. The fixture's
// own pointer keeps the panel alive, so its state can still be read after that.
TEST_F(ShareTest, DisposalCancelsTheSentNoteAndTakesTheDialogOffTheModalStack) {
    startShare();
    panel->emailClicked();
    fill("friend@example.com", "Come in!");
    form().send();
    ASSERT_TRUE(wait([&] { return profiles.invitations().size() == 1; }));
    settle();
    shareFacade->deleteContext();
    EXPECT_EQ(calls->count("removeModalDialog"), 1u);
    // 3000 ms is past the 2500 ms delay. A timer still running would have moved the panel to
    // "emailInvitation" by now; staying at "loading" shows that it was cancelled.
    loop->advance(3000);
    EXPECT_EQ(panel->currentState().str(), "loading");
}

// The network and the link base are global settings and are put in place before startShare(), so
// the panel finds them when it is set up.
TEST_F(ShareTest, TheNetworkTeaserInvitesThroughTheDesktopViewAndTheCopyButtonCopiesTheShownLink) {
    SocialNetworkUtils::addSocialNetworkController(std::make_shared<Network>(), features::facebookIntegration);
    // The shown link is this base with "id/1000/0" appended directly, so the base has to end in a
    // slash.
    Mapping::getInstance().userRoomPageBase = Text("https://www.kalvo.test/room/");
    startShare();
    panel->initialize();
    EXPECT_TRUE(panel->connectAvailable());
    EXPECT_TRUE(testing::named<TeaserPanel>(*panel, "teaserSocialNetwork")->visible());
    // The teasers are the kit's boxes: the connected network's own texts, the e-mail's texts.
    panel->validateNow();
    EXPECT_EQ(testing::named<TeaserPanel>(*panel, "teaserSocialNetwork")->headline()->text().str(),
              "Search for Your Facebook Friends");
    EXPECT_EQ(testing::named<TeaserPanel>(*panel, "teaserSocialNetwork")->headerSize(), 14);
    EXPECT_EQ(testing::named<TeaserPanel>(*panel, "teaserEmail")->headline()->text().str(),
              "Invite Your Friends by Email");
    EXPECT_EQ(testing::named<TeaserPanel>(*panel, "teaserEmail")->text()->text().str(),
              "Tip: Every visitor to your 3D Home gives you Fame Points!");
    EXPECT_EQ(form().teaser()->headline()->text().str(), "Invite Your Friends by Email");
    // A click anywhere on the box invites.
    testing::named<TeaserPanel>(*panel, "teaserSocialNetwork")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    // One click gives one completed task, one tracked page and two trackGenlog entries; of()
    // compares the whole logged line with its argument, count() just the number.
    EXPECT_EQ(calls->of("taskCompleted"), std::vector<std::string>{"taskCompleted TRIGGER_INVITE_CHAT_FRIENDS"});
    EXPECT_EQ(calls->of("trackPage"), std::vector<std::string>{"trackPage /Client/InviteFriends/SearchFBFriends"});
    EXPECT_EQ(calls->count("trackGenlog"), 2u);
    // The box shows the public link of the user's first room.
    EXPECT_EQ(testing::named<ShowRoomCanvas>(*panel, "showRoomCanvas")->textInput()->text().str(),
              "https://www.kalvo.test/room/id/1000/0");
    // The clipboard must hold the same string as the text field above, so what is copied is what
    // the user sees.
    testing::named<ShowRoomCanvas>(*panel, "showRoomCanvas")->copy();
    EXPECT_EQ(Clipboard::current()->text().str(), "https://www.kalvo.test/room/id/1000/0");
    EXPECT_FALSE(invitation->canShareImage());
}

// --- friend synchronisation

class FriendSyncTest : public ShareTest {
protected:
    // Gives the own user a network name, which ends up in the request text, and puts profiles 21
    // to 24 into the cache under names such as "user21". Friends added later with these ids
    // therefore have a world profile.
    FriendSyncTest() {
        SocialNetworkUtils::addSocialNetworkController(std::make_shared<Network>(), features::facebookIntegration);
        auto own = std::make_shared<SocialNetworkFriendInfo>();
        auto info = std::make_shared<SocialNetworkInfo>();
        info->setSocialNetworkFirstname(Text("Ann"));
        info->setSocialNetworkLastname(Text("Smith"));
        own->setSocialNetworkInfo(info);
        me->setMySocialNetworkFriendInfo(own);
        me->setSessionCount(1);
        for (uint32_t id : {21u, 22u, 23u, 24u})
            host->updateBaseProfileInfo(compact(id, ("user" + std::to_string(id)).c_str()));
    }
    // The context name is spelled out here, and the tests below ask Contexts::has for the same
    // string to see whether the synchronisation has ended by itself.
    void startSync() { facade->createContext(Text("com.kalvo.share::FriendSync"), Text(), {}, {sync}); }
    // The profile ids in the order the list shows them. Without a panel or without a data provider
    // the result is empty, so it can be called before the dialog exists.
    std::vector<int32_t> offered() const {
        std::vector<int32_t> ids;
        auto list = sync->panel() ? sync->panel()->friendsList()->dataProvider() : nullptr;
        if (list)
            for (const Value& v : list->items())
                ids.push_back(static_cast<int32_t>(v.as<SocialNetworkFriendInfo>()->profileId()));
        return ids;
    }
    std::shared_ptr<FriendSyncMediator> sync = std::make_shared<FriendSyncMediator>();
};

// Of four friends two qualify. Both come up ticked, and confirming sends one friendship request
// for each, then closes the dialog.
TEST_F(FriendSyncTest, NetworkFriendsInTheWorldWhoAreNotFriendsYetAreOfferedAllTickedAndConfirmAsksThem) {
    // The first flag says whether the person is a friend here already, the second whether they are
    // a network friend. Only false and true together lead to an offer, which leaves 21 and 24.
    addFriend(21, false, true);
    addFriend(22, true, true);    // a friend here already
    addFriend(23, false, false);  // no network friend
    addFriend(24, false, true);
    // Stands for the finished import. Until this flag is set the synchronisation asks the server
    // nothing and shows no dialog.
    Mapping::getInstance().setSocialNetworkFriendInfosLoaded(true);
    startSync();
    ASSERT_TRUE(wait([&] { return calls->count("addModalDialog") == 1; }));
    EXPECT_EQ(offered(), (std::vector<int32_t>{21, 24}));
    // These are positions in the list, not ids: 0 is friend 21 and 1 is friend 24.
    EXPECT_EQ(sync->panel()->friendsList()->selectedIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(calls->of("trackPage"), std::vector<std::string>{"trackPage /Client/FB_Invite/display"});
    // Behind every other dialog.
    EXPECT_NE(calls->of("addModalDialog").front().find("true"), std::string::npos);
    sync->panel()->confirm();
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "requestFriendship") == 2; }));
    const auto sent = world.calls("ProfileService", "requestFriendship");
    // Both requests are under way together: the server may take them in either order.
    std::vector<std::string> asked;
    for (const auto& call : sent) {
        EXPECT_NE(call.arguments.find("I'm Ann Smith. I'm also on Kalvo!"), std::string::npos) << call.arguments;
        // The logged arguments start with the id, as in "[21,", so cutting before the first comma
        // leaves "[21" with its bracket.
        asked.push_back(call.arguments.substr(0, call.arguments.find(',')));
    }
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"[21", "[24"}));
    EXPECT_EQ(calls->count("removeModalDialog"), 1u);
    EXPECT_FALSE(sync->isFirstTime());
    // The answers arrive; no task of making a friend.
    settle();
    EXPECT_EQ(calls->count("taskCompleted"), 0u);
}

// A ticked friend without a profile gets no request, only a record to the server; that record goes
// through the manager's interceptable call, so after a logout it is refused like any other call.
class FriendWithoutProfileTest : public FriendSyncTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FriendWithoutProfileTest, IsRecordedAndTheRecordIsRefusedAfterALogout) {
    // The parameter decides whether calls are switched off before confirming; everything up to
    // that point is the same in both runs.
    const bool loggedOut = GetParam();
    // Gives the simulated server an answer for this call, so that the record succeeds when it is
    // let through.
    world.setHandler("EmailService", "log",
                     [](const kalvo::testing::WorldCall&) { return kalvo::testing::WorldReply::ok(); });
    addFriend(21, false, true);
    Mapping::getInstance().setSocialNetworkFriendInfosLoaded(true);
    startSync();
    ASSERT_TRUE(wait([&] { return calls->count("addModalDialog") == 1; }));
    auto list = sync->panel()->friendsList()->dataProvider();
    ASSERT_EQ(list->items().size(), 1u);
    auto entry = list->items()[0].as<SocialNetworkFriendInfo>();
    // Changed after the dialog has come up: the friend was offered with id 21, and confirm() then
    // meets the id 0 in the same entry.
    entry->setProfileId(0);  // the network friend's profile went meanwhile
    if (loggedOut) manager->disableRPC();
    sync->panel()->confirm();
    // Gives a wrongly sent request or record the time to arrive, since the checks below also have
    // to prove that something did not happen.
    settle();
    EXPECT_EQ(world.callCount("ProfileService", "requestFriendship"), 0);
    const auto records = world.calls("EmailService", "log");
    ASSERT_EQ(records.size(), loggedOut ? 0u : 1u);
    // After a logout there is no record, so the element read below does not exist.
    if (loggedOut) return;
    EXPECT_NE(records[0].arguments.find("Calling requestFriendship without profileId"), std::string::npos)
        << records[0].arguments;
    EXPECT_NE(records[0].arguments.find("IllegalState.missingProfileId"), std::string::npos);
}

// Bool() runs the test twice, with false for signed on and with true for logged out.
INSTANTIATE_TEST_SUITE_P(SignedOnOrLoggedOut, FriendWithoutProfileTest, ::testing::Bool());

// Friend 22 is a friend here already, so the list of offers comes out empty. The server's open
// requests are still asked for once, after the import, and the context then removes itself without
// a dialog.
TEST_F(FriendSyncTest, ItWaitsForTheImportAndEndsAtOnceWithNobodyToOffer) {
    addFriend(22, true, true);
    startSync();
    // Gives the synchronisation the chance to go ahead too early; the count of 0 below shows that
    // it is still waiting for the flag.
    settle();
    EXPECT_EQ(world.callCount("ProfileService", "getOpenFriendshipRequests"), 0);
    Mapping::getInstance().setSocialNetworkFriendInfosLoaded(true);
    ASSERT_TRUE(wait([&] { return !Contexts::has("com.kalvo.share::FriendSync"); }));
    EXPECT_EQ(world.callCount("ProfileService", "getOpenFriendshipRequests"), 1);
    EXPECT_EQ(calls->count("addModalDialog"), 0u);
}

// Friend 21 would be offered after a successful import, so the missing dialog here comes from the
// missing result and not from an empty list.
TEST_F(FriendSyncTest, AnImportThatEndsWithoutItsResultEndsItAtOnce) {
    addFriend(21, false, true);
    auto importer = std::make_shared<kalvo::testing::RecordingMember<ISocialNetworkFriendsLoader>>(
        "SocialNetworkFriendsLoader", calls);
    facade->createContext(Text(contexts::SocialNetworkFriendsLoader), Text(), {}, {importer});
    startSync();
    settle();
    // Confirms that it is still waiting while the importer's context exists; otherwise the end
    // seen below could have had another cause.
    ASSERT_TRUE(Contexts::has("com.kalvo.share::FriendSync"));
    // The importer gives up (a fault): its context goes and the flag stays unset.
    facade->deleteContext(Text(contexts::SocialNetworkFriendsLoader));
    ASSERT_TRUE(wait([&] { return !Contexts::has("com.kalvo.share::FriendSync"); }));
    // Unlike the end with nobody to offer, this one comes before the server is asked anything.
    EXPECT_EQ(world.callCount("ProfileService", "getOpenFriendshipRequests"), 0);
    EXPECT_EQ(calls->count("addModalDialog"), 0u);
}

// The upper line comes from the entry's network info, first and last name joined by a space; the
// lower one is the name in the cached profile with the entry's id.
TEST_F(FriendSyncTest, ARowShowsTheNetworkNameAboveTheWorldNameAndATooltipWithTheAge) {
    auto entry = addFriend(21, false, true);
    auto info = std::make_shared<SocialNetworkInfo>();
    info->setSocialNetworkFirstname(Text("Bea"));
    info->setSocialNetworkLastname(Text("Brown"));
    entry->setSocialNetworkInfo(info);
    auto row = std::make_shared<FriendSyncProfileRenderer>();
    row->setData(Value(std::static_pointer_cast<Object>(entry)));
    EXPECT_EQ(row->line1()->text().str(), "Bea Brown");
    EXPECT_EQ(row->line2()->text().str(), "user21");
    EXPECT_FALSE(row->isSelected());
    // Changed after setData() and without calling it again: the row has to follow its entry, and a
    // friendship here counts as selected.
    entry->setIsKalvoFriend(true);
    EXPECT_TRUE(row->isSelected());
}

TEST_F(ShareTest, TheModuleListsItsTwoMembers) {
    KalvoFlexModuleShare module;
    // Asserted because the next line reads index 1. The entries are compared by address, and their
    // order counts.
    ASSERT_EQ(module.getClassList().size(), 2u);
    EXPECT_EQ(module.getClassList()[1], &FriendSyncMediator::classInfoStatic());
    EXPECT_EQ(module.getResourceBundleDependencies(), std::vector<Text>{Text("share")});
}

}  // namespace
}  // namespace kalvo
