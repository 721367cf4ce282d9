// What an animation frame keeps of the image it is made from.
#include <gtest/gtest.h>

#include "framework/creatorAvatar/threeDee/AnimationFrame.h"

namespace kalvo {
namespace {

// The four cases are all combinations of the two flags, and just false with true makes a new
// bitmap. That bitmap stays 8 by 6 while its content shrinks to 4 by 3, so (3, 2) is the last
// filled pixel and (4, 1) and (1, 3) are the first ones outside it.
TEST(AnimationFrameTest, OnlyUnscaledPetImagesWithTheScaleMatrixAreHalved) {
    struct Case {
        bool scaleContentDown, useScaleMatrix, halved;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        // Made anew for each case, so the check that the given image is unchanged can't be upset
        // by an earlier pass.
        auto image = std::make_shared<BitmapData>(8, 6, true, 0xFF3366CC);
        AnimationFrame frame({-4, -6, 8, 6}, image, c.scaleContentDown, c.useScaleMatrix);
        SCOPED_TRACE(testing::Message() << c.scaleContentDown << c.useScaleMatrix);
        EXPECT_EQ(frame.rect.x, -4);
        ASSERT_TRUE(frame.bitmapData);
        if (!c.halved) {
            EXPECT_EQ(frame.bitmapData, image) << "the given image is kept";
            continue;
        }
        EXPECT_NE(frame.bitmapData, image);
        EXPECT_EQ(frame.bitmapData->width(), 8);
        EXPECT_EQ(frame.bitmapData->height(), 6);
        // The content fills the top-left quarter; the rest stays transparent.
        EXPECT_EQ(frame.bitmapData->getPixel32(1, 1), 0xFF3366CCu);
        EXPECT_EQ(frame.bitmapData->getPixel32(3, 2), 0xFF3366CCu);
        // The shift leaves the alpha byte alone, so the colour stored in a transparent pixel
        // doesn't matter.
        EXPECT_EQ(frame.bitmapData->getPixel32(4, 1) >> 24, 0u);
        EXPECT_EQ(frame.bitmapData->getPixel32(1, 3) >> 24, 0u);
        EXPECT_EQ(image->getPixel32(7, 5), 0xFF3366CCu) << "the given image is not changed";
    }
}

TEST(AnimationFrameTest, DisposeReleasesTheImage) {
    AnimationFrame frame({0, 0, 2, 2}, std::make_shared<BitmapData>(2, 2), true, false);
    frame.dispose();
    EXPECT_FALSE(frame.bitmapData);
}

}  // namespace
}  // namespace kalvo
