/*
 * Checks the rich text editor on a test stage: which controls it offers and how they are named,
 * bold text, the frame, focus on mobile and the colour picker. The tests build the editor through
 * make, which settles the mobile feature first, since padding, border and text area skin depend on
 * it. They then drive it with keys, clicks and pointer moves at points worked out in stage
 * coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/features/FeatureHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextField.h"
#include "platform/value/Coerce.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/KalvoRichTextEditor.h"

namespace kalvo {
namespace {

using testing::UITestStage;

class KalvoRichTextEditorTest : public ::testing::Test {
protected:
    // Switches the mobile feature off before the editor is built. With true it takes the feature
    // as it stands and turns nothing on. The editor covers (10, 10) to (370, 170) of the 400 by
    // 300 stage, which leaves room for pointing outside it.
    std::shared_ptr<KalvoRichTextEditor> make(bool mobile) {
        if (!mobile) features::disable(features::mobile);
        auto editor = std::make_shared<KalvoRichTextEditor>();
        editor->setName(Text("aboutMe"));
        editor->setWidth(360);
        editor->setHeight(160);
        editor->move(10, 10);
        ui.add(editor);
        ui.runFrames(2);
        return editor;
    }
    // Gives stage coordinates, the ones the pointer calls take, wherever the part is nested.
    Point centre(const UIComponent& c) const { return c.localToGlobal(Point{c.width() / 2, c.height() / 2}); }

    UITestStage ui{400, 300};
};

TEST_F(KalvoRichTextEditorTest, OnlyTheClientsControlsAreOfferedUnderItsNames) {
    auto editor = make(false);
    std::vector<double> sizes;
    const auto& offered = editor->fontSizeCombo()->dataProvider();
    for (const Value& v : offered->items()) sizes.push_back(v.asNumber());
    EXPECT_EQ(sizes, (std::vector<double>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24}));
    EXPECT_FALSE(editor->fontSizeCombo()->editable());
    EXPECT_EQ(editor->fontSizeCombo()->width(), 50);
    // The controls left out still exist as objects, but have no parent and so are not on display.
    // The casts give the list one element type.
    for (const UIComponent* gone : {static_cast<UIComponent*>(editor->fontFamilyCombo().get()),
                                    static_cast<UIComponent*>(editor->italicButton().get()),
                                    static_cast<UIComponent*>(editor->linkTextInput().get())})
        EXPECT_EQ(gone->parentRaw(), nullptr) << gone->classInfo().qualifiedName();
    for (const auto& rule : editor->rules()) EXPECT_EQ(rule->parentRaw(), nullptr);
    // The names are the editor's own, aboutMe from make, with a suffix for the part. The justify
    // button is the fourth of the alignment bar, index 3.
    const std::pair<const UIComponent*, const char*> names[] = {
        {editor->textArea().get(), "aboutMeTextArea"},
        {editor->fontSizeCombo().get(), "aboutMeFontSizeCombobox"},
        {editor->boldButton().get(), "aboutMeBoldButton"},
        {editor->underlineButton().get(), "aboutMeUnderlineButton"},
        {editor->bulletButton().get(), "aboutMeBulletButton"},
        {editor->colorPicker().get(), "aboutMeColorPicker"},
        {editor->alignButtons()->buttons()[3].get(), "aboutMeAlignJustify"}};
    for (const auto& [part, name] : names) EXPECT_EQ(part->name(), Text(name));
    EXPECT_EQ(editor->boldButton()->width(), 24);
    EXPECT_EQ(editor->alignButtons()->buttons()[0]->width(), 24) << "the bar's button width";
    EXPECT_EQ(editor->alignButtons()->buttons()[0]->styleName(), Text("StandardButton"));
    EXPECT_FALSE(editor->border()->visible()) << "the framework's own border is hidden";
}

TEST_F(KalvoRichTextEditorTest, TypedTextMadeBoldByTheBoldButtonIsBoldHtml) {
    auto editor = make(false);
    auto& area = *editor->textArea();
    area.setFocus();
    ui.type("hello");
    ASSERT_EQ(editor->text(), Text("hello"));
    ui.key(36, 0, {.shift = true});  // shift + home: the typed word
    // The selection has to cover all five letters before bold is clicked, otherwise the markup
    // would not enclose the whole word.
    ASSERT_EQ(area.selectionBeginIndex(), 0);
    ASSERT_EQ(area.selectionEndIndex(), 5);
    int changes = 0;
    // Attached after the typing, so the one change counted is the bold click and not the letters.
    auto listening = editor->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; });
    Point bold = centre(*editor->boldButton());
    ui.click(bold.x, bold.y);
    EXPECT_TRUE(editor->boldButton()->selected());
    // Searches for a piece of the markup, since the text is wrapped in further tags such as the
    // one with the font face.
    EXPECT_NE(editor->htmlText().str().find("<B>hello</B>"), std::string::npos) << editor->htmlText().str();
    EXPECT_EQ(changes, 1);
    EXPECT_NE(editor->htmlText().str().find("FACE=\"kalvoFont\""), std::string::npos) << "the client's font";
}

TEST_F(KalvoRichTextEditorTest, WithoutMobileThePaddingIsTenAndTheEditorDrawsTheFrame) {
    auto editor = make(false);
    auto& area = *editor->textArea();
    EXPECT_EQ(area.getStyleNumber("paddingRight", 0), 10);
    // One point on the left edge at half height, where the frame must show, and one 3 pixels in
    // from the lower right corner, within the padding of 10 and so clear of text.
    Point edge = area.localToGlobal(Point{0, area.height() / 2});
    Point inside = area.localToGlobal(Point{area.width() - 3, area.height() - 3});
    EXPECT_EQ(ui.pixel(edge.x, edge.y), UITestStage::kBorderColor);
    EXPECT_EQ(ui.pixel(inside.x, inside.y), KalvoRichTextEditor::FIELD_COLOR);
    EXPECT_EQ(area.getStyle("borderStyle").asText(), Text("none")) << "no border skin of its own";
}

TEST_F(KalvoRichTextEditorTest, OnMobileTheTextAreaKeepsItsSkinAndApplyFocusInstallsOneClickHandler) {
    auto editor = make(true);
    auto& area = *editor->textArea();
    EXPECT_NE(area.getStyleNumber("paddingRight", 0), 10);
    EXPECT_EQ(area.getStyle("borderStyle").asText(), Text("solid"));
    area.textField()->setText(Text("some text"));
    // Called twice on purpose: the keyboard is asked for each time, giving 2, while the click
    // handler must go in once.
    editor->applyFocus();
    editor->applyFocus();
    EXPECT_EQ(editor->softKeyboardRequests(), 2);
    EXPECT_TRUE(editor->clickHandlerInstalled());
    EXPECT_EQ(area.selectionBeginIndex(), 0);

    // Sends the click straight to the field, without a pointer press on the stage, so the test
    // alone decides whether the field has focus.
    auto clickField = [&] { area.textField()->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK))); };
    area.setSelection(2, 2);
    clickField();
    EXPECT_EQ(editor->softKeyboardRequests(), 2) << "a click on the focused field moves nothing";
    EXPECT_EQ(area.selectionBeginIndex(), 2);
    // Without focus the same click asks for the keyboard and moves the caret from 2 to 9, the
    // length of "some text".
    ui.stage().setFocus(nullptr);
    clickField();
    EXPECT_EQ(editor->softKeyboardRequests(), 3) << "one handler, one request";
    EXPECT_EQ(area.selectionBeginIndex(), 9) << "the caret after the last character";
    editor->destroy();
    EXPECT_FALSE(editor->clickHandlerInstalled());
}

TEST_F(KalvoRichTextEditorTest, TheColorPickerStartsWhiteAndSwapsItsStyleOnRollOver) {
    auto editor = make(false);
    auto& picker = *editor->colorPicker();
    EXPECT_EQ(picker.selectedColor(), 0xFFFFFFu);
    EXPECT_FALSE(picker.swatch()->visible());
    EXPECT_EQ(picker.styleName(), Text("kalvoColorPicker"));
    Point over = centre(picker);
    ui.moveTo(over.x, over.y);
    EXPECT_EQ(picker.styleName(), Text("kalvoColorPickerOver"));
    // Lies outside the editor, which ends at (370, 170).
    ui.moveTo(395, 295);
    EXPECT_EQ(picker.styleName(), Text("kalvoColorPicker"));
    // Done while the pointer is away and the normal style is back, so a listener left behind would
    // show at the next move.
    editor->destroy();
    ui.moveTo(over.x, over.y);
    EXPECT_EQ(picker.styleName(), Text("kalvoColorPicker")) << "destroy removes the roll-over listener";
}

}  // namespace
}  // namespace kalvo
