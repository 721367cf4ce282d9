// The avatar clip: which animation files it asks for and when, what it shows of them, its frame
// steps, its frontier and overlays, the content check's server log records and its pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "core/mapping/Mapping.h"
#include "core/queue/Queue.h"
#include "domain/room/Geometry.gen.h"
#include "framework/creatorAvatar/swfGenerator/SWFGenerator.h"
#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"
#include "framework/creatorAvatar/threeDee/AnimationFrame.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/events/AvatarMouseEvent.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/ServerLog.h"
#include "support/AnimationFileWriter.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

using kalvo::testing::AnimationFile;
using kalvo::testing::AnimationImage;

// The directions that have drawings. The eastern ones are missing because they are shown as the
// western drawing mirrored, with a scaleX of -1. South stands first, so in a file that holds them
// all it takes the first frames.
constexpr const char* kDirections[] = {"south", "southwest", "west", "northwest", "north"};

// A clip whose shadow mode the test switches, as the concrete clips do.
class TestClip : public BaseAvatarMC {
public:
    using BaseAvatarMC::BaseAvatarMC;
    // Public, so a test can switch the mode while an animation is already shown.
    bool shadow = false;
    bool isShadow() const override { return shadow; }
    // The flag drops before runAfterShadow() is called, so the held call already finds isShadow()
    // false when it runs.
    void endShadow() {
        shadow = false;
        runAfterShadow();
    }
};

// Builds the action a test hands to setActionDisplayData(). A null direction leaves the direction
// unset, and the default NAN stands for "no scale given", which the clip shows as a scaleX of 1.
std::shared_ptr<ActionDisplayData> display(const char* file, const char* direction, double scaleX = NAN) {
    auto data = std::make_shared<ActionDisplayData>();
    data->setFile(Text(file));
    if (direction) data->setDirection(Text(direction));
    data->setScaleX(scaleX);
    return data;
}

// One image per frame: `frames` frames for each of the labels.
AnimationFile labelledFile(std::vector<std::string> labels, int frames = 1, bool generated = false,
                           bool movement = false) {
    AnimationFile file;
    // This entry makes the clip treat the directory as one with a file per direction. A directory
    // whose files lack it stays out of avatarDirsWithSeparateDirectionFiles().
    if (generated) file.metadata.push_back({"generatedSwf", "1"});
    if (movement) file.metadata.push_back({"isMovement", "1"});
    // Just the first frame of a run carries the label and the rest follow unnamed. {"south",
    // "west"} with 2 frames gives south on frames 1 and 2 and west on 3 and 4, which the frame
    // numbers expected below rely on.
    for (const auto& label : labels)
        for (int i = 0; i < frames; ++i)
            file.images.push_back({i == 0 ? label : "",
                                   AnimationImage{.bitmap = nullptr, .color = 0xFF00FF00, .width = 30, .height = 60}});
    return file;
}

class BaseAvatarMCTest : public ::testing::Test {
protected:
    // The clock is manual, so delays such as the one before an announcement run out when a test
    // advances the loop and not with real time. install() returns a reference, so loop_ is a plain
    // pointer that owns nothing.
    BaseAvatarMCTest() {
        clock_ = std::make_shared<ManualClock>();
        loop_ = &EventLoop::install(runtime_, std::make_shared<EventLoop>(clock_, 3));
        queue_ = std::make_shared<Queue>(8, loop_);
        server_.start();
    }
    // Loads are let run out first, then the clips are disposed of, and the queue is emptied last.
    // A test may have disposed of its clip already, so dispose() has to bear a second call.
    ~BaseAvatarMCTest() override {
        // Loads of former directories run on until they end.
        drain();
        for (auto& clip : clips_) clip->dispose();
        queue_->abandonAll();
    }

    // Puts the file under the path that url() and requests() also build, /dir/swf/file.swf. The
    // three must stay in step, or a clip would ask for one path while the test counts another.
    void serve(const std::string& dir, const std::string& file, const AnimationFile& content) {
        const auto bytes = kalvo::testing::writeAnimationFile(content);
        server_.addFile("/" + dir + "/swf/" + file + ".swf", std::string(bytes.begin(), bytes.end()),
                        Loader::kMovieContentType);
    }
    // A directory as the animation file builder writes it: one file per direction of "walk" (a
    // movement) and of "idle1".
    std::string generatedDir(const std::string& dir) {
        for (const char* direction : kDirections) {
            // South is the direction without a suffix: "walk" gives walk.swf for south and
            // walk_west.swf for west.
            const std::string suffix = std::string(direction) == "south" ? "" : std::string("_") + direction;
            // Only walk is marked as a movement. That mark is what makes a clip fetch the
            // remaining directions ahead of need.
            serve(dir, "walk" + suffix, labelledFile({direction}, 2, true, true));
            serve(dir, "idle1" + suffix, labelledFile({direction}, 2, true));
        }
        return url(dir);
    }
    // A directory of one file per animation holding every direction.
    std::string plainDir(const std::string& dir) {
        const std::vector<std::string> all(std::begin(kDirections), std::end(kDirections));
        // With two frames per direction, south takes frames 1 and 2, southwest 3 and 4, west 5 and
        // 6, and so on to north at 9 and 10.
        for (const char* name : {"walk", "sit", "idle1"}) serve(dir, name, labelledFile(all, 2));
        return url(dir);
    }
    // The address goes to setAvatarDir() without a slash at its end and doubles as the key in
    // avatarDirsWithSeparateDirectionFiles(), so a test must insert and look up exactly this form.
    std::string url(const std::string& dir) const { return server_.url("/" + dir + "/swf"); }
    int requests(const std::string& dir, const std::string& file) const {
        return server_.requestCount("/" + dir + "/swf/" + file + ".swf");
    }

    // host_ is replaced on each call and so belongs to the newest clip. The clip is also kept in
    // clips_, which lets the destructor dispose of it even when the test has dropped its own
    // pointer.
    std::shared_ptr<TestClip> makeClip() {
        host_ = std::make_shared<World2AvatarImpl>();
        auto clip = std::make_shared<TestClip>(host_, queue_);
        clips_.push_back(clip);
        return clip;
    }
    // Runs the loop until the condition holds or the limit is reached. The tests assert the
    // result, so a file that does not arrive ends in a failure and not in a hang.
    bool settle(const std::function<bool()>& done) { return loop_->runUntil(done, int64_t{5000}); }
    // Lets every request that is on its way end.
    void drain() {
        // Both counts are needed: a request may still wait in the queue or may already be under
        // way. Tests drain before they check that something was not requested, since a late
        // request would otherwise slip past the count.
        loop_->runUntil([&] { return queue_->length() == 0 && queue_->activeCount() == 0; }, int64_t{5000});
        // A few more passes after the queue has emptied, for work that the end of the last load
        // may have left to the loop.
        for (int i = 0; i < 5; ++i) loop_->runOnce();
    }
    // Gives "" both when no animation is shown and when the current frame has a null label, so it
    // can be polled from the start without a null check.
    static std::string shownLabel(const BaseAvatarMC& clip) {
        return clip.mc() && !clip.mc()->currentLabel().isNull() ? clip.mc()->currentLabel().str() : "";
    }
    // The server log is one instance for the whole process and is read here without being emptied.
    // Records of earlier tests can therefore be among these, and callers compare the count before
    // and after.
    std::vector<ServerLogRecord> contentRecords() const {
        std::vector<ServerLogRecord> out;
        for (const auto& record : ServerLog::instance().pending())
            if (record.faultCode == BaseAvatarMC::kInvalidContentFaultCode) out.push_back(record);
        return out;
    }

    // Members are destroyed in reverse order, so the clips, the host and the queue go first and
    // the runtime and the file server they work with go last. Keep that order when adding members.
    kalvo::testing::FileServer server_;
    Runtime runtime_;
    std::shared_ptr<ManualClock> clock_;
    EventLoop* loop_;
    std::shared_ptr<Queue> queue_;
    std::shared_ptr<World2AvatarImpl> host_;
    std::vector<std::shared_ptr<TestClip>> clips_;
};

TEST_F(BaseAvatarMCTest, FileNamesCarryTheDirectionOnlyInGeneratedDirectoriesAndNeverForSouth) {
    auto clip = makeClip();
    const std::string generated = url("gen");
    // The set is static and shared by all clips. Inserting the directory by hand gives it the
    // standing it would otherwise get from a loaded file, so the names can be checked without
    // waiting for a load.
    BaseAvatarMC::avatarDirsWithSeparateDirectionFiles().insert(generated);
    struct Row {
        std::string dir;
        const char* file;
        const char* direction;
        const char* expected;  // null: no file
    } rows[] = {
        {generated, "walk", "west", "walk_west"}, {generated, "walk", "north", "walk_north"},
        {generated, "walk", "south", "walk"},     {generated, "sit", nullptr, "sit"},
        {url("plain"), "walk", "west", "walk"},   {url("plain"), "walk", "south", "walk"},
        {generated, "", "west", nullptr},
    };
    // The same action gives different names by directory: "walk" facing west is "walk_west" in the
    // generated one and "walk" in the plain one. An empty file name gives null even though a
    // direction is set.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dir + " " + row.file + " " + (row.direction ? row.direction : "-"));
        clip->setAvatarDir(Text(row.dir));
        clip->setActionDisplayData(display(row.file, row.direction));
        const Text file = clip->getFileWithDirection();
        if (row.expected)
            EXPECT_EQ(file.str(), row.expected);
        else
            EXPECT_TRUE(file.isNull());
    }
}

TEST_F(BaseAvatarMCTest, AGeneratedWalkAsksForThePlainFileThenItsDirectionThenTheOtherDirectionsOnce) {
    const std::string dir = generatedDir("gen");
    auto clip = makeClip();
    clip->setAvatarDir(Text(dir));
    clip->setActionDisplayData(display("walk", "west"));
    // Nothing has been loaded from the directory yet, so the clip can't know that it has a file
    // per direction. It asks for walk.swf first, and the metadata in that file lead it on to
    // walk_west.swf.
    EXPECT_EQ(clip->fileWithDirectionAtLoading(), "walk");
    ASSERT_TRUE(settle([&] { return shownLabel(*clip) == "west"; })) << "walk_west.swf is shown once it is there";
    ASSERT_TRUE(settle([&] {
        return clip->isLoaded("walk_southwest") && clip->isLoaded("walk_northwest") && clip->isLoaded("walk_north");
    }));
    // Lets a surplus request reach the server before the counts are taken. Without this a second
    // request for a file could still be on its way and go unseen.
    drain();
    EXPECT_TRUE(BaseAvatarMC::avatarDirsWithSeparateDirectionFiles().count(dir));
    for (const char* file : {"walk", "walk_west", "walk_southwest", "walk_northwest", "walk_north"})
        EXPECT_EQ(requests("gen", file), 1) << file;

    // Turning while walking shows each direction at once, from what is there.
    struct Turn {
        const char* direction;
        double scaleX;
    } turns[] = {{"north", -1}, {"northwest", 1}, {"south", 1}, {"southwest", -1}, {"west", -1}, {"north", 1}};
    // There is no waiting between the turn and the checks, so the label and the scale must be
    // right as soon as setActionDisplayData() returns. That works because all five files are
    // loaded by now.
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.direction);
        clip->setActionDisplayData(display("walk", turn.direction, turn.scaleX));
        EXPECT_EQ(shownLabel(*clip), turn.direction);
        EXPECT_EQ(clip->mc()->scaleX(), turn.scaleX);
    }
    drain();
    int total = 0;
    // Adds up walk.swf for south and the four suffixed files. One request for each makes five, the
    // same as before the turns.
    for (const char* direction : kDirections)
        total += requests("gen", std::string(direction) == "south" ? "walk" : std::string("walk_") + direction);
    EXPECT_EQ(total, 5) << "five requests in all, whatever the turns";
}

TEST_F(BaseAvatarMCTest, OneFileWithAllDirectionsIsTurnedAndMirroredWithoutNewRequests) {
    const std::string dir = plainDir("plain");
    auto clip = makeClip();
    clip->setAvatarDir(Text(dir));
    // No scale is passed here, so the display data hold NAN and the figure is expected at a scaleX
    // of 1.
    clip->setActionDisplayData(display("walk", "west"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    EXPECT_EQ(shownLabel(*clip), "west");
    EXPECT_EQ(clip->mc()->scaleX(), 1);
    const auto shown = clip->mc();

    // A change of scale alone must keep the same object on screen, hence the comparison of
    // pointers and not just of labels.
    clip->setActionDisplayData(display("walk", "west", -1));
    EXPECT_EQ(clip->mc(), shown);
    EXPECT_EQ(clip->mc()->scaleX(), -1) << "only mirrored";
    clip->setActionDisplayData(display("walk", "northwest", 0));
    EXPECT_EQ(shownLabel(*clip), "northwest");
    EXPECT_EQ(clip->mc()->scaleX(), 1) << "a scale of 0 counts as none";
    // The file holds no "east" label, since the caller is expected to pass "west" with a scaleX of
    // -1. The clip stays on the northwest frame that the step before chose.
    clip->setActionDisplayData(display("walk", "east"));
    EXPECT_EQ(shownLabel(*clip), "northwest") << "a direction without a label leaves the frame";
    drain();
    EXPECT_EQ(requests("plain", "walk"), 1);
    EXPECT_FALSE(BaseAvatarMC::avatarDirsWithSeparateDirectionFiles().count(dir));
}

TEST_F(BaseAvatarMCTest, AnEarlierActionsFileThatArrivesLateIsOnlyCached) {
    const std::string dir = url("stale");
    // Marked as a movement so that there is something in the metadata to find: if the late file's
    // metadata were read, getMetaData() would not return null below.
    serve("stale", "walk", labelledFile({"south", "west"}, 1, false, true));
    serve("stale", "sit", labelledFile({"south", "west"}));
    // Both files are held, which lets the test choose the order of arrival: the walk, no longer
    // wanted, comes in while sit is the current action and still loading.
    server_.hold("/stale/swf/walk.swf");
    server_.hold("/stale/swf/sit.swf");
    auto clip = makeClip();
    clip->setAvatarDir(Text(dir));
    clip->setActionDisplayData(display("walk", "west"));
    clip->setActionDisplayData(display("sit", "west"));
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/stale/swf/sit.swf") == 1; }));

    server_.release("/stale/swf/walk.swf");
    // isLoaded() and isLoading() are both true for such a file. It is in the cache, but it has not
    // gone through the step that shows an animation and takes it off the list of loads.
    ASSERT_TRUE(settle([&] { return clip->isLoaded("walk"); }));
    EXPECT_EQ(clip->mc(), nullptr) << "not shown";
    EXPECT_TRUE(clip->isLoading("walk")) << "it stays among the loads";
    EXPECT_TRUE(clip->getMetaData("walk", "isMovement").isNull()) << "its metadata are not read";

    server_.release("/stale/swf/sit.swf");
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    EXPECT_EQ(shownLabel(*clip), "west");
    // Sit is the current action, so it is shown on arrival and leaves the list of loads, in
    // contrast to walk above.
    EXPECT_FALSE(clip->isLoading("sit"));
    drain();
    EXPECT_EQ(requests("stale", "walk_west"), 0) << "nothing preloaded for a cached walk";
}

TEST_F(BaseAvatarMCTest, ALoadedActionShownWhileADirectionFileLoadsStaysOnScreenWhenThatFileArrives) {
    const std::string dir = generatedDir("late");
    // With the directory known from the start, turning to walk west asks straight for
    // walk_west.swf, the file that is held below.
    BaseAvatarMC::avatarDirsWithSeparateDirectionFiles().insert(dir);
    auto clip = makeClip();
    clip->setAvatarDir(Text(dir));
    clip->setActionDisplayData(display("idle1", "south"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    const auto idle = clip->mc();

    // The hold must be set before the action changes, or the file could arrive before the clip is
    // back on idle1.
    server_.hold("/late/swf/walk_west.swf");
    clip->setActionDisplayData(display("walk", "west"));
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/late/swf/walk_west.swf") == 1; }));
    // Back to idle1 while walk_west is still under way. It was loaded before, so it is shown
    // within the call, and the pending file now belongs to an action that is no longer current.
    clip->setActionDisplayData(display("idle1", "south"));
    EXPECT_EQ(clip->mc(), idle) << "shown at once from the cache";
    server_.release("/late/swf/walk_west.swf");
    ASSERT_TRUE(settle([&] { return clip->isLoaded("walk_west"); }));
    EXPECT_EQ(clip->mc(), idle);
    // Checks the display list as well as mc(): the arriving file must not take idle1 off the clip
    // while the pointer still names it.
    EXPECT_EQ(idle->parent().get(), clip.get());
}

TEST_F(BaseAvatarMCTest, DirectoryChangesAnnounceOnceAndEmptyTheCache) {
    const std::string first = plainDir("one");
    const std::string second = plainDir("two");
    auto clip = makeClip();
    int announced = 0;
    // The event is sent on a delay of one millisecond and not from within the setters, so the
    // counter moves only when the loop's time is advanced.
    auto sub = clip->addEventListener(Text(BaseAvatarMC::NEW_AVATAR_DIR_OR_APPEARANCE), [&](Event&) { ++announced; });
    clip->setActionDisplayData(display("walk", "south"));
    clip->setAvatarDir(Text(first));
    clip->setAvatarDir(Text(second));
    clip->setAppearanceEffectSku(Text("beam"));
    EXPECT_EQ(announced, 0) << "a millisecond later";
    loop_->advance(1);
    EXPECT_EQ(announced, 1) << "three changes within a millisecond: one announcement";
    ASSERT_TRUE(settle([&] { return clip->isLoaded("walk"); }));
    drain();
    EXPECT_EQ(requests("two", "walk"), 1);

    // Neither value differs from the current one. The directory is still taken as a fresh start,
    // so walk is dropped and requested a second time, but no announcement is scheduled.
    clip->setAvatarDir(Text(second));
    clip->setAppearanceEffectSku(Text("beam"));
    EXPECT_FALSE(clip->isLoaded("walk")) << "the same directory again empties the cache";
    ASSERT_TRUE(settle([&] { return clip->isLoaded("walk"); }));
    // Five milliseconds is well past the delay of one, so an announcement that had been scheduled
    // by mistake would have been counted by now.
    loop_->advance(5);
    EXPECT_EQ(announced, 1) << "and announces nothing";
    EXPECT_EQ(requests("two", "walk"), 2) << "the current file is requested again";
}

TEST_F(BaseAvatarMCTest, FramesFiftyMillisecondsApartStepTheClipEveryHundred) {
    serve("steps", "idle1", labelledFile({"south"}, 4));
    auto clip = makeClip();
    clip->setAvatarDir(Text(url("steps")));
    clip->setActionDisplayData(display("idle1", "south"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    auto manager = std::make_shared<AvatarMovementManager>();
    const double start = 1000;
    // The counter holds the time of the last step. Setting it to the start time makes the first
    // step fall due at 1100.
    clip->setMcFrameCounter(start);
    manager->registerMC(clip);
    std::vector<int> frames;
    // At 1050 only 50 ms have passed, so frame 1 stays. At 1100 the clip steps to 2 and the
    // counter becomes 1100, at 1150 nothing happens, and at 1200 it steps to 3. At 1300 the next
    // frame would be the fourth and last, so it returns to 1.
    for (int i = 1; i <= 6; ++i) {
        manager->onFrame(start + 50 * i);
        frames.push_back(clip->mc()->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 2, 3, 3, 1}))
        << "steps at +100, +200 and +300; four frames show 1, 2, 3, 1";
    EXPECT_EQ(clip->mcFrameCounter(), start + 300);
}

TEST_F(BaseAvatarMCTest, FrameStepsLoopOverTheShownLabelAndNeverShowTheLastFrame) {
    serve("loops", "idle1", labelledFile({"south"}, 4));
    // South is on frames 1 and 2 and west on 3 and 4. South turns back at 2 because frame 3 has
    // another label. West turns back at once because 4 is the file's last frame, so it stays on 3.
    serve("loops", "walk", labelledFile({"south", "west"}, 2));
    serve("loops", "wave", labelledFile({"south"}, 3));
    auto clip = makeClip();
    clip->setAvatarDir(Text(url("loops")));
    struct Row {
        const char* file;
        const char* direction;
        bool shadow;
        std::vector<int> frames;  // after each step
    } rows[] = {
        {"idle1", "south", false, {2, 3, 1, 2, 3, 1}},
        {"walk", "south", false, {2, 1, 2, 1}},
        {"walk", "west", false, {3, 3, 3}},
        {"walk", "south", true, {2, 1, 2}},  // a walk steps in shadow mode
        {"wave", "south", true, {1, 1}},     // nothing else does
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.direction + (row.shadow ? " shadow" : ""));
        // The mode is off while the file loads and is shown, and the row's own value is set just
        // before the steps. This keeps a shadow row from affecting how the next row's animation
        // gets on screen.
        clip->shadow = false;
        clip->setActionDisplayData(display(row.file, row.direction));
        // mc() alone would not do, since it may still be the animation of the row before. The file
        // of this row has to be loaded as well.
        ASSERT_TRUE(settle([&] { return clip->isLoaded(row.file) && clip->mc(); }));
        // Given again now that the file is certain to be loaded, so that the steps start from this
        // row's animation on its direction's first frame.
        clip->setActionDisplayData(display(row.file, row.direction));
        clip->shadow = row.shadow;
        std::vector<int> frames;
        for (std::size_t i = 0; i < row.frames.size(); ++i) {
            clip->nextFrame();
            frames.push_back(clip->mc()->currentFrame());
        }
        EXPECT_EQ(frames, row.frames);
    }
}

TEST_F(BaseAvatarMCTest, ShadowModeHoldsTheLastCallUntilItEnds) {
    auto clip = makeClip();
    std::vector<int> calls;
    clip->doAfterShadow([&] { calls.push_back(1); });
    EXPECT_EQ(calls, std::vector<int>{1}) << "outside shadow mode: at once";
    clip->shadow = true;
    clip->doAfterShadow([&] { calls.push_back(2); });
    clip->doAfterShadow([&] { calls.push_back(3); });
    EXPECT_EQ(calls, std::vector<int>{1});
    clip->endShadow();
    // The second call finds nothing to run. If the held call were kept after it ran, 3 would
    // appear twice.
    clip->endShadow();
    EXPECT_EQ(calls, (std::vector<int>{1, 3})) << "the later call replaced the earlier one and ran once";
    clip->nextFrame();  // no animation: logged, nothing else
}

// Error-level entries reach the server's log, so a clip that waits for its animation reports the wait
// once; the steps after it log at debug level only, until an animation has shown.
TEST_F(BaseAvatarMCTest, AClipWaitingForItsAnimationReportsTheWaitOnceAtErrorLevel) {
    // Notes the level of entries whose text is exactly the missing-animation message and ignores
    // other log traffic.
    struct Recorder : LogTarget {
        std::vector<LogEventLevel> levels;
        void logEvent(const LogEntry& entry) override {
            if (entry.message.view() == BaseAvatarMC::kMissingMcError) levels.push_back(entry.level);
        }
    };
    auto recorder = std::make_shared<Recorder>();
    Log::instance().addTarget(recorder);
    // Counts the records that carry the message in either of their two texts. A record with it in
    // both counts once.
    const auto reported = [] {
        int n = 0;
        for (const auto& record : ServerLog::instance().pending())
            if (record.message.view().find(BaseAvatarMC::kMissingMcError) != std::string_view::npos ||
                record.shortMessage.view().find(BaseAvatarMC::kMissingMcError) != std::string_view::npos)
                ++n;
        return n;
    };
    // The pending records are shared with other tests in the process, so the checks work on the
    // difference from this number.
    const int before = reported();
    // In shadow mode the placeholder stands in for the look that is on its way: no report.
    auto waiting = makeClip();
    waiting->shadow = true;
    for (int i = 0; i < 3; ++i) waiting->nextFrame();
    EXPECT_EQ(recorder->levels, (std::vector<LogEventLevel>(3, LogEventLevel::DEBUG)));
    EXPECT_EQ(reported(), before);
    // The second clip is judged on its own entries, so the three debug levels of the shadow clip
    // are cleared away first.
    recorder->levels.clear();
    auto clip = makeClip();
    // No directory or action is set, so there is no animation at any of the five steps: the first
    // logs at error level and the other four at debug level.
    for (int i = 0; i < 5; ++i) clip->nextFrame();
    EXPECT_EQ(recorder->levels,
              (std::vector<LogEventLevel>{LogEventLevel::ERROR, LogEventLevel::DEBUG, LogEventLevel::DEBUG,
                                          LogEventLevel::DEBUG, LogEventLevel::DEBUG}));
    // Only an upper bound for the server's side. The exact sequence of levels is checked at the
    // recorder above.
    EXPECT_LE(reported() - before, 1);
    // Log is one instance for the whole process, so a target that stayed would go on receiving the
    // entries of later tests.
    Log::instance().removeTarget(*recorder);
}

TEST_F(BaseAvatarMCTest, TheShownAnimationSetsTheFrontierTheHeightAndTheOverlays) {
    AnimationFile file;
    // The origin lies at the middle of the image's bottom edge, where the figure stands: it
    // reaches from -30 to 30 across and from -90 up to 0, with y growing downwards.
    file.images.push_back(
        {"south",
         AnimationImage{.bitmap = nullptr, .color = 0xFFFF0000, .width = 60, .height = 90, .x = -30, .y = -90}});
    serve("size", "idle1", file);
    auto clip = makeClip();
    auto foreground = std::make_shared<Sprite>();
    auto background = std::make_shared<Sprite>();
    clip->setOverlayForeground(foreground);
    clip->setOverlayBackground(background);
    // Listens from before the load, so the list also proves the order, height before width, and
    // that no other property is announced while the animation appears.
    std::vector<std::string> changed;
    auto sub = clip->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changed.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    clip->setAvatarDir(Text(url("size")));
    clip->setActionDisplayData(display("idle1", "south"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    EXPECT_EQ(changed, (std::vector<std::string>{"mcHeight", "mcWidth"}));

    EXPECT_EQ(clip->mcHeight(), 90);
    EXPECT_EQ(clip->mcWidth(), 60);
    const auto& frontier = host_->frontier();
    ASSERT_TRUE(frontier);
    ASSERT_EQ(frontier->length(), 2u);
    const auto left = frontier->getItemAt(0).as<P2D>();
    const auto right = frontier->getItemAt(1).as<P2D>();
    ASSERT_TRUE(left && right);
    // The image's edges are at -30 and 30. The frontier's two points lie 10 further out on either
    // side and 5 below the origin.
    EXPECT_EQ(std::make_pair(left->x(), left->y()), std::make_pair(-40.0, 5.0));
    EXPECT_EQ(std::make_pair(right->x(), right->y()), std::make_pair(40.0, 5.0));
    // Both overlays are moved to the top edge of the image, although they were set before its
    // height was known.
    EXPECT_EQ(foreground->y(), -90);
    EXPECT_EQ(background->y(), -90);
    ASSERT_EQ(clip->numChildren(), 3);
    EXPECT_EQ(clip->getChildAt(0), background) << "behind the figure";
    EXPECT_EQ(clip->getChildAt(2), foreground) << "in front of it";

    // The clip listens to its overlay: on COMPLETE it drops the pointer and also takes the sprite
    // off the display list.
    foreground->dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
    EXPECT_EQ(clip->overlayForeground(), nullptr) << "a finished overlay is let go of";
    EXPECT_EQ(foreground->parent(), nullptr);
    // The host was given to the constructor, and from then on setHost() throws, even when it is
    // passed the same host.
    EXPECT_THROW(clip->setHost(host_), Error);
    // EXPECT_THROW does not give access to the message, so this call is caught by hand. It also
    // covers a null host.
    try {
        clip->setHost(nullptr);
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "host cannot be reset");
    }
}

TEST_F(BaseAvatarMCTest, TheContentCheckSendsOneWarningForAnOversizedFrameOrForeignContent) {
    // The version ends up in the last line of each record. Mapping is a shared instance, so it is
    // fixed here to make the expected text predictable.
    Mapping::getInstance().runtimeVersion = Text("51.1");
    AnimationFile high = labelledFile({"south", "west"}, 1);
    // The limit is 200 in either dimension: 201 is reported, while the "fine" file at exactly 200
    // by 200 is not.
    high.images[1].second.height = 201;
    // A second frame over the limit. The one record expected names the first, with 201, so the
    // check reports once per file and not once per frame.
    high.images.push_back({"", AnimationImage{.bitmap = nullptr, .color = 0xFFFF0000, .width = 30, .height = 250}});
    AnimationFile wide = labelledFile({"south"});
    wide.images[0].second.width = 201;
    AnimationFile nested = labelledFile({"south", "west"});
    // Puts the last image inside a sprite. The west frame then holds a movie clip where an image
    // is expected, and the record names that object instead of a size.
    nested.nestLastInSprite = true;
    AnimationFile fine = labelledFile({"south"});
    fine.images[0].second.width = 200;
    fine.images[0].second.height = 200;
    serve("check", "high", high);
    serve("check", "wide", wide);
    serve("check", "nested", nested);
    serve("check", "fine", fine);
    const std::string dir = url("check");
    // The part shared by all messages. The whole text is compared below, so a change to a line,
    // its order or its spacing in the clip shows up here.
    const std::string lines = "\nticket: WORLD-27534\nprofileId: 0\nurl: " + dir + "\nanimation: ";
    // Sizes are written with the height first: the west image of "high" is 30 wide and 201 high
    // and reads 201x30, while "wide" is 201 wide and 60 high and reads 60x201.
    struct Row {
        const char* file;
        bool checkUp;
        std::string message;  // empty: no record
    } rows[] = {
        {"high", true, "avatar SWF size to large" + lines + "high\ndirection: west\nsize: 201x30\nair version: 51.1"},
        {"wide", true, "avatar SWF size to large" + lines + "wide\ndirection: south\nsize: 60x201\nair version: 51.1"},
        {"nested", true,
         "avatar SWF contains not allowed content" + lines +
             "nested\ndirection: west\ncontent: [object MovieClip]\nair version: 51.1"},
        {"fine", true, ""},
        {"high", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.checkUp ? "" : " unchecked"));
        const std::size_t before = contentRecords().size();
        // A new clip for each row has an empty cache, so the file is loaded and checked afresh.
        // That matters for "high", which is used once with the check on and once with it off.
        auto clip = makeClip();
        // Set before the directory and the action, so that it is in force when the file arrives.
        clip->setSwfCheckUp(row.checkUp);
        clip->setAvatarDir(Text(dir));
        clip->setActionDisplayData(display(row.file, "south"));
        ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
        const auto records = contentRecords();
        if (row.message.empty()) {
            EXPECT_EQ(records.size(), before);
            continue;
        }
        ASSERT_EQ(records.size(), before + 1);
        const ServerLogRecord& record = records.back();
        // The short message is the first line of the full one.
        EXPECT_EQ(record.shortMessage.str(), row.message.substr(0, row.message.find('\n')));
        EXPECT_EQ(record.message.str(), row.message);
        EXPECT_EQ(record.logSeverity, "Warning");
        // The fault in two of the files is on the west frame, so the check has to look past the
        // shown one. It must leave the clip on south all the same.
        EXPECT_EQ(shownLabel(*clip), "south") << "still shown, on the direction's frame";
    }
}

TEST_F(BaseAvatarMCTest, PointerEventsOnTheFigureBecomeAvatarMouseEventsAndStop) {
    serve("mouse", "idle1", labelledFile({"south"}));
    // A parent that listens for the ordinary mouse events, to see which of them still bubble past
    // the clip.
    auto room = std::make_shared<Sprite>();
    auto clip = makeClip();
    room->addChild(clip);
    auto foreground = std::make_shared<Sprite>();
    // A child inside the overlay: clicks on the overlay's descendants must be treated like clicks
    // on the overlay itself.
    auto badge = std::make_shared<Shape>();
    foreground->addChild(badge);
    clip->setOverlayForeground(foreground);
    clip->setAvatarDir(Text(url("mouse")));
    clip->setActionDisplayData(display("idle1", "south"));
    ASSERT_TRUE(settle([&] { return clip->mc() && clip->mc()->numChildren() > 0; }));
    // Events are dispatched on a child within the animation and not on mc(), so they reach the
    // clip by bubbling, as those of a real pointer would.
    const DisplayObjectPtr figure = clip->mc()->getChildAt(0);

    std::vector<std::string> avatarEvents, roomEvents;
    std::vector<Subscription> subs;
    for (const char* type : {AvatarMouseEvent::OVER, AvatarMouseEvent::OUT, AvatarMouseEvent::CLICK})
        subs.push_back(clip->addEventListener(Text(type), [&](Event& e) {
            avatarEvents.push_back(e.type().str());
            EXPECT_FALSE(e.bubbles());
            EXPECT_TRUE(e.cancelable());
        }));
    for (const char* type : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::CLICK})
        subs.push_back(room->addEventListener(Text(type), [&](Event& e) { roomEvents.push_back(e.type().str()); }));

    // An event from the figure is turned into the avatar event and goes no further, so the room
    // sees nothing. One from the overlay passes through unchanged and gives no avatar event.
    struct Row {
        DisplayObjectPtr target;
        const char* type;
        std::vector<std::string> avatar;
        std::vector<std::string> room;
    } rows[] = {
        {figure, MouseEvent::CLICK, {"AvatarMouseEvent.CLICK"}, {}},
        {figure, MouseEvent::MOUSE_OVER, {"AvatarMouseEvent.OVER"}, {}},
        {figure, MouseEvent::MOUSE_OUT, {"AvatarMouseEvent.OUT"}, {}},
        {foreground, MouseEvent::CLICK, {}, {"click"}},
        {badge, MouseEvent::CLICK, {}, {"click"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        avatarEvents.clear();
        roomEvents.clear();
        row.target->dispatchEvent(std::make_shared<MouseEvent>(Text(row.type)));
        EXPECT_EQ(avatarEvents, row.avatar);
        EXPECT_EQ(roomEvents, row.room);
    }
}

TEST_F(BaseAvatarMCTest, AManipulationContainerTakesTheChildrenReversedAndTurnsTheFigure) {
    serve("effect", "idle1", labelledFile({"south", "southwest", "west", "northwest", "north"}));
    auto clip = makeClip();
    clip->setAvatarDir(Text(url("effect")));
    clip->setActionDisplayData(display("idle1", "south"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    auto foreground = std::make_shared<Sprite>();
    // Added after the animation, so the clip's children are the figure at 0 and the foreground at
    // 1 before the container takes them over.
    clip->setOverlayForeground(foreground);
    const auto figure = clip->mc();

    auto container = std::make_shared<AvatarManipulationProxyContainer>();
    // The direction is set before the container is added, and the clip takes it over on adding:
    // the action changes from south to west with a scaleX of -1, which shows as east.
    container->setAvatarDirection(Text("east"));
    clip->addManipulationContainer(container);
    EXPECT_EQ(&clip->mcContainer(), container.get());
    ASSERT_EQ(container->numChildren(), 2);
    EXPECT_EQ(container->getChildAt(0), foreground) << "last child first";
    EXPECT_EQ(container->getChildAt(1), figure);
    EXPECT_EQ(clip->actionDisplayData()->direction(), "west");
    EXPECT_EQ(clip->actionDisplayData()->scaleX(), -1);
    EXPECT_EQ(figure->scaleX(), -1);

    // Northeast becomes northwest mirrored, and southwest is used as it is. "up" has no drawing
    // and falls back to south. North keeps its own drawing but is mirrored.
    struct Row {
        const char* direction;
        const char* drawn;
        double scaleX;
    } rows[] = {
        {"northeast", "northwest", -1}, {"southwest", "southwest", 1}, {"up", "south", 1}, {"north", "north", -1}};
    for (const Row& row : rows) {
        container->setAvatarDirection(Text(row.direction));
        EXPECT_EQ(clip->actionDisplayData()->direction(), row.drawn) << row.direction;
        EXPECT_EQ(clip->actionDisplayData()->scaleX(), row.scaleX) << row.direction;
        EXPECT_EQ(shownLabel(*clip), row.drawn) << row.direction;
    }
    // The second container is ignored while the first is in place. It neither replaces it nor
    // takes its children.
    clip->addManipulationContainer(std::make_shared<BaseAvatarManipulationContainer>());
    EXPECT_EQ(&clip->mcContainer(), container.get()) << "one at a time";

    // The children are reversed again on the way back, so the figure is behind the foreground as
    // it was before. The action keeps the last direction, north, that the container gave it.
    clip->removeManipulationContainer();
    EXPECT_EQ(&clip->mcContainer(), clip.get());
    ASSERT_EQ(clip->numChildren(), 2);
    EXPECT_EQ(clip->getChildAt(0), figure);
    EXPECT_EQ(clip->getChildAt(1), foreground);
    container->setAvatarDirection(Text("east"));
    EXPECT_EQ(clip->actionDisplayData()->direction(), "north") << "no longer followed";
}

TEST_F(BaseAvatarMCTest, DisposeWithdrawsRequestsThatStillWait) {
    serve("gone", "walk", labelledFile({"south"}));
    // The hold guarantees that the request is still open when the clip is disposed of.
    server_.hold("/gone/swf/walk.swf");
    auto clip = makeClip();
    clip->setAvatarDir(Text(url("gone")));
    clip->setActionDisplayData(display("walk", "south"));
    ASSERT_TRUE(settle([&] { return server_.waitingCount("/gone/swf/walk.swf") == 1; }));
    clip->dispose();
    EXPECT_FALSE(clip->isLoading("walk"));
    // Counts waiting and running requests together, so it does not matter which of the two this
    // one was at the time.
    EXPECT_EQ(queue_->length() + queue_->activeCount(), 0u);
    // The answer is let go only now, and must not bring an animation to a clip that has been
    // disposed of.
    server_.release("/gone/swf/walk.swf");
    drain();
    EXPECT_EQ(clip->mc(), nullptr);
}

TEST_F(BaseAvatarMCTest, AFileThatFailsIsNotAskedForAgainUntilTheDirectoryIsSetAgain) {
    const std::string dir = plainDir("broken");
    // Two ways to fail: dance gets an error status, while wave is answered normally but with a
    // page of text instead of a movie.
    server_.failWith("/broken/swf/dance.swf", 404);
    server_.addFile("/broken/swf/wave.swf", "<html>not here</html>", "text/html");
    auto clip = makeClip();
    clip->setAvatarDir(Text(dir));
    clip->setActionDisplayData(display("walk", "west"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    const auto walk = clip->mc();
    for (const char* file : {"dance", "wave"}) {
        SCOPED_TRACE(file);
        clip->setActionDisplayData(display(file, "west"));
        ASSERT_TRUE(settle([&] { return requests("broken", file) == 1; }));
        drain();
        EXPECT_EQ(clip->mc(), walk) << "what was shown stays";
        // The failed file keeps its entry without being loaded. That entry is what stops the clip
        // from asking again when the action returns.
        EXPECT_TRUE(clip->hasFile(file));
        EXPECT_FALSE(clip->isLoaded(file));
        // Leaves the failed action and comes back to it facing another way. In a plain directory
        // both directions use the same file, so this would ask again if the failure had been
        // forgotten.
        clip->setActionDisplayData(display("walk", "south"));
        clip->setActionDisplayData(display(file, "south"));
        drain();
        EXPECT_EQ(requests("broken", file), 1);
    }
    // The loop ends with wave as the current action, so wave is the file asked for again once the
    // entries are dropped.
    clip->setAvatarDir(Text(dir));
    drain();
    EXPECT_EQ(requests("broken", "wave"), 2) << "a new start for the directory asks again";
}

// Rendered for real: a west-facing drawing, red on its left and blue on its right, faces east
// mirrored about the clip's origin.
TEST_F(BaseAvatarMCTest, AnEastFacingFigureIsTheWestDrawingMirroredOnScreen) {
    auto picture = std::make_shared<platform::BitmapData>(40, 30, true, 0xFFFF0000);
    // The right half, from x = 20 on, becomes blue. Two different halves are what makes mirroring
    // visible in the samples below.
    picture->fillRect({20, 0, 20, 30}, 0xFF0000FF);
    AnimationFile file;
    file.images.push_back(
        {"south",
         AnimationImage{.bitmap = nullptr, .color = 0xFF00FF00, .width = 40, .height = 30, .x = -20, .y = -30}});
    file.images.push_back({"west", AnimationImage{.bitmap = picture, .width = 40, .height = 30, .x = -20, .y = -30}});
    serve("shot", "walk", file);
    auto clip = makeClip();
    clip->setAvatarDir(Text(url("shot")));
    clip->setActionDisplayData(display("walk", "west", -1));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    auto stage = std::make_shared<platform::Stage>(120, 80);
    // With the origin at (60, 50) and the image at (-20, -30), the figure covers x 40 to 80 and y
    // 20 to 50. It lies evenly about the origin, so mirroring swaps the colours and leaves the
    // outline in place.
    clip->setX(60);
    clip->setY(50);
    stage->addChild(clip);
    platform::Renderer renderer;

    // Renders the stage anew for each sample, so it reflects the latest action. The wide
    // thresholds allow for small shifts in colour, and an unexpected colour is returned as a
    // number for the failure message.
    const auto colourAt = [&](int x, int y) {
        const auto shot = renderer.snapshot(*stage);
        const uint32_t rgb = shot->getPixel(x, y);
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        if (r > 180 && g < 70 && b < 70) return std::string("red");
        if (b > 180 && r < 70 && g < 70) return std::string("blue");
        if (g > 180 && r < 70 && b < 70) return std::string("green");
        if (r > 230 && g > 230 && b > 230) return std::string("white");
        return "other " + std::to_string(rgb);
    };
    // The first row is the east-facing case: the drawing's red left half ends up on the right.
    // South is one plain colour and reads the same when mirrored.
    struct Row {
        const char* direction;
        double scaleX;
        std::string left, right;  // 10 pixels left and right of the origin, 15 above it
    } rows[] = {
        {"west", -1, "blue", "red"},
        {"west", 1, "red", "blue"},
        {"south", -1, "green", "green"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.direction) + " " + std::to_string(row.scaleX));
        clip->setActionDisplayData(display("walk", row.direction, row.scaleX));
        // The points at x = 50 and x = 70 are the middles of the two halves, well away from the
        // edges.
        EXPECT_EQ(colourAt(50, 35), row.left);
        EXPECT_EQ(colourAt(70, 35), row.right);
        EXPECT_EQ(colourAt(60, 55), "white") << "nothing below the origin";
        EXPECT_EQ(colourAt(15, 35), "white") << "nothing beyond the figure";
    }
}

// The files the animation file writer makes, shown by the clip: a captured image (at twice the
// final scale) stands at half scale at its placement. Red left, blue right, 80 × 120 at
// (-40, -120) from the origin: on screen 40 × 60 at (-20, -60).
TEST_F(BaseAvatarMCTest, AFileTheWriterMadeShowsItsImageAtHalfScaleAtItsPlacement) {
    auto picture = std::make_shared<platform::BitmapData>(80, 120, true, 0xFFFF0000);
    picture->fillRect({40, 0, 40, 120}, 0xFF0000FF);
    std::vector<std::shared_ptr<AnimationFrame>> frames;
    // One frame per direction, all with the same picture, in the order of the direction names
    // passed to generateSWF() below.
    for (int d = 0; d < 5; ++d)
        frames.push_back(std::make_shared<AnimationFrame>(Rectangle{-40, -120, 80, 120}, picture, true, false));
    auto frameSource = std::make_shared<platform::EventDispatcher>();
    auto writer = std::make_shared<SWFGenerator>(frameSource);
    // The writer hands over each finished file in an event. It is put straight on the server under
    // the name a clip will ask for, without a suffix for south, so no file touches the disk.
    auto written = writer->addEventListener(Text(SWFGeneratorEvent::SWF_GENERATED), [&](platform::Event& e) {
        auto& file = static_cast<SWFGeneratorEvent&>(e);
        const auto& b = file.byteArray->bytes();
        const std::string suffix = file.direction == "south" ? "" : "_" + file.direction;
        server_.addFile("/made/swf/" + file.name + suffix + ".swf", std::string(b.begin(), b.end()),
                        Loader::kMovieContentType);
    });
    bool complete = false;
    auto done = writer->addEventListener(Text("complete"), [&](platform::Event&) { complete = true; });
    writer->generateSWF("walk", frames, {"south", "southwest", "west", "northwest", "north"}, true, 90);
    // The writer works on from frame events, which are sent by hand here. The bound of four keeps
    // a writer that does not finish from looping for ever, and the assertion below then fails.
    for (int i = 0; i < 4 && !complete; ++i)
        frameSource->dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::ENTER_FRAME)));
    ASSERT_TRUE(complete);

    auto clip = makeClip();
    clip->setAvatarDir(Text(url("made")));
    clip->setActionDisplayData(display("walk", "south"));
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    auto stage = std::make_shared<platform::Stage>(120, 100);
    // With the origin at (60, 80) the half-scale image covers x 40 to 80 and y 20 to 80, with the
    // change from red to blue at x = 60.
    clip->setX(60);
    clip->setY(80);
    stage->addChild(clip);
    platform::Renderer renderer;
    const auto shot = renderer.snapshot(*stage);
    // Compares blue, green and red in turn and allows a difference of up to 24 in each, so that
    // small changes in colour on the way through the file do not fail the test.
    auto near = [&](int x, int y, uint32_t rgb) {
        const uint32_t got = shot->getPixel(x, y);
        for (int shift : {0, 8, 16})
            if (std::abs(int(got >> shift & 0xFF) - int(rgb >> shift & 0xFF)) > 24) return false;
        return true;
    };
    EXPECT_TRUE(near(50, 50, 0xFF0000)) << std::hex << shot->getPixel(50, 50);
    EXPECT_TRUE(near(70, 50, 0x0000FF)) << std::hex << shot->getPixel(70, 50);
    // These points lie two pixels inside the corner and two pixels outside each edge. At full
    // scale the image would span x 20 to 100, and (38, 50) would be red and not white.
    EXPECT_TRUE(near(42, 22, 0xFF0000)) << "the top-left corner of the half-scale image";
    EXPECT_TRUE(near(38, 50, 0xFFFFFF)) << "left of the image";
    EXPECT_TRUE(near(82, 50, 0xFFFFFF)) << "right of the image";
    EXPECT_TRUE(near(60, 18, 0xFFFFFF)) << "above the image";
    EXPECT_TRUE(near(60, 82, 0xFFFFFF)) << "below the origin";
}

}  // namespace
}  // namespace kalvo
