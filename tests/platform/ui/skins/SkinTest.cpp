/*
 * Draws skins on a small test stage and reads single pixels back to see which styles reached the
 * drawing. The fixture lets the registry make a skin from a style of its owner, adds it as a child
 * and gives it a size. Each change of styles is followed by a frame, because the pixels show it
 * only after the redraw. Two further tests use the registry directly and build button skins by
 * hand.
 */
#include <gtest/gtest.h>

#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

// An owner 60 x 40 at (10, 10) whose border skin is made from its "borderSkin" style.
class SkinTest : public ::testing::Test {
protected:
    UITestStage ui{100, 80};
    std::shared_ptr<UIComponent> owner = std::make_shared<UIComponent>();
    std::shared_ptr<UIComponent> skin;

    // The style has to be set before the skin is made, since it names the skin to create. A fatal
    // failure here keeps the test body from running with a null skin.
    void SetUp() override {
        owner->setStyle(Text("borderSkin"), Text("BorderSkin"));
        ui.add(owner);
        owner->move(10, 10);
        skin = SkinRegistry::getInstance().createFromStyle(*owner, "borderSkin");
        ASSERT_TRUE(skin);
        owner->addChild(skin);
        // With the owner at (10, 10) the skin covers columns 10 to 69 and rows 10 to 49, which is
        // what the pixel checks count on.
        skin->setActualSize(60, 40);
    }
    // Styles add up over several calls: a style not named again keeps its earlier value. The frame
    // at the end makes the change visible to pixel().
    void styles(std::initializer_list<std::pair<const char*, Value>> list) {
        for (const auto& [name, value] : list) owner->setStyle(Text(name), value);
        ui.runFrames(1);
    }
};

TEST_F(SkinTest, BorderAndBackgroundComeFromTheOwnersStyles) {
    styles({{"backgroundColor", 0x336699},
            {"borderStyle", Text("solid")},
            {"borderColor", 0xFF0000},
            {"borderThickness", 2}});
    EXPECT_EQ(skin->name(), Text("borderSkin"));
    EXPECT_EQ(ui.pixel(10, 10), 0xFF0000u) << "the border's outer pixel";
    // Column 11 is the second of the left border, and row 48 the first of the two bottom ones.
    EXPECT_EQ(ui.pixel(11, 48), 0xFF0000u) << "still inside a 2 px border";
    EXPECT_EQ(ui.pixel(12, 12), 0x336699u) << "the background inside it";
    EXPECT_EQ(ui.pixel(69, 49), 0xFF0000u);
    // One past the last column and row, so the stage shows.
    EXPECT_EQ(ui.pixel(70, 50), UITestStage::kStageColor);
    EXPECT_EQ(static_cast<ProgrammaticSkin&>(*skin).borderMetrics(), (EdgeMetrics{2, 2, 2, 2}));

    // A non-inheriting style of the owner redraws its skin.
    styles({{"borderStyle", Text("none")}});
    EXPECT_EQ(ui.pixel(10, 10), 0x336699u);
    EXPECT_EQ(static_cast<ProgrammaticSkin&>(*skin).borderMetrics(), (EdgeMetrics{}));
    // The style is solid again, so only borderVisible can be what hides the border now.
    styles({{"borderStyle", Text("solid")}, {"borderVisible", false}});
    EXPECT_EQ(ui.pixel(10, 10), 0x336699u);
}

TEST_F(SkinTest, TwoStopGradientsFollowTheirRotation) {
    struct Case {
        const char* what;
        Value rotation;
        int x1, y1, x2, y2;  // two points that must differ most: near the start and the end
    };
    const Case cases[] = {
        {"left to right", 0, 12, 30, 67, 30},
        {"top to bottom", 90, 40, 12, 40, 47},
        {"a fraction does not turn it", 90.5, 12, 30, 67, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto colors = makeArray({Value(0x000000), Value(0xFFFFFF)});
        styles({{"borderThickness", 0},
                {"backgroundGradientColors", Value(colors)},
                {"backgroundGradientRotation", c.rotation}});
        uint32_t start = ui.pixel(c.x1, c.y1), end = ui.pixel(c.x2, c.y2);
        // Both stops are grey, so the lowest byte stands for the brightness. On an even ramp over
        // 60 columns, column 12 would be near 11 of 255 and column 67 near 244, which leaves both
        // limits some room.
        EXPECT_LT(start & 0xFF, 0x20u);
        EXPECT_GT(end & 0xFF, 0xE0u);
        // Across the gradient's direction the colour stays.
        if (c.y1 == c.y2)
            EXPECT_EQ(ui.pixel(c.x1, 15), ui.pixel(c.x1, 45));
        else
            EXPECT_EQ(ui.pixel(15, c.y1), ui.pixel(65, c.y1));
    }
}

TEST_F(SkinTest, RoundedCornersLeaveTheCornerPixelsOut) {
    styles({{"backgroundColor", 0x336699}, {"borderThickness", 0}, {"cornerRadius", 8}});
    EXPECT_EQ(ui.pixel(10, 10), UITestStage::kStageColor);
    EXPECT_EQ(ui.pixel(69, 49), UITestStage::kStageColor);
    // A radius of 8 takes columns 10 to 17 for the corner, so column 18 is the first on the
    // straight edge.
    EXPECT_EQ(ui.pixel(18, 10), 0x336699u) << "the top edge after the corner";
    EXPECT_EQ(ui.pixel(40, 30), 0x336699u);
}

TEST(SkinRegistry, NamesGiveFactoriesAndUnknownNamesGiveNothing) {
    UITestStage ui;
    auto& registry = SkinRegistry::getInstance();
    auto owner = std::make_shared<UIComponent>();
    owner->setStyle(Text("upSkin"), Text("MySkin"));
    // Has to be asked before MySkin is registered below; afterwards the same style yields a skin.
    EXPECT_EQ(registry.createFromStyle(*owner, "upSkin"), nullptr);
    EXPECT_EQ(registry.createFromStyle(*owner, "unsetSkin"), nullptr);
    registry.registerSkin(Text("MySkin"), [] { return std::make_shared<ButtonSkin>(); });
    auto skin = registry.createFromStyle(*owner, "upSkin");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->styleSource(), owner.get());
    // The skin is named after the style, not after the registered MySkin. ButtonSkin picks its
    // state by such a name.
    EXPECT_EQ(skin->name(), Text("upSkin"));
}

TEST(ButtonSkin, EachStateDrawsItsColourPair) {
    UITestStage ui{100, 40};
    auto owner = ui.add(std::make_shared<UIComponent>());
    // Three pairs, for up, over and down. Both colours of a pair are equal, so its gradient is
    // flat and one pixel is enough to identify it.
    auto colors = makeArray(
        {Value(0x111111), Value(0x111111), Value(0x222222), Value(0x222222), Value(0x333333), Value(0x333333)});
    owner->setStyle(Text("fillColors"), Value(colors));
    owner->setStyle(Text("borderThickness"), 0);
    struct Case {
        const char* state;
        uint32_t color;
    };
    int x = 0;
    for (Case c : {Case{"upSkin", 0x111111}, Case{"overSkin", 0x222222}, Case{"downSkin", 0x333333},
                   Case{"selectedUpSkin", 0x333333}, Case{"disabledSkin", 0x111111}}) {
        auto skin = std::make_shared<ButtonSkin>();
        skin->setName(Text(c.state));
        skin->setOwner(owner);
        owner->addChild(skin);
        // Five skins of 20 px side by side fill the 100 px stage, and each is sampled at its
        // middle: the third starts at 40 and is read at column 50.
        skin->move(x, 0);
        skin->setActualSize(20, 20);
        ui.runFrames(1);
        EXPECT_EQ(ui.pixel(x + 10, 10), c.color) << c.state;
        x += 20;
    }
}

}  // namespace
}  // namespace kalvo::platform
