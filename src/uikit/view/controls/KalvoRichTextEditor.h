#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/RichTextEditor.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The kit's editor for short formatted texts (the own profile's free-text entries): the
// framework's editor trimmed to what the client supports (no font family, italic or link
// controls, sizes 8 to 24) and restyled: light text on a dark field with the client's icons.
// Without the feature "mobile" it draws its own rounded frame around the text area.
class KalvoRichTextEditor : public RichTextEditor {
public:
    static constexpr uint32_t FIELD_COLOR = 0x000A14;

    KalvoRichTextEditor();
    ~KalvoRichTextEditor() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Removes every listener the editor added; its owner calls it when editing ends.
    void destroy();
    // Caret to the start and the focus to the text area; on mobile builds also the soft keyboard.
    void applyFocus();
    // The click handler of mobile builds: a click on a text field without the focus focuses the
    // text area, asks for the soft keyboard and puts the caret after the last character.
    void onClick(Event& event);

    bool mobile() const { return mobile_; }
    // How often the soft keyboard was asked for, and whether the click handler is installed.
    int softKeyboardRequests() const { return softKeyboardRequests_; }
    bool clickHandlerInstalled() const { return clickHandler_.active(); }

protected:
    void updateDisplayList(double w, double h) override;

private:
    void customize();
    void completed();
    void selectWhite();
    void drawFieldFrame();
    void requestSoftKeyboard();

    bool mobile_ = false;
    bool drawsFrame_ = false;
    bool completed_ = false;
    int softKeyboardRequests_ = 0;
    std::vector<Subscription> listeners_;
    Subscription clickHandler_;
};

}  // namespace kalvo
