/*
 * Drives movie clips and text fields directly and checks what can be observed from outside: the
 * current frame, the children, the text and its formats, the field's size and the caret box.
 * Timeline tests move between frames through Stage::tick or gotoAndStop. The layout tests first
 * register a FixedMeasurer in a Runtime, so sizes come out as multiples of 7 and 10 plus a 2-pixel
 * gutter on each side.
 */
#include <gtest/gtest.h>

#include <string>

#include "FixedMeasurer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

TEST(MovieClipTest, FramesLabelsScriptsAndPlayback) {
    auto stage = std::make_shared<Stage>();
    auto mc = std::make_shared<MovieClip>();
    stage->addChild(mc);
    mc->setTotalFrames(4);
    mc->addFrameLabel("intro", 1);
    mc->addFrameLabel("loop", 3);
    std::string log;
    // Script indexes count from zero while labels and gotoAndStop count from one, so index 2 is
    // frame 3, the one labelled "loop".
    mc->addFrameScript(0, [&](MovieClip& m) {
        log += "1";
        (void)m;
    });
    mc->addFrameScript(2, [&](MovieClip&) { log += "3"; });
    mc->addFrameScript(3, [&](MovieClip& m) {
        log += "4";
        m.gotoAndPlay("loop");
    });
    std::string frames;
    // Kept in a variable because a destroyed Subscription takes its listener off.
    auto sub =
        stage->addEventListener(Event::EXIT_FRAME, [&](Event&) { frames += std::to_string(mc->currentFrame()); });
    // The first tick shows frame 1 instead of moving off it. Ticks 4 to 6 enter frame 4, log "4",
    // jump, log "3" and exit on frame 3.
    for (int i = 0; i < 6; ++i) stage->tick();
    // From frame 4 the script jumps back to 3 within the same frame, whose script runs again.
    EXPECT_EQ(frames, "123333");
    EXPECT_EQ(log, "13434343");
    mc->gotoAndStop(2);
    // currentLabel looks back to the nearest label at or before frame 2, which sits on frame 1;
    // currentFrameLabel wants one on the frame itself.
    EXPECT_EQ(mc->currentLabel(), "intro");
    EXPECT_TRUE(mc->currentFrameLabel().isNull());
    stage->tick();
    EXPECT_EQ(mc->currentFrame(), 2);
    EXPECT_THROW(mc->gotoAndStop("nowhere"), Error);
}

TEST(MovieClipTest, FrameContentFollowsTheFrame) {
    auto mc = std::make_shared<MovieClip>();
    auto own = std::make_shared<Shape>();
    auto a = std::make_shared<Shape>(), b = std::make_shared<Shape>();
    mc->addChild(own);
    mc->setFrameContent(1, {a});
    mc->setFrameContent(2, {a, b});
    EXPECT_EQ(mc->numChildren(), 2);
    // Timeline content goes beneath the child added by code, although that child came first.
    EXPECT_EQ(mc->getChildIndex(a), 0);
    mc->gotoAndStop(2);
    EXPECT_EQ(mc->numChildren(), 3);
    mc->gotoAndStop(1);
    EXPECT_FALSE(mc->contains(b));
    EXPECT_TRUE(mc->contains(own));  // added by code: the timeline leaves it
}

TEST(TextFieldTest, HtmlSubsetBecomesTextAndRuns) {
    TextField f;
    // One newline separates the paragraphs and none follows the last. An unknown tag is dropped
    // while its content stays.
    f.setHtmlText(
        "<p align='center'>Hi <b>bold <font color=\"#ff0000\" size=\"20\">red</font></b>&amp;&lt;x&gt;</p>"
        "<p>two<br/>lines &#65;&#x42; <blink>kept</blink></p>");
    EXPECT_EQ(f.text(), "Hi bold red&<x>\ntwo\nlines AB kept");
    // Ranges exclude their end: 8 to 11 covers the three letters of "red", which combine the font
    // tag with the enclosing bold and paragraph tags.
    TextFormat red = f.getTextFormat(8, 11);
    EXPECT_EQ(red.color, 0xFF0000u);
    EXPECT_EQ(red.size, 20.0);
    EXPECT_EQ(red.bold, true);
    EXPECT_EQ(red.align, TextFormatAlign::Center);
    TextFormat mixed = f.getTextFormat(0, 11);
    EXPECT_FALSE(mixed.bold.has_value());  // plain and bold: unset
    EXPECT_EQ(mixed.font, Text("Times New Roman"));
    EXPECT_EQ(f.getTextFormat(16, 19).bold, false);
    // Unclosed and stray tags do not break the text.
    f.setHtmlText("<b>open</i> end");
    EXPECT_EQ(f.text(), "open end");
    // The stray closing tag does not end the bold, so the "n" at index 6 still has it.
    EXPECT_EQ(f.getTextFormat(6, 7).bold, true);
}

TEST(TextFieldTest, AutoSizeKeepsTheAnchoredEdge) {
    Runtime rt;
    rt.lazy<TextMeasurer>([] { return std::make_shared<testing::FixedMeasurer>(); });
    struct Case {
        TextFieldAutoSize mode;
        double x;
    };
    // Shrinking from 100 to 74 frees 26 pixels: Left keeps x at 50, Center moves it by 13 to 63
    // and Right by 26 to 76.
    for (const Case& c : {Case{TextFieldAutoSize::Left, 50}, Case{TextFieldAutoSize::Center, 50 + (100 - 74) / 2.0},
                          Case{TextFieldAutoSize::Right, 50 + 100 - 74}}) {
        TextField f;
        f.setX(50);
        f.setFieldSize(100, 50);
        f.setText("0123456789");
        f.setAutoSize(c.mode);
        EXPECT_DOUBLE_EQ(f.fieldWidth(), 74);  // 70 + the two gutters
        EXPECT_DOUBLE_EQ(f.fieldHeight(), 14);
        EXPECT_DOUBLE_EQ(f.x(), c.x);
    }
    TextField wrap;
    wrap.setFieldSize(30, 5);
    wrap.setWordWrap(true);
    wrap.setText("a\nb\nc");
    wrap.setAutoSize(TextFieldAutoSize::Left);
    EXPECT_DOUBLE_EQ(wrap.fieldWidth(), 30);  // wrapping keeps the width
    // Three lines of 10 plus 4 of gutter; the height of 5 set above is replaced.
    EXPECT_DOUBLE_EQ(wrap.fieldHeight(), 34);
    EXPECT_EQ(wrap.numLines(), 3);
}

TEST(TextFieldTest, CompositionGoesAtTheCaretOfTheFocusedInputField) {
    Runtime rt;
    rt.lazy<TextMeasurer>([] { return std::make_shared<testing::FixedMeasurer>(); });
    auto stage = std::make_shared<Stage>(200, 100);
    auto field = std::make_shared<TextField>();
    field->setFieldSize(100, 30);
    field->setMultiline(true);
    field->setText("abcd\nef");
    field->setX(20);
    field->setY(30);
    stage->addChild(field);
    EXPECT_FALSE(stage->compositionRect());  // nothing focused
    stage->setFocus(field);
    EXPECT_FALSE(stage->compositionRect());  // focused, but not an input field
    field->setType(TextFieldType::Input);
    struct Case {
        int caret;
        // Stage coordinates, with the field at 20,30: caret 3 gives x = 20 + 2 + 3 * 7 = 43. Caret
        // 4 stands before the newline and stays on the first line; caret 5 opens the second, 10
        // lower.
        Rectangle stageBox;
    };
    // 7 a character and 10 a line, inside the 2-pixel gutter; one pixel wide.
    for (const Case& c : {Case{0, {22, 32, 1, 10}}, Case{3, {43, 32, 1, 10}}, Case{4, {50, 32, 1, 10}},
                          Case{5, {22, 42, 1, 10}}, Case{7, {36, 42, 1, 10}}}) {
        field->setSelection(c.caret, c.caret);
        EXPECT_EQ(stage->compositionRect(), std::optional<Rectangle>(c.stageBox)) << c.caret;
    }
    stage->removeChild(field);
    EXPECT_FALSE(stage->compositionRect());  // a focus off the stage takes no text
}

}  // namespace
}  // namespace kalvo::platform
