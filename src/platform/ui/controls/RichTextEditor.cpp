/*
 * Builds a text area above a toolbar and turns each toolbar action into an edit of the text area's
 * field. Mouse-up, key-up and change events store the field's selection in selectionBegin_ and
 * selectionEnd_, and the toolbar handlers work on that stored range, not on the field's current
 * one. A handler fills one property of a TextFormat and passes it to applyFormat, while the bullet
 * button rewrites whole lines instead. In the other direction, showSelectionFormat copies the
 * format found at the stored range back into the controls. Nearly everything here needs the parts
 * that createChildren makes.
 */
#include "platform/ui/controls/RichTextEditor.h"

#include <algorithm>
#include <string>

#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/value/Coerce.h"

namespace kalvo::platform {

namespace {

// A one-pixel frame in "borderColor" around its area.
class EditorFrame : public UIComponent {
protected:
    void updateDisplayList(double w, double h) override {
        Graphics& g = graphics();
        g.clear();
        g.beginFill(styleColor(*this, "borderColor", 0xAAB3B3));
        g.drawRect(0, 0, w, 1);
        g.drawRect(0, h - 1, w, 1);
        g.drawRect(0, 0, 1, h);
        g.drawRect(w - 1, 0, 1, h);
        g.endFill();
    }
};

class VRule : public UIComponent {
public:
    VRule() {
        setWidth(2);
        setHeight(20);
    }

protected:
    void updateDisplayList(double w, double h) override {
        graphics().clear();
        graphics().beginFill(styleColor(*this, "strokeColor", 0xC4CCCC));
        // Paints at most one pixel of the two-pixel width, so the rest stays as a blank strip to
        // the right of the line.
        graphics().drawRect(0, 0, std::min(w, 1.0), h);
        graphics().endFill();
    }
};

// Starts from a blank format and lets the callback fill in what it wants. The other properties
// stay unset, so a click on bold says nothing about font or colour.
template <class F>
TextFormat formatWith(F set) {
    TextFormat f;
    set(f);
    return f;
}

std::shared_ptr<Button> toggle(const char* label) {
    auto b = std::make_shared<Button>();
    b->setLabel(Text(label));
    b->setToggle(true);
    return b;
}

std::shared_ptr<ArrayCollection> itemsOf(const std::vector<double>& sizes) {
    ValueList items;
    for (double s : sizes) items.push_back(Value(s));
    return std::make_shared<ArrayCollection>(std::move(items));
}

}  // namespace

RichTextEditor::RichTextEditor() {
    setStyle(Text("verticalGap"), Value(2));
    setStyle(Text("paddingLeft"), Value(2));
    setStyle(Text("paddingRight"), Value(2));
    setStyle(Text("paddingTop"), Value(2));
    setStyle(Text("paddingBottom"), Value(2));
}

RichTextEditor::~RichTextEditor() = default;

// The order of addChild calls matters twice: it stacks the box from top to bottom, and it puts the
// frame, added first, behind the text area and toolbar.
void RichTextEditor::createChildren() {
    VBox::createChildren();
    border_ = std::make_shared<EditorFrame>();
    // The frame covers the whole editor, so it must take no slot in the vertical layout and no
    // mouse input. updateDisplayList gives it its size instead.
    border_->setIncludeInLayout(false);
    border_->setMouseEnabled(false);
    addChild(border_);

    textArea_ = std::make_shared<TextArea>();
    textArea_->setPercentWidth(100);
    textArea_->setPercentHeight(100);
    const auto& field = textArea_->textField();
    for (const char* type : {MouseEvent::MOUSE_UP, KeyboardEvent::KEY_UP})
        partListeners_.push_back(field->addEventListener(Text(type), [this](Event&) {
            rememberSelection();
            showSelectionFormat();
        }));
    // An edit moves the caret, so the stored range is refreshed before listeners hear of the
    // change. A listener that calls applyFormat then works on the current range.
    partListeners_.push_back(textArea_->addEventListener(Text(Event::CHANGE), [this](Event&) {
        rememberSelection();
        changed();
    }));
    addChild(textArea_);

    toolbar_ = std::make_shared<HBox>();
    toolbar_->setPercentWidth(100);
    toolbar_->setStyle(Text("horizontalGap"), Value(2));
    toolbar_->setStyle(Text("verticalAlign"), Value(Text("middle")));
    // Makes a separator and also keeps it in rules_, which is how rules() can hand them out later.
    auto rule = [this] {
        auto r = std::make_shared<VRule>();
        rules_.push_back(r);
        return r;
    };

    fontFamilyCombo_ = std::make_shared<ComboBox>();
    {
        ValueList families;
        // The families are copied into the list once, here. Entries added to fontFamilyArray
        // afterwards do not reach the combo box.
        for (const Text& f : fontFamilyArray) families.push_back(Value(f));
        fontFamilyCombo_->setDataProvider(std::make_shared<ArrayCollection>(std::move(families)));
    }
    partListeners_.push_back(fontFamilyCombo_->addEventListener(Text(Event::CHANGE), [this](Event&) {
        applyFormat(formatWith([&](TextFormat& f) { f.font = fontFamilyCombo_->selectedItem().asText(); }));
    }));
    fontSizeCombo_ = std::make_shared<ComboBox>();
    fontSizeCombo_->setDataProvider(itemsOf(fontSizeArray));
    partListeners_.push_back(fontSizeCombo_->addEventListener(Text(Event::CHANGE), [this](Event&) {
        applyFormat(formatWith([&](TextFormat& f) { f.size = fontSizeCombo_->selectedItem().asNumber(); }));
    }));

    toolBar2_ = std::make_shared<HBox>();
    toolBar2_->setStyle(Text("horizontalGap"), Value(1));
    boldButton_ = toggle("B");
    partListeners_.push_back(boldButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) {
        applyFormat(formatWith([&](TextFormat& f) { f.bold = boldButton_->selected(); }));
    }));
    italicButton_ = toggle("I");
    partListeners_.push_back(italicButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) {
        applyFormat(formatWith([&](TextFormat& f) { f.italic = italicButton_->selected(); }));
    }));
    underlineButton_ = toggle("U");
    partListeners_.push_back(underlineButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) {
        applyFormat(formatWith([&](TextFormat& f) { f.underline = underlineButton_->selected(); }));
    }));
    for (const auto& b : {boldButton_, italicButton_, underlineButton_}) toolBar2_->addChild(b);

    colorPicker_ = std::make_shared<ColorPicker>();
    partListeners_.push_back(colorPicker_->addEventListener(Text(Event::CHANGE), [this](Event&) {
        applyFormat(formatWith([&](TextFormat& f) { f.color = colorPicker_->selectedColor(); }));
    }));

    alignButtons_ = std::make_shared<ToggleButtonBar>(4);
    const char* alignLabels[] = {"L", "C", "R", "J"};
    // The button order is a contract: the handler below maps index to alignment through its own
    // table, and showSelectionFormat casts the alignment straight to an index. All three orders
    // have to agree.
    for (std::size_t i = 0; i < 4; ++i) alignButtons_->buttons()[i]->setLabel(Text(alignLabels[i]));
    partListeners_.push_back(alignButtons_->addEventListener(Text(ToggleButtonBar::ITEM_CLICK), [this](Event&) {
        const TextFormatAlign aligns[] = {TextFormatAlign::Left, TextFormatAlign::Center, TextFormatAlign::Right,
                                          TextFormatAlign::Justify};
        // The clamp keeps the table lookup in range: an index of -1, for instance, becomes 0 and
        // gives Left.
        applyFormat(
            formatWith([&](TextFormat& f) { f.align = aligns[std::clamp(alignButtons_->selectedIndex(), 0, 3)]; }));
    }));

    bulletButton_ = toggle("*");
    partListeners_.push_back(
        bulletButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { toggleBullets(); }));

    linkTextInput_ = std::make_shared<TextInput>();
    linkTextInput_->setWidth(80);
    partListeners_.push_back(linkTextInput_->addEventListener(Text(TextInput::ENTER), [this](Event&) {
        const Text url = linkTextInput_->text();
        // A null text is replaced by an empty one, so the format is never handed a null link.
        applyFormat(formatWith([&](TextFormat& f) { f.url = url.isNull() ? Text("") : url; }));
    }));

    // A braced list is evaluated from left to right, so the rule() calls fill rules_ in the same
    // order as the separators appear in the toolbar.
    for (const std::shared_ptr<UIComponent>& c : std::vector<std::shared_ptr<UIComponent>>{
             fontFamilyCombo_, fontSizeCombo_, rule(), toolBar2_, rule(), colorPicker_, rule(), alignButtons_, rule(),
             bulletButton_, rule(), linkTextInput_})
        toolbar_->addChild(c);
    addChild(toolbar_);
}

// Before the children exist only the array is stored, and createChildren reads it when it builds
// the combo box. Later calls replace the list at once. Assigning fontSizeArray directly skips that
// step.
void RichTextEditor::setFontSizeArray(std::vector<double> sizes) {
    fontSizeArray = std::move(sizes);
    if (fontSizeCombo_) fontSizeCombo_->setDataProvider(itemsOf(fontSizeArray));
}

Text RichTextEditor::htmlText() const {
    return textArea_ ? textArea_->textField()->htmlText() : Text("");
}

// Can be called before the editor is shown: initialize is run first because the field is needed on
// the next line. changed() is not called from here.
void RichTextEditor::setHtmlText(const Text& html) {
    if (!textArea_) initialize();
    textArea_->textField()->setHtmlText(html);
    // The old offsets refer to the text just replaced, so the range collapses to the start. Until
    // a new selection is stored, applyFormat changes the format for typing.
    selectionBegin_ = selectionEnd_ = 0;
    textArea_->invalidateDisplayList();
}

Text RichTextEditor::text() const {
    return textArea_ ? textArea_->text() : Text("");
}

void RichTextEditor::rememberSelection() {
    const auto& field = textArea_->textField();
    selectionBegin_ = field->selectionBeginIndex();
    selectionEnd_ = field->selectionEndIndex();
}

// The stored range is half-open: 3 to 8 formats the characters 3 to 7. Without a range the format
// goes into the field's default format. Before the children exist the call does nothing.
void RichTextEditor::applyFormat(const TextFormat& format) {
    if (!textArea_) return;
    const auto& field = textArea_->textField();
    if (selectionBegin_ < selectionEnd_) {
        field->setTextFormat(format, selectionBegin_, selectionEnd_);
    } else {
        // Begins with the current default, because a format from the toolbar carries a single
        // property and the others have to come from somewhere.
        TextFormat next = field->defaultTextFormat();
        next.merge(format);
        field->setDefaultTextFormat(next);
    }
    textArea_->invalidateDisplayList();
    changed();
}

// Reads the format of the stored range, or of one character when there is only a caret. With an
// empty field there is no character to ask about, so the controls keep their state.
void RichTextEditor::showSelectionFormat() {
    const auto& field = textArea_->textField();
    const int length = field->length();
    if (length == 0) return;
    // With length 5 and the caret at 5, begin becomes 4 and end stays 5, so the last character is
    // read. With the caret at 2, begin is 2 and end becomes 3, the character after the caret.
    const int begin = std::min(selectionBegin_, length - 1);
    const int end = selectionEnd_ > begin ? selectionEnd_ : begin + 1;
    const TextFormat f = field->getTextFormat(begin, std::min(end, length));
    // A property the field leaves unset shows as a released button. Colour, alignment and size
    // instead leave their control as it was.
    boldButton_->setSelected(f.bold.value_or(false));
    italicButton_->setSelected(f.italic.value_or(false));
    underlineButton_->setSelected(f.underline.value_or(false));
    if (f.color) colorPicker_->setSelectedColor(*f.color);
    if (f.align) alignButtons_->setSelectedIndex(static_cast<int>(*f.align));
    if (f.size) {
        const auto& sizes = fontSizeArray;
        // Sizes are compared exactly. A size that is not offered, such as 13 with the default
        // list, leaves the combo box on its previous entry.
        const auto it = std::find(sizes.begin(), sizes.end(), *f.size);
        if (it != sizes.end()) fontSizeCombo_->setSelectedIndex(static_cast<int>(it - sizes.begin()));
    }
}

void RichTextEditor::toggleBullets() {
    // The lines that the selection touches start with the bullet, or lose it. Indices are the
    // field's, in UTF-16 units.
    const auto& field = textArea_->textField();
    const std::u16string text = field->utf16();
    const std::u16string bullet = Text(BULLET).toUtf16();
    const std::size_t length = text.size();
    // The stored range may reach past the end of a text that has since become shorter, so both
    // ends are clamped before they index the string. The loop below then moves begin back to the
    // start of its line.
    std::size_t begin = static_cast<std::size_t>(std::clamp(selectionBegin_, 0, static_cast<int>(length)));
    const std::size_t end =
        static_cast<std::size_t>(std::clamp(selectionEnd_, static_cast<int>(begin), static_cast<int>(length)));
    while (begin > 0 && text[begin - 1] != u'\r' && text[begin - 1] != u'\n') --begin;
    // The button's state decides for all touched lines together, so lines that already match it
    // pass through unchanged.
    const bool add = bulletButton_->selected();
    std::u16string out = text.substr(0, begin);
    std::size_t pos = begin;
    // Takes one line per round. For "ab\rcd\ref" with the range 1 to 4, begin moves to 0, "ab" and
    // "cd" get a bullet, then pos is 6, past the end of the range, and "ef" is copied unchanged.
    while (true) {
        std::size_t lineEnd = text.find_first_of(u"\r\n", pos);
        if (lineEnd == std::u16string::npos) lineEnd = length;
        std::u16string line = text.substr(pos, lineEnd - pos);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. It also keeps a line from getting a second bullet.
        const bool has = line.rfind(bullet, 0) == 0;
        if (add && !has) line = bullet + line;
        if (!add && has) line = line.substr(bullet.size());
        out += line;
        // The last line has no break to copy. Setting pos to length makes the final substr return
        // an empty string.
        if (lineEnd >= length) {
            pos = length;
            break;
        }
        out += text[lineEnd];
        pos = lineEnd + 1;
        // The comparison is strict, so a range that ends exactly at the start of a line still
        // includes that line.
        if (pos > end) break;
    }
    out += text.substr(pos);
    field->replaceText(0, static_cast<int>(length), Text::fromUtf16(out));
    textArea_->invalidateDisplayList();
    changed();
}

void RichTextEditor::changed() {
    dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
}

void RichTextEditor::updateDisplayList(double w, double h) {
    VBox::updateDisplayList(w, h);
    // VBox leaves the frame out of its layout, so it is stretched over the full area here on each
    // update.
    border_->move(0, 0);
    border_->setActualSize(w, h);
}

}  // namespace kalvo::platform
