// The user-avatar clip: the profile drives its directory and effect product, shadow mode lasts
// until a file of the present directory shows, and what stands on screen meanwhile (the
// placeholder figure, the beam-in over it) by pixels.
#include <gtest/gtest.h>

#include <chrono>

#include "core/queue/Queue.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/view/AvatarBeam.h"
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"
#include "module/world2/avatar/view/World2AvatarMC.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/value/Runtime.h"
#include "support/AnimationFileWriter.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

using kalvo::testing::AnimationFile;
using kalvo::testing::AnimationImage;

std::shared_ptr<ActionDisplayData> display(const char* file, const char* direction) {
    auto data = std::make_shared<ActionDisplayData>();
    data->setFile(Text(file));
    data->setDirection(Text(direction));
    return data;
}

class World2AvatarMCTest : public ::testing::Test {
protected:
    World2AvatarMCTest() {
        clock_ = std::make_shared<ManualClock>();
        loop_ = &EventLoop::install(runtime_, std::make_shared<EventLoop>(clock_, 3));
        queue_ = std::make_shared<Queue>(8, loop_);
        server_.start();
    }
    ~World2AvatarMCTest() override {
        loop_->runUntil([&] { return queue_->length() == 0 && queue_->activeCount() == 0; }, int64_t{5000});
        for (int i = 0; i < 5; ++i) loop_->runOnce();
        for (auto& clip : clips_) clip->dispose();
        queue_->abandonAll();
    }

    // A directory with one "idle1" file: one frame per direction, color filled, 30 x 60 above the origin.
    std::string dir(const std::string& name, uint32_t color = 0xFF00FF00) {
        AnimationFile file;
        for (const char* direction : {"south", "southwest", "west", "northwest", "north"})
            file.images.push_back(
                {direction,
                 AnimationImage{.bitmap = nullptr, .color = color, .width = 30, .height = 60, .x = -15, .y = -60}});
        const auto bytes = kalvo::testing::writeAnimationFile(file);
        server_.addFile("/" + name + "/swf/idle1.swf", std::string(bytes.begin(), bytes.end()),
                        Loader::kMovieContentType);
        return server_.url("/" + name + "/swf");
    }
    std::shared_ptr<World2AvatarMC> makeClip() {
        model_ = std::make_shared<World2AvatarImpl>();
        model_->setProfileId(Text("1001"));
        auto clip = std::make_shared<World2AvatarMC>(model_, queue_);
        clips_.push_back(clip);
        return clip;
    }
    // Turns with the clock moving 1 ms a turn (failures retry on timers), until done or 5 s.
    bool settle(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            loop_->advance(1);
            loop_->runOnce(1);
        }
        return true;
    }

    kalvo::testing::FileServer server_;
    Runtime runtime_;
    std::shared_ptr<ManualClock> clock_;
    EventLoop* loop_;
    std::shared_ptr<Queue> queue_;
    std::shared_ptr<World2AvatarImpl> model_;
    std::vector<std::shared_ptr<World2AvatarMC>> clips_;
};

TEST_F(World2AvatarMCTest, TakesItsSettingsFromTheModelAndStartsInShadowMode) {
    auto clip = makeClip();
    EXPECT_EQ(clip->profileId(), "1001");
    EXPECT_EQ(clip->queuePriority(), World2AvatarMC::kQueuePriority);
    EXPECT_TRUE(clip->swfCheckUp());
    EXPECT_EQ(clip->host(), model_);
    EXPECT_TRUE(clip->isShadow());
    EXPECT_FALSE(clip->shadowFigure()) << "drawn once placed";
    auto room = std::make_shared<Sprite>();
    room->addChild(clip);
    ASSERT_TRUE(clip->shadowFigure());
    EXPECT_EQ(clip->shadowFigure()->parentRaw(), clip.get());
    EXPECT_EQ(clip->mcHeight(), World2AvatarMC::kShadowHeight) << "overlays stand at the placeholder's head";
}

TEST_F(World2AvatarMCTest, ShadowModeLastsUntilAFileOfThePresentDirectoryShowsAndComesBackWithANewOne) {
    auto clip = makeClip();
    auto profile = std::make_shared<BaseProfileInfo>();
    profile->setAvatarDir(Text(dir("first")));
    const std::string second = dir("second", 0xFF0000FF);

    // The held call puts a manipulation container around the figure, as an effect does: the
    // animation must be inside it once the call has run.
    auto container = std::make_shared<BaseAvatarManipulationContainer>();
    int runs = 0;
    clip->doAfterShadow([&] {
        ++runs;
        clip->addManipulationContainer(container);
    });
    clip->setBaseProfileInfo(profile);
    clip->setActionDisplayData(display("idle1", "south"));
    EXPECT_EQ(runs, 0) << "nothing is shown yet";
    ASSERT_TRUE(settle([&] { return clip->mc() != nullptr; }));
    EXPECT_FALSE(clip->isShadow());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(clip->shadowFigure());
    EXPECT_EQ(clip->mc()->parentRaw(), container.get()) << "the call ran once the figure stood in its holder";
    EXPECT_EQ(clip->mcHeight(), 60);
    clip->removeManipulationContainer();

    // The profile object is refreshed in place: a new look.
    const auto firstLook = clip->mc();
    profile->setAvatarDir(Text(second));
    EXPECT_EQ(clip->avatarDir().str(), second);
    EXPECT_TRUE(clip->isShadow());
    EXPECT_FALSE(clip->shadowFigure()) << "the former look stands in until the new one arrives";
    int secondRuns = 0;
    clip->doAfterShadow([&] { ++secondRuns; });
    EXPECT_EQ(secondRuns, 0);
    ASSERT_TRUE(settle([&] { return clip->mc() != firstLook; }));
    EXPECT_EQ(secondRuns, 1);
    EXPECT_FALSE(clip->isShadow());
    // Outside shadow mode a call runs at once.
    clip->doAfterShadow([&] { ++secondRuns; });
    EXPECT_EQ(secondRuns, 2);
}

TEST_F(World2AvatarMCTest, ALookThatCannotBeReadEndsTheWaitAndKeepsThePlaceholder) {
    auto clip = makeClip();
    auto room = std::make_shared<Sprite>();
    room->addChild(clip);
    int runs = 0;
    clip->doAfterShadow([&] { ++runs; });
    auto profile = std::make_shared<BaseProfileInfo>();
    // A movie file whose compressed body cannot be read.
    static const char kBroken[] = "CWS\x09\x40\x00\x00\x00not a deflate stream";
    server_.addFile("/gone/swf/idle1.swf", std::string(kBroken, sizeof kBroken - 1), Loader::kMovieContentType);
    profile->setAvatarDir(Text(server_.url("/gone/swf")));
    clip->setBaseProfileInfo(profile);
    clip->setActionDisplayData(display("idle1", "south"));
    ASSERT_TRUE(settle([&] { return runs == 1; }));
    EXPECT_FALSE(clip->isShadow());
    EXPECT_TRUE(clip->shadowFigure()) << "nothing else to show";
    EXPECT_FALSE(clip->mc());
}

TEST_F(World2AvatarMCTest, ReleasingTheClipEndsShadowModeAndRunsTheHeldCall) {
    auto clip = makeClip();
    int runs = 0;
    clip->doAfterShadow([&] { ++runs; });
    clip->stopShadow();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(clip->isShadow());
    EXPECT_FALSE(clip->shadowFigure());
    EXPECT_EQ(clip->numChildren(), 0);
    clip->stopShadow();
    EXPECT_EQ(runs, 1);
}

TEST_F(World2AvatarMCTest, ANewDirectoryOrEffectProductOfTheProfileIsAnnouncedOnce) {
    auto clip = makeClip();
    int announced = 0;
    auto sub = clip->addEventListener(Text(BaseAvatarMC::NEW_AVATAR_DIR_OR_APPEARANCE), [&](Event&) { ++announced; });
    auto profile = std::make_shared<BaseProfileInfo>();
    profile->setAvatarDir(Text(dir("a")));
    profile->setAppearanceEffectSku(Text("sparkle"));
    clip->setBaseProfileInfo(profile);
    EXPECT_EQ(clip->appearanceEffectSku(), "sparkle");
    loop_->advance(2);
    EXPECT_EQ(announced, 1) << "directory and product of one profile: one announcement";

    profile->setAppearanceEffectSku(Text("glitter"));
    loop_->advance(2);
    EXPECT_EQ(clip->appearanceEffectSku(), "glitter");
    EXPECT_EQ(announced, 2);

    // The same values again, or a profile without a directory, change nothing.
    clip->setBaseProfileInfo(profile);
    auto empty = std::make_shared<BaseProfileInfo>();
    empty->setAppearanceEffectSku(Text("glitter"));
    clip->setBaseProfileInfo(empty);
    loop_->advance(2);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(clip->avatarDir().str(), server_.url("/a/swf")) << "an empty directory leaves the look";

    // A profile let go of is no longer followed.
    profile->setAppearanceEffectSku(Text("other"));
    loop_->advance(2);
    EXPECT_EQ(clip->appearanceEffectSku(), "glitter");
}

// On screen: the grey placeholder until the look arrives, the beam-in over it from the head
// down, and nothing of the beam once it has played.
TEST_F(World2AvatarMCTest, ThePlaceholderAndTheBeamInByPixels) {
    auto clip = makeClip();
    auto stage = std::make_shared<platform::Stage>(120, 140);
    clip->setX(60);
    clip->setY(120);
    stage->addChild(clip);
    platform::Renderer renderer;
    const auto pixel = [&](int x, int y) { return renderer.snapshot(*stage)->getPixel(x, y) & 0xFFFFFF; };
    const auto grey = [](uint32_t rgb) {
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        return r < 230 && r > 90 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
    };
    // The body's middle and the head; nothing beside the figure.
    EXPECT_TRUE(grey(pixel(60, 120 - 30))) << std::hex << pixel(60, 90);
    EXPECT_TRUE(grey(pixel(60, 120 - 74))) << std::hex << pixel(60, 46);
    EXPECT_EQ(pixel(100, 90), 0xFFFFFFu);

    bool finished = false;
    clip->setOverlayForeground(std::make_shared<AvatarBeam>(clip->mcHeight(), [&] { finished = true; }));
    // Half way the column is at its widest: light blue beside the body, where the background shows.
    for (int i = 0; i < AvatarBeam::kFrames / 2 - 1; ++i) stage->tick();
    const uint32_t beside = pixel(60 + 20, 120 - 40);
    EXPECT_LT(int(beside >> 16 & 0xFF), 0xF0) << std::hex << beside;
    EXPECT_GT(int(beside & 0xFF), int(beside >> 16 & 0xFF)) << "bluish " << std::hex << beside;
    EXPECT_EQ(pixel(60 + 20, 120 - 100), 0xFFFFFFu) << "the column starts at the head";
    EXPECT_FALSE(finished);

    for (int i = 0; i < AvatarBeam::kFrames; ++i) stage->tick();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(clip->overlayForeground());
    EXPECT_EQ(pixel(60 + 20, 120 - 40), 0xFFFFFFu);
    EXPECT_TRUE(grey(pixel(60, 120 - 30)));
}

}  // namespace
}  // namespace kalvo
