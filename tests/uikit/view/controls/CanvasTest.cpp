/*
 * Checks how the kit canvas, the gradient canvas and the standard window skin turn styles into
 * pixels, insets and child layers. Most canvas tests go through canvasWith, which sets styles and
 * validates before the test samples pixels near edges and corners, where gradient direction and
 * border width show. Colours that come from a gradient are compared with near, flat ones exactly.
 * The skin tests load their style sheets before the component is made, and those that name a skin
 * by ClassReference also register the kit skins first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/containers/Container.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Compares channel by channel, so one channel that is off cannot be hidden by the other two. With
// the default of 24, 0xE80000 still passes for 0xFF0000 (255 - 232 = 23) while 0xE60000 fails
// (25). The casts to int keep a negative difference from wrapping around.
bool near(uint32_t got, uint32_t want, int tolerance = 24) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// A 100 x 60 kit canvas at the stage's top left with the given inline styles.
std::shared_ptr<uikit::Canvas> canvasWith(UITestStage& ui,
                                          std::initializer_list<std::pair<const char*, Value>> styles) {
    auto c = ui.add(std::make_shared<uikit::Canvas>());
    c->setWidth(100);
    c->setHeight(60);
    // The zero border comes before the caller's styles, so a test that passes its own
    // "borderThickness" overrides it. Without a border, the pixels at the very edge belong to the
    // background.
    c->setStyle(Text("borderThickness"), Value(0));
    for (const auto& [name, value] : styles) c->setStyle(Text(name), value);
    ui.validate();
    return c;
}

TEST(KitCanvas, BackgroundGradientRunsByRotation) {
    struct Case {
        Value rotation;
        uint32_t topLeft, topRight, bottomLeft;
    };
    const uint32_t red = 0xFF0000, blue = 0x0000FF;
    // Rotation 0 runs from left to right and 90 from top to bottom, and three corners are enough
    // to tell them apart. The fraction 45.5 and the string "90" both act like 0.
    for (const Case& c : {Case{Value(0), red, blue, red}, Case{Value(90), red, red, blue},
                          Case{Value(45.5), red, blue, red}, Case{Value("90"), red, blue, red}}) {
        UITestStage ui;
        canvasWith(ui, {{"backgroundColorStart", Value(0xFF0000)},
                        {"backgroundColorEnd", Value(0x0000FF)},
                        {"gradientRotation", c.rotation}});
        // One pixel in from the corner the gradient has moved by less than 2 % of the width, about
        // 4 of 255, well inside the tolerance of 24.
        EXPECT_TRUE(near(ui.pixel(1, 1), c.topLeft)) << std::hex << ui.pixel(1, 1);
        EXPECT_TRUE(near(ui.pixel(98, 1), c.topRight)) << std::hex << ui.pixel(98, 1);
        EXPECT_TRUE(near(ui.pixel(1, 58), c.bottomLeft)) << std::hex << ui.pixel(1, 58);
    }
}

TEST(KitCanvas, WholeDegreesTurnTheGradientFractionsDoNot) {
    UITestStage ui;
    canvasWith(ui, {{"backgroundColorStart", Value(0xFF0000)},
                    {"backgroundColorEnd", Value(0x0000FF)},
                    {"gradientRotation", Value(45)}});
    // Turned by 45 degrees the top right corner lies between the two colours.
    const uint32_t corner = ui.pixel(98, 1);
    EXPECT_FALSE(near(corner, 0x0000FF)) << std::hex << corner;
    EXPECT_FALSE(near(corner, 0xFF0000)) << std::hex << corner;
    // A fraction is neither rounded nor cut to 45 but gives 0, as an unset value does. Negative
    // whole degrees pass unchanged.
    EXPECT_EQ(uikit::wholeDegrees(Value(45.5)), 0);
    EXPECT_EQ(uikit::wholeDegrees(Value(-90)), -90);
    EXPECT_EQ(uikit::wholeDegrees(Value()), 0);
}

TEST(KitCanvas, GradientNeedsBothColoursSetAndNonZero) {
    struct Case {
        Value start, end;
        bool gradient;
    };
    // Zero counts as unset, so black cannot be either end of the gradient. A string that is no
    // number is refused too, and one unusable end drops the whole background instead of leaving a
    // plain fill.
    for (const Case& c : {Case{Value(0), Value(0x0000FF), false}, Case{Value(0xFF0000), Value(0), false},
                          Case{Value(0xFF0000), Value(), false}, Case{Value("red"), Value(0x0000FF), false},
                          Case{Value(0xFF0000), Value(0x0000FF), true}}) {
        UITestStage ui;
        auto canvas = canvasWith(ui, {{"backgroundColorStart", c.start}, {"backgroundColorEnd", c.end}});
        EXPECT_EQ(canvas->backgroundGradient().has_value(), c.gradient);
        EXPECT_EQ(canvas->backgroundFill().has_value(), c.gradient);
        if (!c.gradient) {
            EXPECT_EQ(ui.pixel(50, 30), UITestStage::kStageColor) << "no background drawn";
        }
    }
}

TEST(KitCanvas, StartOpacityZeroOrUnsetReadsAsOpaque) {
    struct Case {
        Value alphaStart;
        bool opaque;
    };
    // An explicit 0 does not make the start transparent: it is treated like a missing value and
    // drawn opaque.
    for (const Case& c : {Case{Value(), true}, Case{Value(0), true}, Case{Value(1), true}, Case{Value(0.5), false}}) {
        UITestStage ui;
        canvasWith(ui, {{"backgroundColorStart", Value(0xFF0000)},
                        {"backgroundColorEnd", Value(0x0000FF)},
                        {"alphaStart", c.alphaStart}});
        // Column 0 holds the almost pure start colour, which allows the tight tolerance of 8. At
        // opacity 0.5 the white stage lifts green and blue to about 127, far beyond it.
        EXPECT_EQ(near(ui.pixel(0, 30), 0xFF0000, 8), c.opaque) << std::hex << ui.pixel(0, 30);
    }
}

TEST(KitCanvas, BorderGradientPlainBorderAndBorderStyleNone) {
    // Both ends are the same green, so border pixels can be compared exactly. The list is a named
    // local because its backing array must outlive the two blocks that pass it on.
    const std::initializer_list<std::pair<const char*, Value>> gradientBorder = {{"borderColorStart", Value(0x00FF00)},
                                                                                 {"borderColorEnd", Value(0x00FF00)},
                                                                                 {"borderThickness", Value(4)},
                                                                                 {"borderStyle", Value("solid")}};
    {
        UITestStage ui;
        auto canvas = canvasWith(ui, gradientBorder);
        EXPECT_TRUE(canvas->borderStroke().has_value());
        // Column 2 lies inside the 4 pixel border, which covers columns 0 to 3.
        EXPECT_EQ(ui.pixel(2, 30), 0x00FF00u);
        EXPECT_EQ(canvas->borderMetrics().left, 4);
    }
    {
        UITestStage ui;
        auto canvas = canvasWith(ui, gradientBorder);
        canvas->setStyle(Text("borderStyle"), Value("none"));
        ui.validate();
        EXPECT_EQ(ui.pixel(2, 30), UITestStage::kStageColor) << "hidden";
        // Style "none" also gives the space back: the inset drops from 4 to 0 although
        // "borderThickness" is still 4.
        EXPECT_EQ(canvas->borderMetrics().left, 0);
        canvas->setStyle(Text("borderStyle"), Value("solid"));
        ui.validate();
        EXPECT_EQ(ui.pixel(2, 30), 0x00FF00u) << "shown again";
    }
    {
        // No border colours at all: a plain black border of "borderThickness".
        UITestStage ui;
        // A colour inherited from any of these selectors would replace the plain black, so it is
        // removed before the canvas is made. A selector may have no declaration, hence the check
        // of d.
        for (const char* selector : {"global", "Container", "Canvas", "BorderContainer"})
            if (auto d = ui.styles().getStyleDeclaration(selector)) d->clearStyle(Text("borderColor"));
        auto canvas = canvasWith(ui, {{"borderThickness", Value(3)}, {"borderStyle", Value("solid")}});
        EXPECT_FALSE(canvas->borderStroke().has_value());
        EXPECT_EQ(canvas->borderMetrics().left, 3);
        // With a thickness of 3, column 2 is the last one of the border and column 3 the first
        // past it, where the stage shows because no background colours are set.
        EXPECT_EQ(ui.pixel(2, 30), 0x000000u);
        EXPECT_EQ(ui.pixel(3, 30), UITestStage::kStageColor);
    }
}

TEST(KitCanvas, BackgroundLayerIsTheFirstChildAndTakesRegisteredArtOnly) {
    UITestStage ui;
    auto canvas = canvasWith(ui, {});
    ASSERT_TRUE(canvas->backgroundAsset());
    ASSERT_GE(canvas->numChildren(), 1);
    EXPECT_EQ(canvas->getChildAt(0), canvas->backgroundAsset());
    // Art is looked up by class name, so Canvas has to be registered before the calls below can
    // find it. The first call then fails on the unknown name and the second on the type, although
    // its name is known.
    ui.runtime().classes().registerClass(uikit::Canvas::classInfoStatic());
    EXPECT_FALSE(canvas->addBackgroundAsset("com.kalvo.uikit::NoSuchArt", DisplayObject::classInfoStatic()));
    EXPECT_FALSE(canvas->addBackgroundAsset("com.kalvo.uikit::Canvas", StandardWindowSkin::classInfoStatic()))
        << "not of the given type";
    // A refused request must leave no half-added child behind.
    EXPECT_EQ(canvas->backgroundAsset()->numChildren(), 0);
    EXPECT_TRUE(canvas->addBackgroundAsset("com.kalvo.uikit::Canvas", UIComponent::classInfoStatic()));
    EXPECT_EQ(canvas->backgroundAsset()->numChildren(), 1);
    // Another element replaces the reference only.
    auto other = std::make_shared<UIComponent>();
    canvas->setBackgroundAsset(other);
    EXPECT_EQ(canvas->backgroundAsset(), other);
    EXPECT_FALSE(other->parent());
}

TEST(GradientCanvas, DrawsItsGradientThroughTheSkinAndRedrawsOnItsStyles) {
    UITestStage ui;
    // The style sheet names the skin by ClassReference, so the name must be known before the
    // canvas resolves its styles in validate().
    registerKitSkins(SkinRegistry::of(ui.runtime()));
    ui.styles().loadStyleSheet(
        ".kalvoGradient { borderSkin: ClassReference(\"KalvoGradientSkin\"); backgroundColorStart: #FF0000;"
        " backgroundColorEnd: #0000FF; gradientRotation: 0; cornerRadius: 0; strokeWeight: 2;"
        " strokeColor: #00FF00; canvasStrokeColor: #FFFF00; }");
    auto canvas = ui.add(std::make_shared<GradientCanvas>());
    // The test sets no style name; the canvas brings the one that the sheet above is written for.
    EXPECT_EQ(canvas->styleName(), Text("kalvoGradient"));
    canvas->setWidth(100);
    canvas->setHeight(60);
    ui.validate();
    ASSERT_TRUE(dynamic_cast<KalvoGradientSkin*>(canvas->borderSkin()));
    EXPECT_EQ(ui.pixel(0, 30), 0x00FF00u) << "outer stroke";
    // With a stroke weight of 2 the outer stroke fills columns 0 and 1, so column 2 is the first
    // of the inner one. Column 5, and its mirror 99 - 5 = 94, lie past both strokes.
    EXPECT_EQ(ui.pixel(2, 30), 0xFFFF00u) << "inner stroke";
    EXPECT_TRUE(near(ui.pixel(5, 30), 0xFF0000)) << std::hex << ui.pixel(5, 30);
    EXPECT_TRUE(near(ui.pixel(94, 30), 0x0000FF)) << std::hex << ui.pixel(94, 30);

    // No other setter is called before the next pass, so the style change alone has to cause the
    // redraw. The samples now run down the middle, 5 pixels from the top and bottom edges.
    canvas->setStyle(Text("gradientRotation"), Value(90));
    ui.validate();
    EXPECT_TRUE(near(ui.pixel(50, 5), 0xFF0000)) << std::hex << ui.pixel(50, 5);
    EXPECT_TRUE(near(ui.pixel(50, 54), 0x0000FF)) << std::hex << ui.pixel(50, 54);
    for (const char* name : {"backgroundColorStart", "backgroundColorEnd", "gradientRotation", "cornerRadius",
                             "strokeWeight", "strokeColor", "canvasStrokeColor"})
        EXPECT_TRUE(GradientCanvas::isGradientStyle(name)) << name;
    EXPECT_FALSE(GradientCanvas::isGradientStyle("color"));
}

TEST(StandardWindowSkin, InsetsAndFieldsFollowTheStyleSheet) {
    struct Case {
        const char* sheet;
        double top;
        uint32_t body;
    };
    // The top inset is the header height plus the 2 pixel border: 30 gives 32. The other two rows
    // give no usable height, so the built-in 26 stays and gives 28.
    for (const Case& c :
         {Case{".blackBackgroundWithWhiteBorderS { headerHeight: 30; bodyFillColor: #102030; }", 32, 0x102030},
          Case{".blackBackgroundWithWhiteBorderS { headerAlpha: 0.5; }", 28, 0x000000},
          Case{".blackBackgroundWithWhiteBorderS { headerHeight: \"tall\"; }", 28, 0x000000}}) {
        UITestStage ui;
        // Any rule already held for this selector is dropped first, so that fields the row does
        // not name show the skin's own defaults.
        ui.styles().clearStyleDeclaration(Text(".blackBackgroundWithWhiteBorderS"));
        ui.styles().loadStyleSheet(c.sheet);
        auto skin = ui.add(std::make_shared<StandardWindowSkin>());
        skin->setWidth(120);
        skin->setHeight(80);
        ui.validate();
        EXPECT_EQ(skin->borderMetrics(), (EdgeMetrics{2, c.top, 2, 2})) << c.sheet;
        EXPECT_EQ(skin->aWidth, 120);
        EXPECT_EQ(skin->aHeight, 80);
        EXPECT_EQ(ui.pixel(60, 60), c.body) << std::hex << ui.pixel(60, 60) << " " << c.sheet;
    }
    UITestStage ui;
    auto skin = ui.add(std::make_shared<StandardWindowSkin>());
    ui.validate();
    EXPECT_EQ(skin->measuredWidth(), 16);
    EXPECT_EQ(skin->measuredHeight(), 1);
    skin->setStyle(Text("headerHeight"), Value(40));
    // Read without a validate: the style reaches the field and the inset at once, 40 + 2 = 42.
    EXPECT_EQ(skin->borderMetrics().top, 42);
    const double outer = skin->outerBorderAlpha;
    skin->setStyle(Text("outerBorderAlpha"), Value("x"));
    EXPECT_EQ(skin->outerBorderAlpha, outer) << "not a number: kept";
    skin->setStyle(Text("outerBorderAlpha"), Value(0.3));
    EXPECT_EQ(skin->outerBorderAlpha, 0.3);
}

TEST(StandardWindowSkin, AContainerFramedByItTakesItsInsets) {
    UITestStage ui;
    registerKitSkins(SkinRegistry::of(ui.runtime()));
    ui.styles().loadStyleSheet(".framed { borderSkin: ClassReference(\"StandardWindowSkin\"); }");
    auto box = ui.add(std::make_shared<platform::Container>());
    box->setStyleName(Text("framed"));
    box->setWidth(120);
    box->setHeight(80);
    ui.validate();
    // The expected top is taken from a newly made skin, so the check still holds if the default
    // header height changes. The container itself sets no insets and must get them from its skin.
    EXPECT_EQ(box->borderMetrics(), (EdgeMetrics{2, StandardWindowSkin().headerHeight + 2, 2, 2}));
}

}  // namespace
}  // namespace kalvo
