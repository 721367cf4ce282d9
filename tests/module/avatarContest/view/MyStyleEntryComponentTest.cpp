/*
 * Drives the panel through which a player enters a style into a contest, on a test stage with a
 * local file server that delivers the preview images. A panel subclass supplies profile, styles
 * and loader, and the fixture builds three styles, one contest and a panel that is ready to
 * submit. The tests put the panel on the stage, validate it, run the loop until the preview bytes
 * are in where these matter, and then read its state, texts and raised events. Styles and contest
 * info are shared by pointer between panels of one test, and the mobile feature flag outlives a
 * panel, so loops and flag cases put back what they changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/events/AvatarContestSubmitStyleEvent.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/MyStyleEntryComponent.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "support/world/FileServer.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/NumericStepper.h"

namespace kalvo {
namespace {

// The panel with its own data stood in for: the own base profile, the saved styles (at once or
// never) and a plain loader for the previews.
class TestEntry : public MyStyleEntryComponent {
public:
    // The tests change this very object, also after the panel has been given it, so a later
    // setAvatarDir reaches a panel already on the stage.
    std::shared_ptr<BaseProfileInfo> profile = std::make_shared<BaseProfileInfo>();
    // While false, ownBaseProfile answers null although the profile above already has its level.
    // Turning it true gives the panel nothing but a different answer the next time it asks.
    bool profileArrived = true;
    // Handed out directly by loadAvatarDescription, so the styles are there within the call; null
    // until a test or the fixture sets it.
    std::shared_ptr<AvatarDescription> description;
    int descriptionReads = 0;
    bool admin = false;

protected:
    std::shared_ptr<IBaseProfileInfo> ownBaseProfile() const override { return profileArrived ? profile : nullptr; }
    bool ownUserIsAdmin() const override { return admin; }
    std::shared_ptr<AvatarDescription> loadAvatarDescription() const override {
        // The override is const, so the counter is written through a cast. That is well defined
        // because the panels are created as non-const objects by make_shared.
        ++const_cast<TestEntry*>(this)->descriptionReads;
        return description;
    }
    std::shared_ptr<platform::URLLoader> createPreviewLoader() const override {
        // Each call makes a new loader, so a test can tell by pointer whether a second choice
        // started its own load.
        return std::make_shared<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    }
};

// The configuration reference is derived from the base: "s3:/Users/7/Mobile2" gives
// "object:s3:/Users/7/Mobile2/AvatarConfig", which the submit test later compares by its uri.
std::shared_ptr<AvatarStyle> style(const char* name, const char* base) {
    auto s = std::make_shared<AvatarStyle>();
    s->setName(Text(name));
    s->setAvatarBaseUri(Text(base));
    s->setAvatarConfigRef(std::make_shared<ObjectRefImpl>(Text(std::string("object:") + base + "/AvatarConfig")));
    return s;
}

// The index is stored without a check, so -1 or 7 for three styles reaches the panel as it is. The
// list holds the same style objects and no copies, which lets tests compare selectedStyle with the
// fixture's pointers.
std::shared_ptr<AvatarDescription> description(std::vector<std::shared_ptr<AvatarStyle>> styles, int selected) {
    auto d = std::make_shared<AvatarDescription>();
    auto list = std::make_shared<ArrayCollection>();
    for (auto& s : styles) list->addItem(Value(std::static_pointer_cast<Object>(s)));
    d->setAvatarStyles(list);
    d->setSelectedIndex(selected);
    return d;
}

// Has neither an own entry nor statistics, so a panel given this info starts by offering to enter
// a style.
std::shared_ptr<ExtendedAvatarContestInfo> upcoming() {
    auto base = std::make_shared<AvatarContestBaseInfo>();
    base->setContestId(302);
    auto info = std::make_shared<AvatarContestInfo>();
    info->setContestBaseInfo(base);
    return std::make_shared<ExtendedAvatarContestInfo>(info);
}

class MyStyleEntryComponentTest : public ::testing::Test {
protected:
    MyStyleEntryComponentTest() {
        // The path is the style's base without its "s3:" plus the preview's file name. Each body
        // names its directory, so a test can prove whose preview arrived; it is no real image,
        // hence the tests look at the bytes and not at a drawn picture.
        for (const char* dir : {"/Users/7/Desktop1", "/Users/7/Mobile2", "/Shared/AvatarTemplates/f1"})
            server.addFile(std::string(dir) + "/thumb/preview_300.png", std::string("png of ") + dir, "image/png");
        // A request for this path gets no answer until "slow" is released, which keeps a load
        // under way for as long as a test needs it.
        server.hold("/Users/7/Slow/thumb/preview_300.png", "slow");
        server.start();
        // The bases take the styles' "s3:" addresses to the local server, so previews are fetched
        // from the files added above.
        PathBuilder::setS3Bases(Text(server.url("")), Text(server.url("/protected")));
        // A desktop client unless a case says otherwise.
        features::disable(features::mobile);
        // Level 10 is the lowest that may submit, so tests that are not about the level are not
        // stopped by it.
        entry->profile->setLevel(10);
        // Index 1 is the mobile style, which is therefore the preselected one wherever a test does
        // not replace the description.
        entry->description = description({desktop, mobile, shared}, 1);
        entry->setWidth(500);
        entry->setHeight(400);
    }
    // A test may end with the slow request still held. The destructor's body runs before the
    // members are destroyed, so the request is freed before the server goes down.
    ~MyStyleEntryComponentTest() override { server.release("slow"); }

    // The panel has its contest before it goes on the stage, and the validation lets callers read
    // state and child controls right after this call. Profile and description have to be set
    // earlier.
    void show() {
        entry->setAvatarContestInfo(info);
        ui.add(entry);
        ui.validate();
    }
    // Gives false when the limit passes without bytes. It reads the member entry at every check,
    // so it also works for tests that have put a new panel there. Bytes of an earlier load would
    // satisfy it at once.
    bool previewLoaded() {
        return ui.loop().runUntil([&] { return entry->previewBytes() != nullptr; }, 5000);
    }

    // The server outlives the client's connections, so its stop waits for none.
    testing::FileServer server;
    testing::UITestStage ui{800, 500};
    std::shared_ptr<AvatarStyle> desktop = style("Beach", "s3:/Users/7/Desktop1");
    std::shared_ptr<AvatarStyle> mobile = style("Phone", "s3:/Users/7/Mobile2");
    std::shared_ptr<AvatarStyle> shared = style("Template", "s3:/Shared/AvatarTemplates/f1");
    std::shared_ptr<ExtendedAvatarContestInfo> info = upcoming();
    std::shared_ptr<TestEntry> entry = std::make_shared<TestEntry>();
};

TEST_F(MyStyleEntryComponentTest, TheLevelDecidesWhetherTheLoadedPreviewEnablesSubmission) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        // A new panel for each level, because the preview bytes of the first pass would otherwise
        // already be there in the second.
        entry = std::make_shared<TestEntry>();
        entry->profile->setLevel(level);
        entry->description = description({desktop, mobile, shared}, 1);
        show();
        ASSERT_EQ(entry->currentState(), MyStyleEntryComponent::ENTER_STYLE_STATE);
        EXPECT_EQ(entry->myStyleEntryConfirmationButtonLabel().str(), "Submit style!");
        EXPECT_EQ(entry->myStyleHeaderText().str(), "Upcoming contest:");
        // The hint exists only below the required level: at 9 one is found, at 10 the list is
        // empty.
        EXPECT_EQ(testing::allNamed<platform::Label>(*entry, "levelHint").empty(), level >= 10);
        if (level < 10) {
            EXPECT_EQ(testing::named<platform::Label>(*entry, "levelHint")->text().str(),
                      "Level 10 required to enter!");
        }
        // The worn style is chosen; its preview replaces the default figure once in.
        EXPECT_EQ(entry->selectedStyle(), mobile);
        // Off at both levels, since even level 10 has to wait for the preview.
        EXPECT_FALSE(entry->myStyleEntryConfirmationButtonEnabled());
        ASSERT_TRUE(previewLoaded());
        EXPECT_EQ(std::string(entry->previewBytes()->bytes().begin(), entry->previewBytes()->bytes().end()),
                  "png of /Users/7/Mobile2");
        // The source changes its kind: a text naming the default picture before, the loaded bytes
        // now.
        EXPECT_TRUE(entry->styleImageSource().as<ByteArray>());
        EXPECT_EQ(entry->myStyleEntryConfirmationButtonEnabled(), level >= 10);
        EXPECT_EQ(testing::named<uikit::Button>(*entry, "myStyleEntryConfirmationButton")->enabled(), level >= 10);
        // Leaves the stage to the panel of the next pass.
        ui.stage().removeChild(entry);
    }
}

// Shown before the own profile has arrived, the panel reads the level again when the preview is in.
TEST_F(MyStyleEntryComponentTest, AnOwnProfileArrivingAfterThePanelIsShownStillEnablesSubmission) {
    // The path stays held although it now has a file, so the answer goes out only after the
    // release below.
    server.addFile("/Users/7/Slow/thumb/preview_300.png", "png of /Users/7/Slow", "image/png");
    entry->profileArrived = false;
    entry->description = description({style("Slow", "s3:/Users/7/Slow")}, 0);
    show();
    ASSERT_EQ(entry->currentState(), MyStyleEntryComponent::ENTER_STYLE_STATE);
    // Without a profile the panel behaves as it does below level 10 and shows the hint.
    EXPECT_FALSE(testing::allNamed<platform::Label>(*entry, "levelHint").empty());
    // Has to come before the release: the arriving preview is what makes the panel look at the
    // profile again, and it must find one by then.
    entry->profileArrived = true;
    server.release("slow");
    ASSERT_TRUE(previewLoaded());
    EXPECT_TRUE(entry->myStyleEntryConfirmationButtonEnabled());
    EXPECT_TRUE(testing::allNamed<platform::Label>(*entry, "levelHint").empty());
}

TEST_F(MyStyleEntryComponentTest, PreselectionTakesTheWornStyleElseTheFirstOffered) {
    struct Case {
        int selected;
        bool mobileFeature;
        std::vector<std::string> offered;
        const char* chosen;
    };
    // With three styles the indexes -1 and 7 lie outside the list and fall back to the first,
    // "Beach". In the last case index 0 means "Beach" too, but the mobile filter leaves only
    // "Phone" and "Template", so "Phone" is chosen.
    const Case cases[] = {
        {1, false, {"Beach", "Phone", "Template"}, "Phone"},
        {-1, false, {"Beach", "Phone", "Template"}, "Beach"},
        {7, false, {"Beach", "Phone", "Template"}, "Beach"},
        // The worn desktop style is not offered on a mobile device: the first offered is chosen.
        {0, true, {"Phone", "Template"}, "Phone"},
    };
    for (const Case& c : cases) {
        // Chosen name and index together tell the cases apart: "Phone1", "Beach-1", "Beach7" and
        // "Phone0".
        SCOPED_TRACE(c.chosen + std::to_string(c.selected));
        if (c.mobileFeature)
            features::enable(features::mobile);
        else
            features::disable(features::mobile);
        // The styles are shared by all cases, so an active mark left from an earlier one is
        // cleared and the selected index alone decides.
        for (auto* s : {desktop.get(), mobile.get(), shared.get()}) s->setIsActive(false);
        entry = std::make_shared<TestEntry>();
        entry->profile->setLevel(10);
        entry->description = description({desktop, mobile, shared}, c.selected);
        show();
        std::vector<std::string> offered;
        for (const auto& s : entry->avatarStyles()) offered.push_back(s->name().str());
        EXPECT_EQ(offered, c.offered);
        ASSERT_TRUE(entry->selectedStyle());
        EXPECT_EQ(entry->selectedStyle()->name().str(), c.chosen);
        ui.stage().removeChild(entry);
    }
    // The last case leaves the feature on; it is put back here so that it does not reach later
    // tests.
    features::disable(features::mobile);
}

TEST_F(MyStyleEntryComponentTest, OnlyDesktopStylesOnAMobileDeviceOfferNothingAndTheButtonStaysDisabled) {
    features::enable(features::mobile);
    // The only style is a desktop one, so the filter leaves an empty list although index 0 is
    // valid in the description. With nothing chosen there is no preview to wait for, and the
    // default picture stays.
    entry->description = description({desktop}, 0);
    show();
    EXPECT_TRUE(entry->avatarStyles().empty());
    EXPECT_FALSE(entry->selectedStyle());
    EXPECT_EQ(entry->styleImageSource().asText().str(), MyStyleEntryComponent::DEFAULT_PICTURE);
    EXPECT_FALSE(entry->myStyleEntryConfirmationButtonEnabled());
    features::disable(features::mobile);
}

TEST_F(MyStyleEntryComponentTest, AnotherChoiceStopsTheLoadUnderWayAndOnlyItsPreviewCounts) {
    auto slow = style("Slow", "s3:/Users/7/Slow");
    // The held style comes first and is preselected, so its load is certain to be unfinished when
    // the choice changes.
    entry->description = description({slow, desktop}, 0);
    show();
    ASSERT_EQ(entry->avatarStyles().size(), 2u);
    ASSERT_EQ(entry->selectedStyle(), slow);
    // Holding the first loader keeps it alive after the panel has replaced it. It can then still
    // be asked whether it loads, and its address cannot be reused by the second one, which would
    // spoil the comparison.
    auto first = entry->previewLoader();
    ASSERT_TRUE(first);
    // The index counts in the offered list, where 1 is "Beach" with the base Desktop1.
    entry->chooseStyle(1);
    EXPECT_NE(entry->previewLoader(), first);
    // The stop matters because the first load could otherwise still finish and bring the bytes of
    // a style no longer chosen.
    EXPECT_FALSE(first->isLoading());
    ASSERT_TRUE(previewLoaded());
    EXPECT_EQ(std::string(entry->previewBytes()->bytes().begin(), entry->previewBytes()->bytes().end()),
              "png of /Users/7/Desktop1");
    EXPECT_TRUE(entry->myStyleEntryConfirmationButtonEnabled());
    // No choice at all: the default figure and no button.
    entry->chooseStyle(-1);
    EXPECT_FALSE(entry->myStyleEntryConfirmationButtonEnabled());
    EXPECT_EQ(entry->styleImageSource().asText().str(), MyStyleEntryComponent::DEFAULT_PICTURE);
}

TEST_F(MyStyleEntryComponentTest, SubmitRaisesOneBubblingRequestWithAFreshReferenceAndTheStepperValue) {
    std::vector<std::shared_ptr<AvatarContestSubmitStyleEvent>> raised;
    // The listener sits on a parent and not on the panel, so it hears the event only if that
    // bubbles.
    auto parent = std::make_shared<platform::UIComponent>();
    auto sub = parent->addEventListener(Text(AvatarContestSubmitStyleEvent::SUBMIT_STYLE), [&](platform::Event& e) {
        // The event is valid for the listener during the dispatch; a clone is kept so its fields
        // can be checked afterwards.
        raised.push_back(std::static_pointer_cast<AvatarContestSubmitStyleEvent>(e.clone()));
    });
    ui.add(parent);
    // Without this the stepper value of 4 would not count and the event would carry 0.
    entry->admin = true;
    entry->setAvatarContestInfo(info);
    entry->setAdditionalStylesToAdd(4);
    parent->addChild(entry);
    ui.validate();
    ASSERT_TRUE(previewLoaded());
    entry->confirm();
    entry->confirm();  // the button is off until the answer: one click, one entry
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0]->style, mobile);
    EXPECT_EQ(raised[0]->numAdditionalStyles, 4);
    EXPECT_EQ(raised[0]->loadedFile, entry->previewBytes());
    ASSERT_TRUE(raised[0]->objRef);
    // The event carries a new reference object with the same uri as the style's own, so equal
    // addresses with different pointers are expected.
    EXPECT_NE(raised[0]->objRef, mobile->avatarConfigRef());
    EXPECT_EQ(raised[0]->objRef->uri(), mobile->avatarConfigRef()->uri());
}

TEST_F(MyStyleEntryComponentTest, OnlyAnAdministratorSeesTheStepperAndOnlyTheirCountIsSubmitted) {
    for (bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "ADMIN" : "user");
        entry = std::make_shared<TestEntry>();
        entry->profile->setLevel(10);
        entry->description = description({desktop, mobile, shared}, 1);
        // The fixture sized only its first panel. This one needs a size of its own, as its stepper
        // is clicked by position.
        entry->setWidth(500);
        entry->setHeight(400);
        entry->admin = admin;
        std::vector<int> submitted;
        auto parent = std::make_shared<platform::UIComponent>();
        auto sub = parent->addEventListener(Text(AvatarContestSubmitStyleEvent::SUBMIT_STYLE), [&](platform::Event& e) {
            // Only the number is of interest, so it is read during the dispatch and no clone is
            // needed.
            submitted.push_back(static_cast<AvatarContestSubmitStyleEvent&>(e).numAdditionalStyles);
        });
        ui.add(parent);
        entry->setAvatarContestInfo(info);
        parent->addChild(entry);
        ui.validate();
        ASSERT_EQ(entry->currentState(), MyStyleEntryComponent::ENTER_STYLE_STATE);
        const auto& stepper = testing::named<uikit::NumericStepper>(*entry, "additionalStylesToAdd");
        ASSERT_TRUE(stepper);
        // The stepper is part of the panel for both kinds of user; only its visibility differs.
        EXPECT_TRUE(entry->contains(stepper));
        EXPECT_EQ(stepper->visible(), admin);
        EXPECT_EQ(entry->additionalStylesToAdd(), 0);
        if (admin) {
            // Three clicks on the panel's own up button.
            const auto& up = stepper->incrementButton();
            // The middle of the button, turned into stage coordinates, because the clicks go
            // through the stage and must hit the button there.
            const auto at = up->localToGlobal({up->width() / 2, up->height() / 2});
            for (int i = 0; i < 3; ++i) ui.click(at.x, at.y);
            EXPECT_EQ(stepper->valueLabel()->text().str(), "3");
        } else {
            // Whatever the hidden stepper holds, a user enters the one style.
            entry->setAdditionalStylesToAdd(4);
        }
        // Three clicks from 0 give 3 for the administrator. The user gets 0 even though 4 was set
        // just before.
        EXPECT_EQ(entry->additionalStylesToAdd(), admin ? 3 : 0);
        ASSERT_TRUE(previewLoaded());
        entry->confirm();
        EXPECT_EQ(submitted, (std::vector<int>{admin ? 3 : 0}));

        // Withdrawing offers no stepper, not even to an administrator.
        auto own = std::make_shared<AvatarContestEntry>();
        own->setProfileId(7);
        // The entry is set on the info the panel already shows; the panel follows it at the next
        // validation.
        info->setOwnEntry(own);
        ui.validate();
        EXPECT_EQ(entry->currentState(), MyStyleEntryComponent::DELETE_STYLE_STATE);
        EXPECT_FALSE(stepper->visible());
        // The info is shared by both passes. With the entry left in, the second pass would start
        // in the withdrawal state and fail its first check.
        info->setOwnEntry(nullptr);
        ui.stage().removeChild(parent);
    }
}

TEST_F(MyStyleEntryComponentTest, TheViewStateFollowsTheEntryThePhaseAndTheStatisticsFlag) {
    std::vector<std::string> requests;
    auto parent = std::make_shared<platform::UIComponent>();
    std::vector<Subscription> subs;
    for (const char* type : {MyStyleEntryComponent::REMOVE_STYLE, AvatarContestUIEvent::SHOW_STATISTICS,
                             AvatarContestUIEvent::SHOW_TERMS_AND_CONDITIONS})
        subs.push_back(
            parent->addEventListener(Text(type), [&](platform::Event& e) { requests.push_back(e.type().str()); }));
    ui.add(parent);
    entry->setAvatarContestInfo(info);
    parent->addChild(entry);
    ui.validate();
    EXPECT_EQ(entry->currentState(), MyStyleEntryComponent::ENTER_STYLE_STATE);

    // An entry arrives: withdrawal is offered.
    auto own = std::make_shared<AvatarContestEntry>();
    own->setProfileId(7);
    info->setOwnEntry(own);
    ui.validate();
    EXPECT_EQ(entry->currentState(), MyStyleEntryComponent::DELETE_STYLE_STATE);
    EXPECT_EQ(entry->myStyleEntryConfirmationButtonLabel().str(), "Remove entry");
    // Withdrawing does not depend on a preview; this test never waits for one.
    EXPECT_TRUE(entry->myStyleEntryConfirmationButtonEnabled());
    entry->confirm();

    // Entries no longer taken: the panel keeps what it shows.
    entry->setHasSubmissionPhaseEnded(true);
    ui.validate();
    EXPECT_EQ(entry->currentState(), MyStyleEntryComponent::DELETE_STYLE_STATE);

    // The flag wins over the own entry, which by itself keeps the panel in the withdrawal state.
    entry->setForceShowingStyleStatistics(true);
    ui.validate();
    EXPECT_EQ(entry->currentState(), MyStyleEntryComponent::STYLE_STATISTICS_STATE);
    EXPECT_EQ(entry->myStyleHeaderText().str(), "Your Statistics");
    EXPECT_EQ(entry->myStyleEntryConfirmationButtonLabel().str(), "Ask Friends");
    entry->showTermsAndConditions();
    // The first request comes from confirm in the withdrawal state and the last from the call
    // above. No line here asks for the statistics directly: that request comes with the switch to
    // the statistics state.
    EXPECT_EQ(requests, (std::vector<std::string>{"removeStyle", "showStatistics", "showTermsAndConditions"}));

    // Leaving the screen leaves every state; coming back chooses anew.
    parent->removeChild(entry);
    // The state is empty right after the removal, without a validation. Entry and flag are kept,
    // so the panel returns to the statistics once it is back and validated.
    EXPECT_TRUE(entry->currentState().empty());
    parent->addChild(entry);
    ui.validate();
    EXPECT_EQ(entry->currentState(), MyStyleEntryComponent::STYLE_STATISTICS_STATE);
}

TEST_F(MyStyleEntryComponentTest, RankChangeTotalAndStyleTexts) {
    auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    // Singular and plural have their own keys: a change of 1 takes the one ending in "_one" and
    // reads "1 place", a change of 2 reads "2 places".
    toolbar->set(Text("amountText_places"), Value(Text("places")));
    toolbar->set(Text("amountText_places_one"), Value(Text("place")));
    platform::ResourceManager::getInstance().addResourceBundle(toolbar);
    show();
    struct Case {
        int previous, current;
        const char* text;
        const char* rank;
    };
    // The change is previous minus current, as a smaller rank is better: 5 to 3 is up 2, 3 to 5 is
    // down 2. A rank of -1 means there is none, so the change text is empty, and a missing current
    // rank gets a text of its own.
    const Case cases[] = {
        {5, 3, "Up 2 places since yesterday", "3"},
        {3, 5, "Down 2 places since yesterday", "5"},
        {4, 3, "Up 1 place since yesterday", "3"},
        {4, 4, "Position unchanged since yesterday", "4"},
        {-1, 4, "", "4"},
        {4, -1, "", "No information yet"},
    };
    auto own = std::make_shared<AvatarContestEntry>();
    // The name carries markup on purpose, to see it escaped within the coloured text below.
    own->set("styleName", Value(Text("<b>Beach</b>")));
    info->setOwnEntry(own);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto stats = std::make_shared<AvatarContestEntryStatistics>();
        stats->setPreviousDayRank(c.previous);
        stats->setCurrentDayRank(c.current);
        stats->setContestEntriesCount(12);
        // The texts are read straight after this, so they must follow the new statistics without a
        // validation.
        info->setStatistics(stats);
        EXPECT_EQ(entry->changedPositionText().str(), c.text);
        EXPECT_EQ(entry->currentRankText().str(), c.rank);
    }
    const std::string yellow = entry->yellowColor().str();
    ASSERT_EQ(yellow.size(), 7u);
    EXPECT_EQ(entry->totalEntriesText().str(), "<font color=\"" + yellow + "\">Entries:</font> 12");
    // The style's name is shown as text.
    EXPECT_EQ(entry->styleNameStatsText().str(),
              "Style entered: <font color=\"" + yellow + "\">&lt;b&gt;Beach&lt;/b&gt;</font>");
    info->setStatistics(nullptr);
    // Without statistics the change is not a number, rather than 0.
    EXPECT_TRUE(std::isnan(entry->changedPosition()));
}

TEST_F(MyStyleEntryComponentTest, RewardTextAndIconByType) {
    auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    // Every type gets a template, GIFT included, so its empty text below comes from the type and
    // not from a lacking resource. With a count of 500, "COINS x{0}" becomes "COINS x500".
    for (const char* type : {"COINS", "DIMES", "FAME_POINTS", "FUNCTIONAL_ITEM", "VIP_STATUS", "GIFT"})
        toolbar->set(Text(std::string("Reward_") + type), Value(Text(std::string(type) + " x{0}")));
    platform::ResourceManager::getInstance().addResourceBundle(toolbar);
    struct Case {
        const char* type;
        const char* text;
        const char* icon;
    };
    const Case cases[] = {
        {"COINS", "COINS x500", "CoinsStandard"},     {"DIMES", "DIMES x500", "DimesIcon18x18"},
        {"FAME_POINTS", "FAME_POINTS x500", nullptr}, {"FUNCTIONAL_ITEM", "FUNCTIONAL_ITEM x500", "EnergyIconStandard"},
        {"VIP_STATUS", "VIP_STATUS x500", nullptr},   {"GIFT", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto reward = std::make_shared<Object>();
        reward->set("type", Value(std::static_pointer_cast<Object>(std::make_shared<RewardType>(Text(c.type)))));
        reward->set("count", Value(500));
        auto contest = upcoming();
        contest->contestBaseInfo()->setContestReward(Value(reward));
        // The panel is never put on the stage here; text and icon are available from the contest
        // alone.
        entry->setAvatarContestInfo(contest);
        EXPECT_EQ(entry->rewardText().str(), c.text);
        // A null icon is read as an empty string on both sides, so the types without an icon
        // compare equal.
        EXPECT_EQ(entry->rewardIcon().isNull() ? std::string() : entry->rewardIcon().str(), c.icon ? c.icon : "");
    }
    entry->setAvatarContestInfo(nullptr);
    EXPECT_TRUE(entry->rewardText().isNull());
}

TEST_F(MyStyleEntryComponentTest, ANewAvatarDropsTheChoiceAndReadsTheStylesAgain) {
    show();
    ASSERT_TRUE(previewLoaded());
    // Showing the panel reads the styles too, so only the growth from here on is counted.
    const int reads = entry->descriptionReads;
    // The panel reacts within this call: the checks below pass before the loop runs again. As the
    // old bytes are gone by then, previewLoaded really waits for the new load.
    entry->profile->setAvatarDir(Text("http://x/Users/7/Other/"));
    EXPECT_EQ(entry->descriptionReads, reads + 1);
    EXPECT_FALSE(entry->myStyleEntryConfirmationButtonEnabled());
    EXPECT_FALSE(entry->previewBytes());
    ASSERT_TRUE(previewLoaded());
    EXPECT_TRUE(entry->myStyleEntryConfirmationButtonEnabled());
}

}  // namespace
}  // namespace kalvo
