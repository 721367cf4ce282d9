#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace kalvo {

// The small message window of alerts and error dialogs: a title, a text and a row of buttons
// on a framed background. It draws itself only; what a button does is its owner's handler.
class AlertWindow : public Sprite {
public:
    struct Button {
        Text label;
        uint32_t detail = 0;  // handed to the handler when the button is pressed
    };

    static constexpr double kWidth = 320;
    static constexpr double kPadding = 12;
    static constexpr double kButtonWidth = 80;
    static constexpr double kButtonHeight = 24;

    static std::shared_ptr<AlertWindow> create(const Text& title, const Text& text, std::vector<Button> buttons);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const TextFieldPtr& titleField() const { return title_; }
    const TextFieldPtr& textField() const { return text_; }
    // The button areas in order, each a sprite with its label as child.
    const std::vector<SpritePtr>& buttons() const { return buttonSprites_; }

    using ButtonHandler = std::function<void(uint32_t detail)>;
    void setButtonHandler(ButtonHandler handler) { handler_ = std::move(handler); }
    // What a click on button index does.
    void press(std::size_t index);

    // Puts the window on top of parent, centred on the stage when there is one.
    void showOver(DisplayObjectContainer& parent);
    // Takes the window off the screen; harmless when it is not shown.
    void close();
    bool isOpen() const { return parent() != nullptr; }

    AlertWindow() = default;

private:
    void build(const Text& title, const Text& text, std::vector<Button> buttons);

    TextFieldPtr title_;
    TextFieldPtr text_;
    std::vector<SpritePtr> buttonSprites_;
    std::vector<uint32_t> details_;
    std::vector<Subscription> clicks_;
    ButtonHandler handler_;
};

}  // namespace kalvo
