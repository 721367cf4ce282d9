#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "domain/room/Geometry.gen.h"
#include "module/world2/room/controller/World2RoomController.h"

namespace kalvo {
namespace {

struct Box {
    double left, top, right, bottom;
    bool holds(double x, double y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

// The walkable ground of a room: its floor minus the footprints of the items placed on it, as the
// path finding answers for it.
class Ground : public IPathMediator::Unbuilt {
public:
    Ground(Box floor, std::vector<Box> items) : floor_(floor), items_(std::move(items)) {}
    std::shared_ptr<P2D> validateDestination(std::shared_ptr<P2D>, std::shared_ptr<P2D> to) override {
        return to && free(to->x(), to->y()) ? to : nullptr;
    }
    bool free(double x, double y) const {
        if (!floor_.holds(x, y)) return false;
        for (const auto& item : items_)
            if (item.holds(x, y)) return false;
        return true;
    }

private:
    Box floor_;
    std::vector<Box> items_;
};

// An avatar standing on an item steps to the free ground nearest to it, never onto another item or
// off the floor; with no free ground in reach it stays.
TEST(BounceAvatars, AnAvatarOnAnItemFindsTheNearestFreeGround) {
    const Box floor{0, 0, 600, 400};
    struct Case {
        const char* name;
        std::vector<Box> items;
        double x, y;
        double nearest;  // the distance to the nearest free ground, or < 0 when there is none in reach
    } cases[] = {
        {"in the middle of an item", {{280, 180, 320, 220}}, 300, 200, 20},
        {"near the item's right edge", {{280, 180, 320, 220}}, 315, 200, 5},
        {"an item against the floor's left edge", {{0, 180, 40, 220}}, 10, 200, 20},
        {"between two items side by side", {{240, 180, 300, 220}, {300, 180, 360, 220}}, 300, 200, 20},
        {"an item wider than the reach", {{-500, -500, 1100, 900}}, 300, 200, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ground ground(floor, c.items);
        P2D at;
        at.setX(c.x);
        at.setY(c.y);
        const auto place = World2RoomController::freePlaceNear(ground, at);
        if (c.nearest < 0) {
            EXPECT_EQ(place, nullptr);
            continue;
        }
        ASSERT_NE(place, nullptr);
        EXPECT_TRUE(ground.free(place->x(), place->y())) << place->x() << "," << place->y();
        const double moved = std::hypot(place->x() - c.x, place->y() - c.y);
        EXPECT_GT(moved, c.nearest) << "off the item";
        EXPECT_LE(moved, c.nearest + World2RoomController::kBounceStep + 1) << "no farther than the next ring";
    }
}

}  // namespace
}  // namespace kalvo
