#include <gtest/gtest.h>

#include <memory>

#include "platform/display/TextField.h"
#include "platform/text/PangoTextLayout.h"
#include "support/render/RenderSupport.h"

namespace kalvo::platform {
namespace {

const bool kFonts = [] {
    testing::useTestFonts();
    return true;
}();

std::shared_ptr<TextField> field(const Text& text, TextFormatAlign align, double width) {
    auto f = std::make_shared<TextField>();
    TextFormat format;
    format.font = Text("_sans");
    format.size = 12;
    format.align = align;
    f->setDefaultTextFormat(format);
    f->setFieldSize(width, 40);
    f->setText(text);
    return f;
}

// A field that does not wrap keeps each line whole, whatever its box and its alignment: the box
// aligns a line that fits it, and a line wider than the box starts at the box's left edge.
TEST(PangoTextLayout, AFieldThatDoesNotWrapNeverBreaksALine) {
    Runtime rt;
    PangoTextLayout::install(rt);
    const Text text("Bob the Builder has 12345 coins");
    const double natural = field(text, TextFormatAlign::Left, 400)->textWidth();
    ASSERT_GT(natural, 100);
    struct Case {
        const char* name;
        TextFormatAlign align;
        double width;
        double lineX;  // where the line starts inside the gutter (pango places it on a whole pixel)
    };
    const double inside = 400 - 2 * TextField::kGutter;
    const Case cases[] = {
        {"left, wide box", TextFormatAlign::Left, 400, 0},
        {"left, narrow box", TextFormatAlign::Left, 60, 0},
        {"centred, wide box", TextFormatAlign::Center, 400, (inside - natural) / 2},
        {"centred, narrow box", TextFormatAlign::Center, 60, 0},
        {"right, wide box", TextFormatAlign::Right, 400, inside - natural},
        {"right, narrow box", TextFormatAlign::Right, 60, 0},
        {"justified, narrow box", TextFormatAlign::Justify, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = field(text, c.align, c.width);
        EXPECT_EQ(f->numLines(), 1);
        EXPECT_DOUBLE_EQ(f->textWidth(), natural);
        EXPECT_NEAR(f->getLineMetrics(0).x, c.lineX, 0.5);
    }

    // Lines of their own still align against the longest one, which starts at the left edge.
    auto lines = field(Text("Bob\nBob the Builder has 12345 coins"), TextFormatAlign::Center, 60);
    ASSERT_EQ(lines->numLines(), 2);
    EXPECT_NEAR(lines->getLineMetrics(1).x, 0, 0.01);
    EXPECT_NEAR(lines->getLineMetrics(0).x, (natural - lines->getLineMetrics(0).width) / 2, 0.5);

    // A wrapping field still breaks at its width.
    auto wrapping = field(text, TextFormatAlign::Center, 60);
    wrapping->setWordWrap(true);
    EXPECT_GT(wrapping->numLines(), 2);
    EXPECT_LE(wrapping->textWidth(), 60 - 2 * TextField::kGutter);
}

// A field that sizes itself to a centred text holds it in one line and puts it at its own left
// edge: its metrics and caret follow the box it took, not the box it had before.
TEST(PangoTextLayout, AnAutoSizedCentredFieldHoldsItsLineAtItsOwnWidth) {
    Runtime rt;
    PangoTextLayout::install(rt);
    // Longer and shorter than the box before.
    for (const char* text : {"Bob the Builder has 12345 coins to spend", "Bob"}) {
        SCOPED_TRACE(text);
        auto f = field(Text("Bob the Builder"), TextFormatAlign::Center, 100);
        f->setAutoSize(TextFieldAutoSize::Left);
        f->setText(Text(text));
        EXPECT_EQ(f->numLines(), 1);
        EXPECT_DOUBLE_EQ(f->fieldWidth(), f->textWidth() + 2 * TextField::kGutter);
        EXPECT_NEAR(f->getLineMetrics(0).x, 0, 0.01);
        EXPECT_NEAR(f->caretBounds(0).x, TextField::kGutter, 0.01);
    }
}

}  // namespace
}  // namespace kalvo::platform
