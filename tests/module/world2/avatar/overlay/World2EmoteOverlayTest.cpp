// The emote overlay: which file it loads for which type, how it plays the animation once and
// says so, and how a type that is no plain name or a file that fails ends it, so that the next
// emote can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/mapping/Mapping.h"
#include "core/queue/Queue.h"
#include "core/versioning/Versions.h"
#include "module/world2/avatar/overlay/World2EmoteOverlay.h"
#include "platform/events/Event.h"
#include "platform/media/Loader.h"
#include "platform/net/HttpClient.h"
#include "support/AnimationFileWriter.h"
#include "support/ui/UITestStage.h"
#include "support/world/EmoteFiles.h"
#include "support/world/FileServer.h"
#include "support/world/TestWorld.h"

namespace kalvo {
namespace {

using kalvo::testing::AnimationFile;
using kalvo::testing::EmoteFiles;

// Files come from a real HTTP server, so loading needs real time, while playback follows frames
// that the tests run by hand. A test therefore first waits for the animation and then counts
// frames.
class World2EmoteOverlayTest : public ::testing::Test {
protected:
    World2EmoteOverlayTest() {
        server_.start();
        // The overlay builds its addresses from this base path, so it has to be set before an
        // overlay is made.
        Mapping::getInstance().resourceBasePath = server_.url("/res/");
        // The lengths of 1, 4 and 2 frames let a recorded end frame tell which emote has finished.
        serve("blink", EmoteFiles::animation(1));
        serve("wave", EmoteFiles::animation(4));
        serve("laugh", EmoteFiles::animation(2));
        server_.failWith("/res/emotes/broken.swf", 404);
    }
    // The emote queue is shared by all overlays and outlives the fixture. Whatever a test leaves
    // in it would hold up the loads of the next one.
    ~World2EmoteOverlayTest() override {
        overlays_.clear();
        World2EmoteOverlay::emoteQueue()->abandonAll();
    }

    void serve(const std::string& type, const AnimationFile& file) {
        const auto bytes = testing::writeAnimationFile(file);
        // Building the string from a range keeps zero bytes in the file, which a conversion from a
        // C string would cut off.
        server_.addFile("/res/emotes/" + type + ".swf", std::string(bytes.begin(), bytes.end()),
                        Loader::kMovieContentType);
    }
    int requests(const std::string& type) const { return server_.requestCount("/res/emotes/" + type + ".swf"); }

    // An overlay on the stage whose "emoteFinished" records the animation's frame then (0 without one).
    std::shared_ptr<World2EmoteOverlay> show(const char* type) {
        // Subscribing after construction is early enough, because the overlay never reports its
        // end from inside the constructor.
        auto overlay = ui_.add(std::make_shared<World2EmoteOverlay>(Text(type)));
        overlays_.push_back(overlay);
        subs_.push_back(
            overlay->addEventListener(Text(World2EmoteOverlay::EMOTE_FINISHED), [this, raw = overlay.get()](Event&) {
                // Frames count from 1, so 0 cannot be mistaken for an animation that ended on some
                // frame.
                finished_.push_back(raw->animation() ? raw->animation()->currentFrame() : 0);
            }));
        return overlay;
    }
    // Callers assert on the result, since they go on to use animation(), which stays null if the
    // load does not end in time.
    bool shows(const std::shared_ptr<World2EmoteOverlay>& overlay) {
        return ui_.loop().runUntil([&] { return overlay->animation() != nullptr; }, int64_t{5000});
    }
    // Lets loads end: real time passes, the manual clock stands.
    void settle(int turns = 200) {
        // A fixed number of turns suits tests that expect nothing to happen and so have no
        // condition to wait for.
        for (int i = 0; i < turns; ++i) ui_.loop().runOnce(5);
    }

    testing::UITestStage ui_;
    testing::FileServer server_;
    std::vector<std::shared_ptr<World2EmoteOverlay>> overlays_;
    std::vector<Subscription> subs_;
    std::vector<int> finished_;
};

// The name becomes part of an address, so anything that could change the path or add a query is
// refused: slashes, dots, percent signs, question marks, and also spaces and non-ASCII bytes.
// Letters, digits, underscore and hyphen pass.
TEST_F(World2EmoteOverlayTest, OnlyPlainNamesNameAFile) {
    struct Case {
        const char* type;
        bool plain;
    } cases[] = {
        {"wave", true},         {"big_Smile-2", true}, {"", false},       {"../config", false},   {"a/b", false},
        {"wave.swf", false},    {"wave?x=1", false},   {"%2e%2e", false}, {"wave\\..\\x", false}, {"w ave", false},
        {"wav\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(World2EmoteOverlay::isPlainName(c.type), c.plain);
        // A refused name gives an empty address, while "wave" gives the base path followed by
        // emotes/wave.swf.
        EXPECT_EQ(World2EmoteOverlay::emoteUrl(c.type),
                  c.plain ? server_.url("/res/emotes/") + c.type + ".swf" : std::string());
    }
}

TEST_F(World2EmoteOverlayTest, AnEmoteOfOneFrameEndsOnItsFirstFrame) {
    auto overlay = show("blink");
    ASSERT_TRUE(shows(overlay));
    EXPECT_EQ(overlay->animation()->parentRaw(), overlay->wrapper().get());
    // Having loaded is not yet having finished: even with a single frame the event waits for the
    // next frame to run.
    EXPECT_TRUE(finished_.empty());
    ui_.runFrames(1);
    EXPECT_EQ(finished_, std::vector<int>{1});
    ui_.runFrames(3);
    EXPECT_EQ(finished_, std::vector<int>{1});
    EXPECT_EQ(requests("blink"), 1);
}

TEST_F(World2EmoteOverlayTest, AnEmoteEndsOnceItReachesItsLastFrameAndIsLeftPlaying) {
    auto overlay = show("wave");
    ASSERT_TRUE(shows(overlay));
    EXPECT_TRUE(overlay->animation()->isPlaying());
    // Three frames are too few and five are enough. The test leaves open which of the last two
    // brings the event, but it must come once, with the animation on frame 4.
    ui_.runFrames(3);
    EXPECT_TRUE(finished_.empty());
    ui_.runFrames(2);
    EXPECT_EQ(finished_, std::vector<int>{4});
    // The owner takes the overlay away; until then it plays on without a second event.
    ui_.runFrames(8);
    EXPECT_EQ(finished_, std::vector<int>{4});
    EXPECT_TRUE(overlay->animation()->isPlaying());
}

TEST_F(World2EmoteOverlayTest, ATypeThatIsNoPlainNameLoadsNothingAndEnds) {
    auto overlay = show("../wave");
    // Not inside the constructor: the owner listens only after making it.
    EXPECT_TRUE(finished_.empty());
    // The end is reported from a later turn of the loop, so the loop has to run before the event
    // can be seen.
    settle(20);
    EXPECT_EQ(finished_, std::vector<int>{0});
    EXPECT_EQ(overlay->animation(), nullptr);
    EXPECT_EQ(requests("wave"), 0);
    // A refused type must not occupy the queue, or the emotes after it would wait for a load that
    // never starts.
    EXPECT_EQ(World2EmoteOverlay::emoteQueue()->length(), 0u);
}

TEST_F(World2EmoteOverlayTest, AFileThatFailsShowsNothingAndEndsSoTheNextEmoteShows) {
    auto broken = show("broken");
    // The wait is for the finish event, because no animation will ever appear for this type.
    ASSERT_TRUE(ui_.loop().runUntil([&] { return !finished_.empty(); }, int64_t{5000}));
    EXPECT_EQ(finished_, std::vector<int>{0});
    EXPECT_EQ(broken->animation(), nullptr);
    EXPECT_EQ(broken->wrapper()->numChildren(), 0);

    auto next = show("laugh");
    ASSERT_TRUE(shows(next));
    ui_.runFrames(4);
    // The 0 comes from the broken file and the 2 from the last frame of "laugh". Four frames pass
    // that end more than once, yet it is recorded a single time.
    EXPECT_EQ(finished_, (std::vector<int>{0, 2}));
}

TEST_F(World2EmoteOverlayTest, ADisposedOverlayShowsNothingAndStaysSilent) {
    // The three types cover a file that loads, a file that fails and a type that is refused, each
    // of which would otherwise lead to an event.
    for (const char* type : {"wave", "broken", "../x"}) {
        SCOPED_TRACE(type);
        finished_.clear();
        auto overlay = show(type);
        // The fixture still holds the overlay, so the silence that follows is due to dispose() and
        // not to destruction.
        overlay->dispose();
        EXPECT_EQ(overlay->wrapper(), nullptr);
        settle();
        ui_.runFrames(6);
        EXPECT_EQ(overlay->animation(), nullptr);
        EXPECT_TRUE(finished_.empty());
    }
}

TEST_F(World2EmoteOverlayTest, EmoteFilesLoadOneAtATimeOnTheirOwnQueue) {
    server_.hold("/res/emotes/wave.swf");
    auto first = show("wave");
    auto second = show("laugh");
    // The first request must have reached the server before the second can be judged. The extra
    // turns below then give "laugh" every chance to start too early.
    ASSERT_TRUE(ui_.loop().runUntil([&] { return server_.waitingCount("/res/emotes/wave.swf") == 1; }, int64_t{5000}));
    settle(40);
    EXPECT_EQ(requests("laugh"), 0);
    // Answering the first file frees the queue, and only then is the second requested.
    server_.release("/res/emotes/wave.swf");
    ASSERT_TRUE(shows(first));
    ASSERT_TRUE(shows(second));
    EXPECT_EQ(requests("laugh"), 1);
}

TEST_F(World2EmoteOverlayTest, AnOverlayDestroyedWhileLoadingGivesItsPlaceInTheQueueBack) {
    server_.hold("/res/emotes/wave.swf");
    // Made without show(), because the fixture would keep a second reference and the reset below
    // would not destroy the overlay.
    auto first = std::make_shared<World2EmoteOverlay>(Text("wave"));
    ASSERT_TRUE(ui_.loop().runUntil([&] { return server_.waitingCount("/res/emotes/wave.swf") == 1; }, int64_t{5000}));
    first.reset();
    auto next = show("laugh");
    // The server is still holding back the first file here, so "laugh" can show only because the
    // destroyed overlay gave up its place.
    ASSERT_TRUE(shows(next));
    server_.release("/res/emotes/wave.swf");
}

// The test world's emotes stand where a client looks for resource files that its version manifest
// does not list: beside its own files.
TEST(World2EmoteOverlayWorldTest, AClientFindsTheTestWorldsEmotesBesideItsOwnFiles) {
    constexpr const char* kHost = "s1.kalvo.test";
    testing::TestWorld world;  // outlives the client's runtime
    world.addListener(kHost);
    EmoteFiles::serve(world);
    testing::UITestStage ui;
    world.connect(platform::HttpClient::of(ui.runtime()));
    Versions::setClientBase("http://" + std::string(kHost) + ":" + std::to_string(world.port(kHost)) + "/client/");
    // The manifest names a single file and no emote, which is what sends the lookup to the place
    // beside the client's own files.
    Versions::parseVersionManifest("v7 bootstrap.ctz\n");

    for (const auto& emote : EmoteFiles::kEmotes) {
        SCOPED_TRACE(emote.type);
        auto overlay = ui.add(std::make_shared<World2EmoteOverlay>(Text(emote.type)));
        // The start value 0 means that no event came, and -1 that it came without an animation, so
        // a failure tells the two apart.
        int finishedAt = 0;
        auto sub = overlay->addEventListener(Text(World2EmoteOverlay::EMOTE_FINISHED), [&](Event&) {
            finishedAt = overlay->animation() ? overlay->animation()->currentFrame() : -1;
        });
        ASSERT_TRUE(ui.loop().runUntil([&] { return overlay->animation() != nullptr; }, int64_t{5000}));
        EXPECT_EQ(overlay->animation()->totalFrames(), emote.frames);
        // One frame more than the animation has is run, as the end may be reported on the frame
        // after the last one is reached.
        ui.runFrames(emote.frames + 1);
        EXPECT_EQ(finishedAt, emote.frames);
        overlay->dispose();
    }
    const auto requests = world.fileRequests(kHost);
    // A finished emote does not show where its file came from, so the recorded request is checked
    // for the full path under the client base.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "/client/resourceBase/emotes/wave.swf"), requests.end());
    // This test has no fixture to clean up after it, so it empties the shared queue itself.
    World2EmoteOverlay::emoteQueue()->abandonAll();
}

}  // namespace
}  // namespace kalvo
