#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FixedMeasurer.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Stage.h"
#include "platform/display/TextEvent.h"
#include "platform/display/TextField.h"
#include "platform/display/TextStyleSheet.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

constexpr uint32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kHome = 36, kEnd = 35, kBackspace = 8;

// A focused input field at (10, 10) on a stage, measured 7 a character and 10 a line.
class TextEditingTest : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 200);
    std::shared_ptr<TextField> field = std::make_shared<TextField>();

    TextEditingTest() {
        rt.lazy<TextMeasurer>([] { return std::make_shared<testing::FixedMeasurer>(); });
        field->setType(TextFieldType::Input);
        field->setX(10);
        field->setY(10);
        field->setFieldSize(200, 54);  // 5 lines of 10 inside the gutters
        stage->addChild(field);
        stage->setFocus(field);
    }

    void keys(std::initializer_list<uint32_t> codes, InputModifiers m = {}) {
        for (uint32_t k : codes) stage->keyDown(k, 0, m);
    }
    std::pair<int, int> selection() const { return {field->selectionBeginIndex(), field->selectionEndIndex()}; }
};

TEST_F(TextEditingTest, KeysMoveTheCaretAndShiftSelects) {
    const InputModifiers shift{.shift = true}, ctrl{.ctrl = true}, ctrlShift{.ctrl = true, .shift = true};
    struct Case {
        const char* name;
        int anchorBefore, caretBefore;
        std::vector<uint32_t> keys;
        InputModifiers mods;
        int anchor, caret;
    };
    field->setMultiline(true);
    stage->textInput("hello world\nab\nlonger line");
    // Lines: "hello world\n" 0..11, "ab\n" 12..14, "longer line" 15..26.
    const Case cases[] = {
        {"shift+left", 11, 11, {kLeft, kLeft, kLeft}, shift, 11, 8},
        {"shift+right stops at the end", 24, 24, {kRight, kRight, kRight, kRight}, shift, 24, 26},
        {"left over a selection collapses to its start", 5, 2, {kLeft}, {}, 2, 2},
        {"right over a selection collapses to its end", 2, 5, {kRight}, {}, 5, 5},
        {"ctrl+right jumps words", 0, 0, {kRight}, ctrl, 6, 6},
        {"ctrl+shift+left selects a word back", 11, 11, {kLeft}, ctrlShift, 11, 6},
        {"home and end are the line's", 13, 13, {kEnd}, {}, 14, 14},
        {"shift+home from inside a line", 20, 20, {kHome}, shift, 20, 15},
        {"ctrl+end is the text's", 1, 1, {kEnd}, ctrl, 26, 26},
        {"down keeps the column where it can", 4, 4, {kDown}, {}, 14, 14},
        {"down from a short line", 13, 13, {kDown}, {}, 16, 16},
        {"up from the first line goes to the start", 5, 5, {kUp}, shift, 5, 0},
        {"shift+down twice", 1, 1, {kDown, kDown}, shift, 1, 16},
    };
    for (const Case& c : cases) {
        field->setSelection(c.anchorBefore, c.caretBefore);
        for (uint32_t k : c.keys) stage->keyDown(k, 0, c.mods);
        EXPECT_EQ(selection(), (std::pair{std::min(c.anchor, c.caret), std::max(c.anchor, c.caret)})) << c.name;
        EXPECT_EQ(field->caretIndex(), c.caret) << c.name;
    }
    // Typing replaces the selection; backspace takes a selection, or a character, or with ctrl a word.
    field->setSelection(0, 5);
    stage->textInput("HELLO");
    EXPECT_EQ(field->text().str().substr(0, 11), "HELLO world");
    keys({kBackspace}, ctrl);
    EXPECT_EQ(field->text().str().substr(0, 7), " world\n");
    field->setSelection(1, 3);
    keys({kBackspace});
    EXPECT_EQ(field->text().str().substr(0, 5), " rld\n");
}

TEST_F(TextEditingTest, ClickPlacesTheCaretAndDragSelects) {
    field->setMultiline(true);
    field->setText("abcdef\nxy");
    struct Case {
        double stageX, stageY;
        int caret;
    };
    // The text starts at 12, 12 on the stage (field at 10 plus the gutter).
    double ms = 0;
    for (const Case& c : {Case{12, 15, 0}, Case{15, 15, 0}, Case{16, 15, 1}, Case{33, 20, 3}, Case{209, 15, 6},
                          Case{13, 25, 7}, Case{100, 25, 9}, Case{30, 63, 9}}) {
        ms += 1000;  // far apart: no double presses
        stage->mouseDown(c.stageX, c.stageY, ms);
        stage->mouseUp(c.stageX, c.stageY, ms);
        EXPECT_EQ(selection(), (std::pair{c.caret, c.caret})) << c.stageX << "," << c.stageY;
    }
    // Shift+click extends from the anchor; a drag selects, also beyond the field's edge.
    stage->mouseDown(19, 15);
    stage->mouseUp(19, 15);
    stage->mouseDown(40, 15, 0, {.shift = true});
    stage->mouseUp(40, 15, 0, {.shift = true});
    EXPECT_EQ(selection(), (std::pair{1, 4}));
    stage->mouseDown(33, 15);
    stage->mouseMove(26, 15);
    EXPECT_EQ(selection(), (std::pair{2, 3}));
    stage->mouseMove(0, 15);
    stage->mouseUp(0, 15);
    EXPECT_EQ(selection(), (std::pair{0, 3}));
    EXPECT_EQ(field->caretIndex(), 0);
    // A double press selects a word, or the run of other characters between words; a third
    // press places the caret again.
    field->setText("one two  three");
    struct Double {
        double stageX;
        double secondMs;
        std::pair<int, int> selection;
    };
    for (const Double& d : {Double{12 + 7 * 5, 200, {4, 7}}, Double{12 + 7 * 8, 200, {7, 9}},
                            Double{12 + 7 * 5, 600, {5, 5}}, Double{12 + 7 * 14, 100, {9, 14}}}) {
        ms += 1000;
        stage->mouseDown(d.stageX, 15, ms);
        stage->mouseUp(d.stageX, 15, ms);
        stage->mouseDown(d.stageX, 15, ms + d.secondMs);
        stage->mouseUp(d.stageX, 15, ms + d.secondMs);
        EXPECT_EQ(selection(), d.selection) << d.stageX << " after " << d.secondMs;
    }
    stage->mouseDown(12 + 7 * 14, 15, ms + 150);
    EXPECT_EQ(selection(), (std::pair{14, 14}));

    // A field that is neither input nor selectable takes no caret.
    field->setType(TextFieldType::Dynamic);
    field->setSelectable(false);
    field->setSelection(0, 0);
    stage->mouseDown(40, 15);
    EXPECT_EQ(field->caretIndex(), 0);
}

TEST_F(TextEditingTest, RestrictFiltersWhatTheUserEnters) {
    struct Case {
        std::optional<Text> restrict;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {std::nullopt, "aB1-!", "aB1-!"},
        {Text(""), "abc", ""},
        {Text("a-z"), "abcXYZ1", "abcxyz"},  // the other case enters where only it is allowed
        {Text("A-Z 0-9"), "ab 12!", "AB 12"},
        {Text("^0-9"), "a1b2", "ab"},
        {Text("0-9^5"), "123456", "12346"},
        {Text("a-z^aeiou"), "education", "dctn"},
        {Text("\\-0-9"), "-12a.", "-12"},
        {Text("\\^a"), "^ab", "^a"},
        {Text("a-"), "a-b", "a-"},  // a dash at the end is itself
        {Text("\\\\"), "a\\b", "\\"},
        {Text("^\xF0\x9F\x98\x80"),
         "a\xF0\x9F\x98\x80"
         "b",
         "ab"},  // a character beyond 16 bits
        {Text("z-a"), "mz", "mz"},
    };
    for (const Case& c : cases) {
        field->setText("");
        field->setRestrict(c.restrict);
        stage->textInput(Text(c.typed));
        EXPECT_EQ(field->text(), Text(c.kept)) << (c.restrict ? c.restrict->str() : "null") << " / " << c.typed;
    }
    // Code is not restricted.
    field->setRestrict(Text("0-9"));
    field->setText("abc");
    EXPECT_EQ(field->text(), "abc");
    // Input that is all refused leaves the selection alone.
    field->setSelection(0, 3);
    stage->textInput("x");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(TextEditingTest, MaxCharsLimitsTypingPastingAndComposing) {
    struct Case {
        const char* before;
        int selBegin, selEnd;
        const char* typed;
        const char* after;
    };
    field->setMaxChars(5);
    for (const Case& c : {Case{"abc", 3, 3, "defg", "abcde"}, Case{"abcde", 1, 3, "XYZ", "aXYde"},
                          Case{"abcde", 5, 5, "f", "abcde"}, Case{"abcd", 4, 4, "\xF0\x9F\x98\x80", "abcd"},
                          Case{"abc", 3, 3, "\xF0\x9F\x98\x80!", "abc\xF0\x9F\x98\x80"}}) {
        field->setText(c.before);
        field->setSelection(c.selBegin, c.selEnd);
        stage->textInput(c.typed);
        EXPECT_EQ(field->text(), Text(c.after)) << c.before << " + " << c.typed;
    }
    // A paste goes through the same limit and the restriction.
    field->setText("ab");
    field->setRestrict(Text("a-z"));
    Clipboard::current()->setText("1xyz2w");
    keys({86}, {.ctrl = true});
    EXPECT_EQ(field->text(), "abxyz");
    // So does a committed composition.
    field->setText("abcd");
    stage->composition("WXYZ");
    stage->textInput("WXYZ");
    EXPECT_EQ(field->text(), "abcdw");
}

TEST_F(TextEditingTest, CompositionArrivesInPiecesAndIsCommittedOrCancelled) {
    field->setText("abcd");
    field->setSelection(2, 2);
    const auto compositionBox = stage->compositionRect();
    // Each update replaces the last; the cursor counts characters.
    for (const char* piece : {"k", "\xE3\x81\x8B", "\xE3\x81\x8B\xE3\x82\x93", "\xE6\xBC\xA2\xE5\xAD\x97"})
        stage->composition(piece);
    EXPECT_EQ(field->text(), "abcd");  // not typed yet
    EXPECT_EQ(field->displayedText(), u"ab\u6F22\u5B57cd");
    std::vector<std::pair<int, int>> underlined;
    for (const auto& r : field->displayedRuns())
        if (*r.format.underline) underlined.emplace_back(r.begin, r.end);
    EXPECT_EQ(underlined, (std::vector<std::pair<int, int>>{{2, 4}}));
    EXPECT_EQ(stage->compositionRect(), compositionBox);  // the input method's window stays put
    stage->composition("\xE6\xBC\xA2\xE5\xAD\x97", 1);
    EXPECT_EQ(field->shownCaret(), (Rectangle{2 + 3 * 7, 2, 0, 10}));  // after the first composed character
    // A long commit comes as several pieces of text input.
    stage->textInput("\xE6\xBC\xA2");
    stage->textInput("\xE5\xAD\x97");
    EXPECT_EQ(field->text(),
              "ab\xE6\xBC\xA2\xE5\xAD\x97"
              "cd");
    EXPECT_EQ(field->composition(), u"");
    EXPECT_EQ(field->caretIndex(), 4);

    // Over a selection: shown in its place, committed in its place.
    field->setSelection(1, 5);
    stage->composition("Z");
    EXPECT_EQ(field->displayedText(), u"aZd");
    stage->textInput("Z");
    EXPECT_EQ(field->text(), "aZd");

    // Cancelled: the text and its look come back.
    stage->composition("q");
    EXPECT_EQ(field->displayedText(), u"aZqd");
    stage->composition("");
    EXPECT_EQ(field->displayedText(), u"aZd");
    // Losing the focus cancels it too.
    stage->composition("q");
    stage->setFocus(nullptr);
    EXPECT_EQ(field->displayedText(), u"aZd");
    EXPECT_EQ(field->text(), "aZd");
}

TEST_F(TextEditingTest, ScrollingKeepsTheCaretVisible) {
    int scrolls = 0;
    auto sub = field->addEventListener(Event::SCROLL, [&](Event&) { ++scrolls; });
    // One line, 5 characters wide.
    field->setFieldSize(4 + 35, 14);
    stage->textInput("0123456789");
    EXPECT_DOUBLE_EQ(field->maxScrollH(), 35);
    EXPECT_DOUBLE_EQ(field->scrollH(), 35);
    EXPECT_EQ(field->caretBounds(10).x, 2 + 70 - 35);
    keys({kHome});
    EXPECT_DOUBLE_EQ(field->scrollH(), 0);
    keys({kRight, kRight, kRight, kRight, kRight, kRight});
    EXPECT_DOUBLE_EQ(field->scrollH(), 7);         // the caret at 42 just fits: 42 - 35
    EXPECT_EQ(field->caretIndexAtPoint(2, 5), 1);  // a click reads through the scroll
    EXPECT_GE(scrolls, 3);
    field->setText("01");
    EXPECT_DOUBLE_EQ(field->scrollH(), 0);  // held to the new maximum

    // Three lines tall, six lines of text.
    field->setMultiline(true);
    field->setFieldSize(200, 4 + 30);
    field->setText("");
    stage->textInput("l1\nl2\nl3\nl4\nl5\nl6");
    EXPECT_EQ(field->maxScrollV(), 4);
    EXPECT_EQ(field->scrollV(), 4);
    EXPECT_EQ(field->bottomScrollV(), 6);
    keys({kUp, kUp, kUp, kUp});  // the second line
    EXPECT_EQ(field->scrollV(), 2);
    keys({kDown, kDown});
    EXPECT_EQ(field->scrollV(), 2);  // the fourth line is still shown
    keys({kDown});
    EXPECT_EQ(field->scrollV(), 3);
    EXPECT_EQ(field->caretBounds(field->caretIndex()).y, 2 + 20);  // the fifth line, third from the top
    // A page is the lines shown less one.
    keys({33});
    EXPECT_EQ(field->caretIndex(), 8);  // from the fifth line to the third, same column
    keys({34}, {.shift = true});
    EXPECT_EQ(selection(), (std::pair{8, 14}));
    // The wheel scrolls a line a step, within the range.
    stage->mouseWheel(20, 20, 1);
    EXPECT_EQ(field->scrollV(), 2);
    stage->mouseWheel(20, 20, -3);
    EXPECT_EQ(field->scrollV(), 4);
    field->setMouseWheelEnabled(false);
    stage->mouseWheel(20, 20, 3);
    EXPECT_EQ(field->scrollV(), 4);
    field->setScrollV(99);
    EXPECT_EQ(field->scrollV(), 4);
    field->setScrollV(-3);
    EXPECT_EQ(field->scrollV(), 1);
}

TEST_F(TextEditingTest, CopyCutAndPasteGoThroughTheClipboard) {
    const InputModifiers ctrl{.ctrl = true};
    constexpr uint32_t kA = 65, kC = 67, kV = 86, kX = 88;
    field->setText("copy me");
    field->setSelection(5, 7);
    keys({kC}, ctrl);
    EXPECT_EQ(Clipboard::current()->text(), "me");
    field->setSelection(0, 5);
    keys({kX}, ctrl);
    EXPECT_EQ(field->text(), "me");
    EXPECT_EQ(Clipboard::current()->text(), "copy ");
    keys({kEnd});
    keys({kV}, ctrl);
    EXPECT_EQ(field->text(), "mecopy ");
    // A single-line field drops line breaks; a password field gives nothing away.
    Clipboard::current()->setText("a\nb");
    keys({kV}, ctrl);
    EXPECT_EQ(field->text(), "mecopy ab");
    field->setDisplayAsPassword(true);
    keys({kA}, ctrl);
    keys({kC}, ctrl);
    keys({kX}, ctrl);
    EXPECT_EQ(Clipboard::current()->text(), "a\nb");
    EXPECT_EQ(field->text(), "mecopy ab");
    // A field the user cannot edit copies but takes no paste.
    field->setDisplayAsPassword(false);
    field->setType(TextFieldType::Dynamic);
    keys({kC}, ctrl);
    EXPECT_EQ(Clipboard::current()->text(), "mecopy ab");
    Clipboard::current()->setText("zz");
    keys({kV}, ctrl);
    EXPECT_EQ(field->text(), "mecopy ab");
}

TEST(TextStyleSheetTest, PropertiesBecomeFormats) {
    struct Case {
        const char* property;
        const char* value;
        void (*expect)(TextFormat&);  // null: nothing set
    };
    const Case cases[] = {
        {"color", "#00ff80", [](TextFormat& f) { f.color = 0x00FF80u; }},
        {"color", "red", nullptr},
        {"color", "#12345", nullptr},
        {"textDecoration", "underline", [](TextFormat& f) { f.underline = true; }},
        {"textDecoration", "NONE", [](TextFormat& f) { f.underline = false; }},
        {"textDecoration", "blink", nullptr},
        {"fontWeight", "bold", [](TextFormat& f) { f.bold = true; }},
        {"fontStyle", "italic", [](TextFormat& f) { f.italic = true; }},
        {"fontSize", "14px", [](TextFormat& f) { f.size = 14.0; }},
        {"fontSize", "-3", nullptr},
        {"fontFamily", " _sans ", [](TextFormat& f) { f.font = Text("_sans"); }},
        {"margin", "3", nullptr},
    };
    for (const Case& c : cases) {
        TextStyleSheet sheet;
        sheet.setStyle("A:Hover", {{c.property, Text(c.value)}});
        TextFormat expected;
        if (c.expect) c.expect(expected);
        EXPECT_EQ(sheet.transform("a:hover"), expected) << c.property << ": " << c.value;
        EXPECT_EQ(sheet.getStyle(" a:HOVER ").at(c.property), Text(c.value));
    }
    TextStyleSheet sheet;
    sheet.setStyle("a", {{"color", Text("#000001")}});
    sheet.setStyle("a", {});
    EXPECT_TRUE(sheet.empty());
}

TEST_F(TextEditingTest, LinksTakeTheSheetsStylesAndEventLinksDispatch) {
    field->setType(TextFieldType::Dynamic);
    field->setSelectable(false);
    field->setHtmlText("go <a href=\"event:open\">here</a> or <a href='http://x'>there</a>");
    ASSERT_EQ(field->text(), "go here or there");
    auto sheet = std::make_shared<TextStyleSheet>();
    sheet->setStyle("a:link", {{"color", Text("#0000FF")}, {"textDecoration", Text("none")}});
    sheet->setStyle("a:hover", {{"color", Text("#FF0000")}, {"textDecoration", Text("underline")}});
    sheet->setStyle("a:active", {{"color", Text("#00FF00")}, {"textDecoration", Text("underline")}});
    auto shown = [&](int i) {
        for (const auto& r : field->displayedRuns())
            if (i >= r.begin && i < r.end) return std::pair{*r.format.color, *r.format.underline};
        return std::pair{0xBADu, false};
    };
    EXPECT_EQ(shown(3), (std::pair{0u, false}));  // without a sheet, links keep their own look
    field->setStyleSheet(sheet);
    std::vector<std::string> links;
    auto sub = field->addEventListener(TextEvent::LINK,
                                       [&](Event& e) { links.push_back(static_cast<TextEvent&>(e).text.str()); });
    // Stage x of character i: the field at 10, the gutter, 7 a character, mid-character.
    auto at = [](int i) { return 12 + 7 * i + 3; };
    const std::pair blue{0x0000FFu, false}, red{0xFF0000u, true}, green{0x00FF00u, true};
    struct Step {
        const char* what;
        std::function<void()> act;
        std::pair<uint32_t, bool> here, there;
        std::vector<std::string> links;
    };
    const Step steps[] = {
        {"at rest", [] {}, blue, blue, {}},
        {"over here", [&] { stage->mouseMove(at(4), 15); }, red, blue, {}},
        {"over plain text", [&] { stage->mouseMove(at(8), 15); }, blue, blue, {}},
        {"over there", [&] { stage->mouseMove(at(12), 15); }, blue, red, {}},
        {"pressed on here", [&] { stage->mouseDown(at(5), 15); }, green, blue, {}},
        {"released on here", [&] { stage->mouseUp(at(5), 15); }, red, blue, {"open"}},
        {"a click on a web link",
         [&] { stage->mouseDown(at(12), 15), stage->mouseUp(at(12), 15); },
         blue,
         red,
         {"open"}},
        {"pressed on here, released beside it",
         [&] { stage->mouseDown(at(4), 15), stage->mouseMove(at(8), 15), stage->mouseUp(at(8), 15); },
         blue,
         blue,
         {"open"}},
        {"over here, then off the field",
         [&] { stage->mouseMove(at(4), 15), stage->mouseMove(250, 100); },
         blue,
         blue,
         {"open"}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(shown(3), s.here) << s.what;
        EXPECT_EQ(shown(13), s.there) << s.what;
        EXPECT_EQ(links, s.links) << s.what;
    }
}

}  // namespace
}  // namespace kalvo::platform
