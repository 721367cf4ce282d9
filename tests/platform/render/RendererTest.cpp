#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/FilterEngine.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/value/Error.h"
#include "support/render/RenderSupport.h"

namespace kalvo::platform {
namespace {

using testing::channelDiff;
using testing::expectMatchesGolden;

const bool kFonts = [] {
    testing::useTestFonts();
    return true;
}();

std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t color, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Unmultiplied src over opaque dst, per channel, as the renderer should composite.
uint32_t overOpaque(uint32_t src, uint32_t dst) {
    double a = (src >> 24) / 255.0;
    uint32_t out = 0xFF000000;
    for (int sh = 0; sh < 24; sh += 8)
        out |= uint32_t(std::lround(((src >> sh) & 0xFF) * a + ((dst >> sh) & 0xFF) * (1 - a))) << sh;
    return out;
}

TEST(RendererTest, FilledRoundedRectangle) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x3366CC);
    s->graphics().drawRoundRect(5, 5, 30, 20, 12);
    BitmapData bd(40, 30, true, 0);
    Renderer().draw(*s, bd);
    EXPECT_EQ(bd.getPixel32(20, 15), 0xFF3366CCu);
    EXPECT_EQ(bd.getPixel32(6, 15), 0xFF3366CCu);  // straight edge: fully inside
    EXPECT_EQ(bd.getPixel32(5, 5) >> 24, 0u);      // the rounded corner is cut
    EXPECT_EQ(bd.getPixel32(2, 2), 0u);
    EXPECT_EQ(bd.getColorBoundsRect(0xFF000000, 0, false), (Rectangle{5, 5, 30, 20}));
    expectMatchesGolden(bd, "rounded_rect");
}

TEST(RendererTest, LinearGradientRunsAcrossItsBox) {
    auto s = std::make_shared<Shape>();
    Matrix box;
    box.createGradientBox(256, 8);
    s->graphics().beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box);
    s->graphics().drawRect(0, 0, 256, 8);
    BitmapData bd(256, 8, true, 0);
    Renderer().draw(*s, bd);
    for (int x : {0, 64, 128, 200, 255}) {
        double t = (x + 0.5) / 256;
        uint32_t p = bd.getPixel32(x, 4);
        EXPECT_NEAR(int((p >> 16) & 0xFF), 255 * (1 - t), 2) << x;
        EXPECT_NEAR(int(p & 0xFF), 255 * t, 2) << x;
        EXPECT_EQ(p >> 24, 255u);
    }
    expectMatchesGolden(bd, "gradient");
}

TEST(RendererTest, BitmapWithColourTransformAndNestedAlpha) {
    auto pixels = std::make_shared<BitmapData>(4, 4, true, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels->setPixel32(x, y, (x + y) % 2 ? 0xFF20C040u : 0xFFF08000u);
    auto stage = std::make_shared<Stage>(12, 12);
    auto holder = std::make_shared<Sprite>();
    auto bmp = std::make_shared<Bitmap>(pixels);
    stage->addChild(holder);
    holder->addChild(bmp);
    holder->setAlpha(0.8);
    bmp->setX(4.3);  // lands on a whole pixel
    bmp->setY(4);
    ColorTransform ct{0.5, 1, 1, 0.75, 0, 100, 0, 0};
    bmp->setColorTransform(ct);
    auto shot = Renderer().snapshot(*stage);
    ColorTransform world = holder->colorTransform().concatInner(ct);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t expected = overOpaque(world.apply(pixels->getPixel32(x, y)), 0xFFFFFFFF);
            EXPECT_LE(channelDiff(shot->getPixel32(4 + x, 4 + y), expected), 1) << x << "," << y;
        }
    }
    EXPECT_EQ(shot->getPixel32(3, 4), 0xFFFFFFFFu);
    expectMatchesGolden(*shot, "bitmap_color_transform", 2);
}

// At the stage's low quality shape edges are not smoothed: every pixel is the fill or the
// background; at high quality the circle's rim blends the two.
TEST(RendererTest, LowStageQualityDrawsHardEdges) {
    auto stage = std::make_shared<Stage>(40, 40);
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x000000);
    s->graphics().drawCircle(20, 20, 13.3);
    s->graphics().endFill();
    stage->addChild(s);
    auto mixed = [](const BitmapData& bd) {
        int n = 0;
        for (int y = 0; y < bd.height(); ++y)
            for (int x = 0; x < bd.width(); ++x) {
                const uint32_t p = bd.getPixel32(x, y);
                n += p != 0xFF000000u && p != 0xFFFFFFFFu;
            }
        return n;
    };
    stage->setQuality(StageQuality::High);
    auto high = Renderer().snapshot(*stage);
    stage->setQuality(StageQuality::Low);
    auto low = Renderer().snapshot(*stage);
    EXPECT_GT(mixed(*high), 20);
    EXPECT_EQ(mixed(*low), 0);
    EXPECT_EQ(low->getPixel32(20, 20), 0xFF000000u);
    EXPECT_EQ(low->getPixel32(1, 1), 0xFFFFFFFFu);
    // A plain draw into a bitmap, after a low-quality stage, is smoothed again.
    BitmapData bd(40, 40, false, 0xFFFFFFFFu);
    Renderer r;
    r.snapshot(*stage);
    r.draw(*s, bd);
    EXPECT_GT(mixed(bd), 20);
}

TEST(RendererTest, BlurredShapeSpreadsEvenly) {
    auto stage = std::make_shared<Stage>(40, 40);
    auto s = rect(15, 15, 10, 10, 0x000000);
    s->setFilters({BlurFilter{8, 8, 2}});
    stage->addChild(s);
    BitmapData bd(40, 40, true, 0);
    Renderer().draw(*stage, bd);
    auto alphaAt = [&](int x, int y) { return int(bd.getPixel32(x, y) >> 24); };
    EXPECT_GT(alphaAt(20, 20), 140);
    EXPECT_GT(alphaAt(13, 20), 0);  // beyond the square's edge
    EXPECT_LT(alphaAt(13, 20), alphaAt(20, 20));
    EXPECT_EQ(alphaAt(2, 20), 0);                      // beyond the blur's reach
    EXPECT_NEAR(alphaAt(12, 20), alphaAt(27, 20), 2);  // symmetric
    EXPECT_NEAR(alphaAt(20, 12), alphaAt(20, 27), 2);
    expectMatchesGolden(bd, "blurred_shape");
}

TEST(RendererTest, TextLine) {
    Runtime rt;
    PangoTextLayout::install(rt);
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.font = Text("_sans");
    f.size = 16;
    f.color = 0x000080;
    field->setDefaultTextFormat(f);
    field->setAutoSize(TextFieldAutoSize::Left);
    field->setText("Kalvo 123");
    field->setBackground(true);
    field->setBackgroundColor(0xFFFFEE);
    // DejaVu Sans 16: a line of about 19 pixels and a width the layout reports exactly.
    EXPECT_NEAR(field->textHeight(), 19, 1);
    EXPECT_GT(field->textWidth(), 70);
    EXPECT_LT(field->textWidth(), 95);
    EXPECT_DOUBLE_EQ(field->fieldWidth(), field->textWidth() + 4);
    BitmapData bd(100, 24, true, 0);
    Renderer().draw(*field, bd);
    // The background fills the box; the ink lies inside the gutter and is the text's colour.
    Rectangle box{0, 0, std::ceil(field->fieldWidth()), std::ceil(field->fieldHeight())};
    EXPECT_TRUE(box.containsRect(bd.getColorBoundsRect(0xFF000000, 0, false)));
    int inkLeft = 100, inkRight = -1, darkest = 255;
    for (int y = 0; y < int(box.height); ++y) {
        for (int x = 0; x < int(box.width); ++x) {
            uint32_t p = bd.getPixel32(x, y);
            if (p == 0xFFFFFFEEu) continue;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
            darkest = std::min(darkest, int((p >> 8) & 0xFF));
        }
    }
    EXPECT_GE(inkLeft, 2);
    EXPECT_LE(inkRight, int(box.width) - 2);
    EXPECT_LT(darkest, 40);  // solid strokes of 0x000080 somewhere
    expectMatchesGolden(bd, "text_line", 24, 0.03);
}

// A field keeps its layout between draws: after each change it draws and measures as a field
// that was given that state before it was ever drawn.
TEST(RendererTest, AFieldDrawnAgainAfterAChangeDrawsLikeAFreshField) {
    Runtime rt;
    PangoTextLayout::install(rt);
    ColorTransform reddish;
    reddish.redOffset = 200;
    struct Case {
        const char* name;
        std::function<void(TextField&)> setUp, change;
        const ColorTransform* before = nullptr;  // the first draw's colour transform
    };
    auto centred = [](TextField& f) {
        TextFormat c;
        c.align = TextFormatAlign::Center;
        f.setDefaultTextFormat(c);
        f.setText("Kalvo 123");
    };
    auto wrapping = [](TextField& f) {
        f.setWordWrap(true);
        f.setMultiline(true);
    };
    const Case cases[] = {
        {"new text", {}, [](TextField& f) { f.setText("Other 456"); }},
        {"new colour", {}, [](TextField& f) { f.setTextColor(0xC00000); }},
        {"bold start",
         {},
         [](TextField& f) {
             f.setTextFormat(
                 [] {
                     TextFormat b;
                     b.bold = true;
                     return b;
                 }(),
                 0, 5);
         }},
        {"password", {}, [](TextField& f) { f.setDisplayAsPassword(true); }},
        {"wider left-aligned box", {}, [](TextField& f) { f.setFieldSize(150, 40); }},
        {"wider centred box", centred, [](TextField& f) { f.setFieldSize(150, 40); }},
        {"narrower wrapping box", wrapping, [](TextField& f) { f.setFieldSize(50, 40); }},
        {"auto size, new text", [](TextField& f) { f.setAutoSize(TextFieldAutoSize::Left); },
         [](TextField& f) { f.setText("Kalvo 123 456"); }},
        {"first drawn through a colour transform", {}, [](TextField&) {}, &reddish},
    };
    auto make = [&](const Case& c) {
        auto f = std::make_shared<TextField>();
        TextFormat base;
        base.font = Text("_sans");
        base.size = 16;
        base.color = 0x000080;
        f->setDefaultTextFormat(base);
        f->setFieldSize(120, 40);
        f->setText("Kalvo 123 Kalvo");
        if (c.setUp) c.setUp(*f);
        return f;
    };
    auto draw = [](const TextField& f, const ColorTransform* ct = nullptr) {
        auto bd = std::make_shared<BitmapData>(160, 40, true, 0xFFFFFFFF);
        Renderer().draw(f, *bd, Matrix{}, ct);
        return bd;
    };
    for (const Case& c : cases) {
        auto drawn = make(c);
        draw(*drawn, c.before);
        c.change(*drawn);
        auto fresh = make(c);
        c.change(*fresh);
        EXPECT_EQ(drawn->textWidth(), fresh->textWidth()) << c.name;
        EXPECT_EQ(drawn->numLines(), fresh->numLines()) << c.name;
        auto again = draw(*drawn), once = draw(*fresh);
        EXPECT_TRUE(std::equal(again->data(), again->data() + 160 * 40, once->data())) << c.name;
    }
}

// A focused input field on white, black DejaVu Sans 16; ink is what is not white.
struct EditScene {
    Runtime rt;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(80, 30);
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
    EditScene() {
        PangoTextLayout::install(rt);
        TextFormat f;
        f.font = Text("_sans");
        f.size = 16;
        f.color = 0x000000;
        field->setDefaultTextFormat(f);
        field->setType(TextFieldType::Input);
        field->setBackground(true);
        field->setFieldSize(80, 30);
        stage->addChild(field);
        stage->setFocus(field);
    }
    std::shared_ptr<BitmapData> draw() {
        auto bd = std::make_shared<BitmapData>(80, 30, true, 0xFFFFFFFF);
        Renderer().draw(*stage, *bd);
        return bd;
    }
};

TEST(RendererTest, CaretAndSelectionOfTheFocusedField) {
    EditScene s;
    s.field->setText("    ");  // spaces: no ink of their own
    // The layout's caret places: the gutter, then the advance of each space.
    const Rectangle at0 = s.field->caretBounds(0), at4 = s.field->caretBounds(4);
    EXPECT_DOUBLE_EQ(at0.x, 2);
    EXPECT_NEAR(at0.height, 19, 1);
    EXPECT_GT(at4.x, at0.x + 8);
    EXPECT_EQ(s.field->caretIndexAtPoint(at4.x + 30, 10), 4);
    EXPECT_EQ(s.field->caretIndexAtPoint(-5, 10), 0);
    const double space = (at4.x - at0.x) / 4;
    EXPECT_EQ(s.field->caretIndexAtPoint(2 + space * 1.4, 10), 1);
    EXPECT_EQ(s.field->caretIndexAtPoint(2 + space * 1.6, 10), 2);

    // The selection shows inverted: white turns black.
    s.field->setSelection(1, 3);
    auto sel = s.draw();
    const Rectangle b1 = s.field->caretBounds(1), b3 = s.field->caretBounds(3);
    const int midY = int(b1.y + b1.height / 2);
    EXPECT_EQ(sel->getPixel32(int(b1.x) + 1, midY), 0xFF000000u);
    EXPECT_EQ(sel->getPixel32(int(b3.x) - 1, midY), 0xFF000000u);
    EXPECT_EQ(sel->getPixel32(int(b1.x) - 2, midY), 0xFFFFFFFFu);
    EXPECT_EQ(sel->getPixel32(int(b3.x) + 2, midY), 0xFFFFFFFFu);
    EXPECT_EQ(sel->getPixel32(int(b1.x) + 1, int(b1.y + b1.height) + 2), 0xFFFFFFFFu);  // below the line

    // A collapsed selection shows the caret: one pixel wide, the line's height, the text's colour.
    s.field->setSelection(2, 2);
    auto caret = s.draw();
    const Rectangle c = s.field->caretBounds(2);
    const int cx = int(std::floor(c.x));
    EXPECT_EQ(caret->getPixel32(cx, midY), 0xFF000000u);
    EXPECT_EQ(caret->getPixel32(cx, int(c.y) + 1), 0xFF000000u);
    EXPECT_EQ(caret->getPixel32(cx - 1, midY), 0xFFFFFFFFu);
    EXPECT_EQ(caret->getPixel32(cx + 1, midY), 0xFFFFFFFFu);
    // Composed spaces are underlined: ink across them, where typed ones show only the caret.
    EXPECT_EQ(caret->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false).width, 1);
    s.stage->composition("    ");
    const Rectangle composed = s.draw()->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false);
    EXPECT_GE(composed.width, at4.x - at0.x - 1);
    s.stage->composition("");
    // Without the focus, neither shows.
    s.stage->setFocus(nullptr);
    auto plain = s.draw();
    EXPECT_TRUE(plain->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false).isEmpty());
}

TEST(RendererTest, ScrolledTextMovesByWholeLinesAndPixels) {
    EditScene s;
    s.stage->setFocus(nullptr);
    s.field->setMultiline(true);
    s.field->setText("x\n\nx");
    const double line = s.field->getLineMetrics(0).height;
    s.field->setFieldSize(80, line + 4);  // one line shows
    ASSERT_EQ(s.field->maxScrollV(), 3);
    auto ink = [&] { return s.draw()->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false); };
    const Rectangle first = ink();
    ASSERT_FALSE(first.isEmpty());
    s.field->setScrollV(2);
    EXPECT_TRUE(ink().isEmpty());  // the empty line
    s.field->setScrollV(3);
    EXPECT_EQ(ink(), first);  // the last line where the first was

    // Sideways by whole pixels: the same ink, one pixel further left.
    s.field->setMultiline(false);
    s.field->setText("xxxxxxxxxxxxxxxxxxxx");
    ASSERT_GT(s.field->maxScrollH(), 10);
    s.field->setScrollH(0);
    const Rectangle unscrolled = ink();
    s.field->setScrollH(1);
    const Rectangle scrolled = ink();
    EXPECT_EQ(scrolled.x, unscrolled.x - 1);
    EXPECT_EQ(scrolled.y, unscrolled.y);
}

TEST(RendererTest, MaskClipsAndLightenTakesTheBrighterChannel) {
    auto stage = std::make_shared<Stage>(20, 20);
    auto red = rect(0, 0, 20, 20, 0xFF0000);
    auto m = rect(5, 5, 5, 5, 0);
    stage->addChild(red);
    stage->addChild(m);
    red->setMask(m);
    BitmapData bd(20, 20, true, 0);
    Renderer().draw(*stage, bd);
    EXPECT_EQ(bd.getColorBoundsRect(0xFF000000, 0, false), (Rectangle{5, 5, 5, 5}));
    EXPECT_EQ(bd.getPixel32(7, 7), 0xFFFF0000u);

    BitmapData gray(4, 4, false, 0x808080);
    auto shape = rect(0, 0, 2, 4, 0xC01020);
    gray.draw(*shape, {}, nullptr, BlendMode::Lighten);
    EXPECT_EQ(gray.getPixel32(0, 0), 0xFFC08080u);
    EXPECT_EQ(gray.getPixel32(3, 0), 0xFF808080u);
}

TEST(RendererTest, ScrollRectClipsAndShiftsTheSubtree) {
    auto stage = std::make_shared<Stage>(30, 20);
    auto view = std::make_shared<Sprite>();
    view->addChild(rect(0, 0, 10, 10, 0xFF0000));
    view->addChild(rect(10, 0, 10, 10, 0x0000FF));
    auto inner = std::make_shared<Sprite>();
    inner->addChild(rect(0, 0, 10, 10, 0x00FF00));
    inner->setX(10);
    inner->setY(5);
    inner->setScrollRect(Rectangle{5, 0, 2, 10});
    view->addChild(inner);
    stage->addChild(view);
    view->setX(3);
    view->setY(4);
    view->setScrollRect(Rectangle{8, 0, 6, 8});
    BitmapData bd(30, 20, true, 0);
    Renderer().draw(*stage, bd);
    // Content x 8..14 lands at 3..9: red 8..10, blue 10..14 with inner's green 10..12 from y 5.
    EXPECT_EQ(bd.getColorBoundsRect(0xFF000000, 0, false), (Rectangle{3, 4, 6, 8}));
    struct Px {
        int x, y;
        uint32_t argb;
    };
    for (const Px& p : {Px{3, 4, 0xFFFF0000u}, Px{4, 11, 0xFFFF0000u}, Px{5, 4, 0xFF0000FFu}, Px{8, 8, 0xFF0000FFu},
                        Px{5, 9, 0xFF00FF00u}, Px{6, 11, 0xFF00FF00u}, Px{7, 9, 0xFF0000FFu}, Px{9, 5, 0u},
                        Px{5, 12, 0u}, Px{2, 5, 0u}}) {
        EXPECT_EQ(bd.getPixel32(p.x, p.y), p.argb) << p.x << "," << p.y;
    }
    // An empty scroll rectangle shows nothing.
    view->setScrollRect(Rectangle{0, 0, 0, 8});
    BitmapData none(30, 20, true, 0);
    Renderer().draw(*stage, none);
    EXPECT_TRUE(none.getColorBoundsRect(0xFF000000, 0, false).isEmpty());
}

TEST(RendererTest, ShadowGlowAndColourMatrix) {
    BitmapData bd(30, 20, true, 0);
    auto s = rect(10, 5, 10, 10, 0xFFFFFF);
    s->setFilters({DropShadowFilter{4, 0, 0x000000, 1, 0, 0, 1, 1}});
    bd.draw(*s);
    EXPECT_EQ(bd.getPixel32(22, 10), 0xFF000000u);  // the shadow, 4 pixels to the right
    EXPECT_EQ(bd.getPixel32(15, 10), 0xFFFFFFFFu);  // the object over it
    EXPECT_EQ(bd.getPixel32(8, 10), 0u);

    BitmapData swap(2, 1, true, 0);
    swap.setPixel32(0, 0, 0xFF102030);
    ColorMatrixFilter cm;
    cm.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.5, 0};
    FilterEngine::apply({cm}, swap);
    EXPECT_LE(channelDiff(swap.getPixel32(0, 0), 0x80302010u), 1);

    BitmapData glowing(30, 30, true, 0);
    auto g = rect(10, 10, 10, 10, 0x0000FF);
    g->setFilters({GlowFilter{0xFF0000, 1, 6, 6, 2, 1, false, true}});  // knockout: the glow alone
    glowing.draw(*g);
    EXPECT_EQ(glowing.getPixel32(15, 15), 0u);
    EXPECT_EQ((glowing.getPixel32(8, 15) >> 16) & 0xFF, 255u);
    EXPECT_GT(glowing.getPixel32(8, 15) >> 24, 0u);
}

// A matrix whose colours each come from themselves alone is worked by tables: the pixels must be
// those of the general path, at every alpha (a cross term far below one step forces that path).
TEST(RendererTest, AColourMatrixOfSeparateChannelsGivesTheGeneralPathsPixels) {
    BitmapData byTables(256, 4, true, 0), general(256, 4, true, 0);
    const uint32_t alphas[4] = {0, 1, 128, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint32_t argb = alphas[y] << 24 | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t(x * 7 % 256);
            byTables.setPixel32(x, y, argb);
            general.setPixel32(x, y, argb);
        }
    ColorMatrixFilter contrast;
    contrast.matrix = {1.096, 0, 0, 0, -6.096, 0, 1.096, 0, 0, -6.096, 0, 0, 0.5, 0, 20, 0, 0, 0, 1, 0};
    ColorMatrixFilter crossed = contrast;
    crossed.matrix[1] = 1e-12;
    FilterEngine::apply({contrast}, byTables);
    FilterEngine::apply({crossed}, general);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(byTables.data()[y * 256 + x], general.data()[y * 256 + x]) << x << ", " << y;
    // Red 100 and green 155 stretched: 103.5 and 163.8 round to 104 and 164; blue 188 halved and
    // lifted by 20 is 114.
    EXPECT_EQ(byTables.getPixel32(100, 3), 0xFF68A472u);
}

TEST(RendererTest, SnapshotWrittenToPngAndReadBack) {
    auto stage = std::make_shared<Stage>(16, 10);
    stage->setColor(0x202020);
    stage->addChild(rect(2, 2, 6, 6, 0x00FF00, 0.5));
    auto circle = std::make_shared<Shape>();
    circle->graphics().beginFill(0xFF00FF);
    circle->graphics().drawCircle(12, 5, 3);
    stage->addChild(circle);
    Renderer renderer;
    auto shot = renderer.snapshot(*stage);
    auto bytes = PngCodec::encode(*shot);
    auto back = PngCodec::decode(bytes);
    ASSERT_EQ(back->width(), 16);
    ASSERT_EQ(back->height(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(back->getPixel32(x, y), shot->getPixel32(x, y)) << x << "," << y;
    EXPECT_EQ(shot->getPixel32(4, 4), overOpaque(0x8000FF00, 0xFF202020));
    std::vector<uint8_t> junk = bytes;
    junk.resize(junk.size() / 2);
    EXPECT_THROW(PngCodec::decode(junk), Error);
    EXPECT_THROW(PngCodec::decode({1, 2, 3}), Error);
}

// A cached group draws the same pixels as the group drawn directly, and wherever it moves it lands
// on whole pixels: a fractional offset never leaves a half-covered row.
TEST(RendererTest, CachedGroupDrawsLikeTheGroupOnWholePixels) {
    struct Case {
        double y;
        double expectedTop;  // first fully covered row of the cached drawing
    };
    const Case cases[] = {{0, 4}, {-2, 2}, {-2.6, 1}, {-2.4, 2}, {1.5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        auto group = std::make_shared<Sprite>();
        group->addChild(rect(4, 4, 10, 6, 0xCC3311));
        group->addChild(rect(8, 6, 10, 6, 0x1133CC, 0.5));
        group->setY(c.y);
        auto root = std::make_shared<Sprite>();
        root->addChild(group);

        BitmapData cached(24, 20, true, 0);
        group->setCacheAsBitmap(true);
        Renderer().draw(*root, cached);
        EXPECT_EQ(cached.getPixel32(5, int(c.expectedTop)), 0xFFCC3311u);
        EXPECT_EQ(cached.getPixel32(5, int(c.expectedTop) - 1), 0u);
        EXPECT_EQ(cached.getColorBoundsRect(0xFF000000, 0, false).y, c.expectedTop);

        if (c.y != std::round(c.y)) continue;
        BitmapData direct(24, 20, true, 0);
        group->setCacheAsBitmap(false);
        Renderer().draw(*root, direct);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) ASSERT_EQ(cached.getPixel32(x, y), direct.getPixel32(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace kalvo::platform

namespace kalvo::platform {
namespace {

// Drawing a tree through a scaling matrix: with smoothing, a bitmap that does not smooth by
// itself is sampled smoothly (colours between its pixels appear); without, only its own colours.
TEST(RendererTest, DrawingThroughAMatrixSmoothsOnlyWhenAsked) {
    auto pixels = std::make_shared<BitmapData>(2, 1, false, 0xFF000000);
    pixels->setPixel(1, 0, 0xFFFFFF);
    auto holder = std::make_shared<Sprite>();
    auto picture = std::make_shared<Bitmap>(pixels);
    holder->addChild(picture);
    Matrix scale;
    scale.a = 8;
    scale.d = 8;
    for (bool smoothing : {false, true}) {
        SCOPED_TRACE(smoothing ? "smoothing" : "nearest");
        BitmapData out(16, 8, false, 0xFF0000FF);
        out.draw(*holder, scale, nullptr, BlendMode::Normal, nullptr, smoothing);
        // Where the black pixel meets the white one.
        bool between = false;
        for (int x = 5; x < 11; ++x) {
            const uint32_t c = out.getPixel(x, 4);
            between = between || (c != 0x000000 && c != 0xFFFFFF);
        }
        EXPECT_EQ(between, smoothing);
        if (!smoothing) {
            EXPECT_EQ(out.getPixel(0, 4), 0x000000u);
            EXPECT_EQ(out.getPixel(15, 4), 0xFFFFFFu);
        }
    }
    // The next draw without smoothing samples nearest again.
    BitmapData again(16, 8, false, 0xFF0000FF);
    Renderer r;
    r.draw(*holder, again, scale, nullptr, BlendMode::Normal, nullptr, true);
    r.draw(*holder, again, scale);
    for (int x = 0; x < 16; ++x) EXPECT_TRUE(again.getPixel(x, 4) == 0 || again.getPixel(x, 4) == 0xFFFFFF) << x;
}

}  // namespace
}  // namespace kalvo::platform
