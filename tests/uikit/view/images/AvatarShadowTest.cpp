#include <gtest/gtest.h>

#include <cstdlib>

#include "support/ui/UITestStage.h"
#include "uikit/view/images/AvatarShadow.h"

namespace kalvo {
namespace {

using testing::UITestStage;

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

TEST(AvatarShadow, CentresOnItsPointAndLeavesTheLowestRowsUndrawn) {
    UITestStage ui;
    auto shadow = ui.add(std::make_shared<AvatarShadow>(false));
    EXPECT_EQ(shadow->x(), 0);
    EXPECT_EQ(shadow->y(), 0) << "never placed: at the layer's origin";
    shadow->setScreenPosition(at(100, 200));
    EXPECT_EQ(shadow->x(), 75);
    EXPECT_EQ(shadow->y(), 185);

    // 0.4 black over white at the centre; pixels are sampled at their centres, half a pixel
    // out along both axes, where the gradient has faded by a few steps.
    for (auto [x, y] : {std::pair{100, 200}, std::pair{99, 199}})
        EXPECT_LE(channelDistance(ui.pixel(x, y), 0x999999), 4) << std::hex << ui.pixel(x, y);
    EXPECT_NE(ui.pixel(100, 211), 0xFFFFFFu) << "the fading edge above the cut";
    for (int y : {212, 213, 214}) EXPECT_EQ(ui.pixel(100, y), 0xFFFFFFu) << y;
    EXPECT_EQ(ui.pixel(100, 184), 0xFFFFFFu);

    shadow->setScreenPosition(nullptr);
    EXPECT_EQ(shadow->x(), 75) << "none keeps the shadow where it is";
    EXPECT_EQ(shadow->screenPosition(), nullptr);
}

TEST(AvatarShadow, OnlyTheOwnShadowCarriesTheRing) {
    UITestStage ui;
    auto other = ui.add(std::make_shared<AvatarShadow>(false));
    auto own = ui.add(std::make_shared<AvatarShadow>(true));
    other->setScreenPosition(at(100, 100));
    own->setScreenPosition(at(100, 200));
    EXPECT_EQ(other->ring(), nullptr);
    ASSERT_NE(own->ring(), nullptr);
    EXPECT_EQ(own->ring()->height(), AvatarShadow::RING_HEIGHT);
    EXPECT_EQ(own->ring()->x(), AvatarShadow::RING_X);
    EXPECT_EQ(own->ring()->y(), AvatarShadow::RING_Y);
    // The ring's left edge stands 5 px left of the shadow's box, level with its middle.
    EXPECT_NE(ui.pixel(72, 201), ui.pixel(72, 101));
    EXPECT_EQ(ui.pixel(72, 101), 0xFFFFFFu);

    other->dispose();
    own->dispose();
    own->dispose();
    EXPECT_EQ(own->ring(), nullptr);
    EXPECT_EQ(own->numChildren(), 0);
    EXPECT_EQ(ui.pixel(72, 201), 0xFFFFFFu);
}

}  // namespace
}  // namespace kalvo
