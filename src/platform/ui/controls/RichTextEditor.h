#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/TextInput.h"

namespace kalvo::platform {

// An editor of formatted text: a text area over a toolbar whose controls format the text area's
// selection (or, without one, what is typed next): font family and size lists, bold, italic and
// underline, a colour picker, an alignment bar (left, center, right, justify), a bullet button
// that starts or ends bullet lines, and a link field (Enter links the selection to its text).
// The toolbar follows the format of the selection. htmlText is the text area's HTML; a change
// of the text or its format dispatches "change".
class RichTextEditor : public VBox {
public:
    static constexpr const char* BULLET = "\u2022 ";

    RichTextEditor();
    ~RichTextEditor() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text htmlText() const;
    void setHtmlText(const Text& html);
    Text text() const;

    // The parts, made with the children (null before).
    const std::shared_ptr<TextArea>& textArea() const { return textArea_; }
    const std::shared_ptr<HBox>& toolbar() const { return toolbar_; }
    // The row of the bold, italic and underline buttons.
    const std::shared_ptr<HBox>& toolBar2() const { return toolBar2_; }
    const std::shared_ptr<ComboBox>& fontFamilyCombo() const { return fontFamilyCombo_; }
    const std::shared_ptr<ComboBox>& fontSizeCombo() const { return fontSizeCombo_; }
    const std::shared_ptr<Button>& boldButton() const { return boldButton_; }
    const std::shared_ptr<Button>& italicButton() const { return italicButton_; }
    const std::shared_ptr<Button>& underlineButton() const { return underlineButton_; }
    const std::shared_ptr<ColorPicker>& colorPicker() const { return colorPicker_; }
    const std::shared_ptr<ToggleButtonBar>& alignButtons() const { return alignButtons_; }
    const std::shared_ptr<Button>& bulletButton() const { return bulletButton_; }
    const std::shared_ptr<TextInput>& linkTextInput() const { return linkTextInput_; }
    // The vertical rules between the toolbar's groups.
    const std::vector<std::shared_ptr<UIComponent>>& rules() const { return rules_; }
    // The frame around the whole editor.
    const std::shared_ptr<UIComponent>& border() const { return border_; }

    // The font families and sizes the lists offer.
    std::vector<Text> fontFamilyArray{Text("_sans"),   Text("_serif"),  Text("_typewriter"), Text("Arial"),
                                      Text("Courier"), Text("Georgia"), Text("Verdana")};
    std::vector<double> fontSizeArray{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    void setFontSizeArray(std::vector<double> sizes);

    // Applies a format to the selection, else to what is typed next.
    void applyFormat(const TextFormat& format);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void rememberSelection();
    void showSelectionFormat();
    void toggleBullets();
    void changed();

    std::shared_ptr<TextArea> textArea_;
    std::shared_ptr<HBox> toolbar_;
    std::shared_ptr<HBox> toolBar2_;
    std::shared_ptr<ComboBox> fontFamilyCombo_;
    std::shared_ptr<ComboBox> fontSizeCombo_;
    std::shared_ptr<Button> boldButton_;
    std::shared_ptr<Button> italicButton_;
    std::shared_ptr<Button> underlineButton_;
    std::shared_ptr<ColorPicker> colorPicker_;
    std::shared_ptr<ToggleButtonBar> alignButtons_;
    std::shared_ptr<Button> bulletButton_;
    std::shared_ptr<TextInput> linkTextInput_;
    std::vector<std::shared_ptr<UIComponent>> rules_;
    std::shared_ptr<UIComponent> border_;
    int selectionBegin_ = 0;
    int selectionEnd_ = 0;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::RichTextEditor;
}  // namespace kalvo
