#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/PrestigeTable.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/view/LevelInfo.h"
#include "module/tasks/view/ProgressPoints.h"
#include "module/tasks/view/TasksTopbarUI.h"
#include "platform/display/TextEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Button.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/ClientUnderTest.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/images/LevelBadges.h"
// The shared fixture's own-user pieces.
#include "module/tasks/TasksFixture.h"
#include "support/render/RenderSupport.h"

namespace kalvo {
namespace {

// A bubble as the bubble manager hands it out: it keeps its owner, style and content.
class ShownBubble : public platform::UIComponent, public IBubble {
public:
    // The tests inspect the bubble directly and put at most its content on the stage, so there is
    // no container to name.
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return closeable_; }
    void setCloseable(bool v) override { closeable_ = v; }
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}
    // What the bubble shows, as the mediator built it; the texts, the type and the buttons are
    // checked on this object.
    std::shared_ptr<LevelInfo> info() const { return content_.as<LevelInfo>(); }

    // Filled by Bubbles::createBubble, so a test can see which icon the bubble points at and in
    // which style.
    DisplayObjectContainerPtr owner;
    std::string style;

private:
    bool closeable_ = false;
    Value content_;
};

// "com.kalvo::BubbleManager": the bubbles made and removed; a removal tells the bubble, as the
// manager's own does.
class Bubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Each call makes a new bubble and appends it, so made.back() is the latest. The position text
    // is kept as the style; the unnamed arguments have no effect here.
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr owner, Text position, Value content, Value,
                                          bool closeable, std::shared_ptr<Array>, bool,
                                          std::shared_ptr<IProduct>) override {
        auto bubble = std::make_shared<ShownBubble>();
        bubble->owner = std::move(owner);
        bubble->style = position.str();
        bubble->setBubbleContent(content);
        bubble->setCloseable(closeable);
        made.push_back(bubble);
        return bubble;
    }
    void removeBubble(std::shared_ptr<IBubble> bubble) override {
        removed.push_back(bubble);
        // The event fires inside removeBubble, so the mediator hears of the close while it is
        // still busy removing. It has to cope with that without dropping a newer bubble.
        if (auto shown = std::dynamic_pointer_cast<ShownBubble>(bubble))
            shown->dispatchEvent(std::make_shared<platform::Event>(Text("bubbleClosed")));
    }
    // Both lists grow through the whole test, so the counts the tests compare are running totals.
    std::vector<std::shared_ptr<ShownBubble>> made;
    std::vector<std::shared_ptr<IBubble>> removed;
};

// "com.kalvo::TopBar": the components it was handed.
class TopBarStandIn : public ControllerMediator, public Recording<ITopBar> {
public:
    Text getMediatorName() const override { return Text("TopBar"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ITopBar::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Stores the component without showing it; the fixture's constructor puts it on the test stage
    // itself.
    void addTaskInterface(std::shared_ptr<platform::UIComponent> component) override { taken.push_back(component); }
    std::vector<std::shared_ptr<platform::UIComponent>> taken;
};

// The GUI manager's top layer: the counting popups go onto the stage.
class TopLayer : public ControllerMediator, public Recording<IGuiManager> {
public:
    // Holds a plain reference, so the stage must outlive the layer's use. In the fixture it is the
    // client's own test stage.
    explicit TopLayer(platform::Stage& stage) : stage_(stage) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void addRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override { stage_.addChild(view); }
    void removeRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override { stage_.removeChild(view); }

private:
    platform::Stage& stage_;
};

// The tasks window is another part of the mediator: here only whether it was asked to open.
class Mediator : public TasksMediator {
public:
    std::shared_ptr<OpenUserTask> showOpenTasks(bool showFirstTask,
                                                std::shared_ptr<ILocalTaskCompletedMessage> message) override {
        // Notes "details" when the first task or a completed task's message is asked for, and
        // "list" for the plain window.
        opened.push_back(showFirstTask || message ? "details" : "list");
        return nullptr;
    }
    std::vector<std::string> opened;
};

// The own compact profile, pending while a test holds it back.
class OwnProfiles : public taskstest::Profiles {
public:
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool batched, bool refresh) override {
        ++asked;
        // The error carries the waiting state. A caller that wants to be told later adds a
        // responder to it, and arrive() or a test calls that responder.
        if (pending) throw ItemPendingError(pending);
        return Profiles::getBaseProfileInfo(id, batched, refresh);
    }
    // Lets the profile arrive: every waiting reader is told.
    void arrive() {
        // The state is taken out before the responders run, because the repeated request reads the
        // profile again and would end up waiting once more if pending were still set. Needs
        // pending to be set beforehand.
        auto state = std::move(pending);
        pending.reset();
        for (const auto& r : state->responders) r->result(Value(std::static_pointer_cast<Object>(base)));
    }
    std::shared_ptr<PendingState> pending;
    int asked = 0;
};

// A fixture of its own beside TasksTest: it needs a client with a stage of 800 by 600, since
// bubbles, clicks, bounds and pixels are checked on drawn components.
class TasksInfoTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4711;

    TasksInfoTest() {
        // Off before the contexts are registered, so each test starts from the same bubble styles;
        // one test turns it on itself.
        features::disable(features::landscape);
        // Among the rewards just level 5 and prestige 3 have a text. The case for level 6 relies
        // on that gap to see a bubble that ends without a reward line.
        client.texts("tasks",
                     {{"levelInfoDescription",
                       "You still need <font color='#FFDD44'>{0}</font>,<br />to reach<font color='#FFDD44'> Level "
                       "{1}</font>."},
                      {"levelInfoTopLevel", "You have reached the highest Level! "},
                      {"levelReward", "Reward:"},
                      {"rewardLevel5", "A pond"},
                      {"prestigeInfoDescription",
                       "You still need <font color='#44DDFF'>{0}</font>,<br /> to reach <font color='#44DDFF'>Prestige "
                       "{1}</font>."},
                      {"prestigeInfoTopLevel", "You have reached the highest Prestige!"},
                      {"rewardPrestige", "Prestige reward:"},
                      {"rewardPrestige3", "A crown"},
                      {"helpInfoDescription", "You have {0} of {1}.<br />You receive {2} every {3} minutes."},
                      {"helpInfoLevelToLow", "You have to reach level {4}, before you can start helping your friends."},
                      {"helpInfoTopLevel", "You have reached the highest amount of Helps!"},
                      {"Group_CoinsToolTipInTopBar", "Group Coins"}});
        // The key ending in "_one" serves the amount 1, so the bubbles read "1 Help" but "5
        // Helps".
        client.texts("toolbar", {{"amountText_famepoints", "Fame Points"},
                                 {"amountText_socialpoints", "Social Points"},
                                 {"amountText_helps", "Helps"},
                                 {"amountText_helps_one", "Help"}});
        // The help texts share one numbering with those under "tasks": {1} is the maximum, {2} the
        // helps gained at a time, {3} the interval and {4} the minimum level.
        client.texts("world", {{"prestigeExplanation", "Prestige grows with <a href='event:more'>kindness</a>."},
                               {"helpExplanation", "Up to {1}, {2} at a time, every {3} minutes."},
                               {"helpExplanationLevelToLow", "From level {4} on you can help."}});
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setHelpInfo(helps);
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        profiles->base->setProfileId(static_cast<uint32_t>(kOwnId));
        // The mediator is registered last, so the user, the profiles and the other managers can be
        // found when it starts.
        client.user(user)
            .context(contexts::ProfileManager, profiles)
            .context(contexts::BubbleManager, bubbles)
            .context(contexts::TopBar, topBar)
            .context(contexts::GuiManager, std::make_shared<TopLayer>(ui.stage()))
            .context(contexts::UserTaskManager, mediator);
        ui.loop().runOnce();
        ui.add(mediator->topbar());
        ui.validate();
    }
    // The switch outlives the fixture, so it is turned on again for whatever test runs next in the
    // same process.
    ~TasksInfoTest() override { features::enable(features::landscape); }

    // Level and prestige go to the compact profile, the points to the full one. Nothing here
    // derives one from the other, so the caller picks values that fit together, such as level 4
    // with 800 points.
    void ownProgress(int32_t level, double famePoints, int32_t prestige = 0, int32_t socialPoints = 0) {
        profiles->base->setLevel(level);
        profiles->base->setPrestige(prestige);
        profile->setFamePoints(famePoints);
        profile->setSocialPoints(socialPoints);
    }
    // Asks the top bar for the information on one of its amounts; the bubble that shows, or null.
    std::shared_ptr<ShownBubble> ask(const char* request) {
        // The event is handled before dispatchEvent returns, so the bubble can be read straight
        // away. When the request has to wait, the result is the bubble that was there before, if
        // there was one.
        mediator->topbar()->dispatchEvent(std::make_shared<platform::Event>(Text(request)));
        return shown();
    }
    std::shared_ptr<ShownBubble> shown() const {
        // Gives null both when no bubble is open and when the open one did not come from Bubbles.
        return std::dynamic_pointer_cast<ShownBubble>(mediator->infoBubble());
    }

    testing::ClientUnderTest client{testing::ClientUnderTest::OnStage{800, 600}};
    // Refers to the stage inside the client, so it has to be declared after it.
    testing::UITestStage& ui = client.ui();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    // The same object is set in the profile, so a test changes the help counts here and the bar
    // follows.
    std::shared_ptr<HelpInfo> helps = std::make_shared<HelpInfo>();
    std::shared_ptr<OwnProfiles> profiles = std::make_shared<OwnProfiles>();
    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>();
    std::shared_ptr<TopBarStandIn> topBar = std::make_shared<TopBarStandIn>();
    std::shared_ptr<Mediator> mediator = std::make_shared<Mediator>();
};

TEST_F(TasksInfoTest, TheTopBarTakesTheComponentThatShowsTheOwnAmounts) {
    ASSERT_EQ(topBar->taken.size(), 1u);
    // The bar is compared by pointer: the top bar must get the very component the mediator goes on
    // updating.
    EXPECT_EQ(topBar->taken[0], mediator->topbar());
    auto bar = mediator->topbar();
    EXPECT_EQ(bar->userData(), user);
    // The amounts the point animators count are the ones the bar shows.
    EXPECT_EQ(bar->famePointsWithLevel(), mediator->famePoints());
    EXPECT_EQ(bar->socialPointsWithPrestige(), mediator->socialPoints());
    EXPECT_EQ(bar->helpsWithCounter(), mediator->helps());

    // Just the data objects change here; the bar has to pick the values up by itself by the next
    // layout.
    profile->setFamePoints(14650);
    profile->setSocialPoints(12);
    helps->setMaxCount(8);
    helps->setClientCount(3);
    ui.validate();
    EXPECT_EQ(bar->famePointsWithLevel()->points(), 14650);
    EXPECT_EQ(bar->famePointsWithLevel()->text(), "14650 Fame Points");
    // No level was set in the compact profile, so the 30 can come only from the 14650 points.
    EXPECT_EQ(std::dynamic_pointer_cast<LevelStar>(bar->star())->level(), 30) << "the level the points give";
    EXPECT_EQ(bar->socialPointsWithPrestige()->points(), 12);
    EXPECT_EQ(bar->helpsWithCounter()->text(), "3 / 8");

    // A new own profile: the bar follows it.
    auto next = std::make_shared<MyProfileInfoImpl>();
    // 1000 points are just enough for level 5, which is why 800 points are 200 short of it in the
    // bubble cases.
    next->setFamePoints(1000);
    next->setHelpInfo(std::make_shared<HelpInfo>());
    record->setProfile(next);
    ui.validate();
    EXPECT_EQ(bar->famePointsWithLevel()->points(), 1000);
    EXPECT_EQ(std::dynamic_pointer_cast<LevelStar>(bar->star())->level(), 5);
    // The old profile object is still alive and can still change; a binding left on it would carry
    // the 5 into the bar.
    profile->setFamePoints(5);
    EXPECT_EQ(bar->famePointsWithLevel()->points(), 1000) << "no longer the old profile";
}

// Each row: the own progress, the request and the texts of the bubble that shows.
TEST_F(TasksInfoTest, TheBubblesSayWhatIsMissingToTheNextStepOrThatTheTopIsReached) {
    // One row sets the whole progress. In the first, 1000 - 800 leaves 200 points to level 5,
    // whose reward is "A pond". The anchor decides which icon must own the bubble and which type
    // the content must have.
    const struct Case {
        const char* name;
        int32_t level;
        // A double, since the 1e12 of the top level row does not fit into 32 bits.
        double famePoints;
        int32_t prestige;
        int32_t socialPoints;
        // At 5 of 5 the bubble says the maximum is reached, at 3 of 5 it counts. Below the minimum
        // level the level text wins, whatever the counts are.
        int32_t helpCount, helpMax;
        const char* request;
        const char* anchor;
        const char* style;
        // Strings rather than literals, because several rows compute their numbers from the level,
        // prestige and help tables and so stay right when those change.
        std::string text;
        // Empty where the content has no further text, which is the case for each of the level
        // rows.
        std::string more;
    } cases[] = {
        {"level 4 with 800 points", 4, 800, 0, 0, 0, 0, "showLevelInfo", "star", "bubbleTopLeftRightBlack",
         "You still need <font color='#FFDD44'>200 Fame Points</font>,<br />to reach<font color='#FFDD44'> Level "
         "5</font>.<br />Reward: <font color='#FFDD44'>A pond</font>",
         ""},
        {"no reward text for level 6", 5, 1000, 0, 0, 0, 0, "showLevelInfo", "star", "bubbleTopLeftRightBlack",
         "You still need <font color='#FFDD44'>" + AmountText::famepoints(*FameLevelTable::entry(6) - 1000).str() +
             "</font>,<br />to reach<font color='#FFDD44'> Level 6</font>.<br />",
         ""},
        {"top level", FameLevelTable::maxLevel, 1e12, 0, 0, 0, 0, "showLevelInfo", "star", "bubbleTopLeftRightBlack",
         "You have reached the highest Level! ", ""},
        {"prestige 2", 0, 0, 2, 5, 0, 0, "showPrestigeInfo", "pUi", "bubbleTopRightLeftBlack",
         "You still need <font color='#44DDFF'>" + AmountText::socialpoints(*PrestigeTable::entry(3) - 5).str() +
             "</font>,<br /> to reach <font color='#44DDFF'>Prestige 3</font>.<br />Prestige reward: <font "
             "color='#FFDD44'>A crown</font>",
         "Prestige grows with <a href='event:more'>kindness</a>."},
        {"top prestige", 0, 0, PrestigeTable::maxLevel, 0, 0, 0, "showPrestigeInfo", "pUi", "bubbleTopRightLeftBlack",
         "You have reached the highest Prestige!", "Prestige grows with <a href='event:more'>kindness</a>."},
        {"helps below the minimum level", HelpConfig::MIN_LEVEL - 1, 0, 0, 0, 0, 5, "showHelpInfo", "buoy",
         "bubbleTopRightLeftBlack",
         "You have to reach level " + std::to_string(HelpConfig::MIN_LEVEL) +
             ", before you can start helping your friends.",
         "From level " + std::to_string(HelpConfig::MIN_LEVEL) + " on you can help."},
        {"helps at their maximum", HelpConfig::MIN_LEVEL, 0, 0, 0, 5, 5, "showHelpInfo", "buoy",
         "bubbleTopRightLeftBlack", "You have reached the highest amount of Helps!",
         "Up to 5 Helps, 1 Help at a time, every " +
             TasksMediator::helpIntervalText(HelpConfig::INCREMENT_INTERVAL).str() + " minutes."},
        {"helps below their maximum", 30, 0, 0, 0, 3, 5, "showHelpInfo", "buoy", "bubbleTopRightLeftBlack",
         "You have 3 of 5 Helps.<br />You receive 1 Help every " +
             TasksMediator::helpIntervalText(HelpConfig::INCREMENT_INTERVAL).str() + " minutes.",
         "Up to 5 Helps, 1 Help at a time, every " +
             TasksMediator::helpIntervalText(HelpConfig::INCREMENT_INTERVAL).str() + " minutes."},
    };
    auto bar = mediator->topbar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows run on one mediator, so every value is set anew for each; otherwise points or
        // counts of the row before would leak into the next.
        ownProgress(c.level, c.famePoints, c.prestige, c.socialPoints);
        helps->setMaxCount(c.helpMax);
        helps->setClientCount(c.helpCount);
        auto bubble = ask(c.request);
        // Stops at a missing bubble, because the checks below read through the pointer.
        ASSERT_TRUE(bubble);
        ASSERT_TRUE(bubble->info());
        EXPECT_EQ(bubble->info()->levelInfoText().str(), c.text);
        // A null text is compared as an empty one, so a row does not have to tell the two apart.
        EXPECT_EQ(bubble->info()->moreInfoText().isNull() ? "" : bubble->info()->moreInfoText().str(), c.more);
        EXPECT_EQ(bubble->style, c.style);
        const std::string anchor = c.anchor;
        // Anything other than "star" and "pUi" means the buoy; the type check below chooses in the
        // same way.
        EXPECT_EQ(bubble->owner, anchor == "star" ? bar->star() : anchor == "pUi" ? bar->pUi() : bar->buoy());
        EXPECT_EQ(bubble->info()->type(), anchor == "star"  ? LevelInfo::TYPE_FAME
                                          : anchor == "pUi" ? LevelInfo::TYPE_SOCIAL
                                                            : LevelInfo::TYPE_HELP);
    }
}

TEST_F(TasksInfoTest, TheHelpIntervalCountsWholeMinutesAndTwoDigitSeconds) {
    // 90 seconds are one minute and 30 seconds, "1:30"; 3605 are 60 minutes and 5 seconds,
    // "60:05", without turning into hours. Full minutes drop the seconds, so 300 gives "5", and a
    // negative interval counts as "0".
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {{300, "5"}, {90, "1:30"}, {3605, "60:05"}, {59, "0:59"}, {0, "0"}, {900, "15"}, {-30, "0"}};
    for (const auto& c : cases) EXPECT_EQ(TasksMediator::helpIntervalText(c.seconds), c.text) << c.seconds;
}

TEST_F(TasksInfoTest, OneBubbleAtATimeAndAPointAnimationOrTheLandscapeSwitchClosesIt) {
    ownProgress(4, 800);
    auto level = ask("showLevelInfo");
    ASSERT_TRUE(level);
    // Serves as the bubble's owner and is compared by pointer, so it does not have to be on the
    // stage.
    auto group = std::make_shared<platform::UIComponent>();
    mediator->showGroupsInfo(group);
    // The removed count is followed through the test: 1 when the groups bubble replaces the level
    // one, 2 for the help bubble, 3 for the point animation and 4 for the landscape switch.
    ASSERT_EQ(bubbles->removed.size(), 1u);
    EXPECT_EQ(bubbles->removed[0], std::static_pointer_cast<IBubble>(level));
    auto groups = shown();
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->owner, group);
    EXPECT_EQ(groups->style, "bubbleTopRightLeftBlack");
    EXPECT_EQ(groups->info()->type(), LevelInfo::TYPE_GROUP);
    EXPECT_EQ(groups->info()->levelInfoText(), "Group Coins");

    // The manager's notice of a removal it made is not taken for a second bubble's close.
    ask("showHelpInfo");
    EXPECT_EQ(bubbles->removed.size(), 2u);
    ASSERT_TRUE(shown());

    // The count would run beside an open bubble that still names the old amount; starting it
    // closes the bubble and opens no other.
    mediator->animateFamePoints(800, 900);
    EXPECT_EQ(bubbles->removed.size(), 3u);
    EXPECT_FALSE(mediator->infoBubble());

    ask("showPrestigeInfo");
    // Nothing is called on the mediator here: it has to notice the change of the switch and close
    // the bubble by itself.
    features::enable(features::landscape);
    EXPECT_EQ(bubbles->removed.size(), 4u);
    EXPECT_FALSE(mediator->infoBubble());
    // With "landscape" on, the level bubble opens to the other side.
    EXPECT_EQ(ask("showLevelInfo")->style, "bubbleTopRightLeftBlack");

    // Closed by the user: forgotten, and nothing is removed twice.
    bubbles->made.back()->dispatchEvent(std::make_shared<platform::Event>(Text("bubbleClosed")));
    EXPECT_FALSE(mediator->infoBubble());
    // An animation closes an open bubble; with none open it must not remove anything.
    mediator->animateHelps(1, 2, 5);
    EXPECT_EQ(bubbles->removed.size(), 4u);
}

TEST_F(TasksInfoTest, MoreTasksOpensTheTasksWindowAndLinksCloseTheirBubble) {
    ownProgress(4, 800);
    auto level = ask("showLevelInfo");
    ASSERT_TRUE(level);
    // The content goes on the stage without its bubble, and the layout pass readies it so that its
    // button can be found by name.
    ui.add(level->info());
    ui.validate();
    testing::named<platform::Button>(*level->info(), "moreTasksButton")
        ->dispatchEvent(std::make_shared<platform::Event>(Text("click")));
    // "list" means the window was asked for without a first task or a message.
    EXPECT_EQ(mediator->opened, (std::vector<std::string>{"list"}));
    EXPECT_FALSE(mediator->infoBubble());
    // The button also closes the bubble, through the manager and exactly once.
    EXPECT_EQ(bubbles->removed.size(), 1u);

    // A link closes the prestige and the help bubble; the level bubble has no link rule.
    for (const char* request : {"showPrestigeInfo", "showHelpInfo"}) {
        auto bubble = ask(request);
        ASSERT_TRUE(bubble) << request;
        EXPECT_TRUE(testing::allNamed<platform::Button>(*bubble->info(), "moreTasksButton").empty());
        // The event a click on a link with 'event:more' gives: its text is the part after
        // "event:".
        bubble->info()->dispatchEvent(std::make_shared<TextEvent>(Text(TextEvent::LINK), Text("more")));
        EXPECT_FALSE(mediator->infoBubble()) << request;
    }
    // Still the one entry from the button above; following a link closes the bubble and leaves the
    // tasks window alone.
    EXPECT_EQ(mediator->opened.size(), 1u) << "only the level bubble opens the window";
}

TEST_F(TasksInfoTest, ARequestWaitsForTheOwnCompactProfileAndADropAfterAFault) {
    ownProgress(4, 800);
    // From here on reading the profile throws, and the mediator has to leave a responder in this
    // state to hear of the arrival.
    profiles->pending = std::make_shared<PendingState>();
    EXPECT_FALSE(ask("showLevelInfo"));
    EXPECT_TRUE(bubbles->made.empty());
    // The test does not send the request again: the bubble can come only from the mediator
    // repeating it.
    profiles->arrive();
    auto bubble = shown();
    ASSERT_TRUE(bubble) << "the request runs again once the profile is there";
    // The compact profile says level 4, so the text names the next one.
    EXPECT_NE(bubble->info()->levelInfoText().str().find("Level 5"), std::string::npos);

    profiles->pending = std::make_shared<PendingState>();
    // The help request gets no bubble yet, and the level bubble is not closed in advance; ask()
    // therefore returns the old one.
    EXPECT_EQ(ask("showHelpInfo"), bubble) << "nothing changes while it waits";
    // The failure is played by hand. Pending is cleared before the responders hear of it, so a
    // mediator that tried again would find the profile and make a second bubble; the count of 1
    // shows that it does not.
    auto state = profiles->pending;
    profiles->pending.reset();
    for (const auto& r : state->responders) r->fault(Value(Text("gone")));
    EXPECT_EQ(bubbles->made.size(), 1u) << "a fault drops the request";
}

TEST_F(TasksInfoTest, TheBoundsAreThoseOfTheStarTheBadgeAndTheBuoyInTheTargetsSpace) {
    auto bar = mediator->topbar();
    // The bar and the target both stand away from the origin and at different places, so bounds
    // given in the bar's or the stage's space would not match.
    bar->move(200, 4);
    ui.validate();
    auto target = std::make_shared<platform::UIComponent>();
    target->move(50, 0);
    ui.add(target);
    ui.validate();
    const struct {
        // A pointer to the member function, so the three bounds run through the same checks.
        platform::Rectangle (TasksMediator::*bounds)(std::shared_ptr<platform::DisplayObject>);
        std::shared_ptr<platform::UIComponent> icon;
    } cases[] = {{&TasksMediator::getFamepointBounds, bar->star()},
                 {&TasksMediator::getSocialpointBounds, bar->pUi()},
                 {&TasksMediator::getHelpBounds, bar->buoy()}};
    // Starts below zero so that the first icon passes when it lies at a positive x; each later one
    // must lie to the right of the one before.
    double lastX = -1;
    for (const auto& c : cases) {
        ASSERT_TRUE(c.icon);
        // The outer parentheses are needed because a call binds tighter than the member pointer
        // operator.
        const platform::Rectangle r = ((*mediator).*c.bounds)(target);
        const platform::Rectangle onStage = c.icon->getBounds(&ui.stage());
        // The target stands at x 50 and y 0, so an icon at 210 on the stage is at 160 for the
        // target, with the same y.
        EXPECT_DOUBLE_EQ(r.x, onStage.x - 50);
        EXPECT_DOUBLE_EQ(r.y, onStage.y);
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.x, lastX) << "star, badge and buoy stand left to right";
        lastX = r.x;
    }
}

TEST_F(TasksInfoTest, AClickOnAnAmountAsksForItsInformation) {
    ownProgress(4, 800);
    auto bar = mediator->topbar();
    const struct {
        std::shared_ptr<ProgressPoints> amount;
        int32_t type;
    } cases[] = {{bar->famePointsWithLevel(), LevelInfo::TYPE_FAME},
                 {bar->socialPointsWithPrestige(), LevelInfo::TYPE_SOCIAL},
                 {bar->helpsWithCounter(), LevelInfo::TYPE_HELP}};
    for (const auto& c : cases) {
        // Sent to the amount itself and not to the top bar as in ask(), so this covers the step
        // from the click to the request.
        c.amount->dispatchEvent(std::make_shared<platform::Event>(Text("click")));
        ASSERT_TRUE(shown());
        // The bubble of the round before would still satisfy the check above; the type differs in
        // each round and shows that this click opened a new one.
        EXPECT_EQ(shown()->info()->type(), c.type);
    }
}

// The star's square of a picture of the stage, pixel by pixel.
std::vector<uint32_t> starPixels(testing::UITestStage& ui, const platform::UIComponent& star, const char* name) {
    platform::Renderer renderer;
    // Takes the stage as it stands, so the caller runs some frames first to have the latest state
    // drawn.
    const auto shot = renderer.snapshot(ui.stage());
    platform::testing::keepScreenshot(*shot, name);
    // The star's top left corner on the stage, so stars at different places, even on different
    // stages, can be compared.
    const auto at = star.localToGlobal({0, 0});
    const int size = static_cast<int>(ProgressPoints::ICON_SIZE);
    std::vector<uint32_t> pixels;
    // Row by row from the top left, which gives both pictures the same length and order for a
    // plain comparison. The square has to lie inside the picture.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(shot->getPixel(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y));
    return pixels;
}

// Points that make level 5 are counted up from level 4; afterwards the bar's star is drawn with
// the 5, exactly as the star of a bar that had level 5 from the start.
TEST_F(TasksInfoTest, AfterTheCountTheStarShowsTheNewLevel) {
    // 780 points are short of the 1000 for level 5, so the first picture shows the star of level
    // 4.
    ownProgress(4, 780);
    ui.runFrames(2);
    auto bar = mediator->topbar();
    const auto before = starPixels(ui, *bar->star(), "level-star-before");
    // The profile holds the final amount before the count begins; the animation gets both ends and
    // does not depend on the old value still being there.
    profile->setFamePoints(1000);
    mediator->animateFamePoints(780, 1000);
    ui.runFrames(2);
    EXPECT_FALSE(bar->famePointsWithLevel()->visible()) << "hidden while its popup counts";
    // Each zoom takes 0.3 x 24 = 7.2 frames, so 8 + 50 + 8 = 66 frames are enough, and 150 leave
    // room to spare.
    ui.runFrames(150);  // 0.3 s zoom, 50 counting frames, 0.3 s zoom back, at 24 frames a second
    EXPECT_TRUE(bar->famePointsWithLevel()->visible()) << "back once the count is over";
    const auto after = starPixels(ui, *bar->star(), "level-star-after");

    // A second stage with nothing else on it, so the reference star cannot be touched by the
    // animation.
    testing::UITestStage fresh{800, 600};
    auto five = std::make_shared<ProgressPoints>(ProgressPoints::Kind::Fame);
    // Only points are given; the star works out level 5 from them, as it does in the bar.
    five->setPoints(1000);
    fresh.add(five);
    fresh.runFrames(3);
    // Makes sure the reference really shows a 5, since comparing with a wrong star would prove
    // nothing.
    ASSERT_EQ(five->shownLevel(), 5);
    EXPECT_EQ(after, starPixels(fresh, *five->icon(), "level-star-five")) << "the star of level 5";
    // Without this the test would also pass if the stars of both levels were drawn alike, or if
    // neither were drawn.
    EXPECT_NE(after, before) << "no longer the star of level 4";
}

}  // namespace
}  // namespace kalvo
