// The overlays that end by themselves: the self-removing overlay's three ways to end and its
// forbidden combinations, the roulette win animation built on it, the kiss overlay, and the
// avatar clip letting go of an overlay that has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/queue/Queue.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/overlay/KissOverlay.h"
#include "module/world2/avatar/overlay/OverlayArt.h"
#include "module/world2/avatar/overlay/RouletteWinAnimation.h"
#include "module/world2/avatar/overlay/SelfRemovingOverlay.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "platform/display/MovieClip.h"
#include "platform/events/Event.h"
#include "platform/value/Error.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// The clip is left playing on frame 3, so a test that later finds it stopped on frame 1 has seen
// the overlay rewind it. A clip of one or two frames has no frame 3 and starts on 1.
MovieClipPtr animationOf(int frames) {
    auto clip = std::make_shared<MovieClip>();
    clip->setTotalFrames(frames);
    clip->gotoAndPlay(3 <= frames ? 3 : 1);  // wherever it stands, the overlay starts it on frame 1
    return clip;
}

// The overlays under test write into log_, and the tests compare the whole joined text. That
// checks at once which calls came, in what order and how often.
class SelfRemovingOverlayTest : public ::testing::Test {
protected:
    // Records the finish function's call and the completion event, in order.
    std::shared_ptr<SelfRemovingOverlay> make(DisplayObjectPtr content, bool once = true, uint32_t time = 0,
                                              const char* eventType = nullptr) {
        // An absent event type becomes an empty Text, which the overlay takes as no event to wait
        // for. The defaults give the play-once mode.
        auto overlay = std::make_shared<SelfRemovingOverlay>(
            std::move(content), [this] { log_.push_back("finish"); }, once, time, eventType ? Text(eventType) : Text());
        // The listener holds a raw pointer because a shared one would make the overlay own itself
        // through its own listener. It could then not die at the end of a scope, which
        // ContentThatOutlivesItsOverlayPlaysOnSafely needs.
        subs_.push_back(overlay->addEventListener(Text(Event::COMPLETE), [this, raw = overlay.get()](Event&) {
            // At completion the overlay is already out of its parent and has let go of its content.
            log_.push_back(std::string("complete") + (raw->parentRaw() ? " in parent" : "") +
                           (raw->viewContent() ? " with content" : ""));
        }));
        return overlay;
    }
    // Joins the entries with a comma and a space. An empty result means that neither the finish
    // function nor the event has come.
    std::string log() const {
        std::string out;
        for (const auto& entry : log_) out += (out.empty() ? "" : ", ") + entry;
        return out;
    }

    testing::UITestStage ui_;
    std::vector<std::string> log_;
    std::vector<Subscription> subs_;
};

// Playing once excludes both other ways to end, while a time and an event may be combined. When
// all three are given, the text about the time is the one thrown, so the third row pins the order
// of the checks.
TEST_F(SelfRemovingOverlayTest, ForbiddenCombinationsOfModesThrowTheirTexts) {
    struct Case {
        bool once;
        uint32_t time;
        const char* event;
        const char* error;  // null: allowed
    } cases[] = {
        {true, 3000, nullptr, SelfRemovingOverlay::kOnceAndTimeText},
        {true, 0, "done", SelfRemovingOverlay::kOnceAndEventText},
        {true, 3000, "done", SelfRemovingOverlay::kOnceAndTimeText},
        {false, 3000, "done", nullptr},
        {false, 3000, nullptr, nullptr},
        {false, 0, "done", nullptr},
        {true, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.once) + " " + std::to_string(c.time) + " " + (c.event ? c.event : "-"));
        auto content = animationOf(4);
        auto build = [&] {
            return std::make_shared<SelfRemovingOverlay>(content, nullptr, c.once, c.time,
                                                         c.event ? Text(c.event) : Text());
        };
        if (!c.error) {
            // The overlay is a temporary here, and the content is compared while it still lives.
            EXPECT_EQ(build()->viewContent(), content);
            continue;
        }
        try {
            build();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // The refused overlay's last-frame action is gone with it: the content plays on unharmed.
        ui_.add(content)->play();
        // Six frames carry the four-frame clip over its last frame, the place where a left-over
        // action would run.
        ui_.runFrames(6);
    }
}

TEST_F(SelfRemovingOverlayTest, PlayOnceEndsAtTheLastFrameAfterEnteringTheStage) {
    auto former = std::make_shared<Sprite>();
    auto content = animationOf(4);
    former->addChild(content);
    // The defaults apply: play once, no time, no event.
    auto overlay = make(content);
    // Taken from its former parent, stopped on frame 1, and neither takes pointer events.
    EXPECT_EQ(former->numChildren(), 0);
    EXPECT_EQ(overlay->viewContent(), content);
    EXPECT_EQ(content->currentFrame(), 1);
    EXPECT_FALSE(content->isPlaying());
    EXPECT_FALSE(overlay->mouseEnabled());
    EXPECT_FALSE(overlay->mouseChildren());

    // Off the stage nothing plays.
    ui_.runFrames(5);
    EXPECT_EQ(content->currentFrame(), 1);
    EXPECT_EQ(log(), "");

    // The holder is on the stage before the overlay joins it, so the overlay enters through a
    // parent and not as a direct child of the stage.
    auto holder = ui_.add(std::make_shared<Sprite>());
    holder->addChild(overlay);
    EXPECT_EQ(content->parentRaw(), overlay.get());
    // Two frames move the content from 1 to 3, one short of its last frame; the single frame below
    // reaches 4 and ends the overlay.
    ui_.runFrames(2);
    EXPECT_EQ(content->currentFrame(), 3);
    EXPECT_EQ(log(), "");
    ui_.runFrames(1);
    // The bare "complete" matters: a parent or content still held at that moment would have added
    // its suffix to the entry.
    EXPECT_EQ(log(), "finish, complete");
    EXPECT_TRUE(overlay->ended());
    EXPECT_EQ(holder->numChildren(), 0);
    // Released: stopped where it ended, out of the overlay, the frame action gone.
    EXPECT_EQ(content->parentRaw(), nullptr);
    EXPECT_FALSE(content->isPlaying());
    EXPECT_EQ(overlay->viewContent(), nullptr);
    ui_.add(content)->play();
    // Eight frames are two full rounds of the four-frame clip, so its last frame is passed again
    // without a second report.
    ui_.runFrames(8);
    EXPECT_EQ(log(), "finish, complete");
}

// The content already stands on its last frame when the overlay enters the stage. The end still
// waits for the next frame, so adding the overlay does not remove it within the same call.
TEST_F(SelfRemovingOverlayTest, PlayOnceAroundAnAnimationOfOneFrameEndsAtTheFirstFrame) {
    auto overlay = ui_.add(make(animationOf(1)));
    EXPECT_EQ(log(), "");
    ui_.runFrames(1);
    EXPECT_EQ(log(), "finish, complete");
}

// A plain Sprite has no last frame to reach, and play-once mode allows neither a time nor an event
// as a substitute. Such an overlay stays until somebody else removes it.
TEST_F(SelfRemovingOverlayTest, PlayOnceAroundContentThatIsNoAnimationNeverEnds) {
    auto overlay = ui_.add(make(std::make_shared<Sprite>()));
    ui_.runFrames(50);
    ui_.loop().advance(60000);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(overlay->parentRaw(), &ui_.stage());
}

TEST_F(SelfRemovingOverlayTest, ATimeEndsItThatLongAfterItEnteredTheStage) {
    auto content = animationOf(4);
    auto overlay = make(content, false, 3000);
    // The time counts from the entry, not from the making.
    ui_.loop().advance(5000);
    EXPECT_EQ(log(), "");
    ui_.add(overlay);
    // The 5000 ms spent off the stage would have used up the 3000 already. Counting from the
    // entry, 2999 is one short, and the next millisecond ends it.
    ui_.loop().advance(2999);
    EXPECT_EQ(log(), "");
    // It loops meanwhile.
    EXPECT_TRUE(content->isPlaying());
    ui_.loop().advance(1);
    EXPECT_EQ(log(), "finish, complete");
    EXPECT_EQ(overlay->parentRaw(), nullptr);
}

// The content was playing when it was handed over, so finding it stopped shows that the overlay
// halted it. The wait is a hundred times the overlay's time.
TEST_F(SelfRemovingOverlayTest, AnOverlayThatNeverEntersTheStageNeitherPlaysNorTimesOut) {
    auto content = animationOf(4);
    auto overlay = make(content, false, 100);
    ui_.loop().advance(10000);
    EXPECT_EQ(log(), "");
    EXPECT_FALSE(content->isPlaying());
}

TEST_F(SelfRemovingOverlayTest, TimeAndEventTogetherEndAtWhicheverComesFirst) {
    for (const bool eventFirst : {true, false}) {
        SCOPED_TRACE(eventFirst ? "event first" : "time first");
        // Both rounds share the fixture's log, so the second has to start with an empty one.
        log_.clear();
        auto content = animationOf(4);
        auto overlay = ui_.add(make(content, false, 1000, "effectDone"));
        // In the event round the clock stops halfway to the 1000 ms limit and the event ends the
        // overlay; in the other round the limit itself is reached and no event is sent beforehand.
        ui_.loop().advance(eventFirst ? 500 : 1000);
        if (eventFirst) content->dispatchEvent(std::make_shared<Event>(Text("effectDone")));
        EXPECT_EQ(log(), "finish, complete");
        // The other way is cancelled.
        content->dispatchEvent(std::make_shared<Event>(Text("effectDone")));
        // For the event round this moves the time since entry from 500 to 2500 ms, well past the
        // moment the timer was due.
        ui_.loop().advance(2000);
        EXPECT_EQ(log(), "finish, complete");
    }
}

TEST_F(SelfRemovingOverlayTest, OtherEventsOfTheContentDoNotEndIt) {
    auto content = animationOf(4);
    auto overlay = ui_.add(make(content, false, 0, "effectDone"));
    content->dispatchEvent(std::make_shared<Event>(Text("somethingElse")));
    // Twelve frames are three rounds of the content, so passing the last frame does not end an
    // overlay that was made without the play-once mode.
    ui_.runFrames(12);
    EXPECT_EQ(log(), "");
    content->dispatchEvent(std::make_shared<Event>(Text("effectDone")));
    EXPECT_EQ(log(), "finish, complete");
}

TEST_F(SelfRemovingOverlayTest, ContentThatOutlivesItsOverlayPlaysOnSafely) {
    auto content = animationOf(4);
    {
        auto overlay = make(content);
        // The overlay dies without having ended; its last-frame action must go with it.
    }
    ui_.add(content)->play();
    ui_.runFrames(10);
    // Destruction counts as no ending: neither the finish function nor the completion event is
    // called for it.
    EXPECT_EQ(log(), "");
}

TEST_F(SelfRemovingOverlayTest, TheAvatarClipLetsGoOfAnOverlayThatEnded) {
    auto queue = std::make_shared<Queue>(8, &ui_.loop());
    auto clip = std::make_shared<BaseAvatarMC>(std::make_shared<World2AvatarImpl>(), queue);
    ui_.add(clip);
    // The two overlays end in different ways, the front one at its third frame and the back one
    // after 200 ms, so the clip is seen letting go of each separately.
    auto front = make(animationOf(3));
    auto back = make(std::make_shared<Sprite>(), false, 200);
    clip->setOverlayForeground(front);
    clip->setOverlayBackground(back);
    // Two frames take the front animation from 1 to 3, its last. Together they must last less than
    // 200 ms, or the background would be gone too early for the check below.
    ui_.runFrames(2);
    EXPECT_EQ(clip->overlayForeground(), nullptr);
    EXPECT_EQ(front->parentRaw(), nullptr);
    EXPECT_EQ(clip->overlayBackground(), back);
    ui_.loop().advance(200);
    // Nobody called a setter to clear the slot; the clip emptied it because the overlay ended.
    EXPECT_EQ(clip->overlayBackground(), nullptr);
    EXPECT_EQ(clip->numChildren(), 0);
    clip->dispose();
    queue->abandonAll();
}

TEST_F(SelfRemovingOverlayTest, TheRouletteWinAnimationPlaysOnceBelowTheOriginAndRemovesItself) {
    auto win = std::make_shared<RouletteWinAnimation>();
    EXPECT_EQ(win->y(), RouletteWinAnimation::Y);
    auto* animation = dynamic_cast<AnimationRouletteWin*>(win->viewContent().get());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(win->playOnceAndRemove());
    bool completed = false;
    auto sub = win->addEventListener(Text(Event::COMPLETE), [&](Event&) { completed = true; });
    ui_.add(win);
    // Starting on frame 1, FRAMES - 2 steps stop one short of the last frame, and the single step
    // after them reaches it.
    ui_.runFrames(AnimationRouletteWin::FRAMES - 2);
    EXPECT_FALSE(completed);
    ui_.runFrames(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(win->parentRaw(), nullptr);
}

// Unlike the play-once overlay, this one keeps its animation after it has left, so the same object
// can be shown again.
TEST_F(SelfRemovingOverlayTest, TheKissOverlayPlaysOnEachEntryAndTakesItselfAway) {
    auto kiss = std::make_shared<KissOverlay>();
    // The test shares ownership of the animation, so it can still inspect it after dispose() has
    // made animation() return null.
    MovieClipPtr heart = kiss->animation();
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->currentFrame(), 1);
    EXPECT_FALSE(heart->isPlaying());
    ui_.runFrames(3);
    EXPECT_EQ(heart->currentFrame(), 1);

    // The second entry finds the animation standing on its last frame. It has to start over from
    // the beginning, or the overlay would leave before the FRAMES - 1 frames are through.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        ui_.add(kiss);
        // FRAMES - 1 steps from frame 1 reach the last frame with the overlay still in place. It
        // leaves on the frame after that, one later than a play-once overlay would.
        ui_.runFrames(KissOverlay_HerzPfeil::FRAMES - 1);
        EXPECT_EQ(kiss->parentRaw(), &ui_.stage());
        EXPECT_TRUE(heart->isPlaying());
        ui_.runFrames(1);
        EXPECT_EQ(kiss->parentRaw(), nullptr);
        EXPECT_FALSE(heart->isPlaying());
        EXPECT_EQ(heart->currentFrame(), heart->framesLoaded());
    }
    // Disposed, it no longer plays when it enters the stage; it stays until its owner takes it.
    kiss->dispose();
    EXPECT_EQ(kiss->animation(), nullptr);
    ui_.add(kiss);
    ui_.runFrames(KissOverlay_HerzPfeil::FRAMES + 2);
    EXPECT_FALSE(heart->isPlaying());
    EXPECT_EQ(kiss->parentRaw(), &ui_.stage());
}

}  // namespace
}  // namespace kalvo
