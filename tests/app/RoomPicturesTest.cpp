#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "support/world/RoomPictures.h"

namespace kalvo::testing {
namespace {

using Shape = RoomPictures::Shape;

// Every item's picture fills the rectangle that the room's geometry gives it: each shape reaches
// all four edges, shows its lit top, its front and its shaded side, and leaves the top left
// corner transparent, so the item reads as a solid standing on its place.
TEST(RoomPictures, EveryFurnitureShapeReachesItsPicturesEdgesInItsShadedTones) {
    constexpr uint32_t kColour = 0x996633;
    const auto tones = RoomPictures::furnitureTones(kColour);
    const struct {
        Shape shape;
        int w, h;
    } cases[] = {{Shape::Box, 40, 60}, {Shape::Chair, 40, 40}, {Shape::Lamp, 60, 40}, {Shape::Door, 60, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const auto pixels = RoomPictures::furniture(c.w, c.h, kColour, c.shape);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.w * c.h));
        int left = c.w, right = -1, top = c.h, bottom = -1;
        std::set<uint32_t> seen;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t p = pixels[static_cast<std::size_t>(y * c.w + x)];
                if (p >> 24 == 0) continue;
                EXPECT_EQ(p >> 24, 0xFFu) << x << ", " << y;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                seen.insert(p & 0xFFFFFF);
            }
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, 0);
        EXPECT_EQ(right, c.w - 1);
        EXPECT_EQ(bottom, c.h - 1);
        EXPECT_EQ(pixels[0], 0u) << "the top left corner";
        for (uint32_t tone : tones.all()) EXPECT_TRUE(seen.count(tone)) << std::hex << tone;
        EXPECT_EQ(seen.size(), 4u) << "no tone but the item's";
    }
}

// A room's background drawn tile by tile joins without a seam, the wall above its bottom and the
// floor's two tones below it.
TEST(RoomPictures, TilesOfTheBackgroundJoinAndTheFloorBeginsWhereTheWallEnds) {
    const RoomPictures::Look look;
    constexpr int kW = 100, kH = 150;
    const auto whole = RoomPictures::roomPicture(look, 0, 0, 2 * kW, 2 * kH);
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            const auto tile = RoomPictures::roomPicture(look, tx * kW, ty * kH, kW, kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(tile[static_cast<std::size_t>(y * kW + x)],
                              whole[static_cast<std::size_t>((ty * kH + y) * 2 * kW + tx * kW + x)])
                        << "tile " << tx << ", " << ty << " at " << x << ", " << y;
        }
    const int wallBottom = static_cast<int>(look.wallBottom);
    const std::set<uint32_t> wall{look.paper, look.paperStripe, look.skirtingBoard},
        floor{look.floorLight, look.floorDark, look.grout};
    std::set<uint32_t> floorSeen;
    for (int y = 0; y < 2 * kH; ++y)
        for (int x = 0; x < 2 * kW; ++x) {
            const uint32_t p = whole[static_cast<std::size_t>(y * 2 * kW + x)] & 0xFFFFFF;
            EXPECT_TRUE((y < wallBottom ? wall : floor).count(p)) << x << ", " << y << ": " << std::hex << p;
            if (y >= wallBottom) floorSeen.insert(p);
        }
    EXPECT_EQ(floorSeen, floor);
}

}  // namespace
}  // namespace kalvo::testing
