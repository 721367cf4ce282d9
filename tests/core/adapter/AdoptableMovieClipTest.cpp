/*
 * Plays the client's side against a loaded clip: messages go out on the clip's shared events, and
 * the tests read counts, return values and failures back from the same message objects. ClipTest
 * loads the door clip, start() makes the handshake that the command tests perform first, and
 * command() sends one call by name. SnapshotTest adds the loader to a stage and checks when a
 * stopped clip gives way to a still picture. Time stands still until a test calls advance() for
 * milliseconds or runFrames() for frames on the loop, whose frames tick the stage.
 */
#include <gtest/gtest.h>

#include "core/adapter/AdopterLogger.h"
#include "core/adapter/ClipLibrary.h"
#include "core/adapter/QName.h"
#include "platform/display/Bitmap.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/client/ClipTestSupport.h"

namespace kalvo {
namespace {

using testing::message;
using testing::TestClip;
using R = KalvoVMBridgeRequest;

// The constructor stops short of the handshake, so a test can watch the first REGISTER itself or
// call start() to get past it. Runtime is the first member and so is destroyed last, after the
// clip and the stage.
class ClipTest : public ::testing::Test {
protected:
    ClipTest() {
        loop = &EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
        // Ties the stage to the loop: runFrames(n) in a test ticks the stage, with no call to
        // tick() of its own.
        frames = loop->onFrame([this] { stage->tick(); });
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
        // Has to come before load(), which picks the behaviour by the root's type name; a name
        // without one yields a plain clip and the cast below would give null.
        ClipLibrary::getInstance().registerBehaviour(Text("test::Door"),
                                                     [] { return std::make_shared<TestClip>("test::Door"); });
        info = ClipLibrary::getInstance().load(testing::doorClip());
        clip = std::dynamic_pointer_cast<TestClip>(info->content);
    }

    // The client's half of the handshake.
    void start(const char* contextName = "com.kalvo.world2::part.1") {
        // REGISTER goes before INITIALIZE: the clip first announces its type, then learns the
        // context name that becomes its id.
        info->sharedEvents->dispatchEvent(message(R::REGISTER));
        info->sharedEvents->dispatchEvent(message(R::INITIALIZE, "", {Value(QName::parse(contextName))}, false));
    }
    // Returns the very message that was dispatched. The clip has written its counts, return value
    // or failure into it by the time dispatchEvent returns.
    std::shared_ptr<R> command(const char* name, ValueList arguments) {
        auto m = message(R::UNMARSHALL_COMMAND, name, std::move(arguments));
        info->sharedEvents->dispatchEvent(m);
        return m;
    }

    Runtime runtime;
    EventLoop* loop = nullptr;
    StagePtr stage = std::make_shared<Stage>(800, 600);
    Subscription frames;
    Subscription traceSub;
    std::vector<std::string> traces;
    ClipLoaderInfoPtr info;
    std::shared_ptr<TestClip> clip;
};

TEST_F(ClipTest, TheHandshakeAnnouncesTheTypeOnceAndTheStartBringsTheId) {
    ASSERT_TRUE(clip);
    auto first = message(R::REGISTER);
    // False means that a listener prevented the default, which is how the clip marks the request
    // as answered. The second REGISTER below returns true and keeps an undefined value, so a
    // sender can tell that nobody took it.
    EXPECT_FALSE(info->sharedEvents->dispatchEvent(first));
    EXPECT_TRUE(first->isDefaultPrevented());
    EXPECT_EQ(first->returnvalue.asText(), "test::Door");
    EXPECT_TRUE(clip->registered());

    auto second = message(R::REGISTER);
    EXPECT_TRUE(info->sharedEvents->dispatchEvent(second));
    EXPECT_TRUE(second->returnvalue.isUndefined());

    int initializedEvents = 0;
    auto sub = clip->addEventListener(Text("initialized"), [&](Event&) { ++initializedEvents; });
    info->sharedEvents->dispatchEvent(
        message(R::INITIALIZE, "", {Value(QName::parse("com.kalvo.world2::part.1.ab"))}, false));
    EXPECT_EQ(clip->id(), "com.kalvo.world2::part.1.ab");
    EXPECT_EQ(clip->starts, 1);
    EXPECT_EQ(initializedEvents, 1);

    info->sharedEvents->dispatchEvent(message(R::DISPOSE, "", {}, false));
    EXPECT_EQ(clip->disposals, 1);
}

// No behaviour is registered for this type name, so nothing listens for REGISTER. The untouched
// message is the sign by which a client recognises a clip it cannot adopt.
TEST_F(ClipTest, ARootWithoutABehaviourIsAPlainClipThatNeverAnswers) {
    auto plain = ClipLibrary::getInstance().load(testing::doorClip("unknown::Thing"));
    EXPECT_FALSE(std::dynamic_pointer_cast<AdoptableMovieClip>(plain->content));
    auto m = message(R::REGISTER);
    EXPECT_TRUE(plain->sharedEvents->dispatchEvent(m));
    EXPECT_FALSE(m->isDefaultPrevented());
}

TEST_F(ClipTest, CommandsWalkPathsAndCountSuccessesAndFailures) {
    start();
    auto door = clip->getChildByName("door");
    auto doorClip = std::dynamic_pointer_cast<MovieClip>(door);
    ASSERT_TRUE(doorClip);

    // The first argument is a path from the clip, the second a frame label or number: "open" is
    // the label of frame 2, while the 3 sent further down is taken as the frame itself.
    auto ok = command("targetGotoAndStop", {Value("door"), Value("open")});
    EXPECT_EQ(ok->successCount, 1u);
    EXPECT_EQ(ok->failCount, 0u);
    EXPECT_EQ(doorClip->currentFrame(), 2);
    EXPECT_FALSE(doorClip->isPlaying());

    command("targetGotoAndPlay", {Value("door"), Value(3)});
    EXPECT_EQ(doorClip->currentFrame(), 3);
    EXPECT_TRUE(doorClip->isPlaying());
    command("targetStop", {Value("door")});
    EXPECT_FALSE(doorClip->isPlaying());

    // A missing target or one that is no timeline is no error.
    auto missing = command("targetPlay", {Value("no.such"), Value(1)});
    EXPECT_EQ(missing->successCount, 1u);
    auto noTimeline = command("targetGotoAndStop", {Value("back"), Value(2)});
    EXPECT_EQ(noTimeline->successCount, 1u);

    // A label the timeline lacks does count as a failure, unlike a missing target. The error does
    // not escape the dispatch but lands in failValue, with the label in its text.
    auto bad = command("targetGotoAndStop", {Value("door"), Value("ajar")});
    EXPECT_EQ(bad->successCount, 0u);
    EXPECT_EQ(bad->failCount, 1u);
    EXPECT_NE(platform::toDisplayText(bad->failValue).str().find("ajar"), std::string::npos);

    // Unknown commands are not run and not counted.
    auto unknown = command("noSuchMethod", {});
    // Both counts are unsigned, so a sum of zero proves that each of them is zero.
    EXPECT_EQ(unknown->successCount + unknown->failCount, 0u);

    clip->defineMethod("answer", [](Args a) { return Value(platform::toInt32(a[0]) * 2); });
    EXPECT_EQ(command("answer", {Value(21)})->returnvalue.asInt(), 42);
}

// getProp with an empty path gives the clip itself, and a missing last name gives undefined.
// setProp needs a property name and an existing target before it, so the same gaps are failures
// there.
TEST_F(ClipTest, SetPropAndGetPropFollowThePathRules) {
    start();
    EXPECT_EQ(command("getProp", {Value("")})->returnvalue.as<AdoptableMovieClip>(), clip);
    EXPECT_EQ(command("getProp", {Value("door.leaf")})->returnvalue.as<DisplayObject>()->name(), "leaf");
    EXPECT_TRUE(command("getProp", {Value("door.nothing")})->returnvalue.isUndefined());

    // The last part of the path is the property and the parts before it lead to the target:
    // "door.visible" sets visible on door, and "score", having no dot, is set on the clip.
    command("setProp", {Value("door.visible"), Value(false)});
    EXPECT_FALSE(clip->getChildByName("door")->visible());
    command("setProp", {Value("score"), Value(7)});
    EXPECT_EQ(clip->get("score").asInt(), 7);

    // The error names the first part that could not be found as well as the whole path: in
    // "door.nothing.y" door is found, so nothing is the part reported.
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {
        {"", "target empty cannot setProp"},
        {"a.b", "cannot find target a in path a.b"},
        {"door.nothing.y", "cannot find target nothing in path door.nothing.y"},
    };
    for (const auto& c : cases) {
        auto m = command("setProp", {Value(c.path), Value(1)});
        EXPECT_EQ(m->failCount, 1u) << c.path;
        EXPECT_EQ(platform::toDisplayText(m->failValue), c.error) << c.path;
    }
}

TEST_F(ClipTest, AnswersGoIntoTheReceivedObjectEvenOfAForeignClass) {
    start();
    // A sender whose message class is not ours: fields travel by name in its member bag.
    auto foreign = std::make_shared<Event>(Text(R::UNMARSHALL_COMMAND), false, true);
    foreign->set(Text("method"), Value("getProp"));
    foreign->set(Text("arguments"), Value(makeArray({Value("door")})));
    // Starting at 4 shows that the clip adds to the sender's count: the result is 5, where a plain
    // overwrite would leave 1.
    foreign->set(Text("successCount"), Value(4));
    info->sharedEvents->dispatchEvent(foreign);
    EXPECT_EQ(platform::toUint32(foreign->get("successCount")), 5u);
    EXPECT_EQ(foreign->get("returnvalue").as<DisplayObject>()->name(), "door");
}

// No start() here and no listener for CALL_SERVER, so the clip falls back to an empty string,
// false or undefined, and to a trace logger in place of the client's.
TEST_F(ClipTest, RequestsWithoutAListeningClientGetEmptyAnswers) {
    EXPECT_EQ(clip->currentLanguage(), "");
    EXPECT_FALSE(clip->contextExists(Text("t::A")));
    EXPECT_TRUE(clip->callMethodInContext(Text("t::A"), Text("f"), makeArray()).isUndefined());
    EXPECT_TRUE(std::dynamic_pointer_cast<cliplib::TraceLogger>(clip->getLogger(Text("x"))));
    EXPECT_FALSE(std::dynamic_pointer_cast<cliplib::AdopterLogger>(clip->getLogger(Text("x"))));

    // A client that answers by name is read back after the dispatch.
    auto sub = info->sharedEvents->addEventListener(Text(R::CALL_SERVER), [](Event& e) {
        // Requests of different kinds share one event type, so the listener looks at the method
        // field and leaves the others unanswered.
        if (e.get("method").asText() == R::METHOD_CONTEXT_EXISTS) R::writeReturnValue(e, Value(true));
    });
    EXPECT_TRUE(clip->contextExists(Text("t::A")));
}

TEST_F(ClipTest, CallClientRunsACallbackAndKeysAreRedispatchedOnTheClip) {
    start();
    // Callbacks are found by the name in the message: "sum" gets 2 and 3 and returns 5, while a
    // name without a callback leaves the return value undefined.
    clip->setCallback("sum", std::make_shared<Function>([](Args a) { return Value(a[0].asInt() + a[1].asInt()); }));
    auto call = message(R::CALL_CLIENT, "sum", {Value(2), Value(3)});
    info->sharedEvents->dispatchEvent(call);
    EXPECT_EQ(call->returnvalue.asInt(), 5);
    auto none = message(R::CALL_CLIENT, "nothing");
    info->sharedEvents->dispatchEvent(none);
    EXPECT_TRUE(none->returnvalue.isUndefined());

    uint32_t seen = 0;
    bool shift = false;
    auto sub = clip->addEventListener(Text(KeyboardEvent::KEY_DOWN), [&](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        seen = k.keyCode;
        shift = k.shiftKey;
    });
    auto key = std::make_shared<KeyboardEvent>(Text(KeyboardEvent::KEY_DOWN));
    key->keyCode = 65;
    key->shiftKey = true;
    // The key event travels as an argument of the message, and the clip dispatches it to its own
    // listeners with key code and modifiers intact.
    info->sharedEvents->dispatchEvent(message(R::MARSHALL_KEYBOARD_EVENT, "", {Value(key)}));
    EXPECT_EQ(seen, 65u);
    EXPECT_TRUE(shift);
}

// --- still pictures

class SnapshotTest : public ClipTest {
protected:
    // A position other than the origin lets the tests see that the picture takes the clip's offset
    // into account. The loader goes on the stage because a clip without a parent is not pictured
    // yet.
    SnapshotTest() {
        clip->setX(100);
        clip->setY(50);
        stage->addChild(info->loader);
    }
    // Both halves matter: a picture must exist and the live clip must be hidden, or the two would
    // show at once.
    bool frozen() const { return clip->snapshotContainer() != nullptr && !clip->visible(); }
    // Call this only after frozen() holds, since it uses the container without a null check.
    std::shared_ptr<Bitmap> picture() const {
        return std::dynamic_pointer_cast<Bitmap>(clip->snapshotContainer()->getChildAt(0));
    }
};

TEST_F(SnapshotTest, TheStillPictureShowsTheClipAtItsPositionOnTop) {
    clip->stopAnimations(false);
    ASSERT_TRUE(frozen());
    auto bmp = picture();
    ASSERT_TRUE(bmp);
    // Bounds in the clip's own coordinates need not begin at 0. With bounds.x at -3, the picture
    // would sit at 100 - 3 = 97, and clip point 5 would be bitmap column 8. The pixel sampled
    // below is the middle of the box, (25, 15) in the clip, shifted in this way.
    const Rectangle bounds = clip->getBounds(clip.get());
    EXPECT_EQ(bmp->x(), 100 + bounds.x);
    EXPECT_EQ(bmp->y(), 50 + bounds.y);
    EXPECT_EQ(bmp->bitmapData()->width(), static_cast<int>(bounds.width));
    // The blue box of the clip lies at (5, 5) of the clip, 40 by 20.
    EXPECT_EQ(bmp->bitmapData()->getPixel32(static_cast<int>(5 - bounds.x + 20), static_cast<int>(5 - bounds.y + 10)),
              0xFF0000FFu);
    // The last child is drawn on top, so the picture has to be at index numChildren() - 1.
    auto* loader = dynamic_cast<DisplayObjectContainer*>(info->loader.get());
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->getChildAt(loader->numChildren() - 1), clip->snapshotContainer());

    // A second freeze replaces the first picture.
    auto first = clip->snapshotContainer();
    clip->stopAnimations(false);
    EXPECT_NE(clip->snapshotContainer(), first);
    // The old container must leave the display list, or pictures would pile up with each freeze.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(frozen());
}

TEST_F(SnapshotTest, DelayedStopsShowTheLiveClipForFiveSecondsAndEachCallRestartsTheTimer) {
    clip->stopAnimations(true);  // the first stop freezes at once
    EXPECT_TRUE(frozen());
    // With a delay, a clip that is already frozen comes back to life and the 5000 ms start now.
    clip->stopAnimations(true);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(clip->visible());
    loop->advance(3000);
    clip->stopAnimations(true);  // restarts the 5000 ms
    // 3000 + 4999 = 7999 ms have passed since the second stop, so a timer that had not been
    // restarted would have fired long ago. One more millisecond completes the new 5000.
    loop->advance(4999);
    EXPECT_FALSE(frozen());
    loop->advance(1);
    EXPECT_TRUE(frozen());

    clip->stopAnimations(false);
    EXPECT_TRUE(frozen());
    clip->stopAnimations(false);
    EXPECT_TRUE(frozen());
}

TEST_F(SnapshotTest, EmptyBoundsAreRetriedOnTheNextFramesAtMostFiveTimes) {
    auto empty = AdoptableMovieClip::create<TestClip>(std::make_shared<EventDispatcher>());
    stage->addChild(empty);
    empty->stopAnimations(false);
    // The first attempt happens inside stopAnimations itself and counts as 1; two frames bring it
    // to 3. The fourth attempt finds the box, and success sets the count back to 0.
    EXPECT_EQ(empty->snapshotRetries(), 1u);
    loop->runFrames(2);
    EXPECT_EQ(empty->snapshotRetries(), 3u);
    // Content arrives before the fifth attempt: the picture is taken.
    auto box = std::make_shared<Shape>();
    box->graphics().beginFill(0x00FF00);
    box->graphics().drawRect(0, 0, 4, 4);
    empty->addChild(box);
    loop->runFrames(1);
    EXPECT_TRUE(empty->snapshotContainer());
    EXPECT_EQ(empty->snapshotRetries(), 0u);

    auto never = AdoptableMovieClip::create<TestClip>(std::make_shared<EventDispatcher>());
    stage->addChild(never);
    never->stopAnimations(false);
    // One attempt in the call and four on the first frames use up the five; the other six frames
    // try nothing. Content that comes later is not pictured, and the clip stays visible rather
    // than vanishing without a replacement.
    loop->runFrames(10);
    EXPECT_EQ(never->snapshotRetries(), 5u);
    auto late = std::make_shared<Shape>();
    late->graphics().beginFill(0x00FF00);
    late->graphics().drawRect(0, 0, 4, 4);
    never->addChild(late);
    loop->runFrames(3);
    EXPECT_FALSE(never->snapshotContainer());
    EXPECT_TRUE(never->visible());
}

TEST_F(SnapshotTest, AClipWithoutParentIsPicturedOnceItReachesTheStage) {
    auto loose = AdoptableMovieClip::create<TestClip>(std::make_shared<EventDispatcher>());
    auto box = std::make_shared<Shape>();
    box->graphics().beginFill(0x00FF00);
    box->graphics().drawRect(0, 0, 8, 8);
    loose->addChild(box);
    loose->stopAnimations(false);
    EXPECT_FALSE(loose->snapshotContainer());
    // Joining the stage is enough to take the postponed picture: no frame runs between this line
    // and the checks.
    stage->addChild(loose);
    EXPECT_TRUE(loose->snapshotContainer());
    EXPECT_FALSE(loose->visible());
}

// Two limits apply besides empty bounds. A side of 8192 is refused whatever the other side is, and
// so is 4096 x 4096 = 16777216 pixels although both sides are short enough; 8191 x 2048 = 16775168
// still passes.
TEST_F(SnapshotTest, OnlyPicturesWithinTheBitmapLimitsAreTaken) {
    struct Case {
        double width, height;
        bool taken;
    } cases[] = {
        {8192, 10, false}, {10, 8192, false}, {4096, 4096, false}, {0, 10, false}, {8191, 2048, true}, {1, 1, true},
    };
    for (const auto& c : cases) {
        auto big = AdoptableMovieClip::create<TestClip>(std::make_shared<EventDispatcher>());
        auto box = std::make_shared<Shape>();
        box->graphics().beginFill(0x00FF00);
        box->graphics().drawRect(0, 0, c.width, c.height);
        big->addChild(box);
        stage->addChild(big);
        big->stopAnimations(false);
        EXPECT_EQ(big->snapshotContainer() != nullptr, c.taken) << c.width << "x" << c.height;
        big->dispose();
        stage->removeChild(big);
        // The picture is a child of the stage beside the clip, not inside it, so it is removed
        // separately before the next case.
        if (big->snapshotContainer()) stage->removeChild(big->snapshotContainer());
    }
}

TEST_F(SnapshotTest, DisposeEndsThePendingDelayedStop) {
    // The first stop freezes at once; it takes the second to leave a timer running for dispose()
    // to end.
    clip->stopAnimations(true);
    clip->stopAnimations(true);
    EXPECT_FALSE(frozen());
    clip->dispose();
    loop->advance(6000);
    EXPECT_FALSE(frozen());
}

}  // namespace
}  // namespace kalvo
