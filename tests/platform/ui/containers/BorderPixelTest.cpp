/*
 * Checks borders and backgrounds by reading single pixels off a test stage, and checks how far a
 * border or skin pushes the content in. The first test walks a table: a case builds a component,
 * the test places it, runs a frame and compares the probed pixels within a tolerance. The other
 * two tests read insets, sizes and pixels, then change a style on the same container and run
 * another frame. Pixels and sizes are read only after runFrames, since the layout and drawing
 * happen there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/ui/containers/BorderContainer.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "support/ui/Blocks.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

// Coordinates are stage pixels, not offsets into the box. The box covers x 10..69 and y 10..49, so
// (9, 30) and (70, 50) lie just outside it.
struct Probe {
    int x, y;
    uint32_t color;
    int tolerance;  // per channel: gradients and blending round
};

// build is a factory rather than a ready component: the table is set up before the tests run, and
// a component is made only when the test calls build, with its stage already there.
struct PixelCase {
    const char* name;
    // Styles the 60 x 40 container at (10, 10).
    std::function<UIComponentPtr()> build;
    std::vector<Probe> probes;
};

std::shared_ptr<BorderContainer> bordered(std::initializer_list<std::pair<const char*, Value>> styles) {
    auto c = std::make_shared<BorderContainer>();
    for (const auto& [name, value] : styles) c->setStyle(Text(name), value);
    return c;
}

constexpr uint32_t kBlue = UITestStage::kBorderColor;
// An int that converts to Value in the style lists; as a non-negative constant it also initialises
// the unsigned colour of a Probe without a narrowing error.
constexpr int kFill = 0x336699;
constexpr uint32_t kWhite = UITestStage::kStageColor;

const PixelCase kCases[] = {
    {"solid fill inside a 2 px border",
     [] {
         // With 2 px the border takes columns 10, 11, 68 and 69, and the fill spans 12..67 by
         // 12..47. Probes on both sides of these edges catch an error of one pixel.
         return bordered({{"borderWeight", 2}, {"backgroundColor", kFill}});
     },
     {{10, 10, kBlue, 0},
      {11, 11, kBlue, 0},
      {12, 12, kFill, 0},
      {40, 30, kFill, 0},
      {68, 48, kBlue, 0},
      {67, 47, kFill, 0},
      {70, 50, kWhite, 0},
      {9, 30, kWhite, 0}}},
    {"border hidden by borderVisible false: the fill reaches the edge",
     [] {
         return bordered({{"borderVisible", false}, {"backgroundColor", kFill}});
     },
     {{10, 10, kFill, 0}, {69, 49, kFill, 0}}},
    {"border colour unset: black",
     [] {
         // No weight is given, so the fill expected at (11, 11) also pins the border to 1 px.
         return bordered({{"borderColor", Value::null()}, {"backgroundColor", kFill}});
     },
     {{10, 10, 0x000000, 0}, {11, 11, kFill, 0}}},
    {"half-transparent fill over the white stage",
     [] {
         // Halfway to white per channel: 0x33 (51) gives 153 = 0x99, 0x66 (102) gives 178.5, near
         // 0xB2, and 0x99 (153) gives 204 = 0xCC.
         return bordered({{"borderVisible", false}, {"backgroundColor", kFill}, {"backgroundAlpha", 0.5}});
     },
     {{30, 30, 0x99B2CC, 2}}},
    {"horizontal background gradient from red to blue",
     [] {
         auto c = bordered({{"borderVisible", false}});
         c->setBackgroundFill(SkinFill{{0xFF0000, 0x0000FF}, {1, 1}, 0});
         return c;
     },
     {{10, 30, 0xFF0000, 8}, {69, 30, 0x0000FF, 8}, {40, 12, 0x800080, 8}, {40, 48, 0x800080, 8}}},
    {"vertical background gradient: rotated by 90 degrees",
     [] {
         auto c = bordered({{"borderVisible", false}});
         // Down 40 px a channel changes by 255 / 40, over 6 levels a pixel, against about 4 across
         // 60 px, hence a wider tolerance than in the horizontal case.
         c->setBackgroundFill(SkinFill{{0xFF0000, 0x0000FF}, {1, 1}, 90});
         return c;
     },
     {{40, 10, 0xFF0000, 12}, {40, 49, 0x0000FF, 12}, {12, 30, 0x800080, 12}}},
    {"border gradient around a solid fill",
     [] {
         auto c = bordered({{"borderWeight", 3}, {"backgroundColor", kFill}});
         c->setBorderStroke(SkinFill{{0xFF0000, 0x00FF00}, {1, 1}, 0});
         return c;
     },
     {{11, 30, 0xFF0000, 16}, {68, 30, 0x00FF00, 16}, {40, 11, 0x808000, 16}, {40, 30, kFill, 0}}},
    {"a plain box's border styles: solid, 1 px, the sheet's colour; no background unless one is set",
     [] {
         auto box = std::make_shared<VBox>();
         box->setStyle(Text("borderStyle"), Text("solid"));
         return std::static_pointer_cast<UIComponent>(box);
     },
     {{10, 10, kBlue, 0}, {69, 49, kBlue, 0}, {11, 11, kWhite, 0}}},
    {"a null border skin: neither fill nor border, also with border styles",
     [] {
         auto box = std::make_shared<Canvas>();
         box->setStyle(Text("borderStyle"), Text("solid"));
         box->setStyle(Text("borderSkin"), Value::null());
         return std::static_pointer_cast<UIComponent>(box);
     },
     {{10, 10, kWhite, 0}, {30, 30, kWhite, 0}}},
};

// Returns the largest difference over the three colour bytes, ignoring the top byte. 0x99B2CC
// against 0x99B3CF gives 3, the blue channel's distance.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    // The bytes are cast to int before subtracting; unsigned values would wrap round when b's
    // channel is the larger.
    for (int shift : {0, 8, 16})
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

TEST(BorderedContainer, DrawsItsFillAndBorderToThePixel) {
    for (const PixelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new stage per case, so nothing drawn by an earlier case can show under a probe.
        UITestStage ui(100, 80);
        UIComponentPtr box = c.build();
        box->move(10, 10);
        box->setWidth(60);
        box->setHeight(40);
        ui.add(box);
        ui.runFrames(1);
        for (const Probe& p : c.probes) {
            const uint32_t got = ui.pixel(p.x, p.y);
            // std::hex stays in force for the rest of the stream, so the coordinates go in before
            // it and both colours after it.
            EXPECT_LE(channelDistance(got, p.color), p.tolerance)
                << "at " << p.x << "," << p.y << ": " << std::hex << got << " for " << p.color;
        }
    }
}

TEST(BorderedContainer, ContentLiesInsideTheBorder) {
    UITestStage ui;
    auto c = bordered({{"borderWeight", 4}});
    auto child = std::make_shared<Canvas>();
    // Pinned to all four sides, the empty child takes its size from the room inside the border: 60
    // - 4 - 4 = 52 by 40 - 4 - 4 = 32.
    child->setStyle(Text("left"), 0);
    child->setStyle(Text("right"), 0);
    child->setStyle(Text("top"), 0);
    child->setStyle(Text("bottom"), 0);
    c->addChild(child);
    c->setWidth(60);
    c->setHeight(40);
    ui.add(c);
    ui.runFrames(1);
    EXPECT_EQ(c->borderMetrics(), (EdgeMetrics{4, 4, 4, 4}));
    Point at = child->localToGlobal({0, 0});
    EXPECT_EQ(at.x, 4);
    EXPECT_EQ(at.y, 4);
    EXPECT_EQ(child->width(), 52);
    EXPECT_EQ(child->height(), 32);
    c->setStyle(Text("borderVisible"), false);
    ui.runFrames(1);
    EXPECT_EQ(child->width(), 60) << "a hidden border takes no room";
}

// A skin of the test's own: a 3 px frame's insets, filled red.
class RedSkin : public ProgrammaticSkin {
public:
    EdgeMetrics borderMetrics() const override { return {3, 3, 3, 3}; }

protected:
    // Fills the full w x h and reads no style, so the frame area is red too and a backgroundColor
    // on the container has no effect.
    void draw(double w, double h) override { drawRoundRect(graphics(), 0, 0, w, h, {}, SkinFill::solid(0xFF0000)); }
};

TEST(BorderedContainer, TheBorderSkinStyleNamesASkinClassOfTheRegistry) {
    UITestStage ui(100, 80);
    // Registered with this stage's runtime, before a frame needs the name. The factory returns a
    // new skin per call.
    SkinRegistry::of(ui.runtime()).registerSkin(Text("RedSkin"), [] { return std::make_shared<RedSkin>(); });
    auto c = std::make_shared<Canvas>();
    c->setStyle(Text("borderSkin"), Text("RedSkin"));
    c->setStyle(Text("backgroundColor"), kFill);
    // The 10 x 10 block ends well short of (50, 40), so that pixel shows the skin and not the
    // content.
    auto child = Block::make(10, 10, 0x123456);
    c->addChild(child);
    c->move(10, 10);
    c->setWidth(60);
    c->setHeight(40);
    ui.add(c);
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(50, 40), 0xFF0000u);
    EXPECT_EQ(c->borderMetrics(), (EdgeMetrics{3, 3, 3, 3}));
    EXPECT_EQ(child->localToGlobal({0, 0}).x, 13) << "the content lies inside the skin's insets";

    struct Case {
        const char* skin;
        uint32_t inside;
        EdgeMetrics metrics;
    };
    // The container already wears RedSkin, so the first step proves a skin is replaced. An unknown
    // name leaves neither fill nor insets, and the last step proves a skin can return after that.
    for (const Case& k : {Case{"BorderSkin", static_cast<uint32_t>(kFill), {}}, Case{"NoSuchSkin", kWhite, {}},
                          Case{"RedSkin", 0xFF0000, {3, 3, 3, 3}}}) {
        SCOPED_TRACE(k.skin);
        c->setStyle(Text("borderSkin"), Text(k.skin));
        ui.runFrames(1);
        EXPECT_EQ(ui.pixel(50, 40), k.inside) << "the earlier skin is gone";
        EXPECT_EQ(c->borderMetrics(), k.metrics);
    }
}

}  // namespace
}  // namespace kalvo::platform
