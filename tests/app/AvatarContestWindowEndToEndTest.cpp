/*
 * Drives a whole client through the avatar contest and checks the result in three ways: by reading
 * the display objects, by counting coloured pixels in a rendered screenshot, and by asking the
 * fake server what it received. A test first shapes the server side through the shared fixture
 * members, then builds a client on it, enters the room and opens the contest. From there it
 * alternates between settle, which waits for a condition, and in, which runs code within the
 * client. The lookup helpers tolerate a window that is not there yet, so they can serve as wait
 * conditions, while the pixel helpers need the finished picture and therefore follow an advance of
 * the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/utils/ActionUtil.h"
#include "domain/Shared.gen.h"
#include "module/avatarContest/controller/AvatarContestMediator.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/view/AvatarContestPanel.h"
#include "module/avatarContest/view/AvatarStyleBoxes.h"
#include "module/avatarContest/view/AvatarStyleRenderer.h"
#include "module/avatarContest/view/ContestArt.h"
#include "module/avatarContest/view/StylesPanel.h"
#include "module/avatarContest/view/TopTwelveDisplay.h"
#include "module/tasks/view/OpenTasksWindow.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Button.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/avatars/AvatarFiles.h"
#include "support/client/LogTestSupport.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/EmoteFiles.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AvatarContestService.h"
#include "uikit/view/controls/LinkLabel.h"
#include "uikit/view/images/FadeableButtonImage.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/RankingArt.h"

namespace kalvo::app {
namespace {

using testing::AvatarContestService;
using testing::SmallWorld;
using States = AvatarContestStates;

// Exists just as an entry in the contest data of the first test: no user is added for this id
// here, which is why the entry borrows Bobba's preview.
constexpr int32_t kCyraId = 1003;

// The contest window of Smalla's client against the small world, looked at in pixels. The
// screens are written to $KALVO_SCREENSHOT_DIR when it is set.
class AvatarContestWindowEndToEndTest : public ::testing::Test {
protected:
    // Looked up afresh on each call and null while there is no such context. The null passes
    // through mediator() and panel() and ends as an empty string in state(), so a poll started too
    // early simply fails its comparison. Callers here run these helpers inside client.in.
    static std::shared_ptr<CallProxy> context() { return Contexts::available(SmallWorld::kAvatarContestContext); }
    static std::shared_ptr<AvatarContestMediator> mediator() {
        auto c = context();
        return c ? std::dynamic_pointer_cast<AvatarContestMediator>(
                       c->facade()->retrieveMediator(Text(AvatarContestMediator::NAME)))
                 : nullptr;
    }
    // Null as well when the mediator has no view yet or the view is of another type, so a poll
    // must test the pointer before using it.
    static std::shared_ptr<AvatarContestPanel> panel() {
        auto m = mediator();
        return m ? std::dynamic_pointer_cast<AvatarContestPanel>(m->view()) : nullptr;
    }
    static std::string state() {
        auto p = panel();
        return p && p->proxy() && !p->proxy()->currentState().isNull() ? p->proxy()->currentState().str() : "";
    }
    // The saved look's picture, beside its "swf" folder.
    std::string preview(int32_t id) {
        // Cuts the last four characters, the length of "/swf", and continues in the sibling
        // folder: "look/swf" becomes "look/thumb/preview_300.png". The directory must therefore
        // come without a trailing slash, or the wrong four characters would go.
        std::string base = small.avatarFiles().directory(SmallWorld::avatarPath(id));
        return base.substr(0, base.size() - 4) + "/thumb/preview_300.png";
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves just this helper: the
    // calling test goes on with its next statement.
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    static void open(WorldClient& client) {
        client.in([] {
            // Switched off before the action runs, because the tests then wait for the animated
            // voting state.
            features::disable(features::reducedAnimations);
            ActionUtil::execute(Text("action://openAvatarContest"));
        });
    }
    // The first object of class T in the display tree below container.
    template <class T>
    static std::shared_ptr<T> findBelow(const platform::DisplayObjectContainer& container) {
        // Depth first: a child is tested before its own descendants, and its whole subtree before
        // the next sibling. The container passed in is not itself a candidate.
        for (int i = 0; i < container.numChildren(); ++i) {
            const auto child = container.getChildAt(i);
            if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
            if (auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
                if (auto found = findBelow<T>(*inner)) return found;
        }
        return nullptr;
    }
    // The screen, written under name when screenshots are asked for.
    static std::shared_ptr<platform::BitmapData> shoot(WorldClient& client, const std::string& name) {
        platform::Renderer renderer;
        auto shot = renderer.snapshot(*client.stage());
        // Rendering happens whether or not a directory is set, since callers count pixels in the
        // returned picture; the variable decides just about the file.
        if (const char* dir = std::getenv("KALVO_SCREENSHOT_DIR"))
            platform::PngCodec::writeFile(*shot, std::string(dir) + "/" + name + ".png");
        return shot;
    }
    // How many pixels of the area (in stage coordinates) are near one of the colours.
    static int near(const platform::BitmapData& shot, const platform::Rectangle& area,
                    const std::vector<uint32_t>& colours) {
        // Edges are cut to whole pixels and the far edge is exclusive: x 10.6 with width 5 covers
        // columns 10 to 14. Parts of the area outside the shot are skipped rather than read. The
        // mask drops the top byte so that the plain colour is compared, with a tolerance of 12,
        // and a pixel near several of the colours still counts once.
        int n = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
                if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height() &&
                    SmallWorld::nearColour(colours, shot.getPixel(x, y) & 0xFFFFFF, 12))
                    ++n;
        return n;
    }

    // The background's pixels: those near the movie's colour, and those near the drawn picture's
    // top colour in its top band (where the drawn picture is that colour unmixed).
    struct BackgroundPixels {
        // Filled by position in backgroundPixels, so the order of the two fields matters.
        int movie, drawnTop;
    };
    static BackgroundPixels backgroundPixels(WorldClient& client, const std::string& name) {
        return client.in([&] {
            auto shot = shoot(client, name);
            // Taken in stage coordinates, the same ones the screenshot's pixels have.
            const auto area = panel()->background()->getBounds(client.stage().get());
            // The band is 30 units of the picture's own height, converted to the size on screen: a
            // background shown at half of HEIGHT gets a band of 15 pixels. A fixed pixel count
            // would reach into the mixed colours below as soon as the window is scaled down.
            const platform::Rectangle top{area.x, area.y, area.width, area.height / ContestBackground::HEIGHT * 30};
            return BackgroundPixels{near(*shot, area, {SmallWorld::kContestBackgroundColour}),
                                    near(*shot, top, {ContestBackground::TOP_COLOR})};
        });
    }
    // The tests hold, fail, replace and count requests under this exact path, so it has to match
    // what the client asks for.
    static constexpr const char* kBackgroundPath = "/client/resourceBase/avatarContest/contestBackground.swf";

    testing::TestWorld world;  // outlives every client
    // Members are initialised in the order they are declared: this one is built on world, and the
    // flag below calls addUser on this one, so the three must keep their order. The flag is there
    // to run that call before each test body; its value is not read.
    SmallWorld small{world};
    // Bobba's saved look is served, so his entry's preview loads.
    const bool bobbaServed = (small.addUser(SmallWorld::kBobbaId, "Bobba"), true);
};

// Bobba and Cyra share one preview, so whichever of them stands in the middle, both figures can be
// checked against a single set of colours.
TEST_F(AvatarContestWindowEndToEndTest, TheAnimatedVotingStandsTheFiguresInTheirPlaces) {
    // A third entrant, Cyra, wearing Bobba's look: Smalla has two entries to vote on.
    AvatarContestService::Contest running{
        .id = SmallWorld::kRunningContest,
        .name = "Beach style",
        .description = "Sun, sand and sea.",
        .timeline = {-86400, -3600, 7200, 10800},
        .votingActive = true,
        .entries = {{SmallWorld::kUserId, "Beach", preview(SmallWorld::kUserId), false, 0, ""},
                    {SmallWorld::kBobbaId, "Surf", preview(SmallWorld::kBobbaId), false, 0, ""},
                    {kCyraId, "Dune", preview(SmallWorld::kBobbaId), false, 0, ""}}};
    // Set before the client is built, so that the client meets these three entries when it first
    // opens the contest. The contest is moved from and must not be read afterwards.
    small.avatarContestService().setRunning(std::move(running));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    // Both figures draw their loaded previews.
    const auto ready = [&] {
        // The panel and the state come first, as the carousel can't be asked without a panel. A
        // figure counts as drawn when its picture holds exactly one child and that child is a
        // Bitmap; any other content keeps the wait going.
        return smalla.in([] {
            auto p = panel();
            if (!p || state() != States::VOTING_ANIMATED) return false;
            const auto& carousel = p->stylePanel();
            const auto drawn = [](const std::shared_ptr<AvatarStyleRenderer>& f) {
                return f && f->preview() && f->picture()->numChildren() == 1 &&
                       std::dynamic_pointer_cast<platform::Bitmap>(f->picture()->getChildAt(0));
            };
            return drawn(carousel->styleToVote()) && drawn(carousel->nextStyleToVote());
        });
    };
    ASSERT_TRUE(smalla.settle(ready)) << smalla.in([] { return state(); });
    // The window has faded in.
    smalla.advance(1000);
    // Checked again after the clock has moved, because the pixel counts below need both figures
    // still standing with their pictures drawn.
    ASSERT_TRUE(smalla.settle(ready));
    const auto bobba = SmallWorld::lookColours(SmallWorld::kBobbaId);
    smalla.in([&] {
        auto p = panel();
        const auto& carousel = p->stylePanel();
        const auto& middle = carousel->styleToVote();
        const auto& left = carousel->nextStyleToVote();
        // The coordinates name the point a figure stands on, not its top left corner: the check at
        // the end of this block finds the picture's lower edge at 380, 365. The left figure is
        // exactly half the size of the middle one.
        EXPECT_EQ(middle->x(), 380);
        EXPECT_EQ(middle->y(), 365);
        EXPECT_EQ(middle->width(), 100);
        EXPECT_EQ(middle->height(), 300);
        EXPECT_EQ(left->x(), 100);
        EXPECT_EQ(left->y(), 290);
        EXPECT_EQ(left->width(), 50);
        EXPECT_EQ(left->height(), 150);
        EXPECT_TRUE(carousel->teaserShown());
        auto shot = shoot(smalla, "animatedVotingState");
        const auto stage = smalla.stage().get();
        // Each figure's picture stands above its feet in its own size, in the look's colours.
        // The window may be scaled to the screen: heights are measured through the carousel.
        const double scale = carousel->localToGlobal({0, 100}).y - carousel->localToGlobal({0, 0}).y;
        const auto middleArea = middle->picture()->getBounds(stage);
        // The scale is the stage length of 100 carousel units, so a figure 300 units high measures
        // three times that. Unscaled, this is 100 and 300 pixels; in a window shown at 0.8 it is
        // 80 and 240.
        EXPECT_NEAR(middleArea.height, 3 * scale, 1);
        EXPECT_GT(near(*shot, middleArea, bobba), 300);
        const auto leftArea = left->picture()->getBounds(stage);
        EXPECT_NEAR(leftArea.height, 1.5 * scale, 1);
        // A quarter of the middle figure's threshold, since half the width and half the height
        // leave a quarter of the area: 300 / 4 = 75.
        EXPECT_GT(near(*shot, leftArea, bobba), 75);
        const auto feet = carousel->localToGlobal({380, 365});
        EXPECT_NEAR(middleArea.y + middleArea.height, feet.y, 1);
    });

    // Yes on the middle figure: it walks right and shows its votes and its try-on box there; the
    // left one takes the middle.
    int32_t votedOn = 0;
    smalla.in([&] {
        auto p = panel();
        // Remembered before the click, because the vote moves this figure to the right and puts
        // another one in the middle.
        votedOn = p->stylePanel()->getCurrentStyleToVote()->profileId();
        testing::named(*p, "votePositiveButton")
            ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        // Checked in the same block as the click, before the clock moves on, so the animation must
        // have started with the event itself.
        EXPECT_TRUE(p->stylePanel()->isVotingAnimationRunning());
    });
    ASSERT_TRUE(smalla.settle([&] {
        // Waits for the end state as a whole: both boxes shown on the voted figure, the walk
        // finished and a new figure in the middle. The last condition can be met only because the
        // contest has a second entry for Smalla to vote on.
        return smalla.in([] {
            const auto& carousel = panel()->stylePanel();
            const auto& voted = carousel->votedStyle();
            return voted && voted->voteResultsShown() && voted->tryOnBoxShown() &&
                   !carousel->isVotingAnimationRunning() && carousel->styleToVote();
        });
    }));
    // Comparing the whole list also rules out a second vote from the one click. Had Cyra stood in
    // the middle, it would hold just "1003:yes".
    EXPECT_EQ(small.avatarContestService().votes(), std::vector<std::string>{std::to_string(votedOn) + ":yes"});
    smalla.advance(600);  // the boxes have faded in
    smalla.in([&] {
        const auto& carousel = panel()->stylePanel();
        // The figure on the right must be the entrant voted on, so the places were changed by
        // moving the figures and not by mixing up their entries.
        EXPECT_EQ(carousel->votedStyle()->style()->profileId(), votedOn);
        EXPECT_EQ(carousel->votedStyle()->x(), StylesPanel::RIGHT.x);
        EXPECT_EQ(carousel->styleToVote()->x(), StylesPanel::MIDDLE.x);
        EXPECT_EQ(carousel->styleToVote()->height(), StylesPanel::MIDDLE.height);
        EXPECT_EQ(testing::named<AvatarStyleTryOnBox>(*carousel->votedStyle(), "avatarStyleTryOnBox")->alpha(), 1);
        EXPECT_EQ(
            testing::named<AvatarStyleVoteResultBox>(*carousel->votedStyle(), "avatarStyleVoteResultBox")->alpha(), 1);
        shoot(smalla, "votedStyle");
    });
}

TEST_F(AvatarContestWindowEndToEndTest, TheBackgroundMovieTakesThePlaceOfTheDrawnPictureOnceItHasArrived) {
    // Breaks the build if the file name in the small world changes and the path above does not
    // follow.
    static_assert(std::string_view(kBackgroundPath).ends_with(SmallWorld::kContestBackgroundFile));
    // Held before the client exists, so the request can't be answered until the release below,
    // which uses the same tag.
    world.holdFile(kBackgroundPath, "background");
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    // Needs both: the movie has been requested, so it is the hold that keeps it away, and the
    // voting state has been reached without it.
    ASSERT_TRUE(smalla.settle([&] {
        return world.files().requestCount(kBackgroundPath) == 1 &&
               smalla.in([] { return state() == States::VOTING_ANIMATED; });
    })) << smalla.in([] { return state(); });
    smalla.advance(1000);  // the window has faded in
    // While the movie loads, the drawn picture shows.
    const auto loading = backgroundPixels(smalla, "backgroundLoading");
    EXPECT_EQ(loading.movie, 0);
    EXPECT_GT(loading.drawnTop, 5000);
    EXPECT_FALSE(smalla.in([] { return panel()->backgroundLoaded(); }));

    world.release("background");
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return panel()->backgroundLoaded(); }); }));
    const auto loaded = backgroundPixels(smalla, "backgroundLoaded");
    EXPECT_GT(loaded.movie, 100000);
    // Not one pixel of the drawn picture's top colour may remain, so the movie has to hide it
    // completely rather than lie half transparent over it.
    EXPECT_EQ(loaded.drawnTop, 0);
}

TEST_F(AvatarContestWindowEndToEndTest, AMissingOrBrokenBackgroundLeavesTheDrawnPictureWithOneWarning) {
    // The broken file arrives but isn't a movie, while the missing one is answered with 404, so
    // the two cases fail at different stages of loading.
    const struct {
        const char* name;
        bool missing;
    } cases[] = {{"broken", false}, {"missing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.missing)
            world.files().failWith(kBackgroundPath, 404);
        else
            world.addFile(kBackgroundPath, "not a movie", "application/x-shockwave-flash");
        // Both passes share one world, whose request count carries over. The second pass therefore
        // waits for a rise above this number instead of for a fixed count.
        const int asked = world.files().requestCount(kBackgroundPath);
        WorldClient smalla(small, c.name);
        enter(smalla);
        // Attached before the window opens, so that a warning raised while the background loads
        // can't be missed.
        auto log = std::make_shared<testing::RecordingTarget>();
        smalla.in([&] { Log::instance().addTarget(log); });
        open(smalla);
        ASSERT_TRUE(smalla.settle([&] {
            return world.files().requestCount(kBackgroundPath) > asked &&
                   smalla.in([] { return state() == States::VOTING_ANIMATED; });
        })) << smalla.in([] { return state(); });
        const auto warnings = [&] {
            return std::count_if(log->lines.begin(), log->lines.end(), [](const std::string& line) {
                // The space at the end of the prefix keeps out categories that merely begin with
                // this class name.
                return line.starts_with("WARN com.kalvo.avatarContest.AvatarContestPanel ");
            });
        };
        ASSERT_TRUE(smalla.settle([&] { return warnings() > 0; }));
        // Waiting for the first warning alone would not show that it stays the only one; the extra
        // time gives a repeated warning the chance to appear before the count.
        smalla.advance(1000);
        EXPECT_EQ(warnings(), 1);
        EXPECT_FALSE(smalla.in([] { return panel()->backgroundLoaded(); }));
        const auto shown = backgroundPixels(smalla, std::string("background_") + c.name);
        EXPECT_EQ(shown.movie, 0);
        EXPECT_GT(shown.drawnTop, 5000);
        // Undoes addTarget while this pass's client still exists; the client ends with the loop
        // body.
        smalla.in([&] { Log::instance().removeTarget(*log); });
    }
}

TEST_F(AvatarContestWindowEndToEndTest, TheAnnouncedWinnerShowsTheWinnersPreview) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return state() == States::VOTING_ANIMATED; }); }));
    const std::string userTopic = "user." + std::to_string(SmallWorld::kUserId);
    // The result is pushed to a topic, so the client has to be subscribed before the message is
    // sent.
    ASSERT_TRUE(smalla.settleSubscribed(world, "userMessagingDestination", userTopic));
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value("com.kalvo.service.usrmsg.AvatarContestResultMessage"));
    // The result carries Bobba's id and preview, which is why the checks below look for his name
    // and his colours.
    message->body = testing::typedObject(
        "com.kalvo.domain.AvatarContestResult",
        {{"contestResult", AvatarContestService::contestResult(SmallWorld::kRunningContest, SmallWorld::kBobbaId,
                                                               preview(SmallWorld::kBobbaId))}});
    world.push("userMessagingDestination", userTopic, Value(std::move(message)));
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            // This runs repeatedly while the window changes state, so it asks for lists and treats
            // an empty one as not ready. Picture and name are waited for separately, since having
            // one doesn't mean the other has arrived.
            if (state() != States::WINNER_ANNOUNCED) return false;
            auto p = panel();
            if (!p) return false;
            const auto avatar = testing::allNamed<LazyImage>(*p, "theWinnerAvatar");
            const auto name = testing::allNamed<uikit::LinkLabel>(*p, "winnerNameLabel");
            return !avatar.empty() && avatar.front()->content() && !name.empty() && !name.front()->text().empty();
        });
    })) << smalla.in([] { return state(); });
    smalla.advance(1000);
    const auto bobba = SmallWorld::lookColours(SmallWorld::kBobbaId);
    smalla.in([&] {
        auto p = panel();
        const auto avatar = testing::named<LazyImage>(*p, "theWinnerAvatar");
        EXPECT_TRUE(p->shows(avatar));
        EXPECT_TRUE(p->shows(testing::named(*p, "winnerText")));
        EXPECT_EQ(testing::named<uikit::LinkLabel>(*p, "winnerNameLabel")->text().str(), "Bobba");
        auto shot = shoot(smalla, "winnerAnnouncedState");
        EXPECT_GT(near(*shot, avatar->getBounds(smalla.stage().get()), bobba), 300);
    });
}

TEST_F(AvatarContestWindowEndToEndTest, TheTopStylesStandInFourSlotsWithTheGoldMedalFirst) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return state() == States::VOTING_ANIMATED; }); }));
    // The mediator can be used without a null check because the wait above has already seen a
    // state, which is read through it.
    smalla.in([] { mediator()->openTopTwelveOfContest(SmallWorld::kNewestPastContest); });
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto p = panel();
            if (!p || state() != States::TOP_STYLES) return false;
            const auto top = testing::allNamed<TopTwelveDisplay>(*p, "topTwelveDisplay");
            const auto data = top.empty() ? nullptr : top.front()->bestOfContestData();
            // The state alone isn't enough: the slots and arrows checked below depend on the full
            // list of twelve.
            return data && data->size() == 12;
        });
    })) << smalla.in([] { return state(); });
    smalla.advance(1000);
    smalla.in([&] {
        auto p = panel();
        const auto top = testing::named<TopTwelveDisplay>(*p, "topTwelveDisplay");
        // Evenly spaced, 173 apart: 33 + 3 * 173 = 552 for the last slot.
        const double xs[] = {33, 206, 379, 552};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(top->slots()[k]->x(), xs[k]);
            EXPECT_TRUE(top->slots()[k]->visible());
            EXPECT_EQ(top->slots()[k]->placeReached(), static_cast<int32_t>(k + 1));
        }
        // Twelve styles over four slots leave more to the right and none to the left, so the
        // display must be standing at its beginning.
        EXPECT_TRUE(testing::named<LazyImage>(*top, "forwardArrow")->visible());
        EXPECT_FALSE(testing::named<LazyImage>(*top, "backwardArrow")->visible());
        auto shot = shoot(smalla, "topStylesState");
        const auto medal = testing::named<platform::Image>(*top->slots()[0], "medal")->getBounds(smalla.stage().get());
        // Each slot's medal is looked up under the same name, so it is the colour that proves
        // first place has gold and second has silver.
        EXPECT_GT(near(*shot, medal, {IconContestGold::COLOR}), 20);
        const auto silver = testing::named<platform::Image>(*top->slots()[1], "medal")->getBounds(smalla.stage().get());
        EXPECT_GT(near(*shot, silver, {IconContestSilver::COLOR}), 20);
    });
}

TEST_F(AvatarContestWindowEndToEndTest, TheContestTasksButtonOpensTheContest) {
    small.plantTasks();
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Set by hand because this test reaches the contest through the task's button and not through
    // open().
    smalla.in([] { features::disable(features::reducedAnimations); });
    // Declared outside the lambda, which stores the window it finds here for the later checks and
    // the click.
    std::shared_ptr<OpenTasksWindow> tasksWindow;
    // The task's details open once the tasks context runs and holds the open tasks: asked again
    // while they do not.
    auto detailsShown = [&] {
        return smalla.in([&] {
            tasksWindow = findBelow<OpenTasksWindow>(*smalla.stage());
            return tasksWindow && tasksWindow->taskButtonVisible();
        });
    };
    bool shown = false;
    // Each round asks once and then waits for the button. If the tasks context isn't available
    // yet, the round asks nothing and just lets time pass; after 20 rounds the test gives up.
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        smalla.in([] {
            if (auto tasks = Contexts::available(SmallWorld::kTasksContext))
                tasks->as<ITasksUi>().showTaskDetailsByTrigger(Text("triggerStyleVote"));
        });
        shown = smalla.settle(detailsShown, 5000);
    }
    ASSERT_TRUE(shown);
    smalla.in([&] {
        EXPECT_EQ(tasksWindow->taskButton()->label().str(), "To the contest");
        tasksWindow->taskButton()->dispatchEvent(
            std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto p = panel();
            // A panel object may exist without being on display, so the stage is checked too: the
            // click must really have brought the window up.
            return p && p->stage() && state() == States::VOTING_ANIMATED;
        });
    })) << smalla.in([] { return state(); });
    tasksWindow.reset();
}

}  // namespace
}  // namespace kalvo::app
