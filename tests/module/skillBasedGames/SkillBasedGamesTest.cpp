/*
 * Checks the score strip, the prize wheel and their helpers on a manual clock, so that each frame
 * and each angle can be stated exactly. The list tests follow the scores from padding and sorting
 * to paging, and then to the requests the tiles send to their host. The wheel tests start a spin,
 * hand in the prize early or late, run frames until the wheel brakes, and advance the clock past
 * the brake's end. While free, the wheel turns 12.5 degrees a frame, and most of the expected
 * numbers follow from that step. One test also draws the wheel at rest and compares a pixel with
 * the prize's colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "module/skillBasedGames/KalvoModuleSkillBasedGames.h"
#include "module/skillBasedGames/controller/SkillBasedGamesMediator.h"
#include "module/skillBasedGames/events/WheelOfFortuneEvent.h"
#include "module/skillBasedGames/view/IUserScoreHost.h"
#include "module/skillBasedGames/view/PagePointer.h"
#include "module/skillBasedGames/view/UserScoreItemRenderer.h"
#include "module/skillBasedGames/view/UserScoreList.h"
#include "module/skillBasedGames/view/WheelOfFortuneBubble.h"
#include "module/skillBasedGames/view/WheelOfFortunePanel.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CoreTest.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

std::shared_ptr<UserScore> entry(uint32_t profileId, uint32_t score) {
    auto e = std::make_shared<UserScore>();
    e->setProfileId(profileId);
    e->setScore(score);
    return e;
}

// Keeps the given order and any repeated entries, so a test can hand in an unsorted list or
// several placeholders.
std::shared_ptr<ArrayCollection> entries(const std::vector<std::pair<uint32_t, uint32_t>>& list) {
    auto c = std::make_shared<ArrayCollection>();
    for (const auto& [id, score] : list) c->addItem(Value(std::static_pointer_cast<Object>(entry(id, score))));
    return c;
}

// Writes each entry as "id:score". It expects a list that holds nothing but UserScore entries.
std::vector<std::string> shown(const ArrayCollection& c) {
    std::vector<std::string> out;
    for (const auto& item : c.items()) {
        auto e = item.as<UserScore>();
        out.push_back(std::to_string(e->profileId()) + ":" + std::to_string(e->score()));
    }
    return out;
}

// A runtime with a loop on a manual clock at 24 frames a second, as the wheel and the strip need.
class SkillGamesUiTest : public testing::CoreTest {
protected:
    SkillGamesUiTest() {
        // The loop is installed in the runtime before a test creates a panel, and its frame rate
        // turns clock time into frames: 24 frames are one second.
        EventLoop::install(runtime, loop);
        loop->setFrameRate(24);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
    }
    // Just the symbol differs between the prizes, since it alone decides where the wheel stops.
    // The value is the same for all of them.
    std::shared_ptr<SkillBasedGameResult> prize(const char* symbol) {
        auto r = std::make_shared<SkillBasedGameResult>();
        r->setSymbol(std::make_shared<WheelOfFortuneSymbol>(Text(symbol)));
        r->setValue(Value(100));
        return r;
    }
    // A panel in "spinNow", spinning, that records the events it raises.
    std::shared_ptr<WheelOfFortunePanel> spinningPanel() {
        auto panel = std::make_shared<WheelOfFortunePanel>();
        // The listeners are added before startSpin(), because that call raises "startWheel" at
        // once, before any frame has run.
        for (const char* type : {WheelOfFortuneEvent::START_WHEEL, WheelOfFortuneEvent::STOP_WHEEL})
            listening.push_back(
                panel->addEventListener(Text(type), [this](platform::Event& e) { raised.push_back(e.type().str()); }));
        panel->setState(Text(WheelOfFortunePanel::STATE_SPIN_NOW));
        panel->startSpin();
        return panel;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 7);
    // Shared by all panels a test creates, so in a test that spins several the events of the
    // earlier ones stay in the list.
    std::vector<std::string> raised;
    // Holds the listeners' subscriptions as long as the fixture lives, beyond the helper that made
    // them.
    std::vector<Subscription> listening;
};

// The length is rounded up to a multiple of five, except that an empty list still gets one full
// page. Seven entries leave two on the second page, so three placeholders bring it to ten, while
// five and ten stay as they are.
TEST(SkillBasedGamesListsTest, ListsArePaddedToWholePagesOfFive) {
    const struct { std::size_t given, padded; } cases[] = {{0, 5}, {1, 5}, {5, 5}, {7, 10}, {10, 10}, {11, 15}};
    for (const auto& c : cases) {
        ArrayCollection list;
        for (std::size_t i = 0; i < c.given; ++i) list.addItem(Value(std::static_pointer_cast<Object>(entry(1, 1))));
        SkillBasedGamesMediator::padToPages(list);
        EXPECT_EQ(list.length(), c.padded) << c.given;
        // Starts behind the given entries, so only the added ones are checked: id 0 and score 0
        // mark a placeholder.
        for (std::size_t i = c.given; i < list.length(); ++i) {
            auto placeholder = list.getItemAt(i).as<UserScore>();
            ASSERT_TRUE(placeholder);
            EXPECT_EQ(placeholder->profileId(), 0u);
            EXPECT_EQ(placeholder->score(), 0u);
        }
    }
}

TEST(SkillBasedGamesListsTest, TheOrderIsScoreThenProfileIdBothHighestFirstWithPlaceholdersLast) {
    // The score 4000000000 does not fit a signed 32-bit number and would sort last if compared as
    // one. User 3 with score 0 still comes before the placeholders, because its id is higher than
    // 0.
    auto list = entries({{0, 0}, {5, 10}, {9, 10}, {3, 0}, {0, 0}, {7, 4000000000u}, {2, 11}});
    UserScoreList::sortEntries(*list);
    EXPECT_EQ(shown(*list), (std::vector<std::string>{"7:4000000000", "2:11", "9:10", "5:10", "3:0", "0:0", "0:0"}));
}

// Pages begin at multiples of five, and a move that would leave the list changes nothing. With 11
// entries they begin at 0, 5 and 10, the last holding a single entry, and there the forward arrow
// goes off.
TEST_F(SkillGamesUiTest, TheArrowsFollowThePageOfTheStrip) {
    struct Step {
        const char* action;  // "set", "forward" or "back"
        int first;
        bool back, forward;
    };
    const struct {
        int entries;
        std::vector<Step> steps;
    } cases[] = {
        {5, {{"set", 0, false, false}, {"forward", 0, false, false}}},
        {10, {{"set", 0, false, true}, {"forward", 5, true, false}, {"forward", 5, true, false}}},
        {11,
         {{"set", 0, false, true}, {"forward", 5, true, true}, {"forward", 10, true, false}, {"back", 5, true, true}}},
        {15,
         {{"set", 0, false, true},
          {"forward", 5, true, true},
          {"forward", 10, true, false},
          {"back", 5, true, true},
          {"back", 0, false, true},
          {"back", 0, false, true}}},
    };
    for (const auto& c : cases) {
        // One strip serves all steps of a case, so each step starts from the page the previous one
        // left.
        auto strip = std::make_shared<UserScoreList>();
        std::vector<std::pair<uint32_t, uint32_t>> list;
        // Ids rise while scores fall, so the list is already in display order and sorting it moves
        // nothing.
        for (int i = 0; i < c.entries; ++i) list.emplace_back(100 + i, 1000 - i);
        for (const auto& step : c.steps) {
            const std::string what = std::to_string(c.entries) + " entries, " + step.action;
            if (std::string(step.action) == "set") strip->setDataProvider(entries(list));
            if (std::string(step.action) == "forward") strip->pageForward();
            if (std::string(step.action) == "back") strip->pageBack();
            EXPECT_EQ(strip->first(), step.first) << what;
            EXPECT_EQ(strip->back()->enabled(), step.back) << what;
            EXPECT_EQ(strip->forward()->enabled(), step.forward) << what;
        }
    }
}

// The entry window's mediator as the score tiles see it: the own user, no bubbles, and what they
// asked for.
class RecordingScoreHost : public IUserScoreHost {
public:
    // The record exists before this body runs, thanks to its member initializer. It gets its id
    // first, and the user object built on it then reports that id.
    explicit RecordingScoreHost(int32_t ownId) {
        record->setProfileId(ownId);
        user = std::make_shared<UserData>(record);
    }
    std::shared_ptr<IUserData> ownUser() const override { return user; }
    std::optional<IBubbleManager::Stub> bubbleManager() const override { return std::nullopt; }
    void inviteFriends() override { asked.push_back("invite"); }
    void showProfile(int32_t profileId) override { asked.push_back("profile " + std::to_string(profileId)); }

    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user;
    std::vector<std::string> asked;
};

// A click on a tile asks the host: another user's tile for that profile, a placeholder for the
// invitation while inviting is on; the own tile asks nothing. The strip finds the own page by the
// host's user.
TEST_F(SkillGamesUiTest, TheTilesAndTheStripAskTheirHostForTheOwnUserTheProfileAndTheInvitation) {
    // User 101 is the own one in the tile cases and again in the strip's list further down.
    auto host = std::make_shared<RecordingScoreHost>(101);
    // The profile cache the tiles read the names from; its answers never come.
    auto recorder = std::make_shared<testing::RecordingRPCManager>();
    auto profiles = ProfileHost::create(std::make_shared<testing::ProfileServiceRpc>(recorder),
                                        std::make_shared<platform::Stage>());
    const struct {
        uint32_t id, score;
        bool inviting;
        bool own;
        std::vector<std::string> asked;
    } cases[] = {
        {102, 800, true, false, {"profile 102"}},
        {101, 900, true, true, {}},
        {0, 0, true, false, {"invite"}},
        {0, 0, false, false, {}},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.id) + (c.inviting ? " inviting" : " not inviting");
        // The switch is global, so each case sets it explicitly to on or off and does not inherit
        // the state of the case before.
        if (c.inviting)
            features::enable(features::featureInviteToKalvo);
        else
            features::disable(features::featureInviteToKalvo);
        // The host is shared by all cases, so its log is emptied before the next tile.
        host->asked.clear();
        auto tile = std::make_shared<UserScoreItemRenderer>(host);
        tile->setData(Value(std::static_pointer_cast<Object>(entry(c.id, c.score))));
        EXPECT_EQ(tile->isOwn(), c.own) << what;
        tile->clicked();
        EXPECT_EQ(host->asked, c.asked) << what;
    }
    std::vector<std::pair<uint32_t, uint32_t>> list;
    // The own user sits at index 12, and the falling scores keep it there after sorting. Index 12
    // lies on the page that begins at 10, which is where the strip has to scroll.
    for (uint32_t i = 0; i < 15; ++i) list.emplace_back(i == 12 ? 101 : 200 + i, 1000 - i);
    auto strip = std::make_shared<UserScoreList>(host);
    strip->setDataProvider(entries(list));
    strip->scrollToOwnUser();
    EXPECT_EQ(strip->first(), 10);
    // Without a host there is no own user, and the strip stays where it is.
    auto alone = std::make_shared<UserScoreList>();
    alone->setDataProvider(entries(list));
    alone->scrollToOwnUser();
    EXPECT_EQ(alone->first(), 0);
}

// The mouse is placed over the arrow first, so the hover picture has to go because of the
// disabling alone. The fading and the mouse setting are applied in the update pass, hence
// validateNow() after each change.
TEST_F(SkillGamesUiTest, ADisabledArrowIsFadedTakesNoMouseAndShowsTheNormalPicture) {
    auto arrow = std::make_shared<PagePointer>();
    arrow->setHasMouseOver(true);
    EXPECT_TRUE(arrow->showsHover());
    arrow->setEnabled(false);
    arrow->validateNow();
    EXPECT_DOUBLE_EQ(arrow->alpha(), PagePointer::DISABLED_ALPHA);
    EXPECT_FALSE(arrow->mouseEnabled());
    EXPECT_FALSE(arrow->showsHover());
    arrow->setEnabled(true);
    arrow->validateNow();
    EXPECT_DOUBLE_EQ(arrow->alpha(), 1);
    EXPECT_TRUE(arrow->mouseEnabled());
}

// A symbol the wheel does not know gets angle 0 instead of an error.
TEST(WheelOfFortuneTest, ASymbolStopsAtItsFirstPosition) {
    const struct {
        const char* symbol;
        double angle;
    } cases[] = {{"BOOST_100", 0},        {"FAMEPOINTS_25", 30}, {"DIMES_10000", -105}, {"COINS_100", -90},
                 {"FAMEPOINTS_100", 165}, {"COINS_50", 135},     {"SOMETHING_NEW", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(WheelOfFortunePanel::targetAngleOf(c.symbol), c.angle) << c.symbol;
    // Angles are brought into the range above -180 up to and including 180: 187.5 becomes -172.5,
    // 725 loses two full turns and becomes 5, and -180 turns into 180 while 180 stays.
    const struct {
        double in, out;
    } angles[] = {{180, 180}, {187.5, -172.5}, {-180, 180}, {360, 0}, {-190, 170}, {725, 5}};
    for (const auto& a : angles) EXPECT_DOUBLE_EQ(WheelOfFortunePanel::normalized(a.in), a.out) << a.in;
}

// The target is angle 0, where the wheel also starts, so the prize must not stop it right away.
// Braking waits until the half turn is done and the target is reached again in the second half.
TEST_F(SkillGamesUiTest, APrizeKnownAtOnceRunsPastTheHalfTurnAndBrakesInFourSecondsOfSineEaseOut) {
    auto panel = spinningPanel();
    EXPECT_EQ(raised, std::vector<std::string>{"startWheel"});
    panel->setResult(prize("BOOST_100"));
    // 14 frames of 12.5 degrees make 175, the last step before the half turn.
    loop->runFrames(14);
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), 175);
    EXPECT_FALSE(panel->halfTurn());
    const double pointer = panel->pointerAngle();
    // The pointer's angle while the wheel turns is one of three neighbouring values, so the test
    // accepts each of them.
    EXPECT_TRUE(pointer == -37 || pointer == -38 || pointer == -39) << pointer;
    loop->runFrames(1);
    // Frame 15 reaches 187.5, which is written as -172.5, and this crossing sets the half turn.
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), -172.5);
    EXPECT_TRUE(panel->halfTurn());
    // This makes 28 frames and 350 degrees, or -10, still short of the target. The next frame
    // reaches 362.5, or 2.5, and starts the brake.
    loop->runFrames(13);
    EXPECT_FALSE(panel->braking());
    loop->runFrames(1);
    EXPECT_EQ(panel->frameCounter(), 29);
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), 2.5);
    EXPECT_TRUE(panel->braking());
    // Half way through the brake the sine curve has covered sin(45°) of the 357.5°.
    loop->advance(2000);
    // From 2.5 on to 360 there are 357.5 degrees left. The sine of 45 degrees is about 0.707, so
    // some 252.8 of them are done and the wheel stands near 255.3, or -104.7. The tolerance of two
    // percent, about 7 degrees, allows for the clock advancing in frames.
    const double expected = WheelOfFortunePanel::normalized(2.5 + 357.5 * std::sin(M_PI / 4));
    EXPECT_NEAR(panel->wheelAngle(), expected, 357.5 * 0.02);
    // Still only the start event: "stopWheel" is raised when the brake has ended, not when it
    // begins.
    EXPECT_EQ(raised.size(), 1u);
    // Together with the 2000 above this is 4100 milliseconds, just past the four seconds of the
    // brake.
    loop->advance(2100);
    EXPECT_EQ(raised, (std::vector<std::string>{"startWheel", "stopWheel"}));
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), 0);
    EXPECT_DOUBLE_EQ(panel->pointerAngle(), 0);
    EXPECT_FALSE(panel->spinning());
}

// DIMES_10000 lies at -105: frame 20 stands at 250, or -110, and frame 21 at 262.5, or -97.5, so
// the brake starts there. FAMEPOINTS_25 at 30 is first passed in frame 3, before the half turn, so
// it has to wait for the second round: frame 31 gives 27.5 and frame 32 gives 40.
TEST_F(SkillGamesUiTest, AnEarlyPrizeBrakesAtTheFirstFrameAtOrPastItsTarget) {
    const struct {
        const char* symbol;
        int frame;
        double angle;
    } cases[] = {{"DIMES_10000", 21, -97.5}, {"COINS_100", 22, -85}, {"FAMEPOINTS_25", 32, 40}};
    for (const auto& c : cases) {
        auto panel = spinningPanel();
        panel->setResult(prize(c.symbol));
        // The loop ends as soon as braking begins, so a brake that came too early leaves the frame
        // counter below the expected number.
        for (int f = 1; f <= c.frame && !panel->braking(); ++f) loop->runFrames(1);
        EXPECT_EQ(panel->frameCounter(), c.frame) << c.symbol;
        EXPECT_DOUBLE_EQ(panel->wheelAngle(), c.angle) << c.symbol;
        loop->advance(4100);
        // However far past the target the brake began, the wheel comes to rest exactly on the
        // symbol's angle.
        EXPECT_DOUBLE_EQ(panel->wheelAngle(), WheelOfFortunePanel::targetAngleOf(c.symbol)) << c.symbol;
    }
}

// Without a result the wheel keeps its speed and ticks once a frame. The target at -105 was
// already passed in frame 21, so a prize handed in after frame 23 starts the brake on the very
// next frame, at 24 times 12.5, which is 300 or -60.
TEST_F(SkillGamesUiTest, ALateReplyKeepsTheWheelAtFullSpeedAndBrakingFromFrame24TicksOnDivisors) {
    auto panel = spinningPanel();
    loop->runFrames(23);
    EXPECT_FALSE(panel->braking());
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), WheelOfFortunePanel::normalized(23 * 12.5));
    const int freeTicks = panel->ticks();
    EXPECT_EQ(freeTicks, 23);
    panel->setResult(prize("DIMES_10000"));
    loop->runFrames(1);
    EXPECT_TRUE(panel->braking());
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), -60);
    loop->advance(4100);
    // Once braking, the wheel no longer ticks on each frame. The expected list is the divisors of
    // 24, the number of the frame in which the brake began, so the ticks grow further apart.
    EXPECT_EQ(panel->brakingTicks(), (std::vector<int>{1, 2, 3, 4, 6, 8, 12, 24}));
    EXPECT_EQ(raised.back(), "stopWheel");
}

// The ignored start shows in two ways: no second event is raised, and the frame counter goes on
// from 3 instead of starting again.
TEST_F(SkillGamesUiTest, ASecondStartWhileTurningIsIgnoredAndARefusedSpinStopsTheWheel) {
    auto panel = spinningPanel();
    loop->runFrames(3);
    panel->startSpin();
    EXPECT_EQ(raised, std::vector<std::string>{"startWheel"});
    EXPECT_EQ(panel->frameCounter(), 3);
    panel->stopSpin();
    // Read after stopSpin(), so the comparison shows that the wheel stands still at once, without
    // a brake and without moving on to a symbol.
    const double at = panel->wheelAngle();
    loop->runFrames(5);
    EXPECT_DOUBLE_EQ(panel->wheelAngle(), at);
    EXPECT_FALSE(panel->spinning());
}

TEST_F(SkillGamesUiTest, AtRestThePrizeSegmentLiesUnderThePointer) {
    for (const char* symbol : {"COINS_100", "DIMES_10000", "FAMEPOINTS_25"}) {
        auto panel = spinningPanel();
        panel->setResult(prize(symbol));
        // The latest of these three prizes begins to brake in frame 32, so 60 frames are enough
        // for each. The 4100 milliseconds then carry the wheel past the end of the brake.
        loop->runFrames(60);
        loop->advance(4100);
        ASSERT_FALSE(panel->spinning()) << symbol;
        panel->validateNow();
        // The bitmap starts out black and opaque, so a spot the panel does not paint reads as
        // black and not as leftover content.
        platform::BitmapData shot(static_cast<int>(WheelOfFortunePanel::WIDTH),
                                  static_cast<int>(WheelOfFortunePanel::HEIGHT), false, 0xFF000000);
        platform::Renderer().draw(*panel, shot);
        // Just left of the pointer's tip, on the rim, level with the hub.
        const int x = static_cast<int>((WheelOfFortunePanel::WIDTH - WheelOfFortunePanel::VIEW_WIDTH) / 2 +
                                       WheelOfFortunePanel::POINTER_X - 40);
        const int y = static_cast<int>(WheelOfFortunePanel::VIEW_TOP + WheelOfFortunePanel::HUB_Y);
        // The mask drops the alpha bits, leaving just the colour to compare.
        EXPECT_EQ(shot.getPixel(x, y) & 0xFFFFFF, WheelOfFortunePanel::segmentColor(symbol)) << symbol;
    }
}

TEST_F(SkillGamesUiTest, ABubbleAppliesItsTextAtTheNextUpdatePass) {
    auto bubble = std::make_shared<WheelOfFortuneBubbleRed>();
    bubble->setText(Text("no tries left"));
    // Setting the text only stores it. What is shown stays empty until the update pass, so code
    // that reads it right after setText() sees the old state.
    EXPECT_EQ(bubble->shownText().str(), "");
    bubble->validateNow();
    EXPECT_EQ(bubble->shownText().str(), "no tries left");
    EXPECT_EQ(bubble->insets().bottom, 72);
    EXPECT_EQ(std::make_shared<WheelOfFortuneBubbleBlueNoTail>()->insets().bottom, 10);
}

// The lists are compared as a whole, so an added class or bundle, or a changed order, fails here
// too.
TEST(KalvoModuleSkillBasedGamesTest, ListsTheMediatorAndBothBundles) {
    std::vector<std::string> names;
    for (const ClassInfo* cls : KalvoModuleSkillBasedGames().getClassList()) names.emplace_back(cls->qualifiedName());
    EXPECT_EQ(names, std::vector<std::string>{"com.kalvo.skillBasedGames::SkillBasedGamesMediator"});
    EXPECT_EQ(KalvoModuleSkillBasedGames().getResourceBundleDependencies(),
              (std::vector<Text>{Text("skillBasedGames"), Text("share")}));
    EXPECT_EQ(KalvoModuleSkillBasedGames().getRevision().str(), "0");
}

}  // namespace
}  // namespace kalvo
