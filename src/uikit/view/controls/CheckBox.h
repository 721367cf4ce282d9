#pragma once

#include <memory>

#include "platform/ui/controls/Button.h"

namespace kalvo {

// The kit's check box: a box left of its label that a click checks or unchecks (`selected`).
// Only a click dispatches "change"; setting `selected` does not. Its eight states are "up",
// "over", "down", "disabled" and the same four with "AndSelected" ("overAndSelected"); the
// skin of a state is the style of its name and "Skin" ("upAndSelectedSkin"), else the style
// "skin", else the kit's own box ("borderColor", "fillColors", "rollOverColor",
// "selectionColor", "iconColor" for the check mark).
class CheckBox : public platform::Button {
public:
    static constexpr double BOX_SIZE = 14;
    static constexpr double LABEL_GAP = 5;

    CheckBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text skinState() const override;

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;
    void drawOwnSkin(double w, double h) override;
};

using CheckBoxPtr = std::shared_ptr<CheckBox>;

}  // namespace kalvo
