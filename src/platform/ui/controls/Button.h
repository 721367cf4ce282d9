#pragma once

#include <memory>
#include <unordered_map>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

// A push button: a label and an optional icon, centred inside the paddings, over a skin
// for its state. The state follows the pointer: "up", "over" (pointer over it), "down"
// (pressed, until released anywhere) and "disabled"; a selected toggle button's states are
// "selectedUp", "selectedOver", "selectedDown" and "selectedDisabled".
//
// The skin of a state is the style of its name and "Skin" ("upSkin", "selectedOverSkin"),
// else the style "skin": a display object, or a class (or class name) made once per state.
// Without one, the button draws its own from the styles "fillColors" (up), "rollOverColor"
// (over), "selectionColor" (down and selected), "borderColor", "borderThickness" and
// "cornerRadius"; disabled, at half the fill's opacity.
//
// A click on a toggle button flips `selected` and dispatches "change". A disabled button
// takes no pointer events, so it is never clicked.
class Button : public UIComponent {
public:
    Button();
    ~Button() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& label() const { return label_; }
    // A given label ends a declared one; a declared label is looked up again on every change of
    // the runtime's texts.
    void setLabel(const Text& label);
    void setLabel(texts::TextRef<0> label);
    const DisplayObjectPtr& icon() const { return icon_; }
    // A display object, a class or a class name; anything else removes the icon.
    void setIcon(const Value& icon);
    bool toggle() const { return toggle_; }
    void setToggle(bool v);
    bool selected() const { return selected_; }
    // Sets the state without "change" (that is for the user's clicks).
    void setSelected(bool v);
    void setEnabled(bool v) override;

    // The name of the state shown now ("up", "selectedOver", ...): its skin is the style of
    // that name and "Skin". A subclass may name its states otherwise.
    virtual Text skinState() const;
    // The skin shown, null while the button draws its own.
    const DisplayObjectPtr& currentSkin() const { return currentSkin_; }
    const TextFieldPtr& textField() const { return field_; }

    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // The look drawn when no skin style is set.
    virtual void drawOwnSkin(double w, double h);

private:
    enum class Phase { Up, Over, Down };
    void setPhase(Phase p);
    void onClick();
    DisplayObjectPtr skinFor(const Text& state);
    void showLabel(const Text& label);

    Text label_;
    DisplayObjectPtr icon_;
    TextFieldPtr field_;
    bool toggle_ = false;
    bool selected_ = false;
    bool pointerOver_ = false;
    bool pressed_ = false;
    bool labelChanged_ = true;
    Phase phase_ = Phase::Up;
    std::unordered_map<Text, DisplayObjectPtr> skins_;
    DisplayObjectPtr currentSkin_;
    Subscription stageRelease_;
    // Last: ended before the rest of the button goes.
    BoundText declaredLabel_;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Button;
using platform::ButtonPtr;
}  // namespace kalvo
