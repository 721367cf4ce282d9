// 50 avatars walking in one room: one frame of the room's movement manager (clip steps, walk
// updates) plus drawing the room's content layer at 1024 x 768. The clips show animation files
// in the writer's layout, 8 frames for each of the five drawn directions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/actions/AvatarActionStrategies.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/swf/SwfMovie.h"
#include "platform/value/Runtime.h"
#include "support/AnimationFileWriter.h"

namespace {

using namespace kalvo;
using namespace kalvo::platform;

constexpr int kAvatars = 50;
constexpr int64_t kFrameMs = 16;

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

std::vector<uint8_t> walkFile() {
    testing::AnimationFile file;
    file.stageWidth = 60;
    file.stageHeight = 110;
    const char* directions[] = {"south", "south_west", "west", "north_west", "north"};
    for (const char* direction : directions)
        for (int f = 0; f < 8; ++f) {
            testing::AnimationImage image;
            image.color = 0xFF000000u | static_cast<uint32_t>(0x203040 * (f + 1));
            image.width = 40 + f;
            image.height = 90;
            image.x = -20;
            image.y = -90;
            file.images.emplace_back(f == 0 ? direction : "", image);
        }
    return testing::writeAnimationFile(file);
}

struct Room {
    Runtime rt;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 7);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1024, 768);
    std::shared_ptr<Sprite> content = std::make_shared<Sprite>();
    std::shared_ptr<AvatarMovementManager> manager = std::make_shared<AvatarMovementManager>();
    BitmapData frame{1024, 768, false, 0xFF000000};
    Renderer renderer;
    std::vector<std::uint8_t> bytes = walkFile();
    std::vector<std::shared_ptr<World2AvatarImpl>> avatars;
    std::vector<std::shared_ptr<BaseAvatarMC>> clips;
    std::vector<std::shared_ptr<AbstractAvatarOrPetAction>> walks;
    std::vector<Subscription> moves;
    int64_t now = 0;

    Room() {
        Runtime::Scope scope(rt);
        EventLoop::install(rt, loop);
        stage->addChild(content);
        for (int i = 0; i < kAvatars; ++i) {
            auto avatar = std::make_shared<World2AvatarImpl>();
            avatar->setScreenPosition(point(40 + (i % 10) * 95, 120 + (i / 10) * 120));
            auto clip = std::make_shared<BaseAvatarMC>(std::dynamic_pointer_cast<IDepthSortable>(avatar), nullptr);
            auto movie = SwfMovie::read(bytes);
            // The clip's figure, and on show in it, as an arrived animation file is.
            clip->setMc(movie->root);
            clip->addChild(movie->root);
            content->addChild(clip);
            moves.push_back(
                avatar->addEventListener(Text("screenPositionChanged"), [a = avatar.get(), c = clip.get()](Event&) {
                    c->setX(a->screenPosition()->x());
                    c->setY(a->screenPosition()->y());
                }));
            avatars.push_back(avatar);
            clips.push_back(clip);
        }
        startWalks();
    }

    // Every avatar walks 316 px diagonally towards the middle of the frame, four seconds at the
    // walk's pace, so every figure stays in the frame.
    void startWalks() {
        walks.clear();
        for (int i = 0; i < kAvatars; ++i) {
            auto action = std::make_shared<AvatarMoveAction>();
            action->setType(AvatarActionType::WALK);
            const auto& at = avatars[i]->screenPosition();
            const double sx = at->x() < frame.width() / 2 ? 1 : -1, sy = at->y() < frame.height() / 2 ? 1 : -1;
            action->setPosition(point(at->x() + sx * 283, at->y() + sy * 283 * 0.5));
            action->setAttitude(std::make_shared<Attitude>());
            auto walk = AvatarActionStrategies::create(action, avatars[i], manager, clips[i], false);
            walk->execute();
            walks.push_back(walk);
        }
    }

    void step() {
        now += kFrameMs;
        clock->setNow(now);
        manager->onFrame(static_cast<double>(now));
        renderer.renderStage(*stage, frame);
        if (now % 4000 < kFrameMs) {
            for (auto& w : walks) w->dispose();
            startWalks();
        }
    }
};

// How many figures the last frame shows: a figure shows when at least half of its smallest
// picture's pixels, in the box round its clip (mirrored or not), differ from the stage's colour.
int figuresShown(const Room& room) {
    const uint32_t background = 0xFF000000u | room.stage->color();
    int shown = 0;
    for (const auto& clip : room.clips) {
        const int left = int(clip->x()) - 30, top = int(clip->y()) - 95;
        int drawn = 0;
        for (int y = std::max(top, 0); y < std::min(top + 100, room.frame.height()); ++y)
            for (int x = std::max(left, 0); x < std::min(left + 60, room.frame.width()); ++x)
                drawn += room.frame.getPixel32(x, y) != background;
        shown += drawn >= 40 * 90 / 2;
    }
    return shown;
}

void BM_FiftyAvatarsWalkOneFrame(benchmark::State& state) {
    Room room;
    Runtime::Scope scope(room.rt);
    // The frame must hold what it is timed for, before and after.
    room.step();
    if (const int shown = figuresShown(room); shown != kAvatars) {
        state.SkipWithError(("the frame shows " + std::to_string(shown) + " of the figures").c_str());
        return;
    }
    for (auto _ : state) room.step();
    if (const int shown = figuresShown(room); shown != kAvatars)
        state.SkipWithError(("the last frame shows " + std::to_string(shown) + " of the figures").c_str());
}
BENCHMARK(BM_FiftyAvatarsWalkOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
