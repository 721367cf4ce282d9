#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/skins/ProgrammaticSkin.h"

namespace kalvo::groups {

// The look of a disclosure check box: a mark over a background shape. The mark points down
// when drawn; unchecked and up it is turned -90 degrees (pointing right); the checked states
// turn it back to 0. The over states fill the background black. It reads the state from the
// check box it skins.
class TwistyCheckBoxSkin : public platform::ProgrammaticSkin {
public:
    static constexpr double SIZE = 16;
    static constexpr uint32_t DRAWN_FILL = 0x2F3B49;
    static constexpr uint32_t OVER_FILL = 0x000000;
    static constexpr uint32_t MARK_COLOR = 0xFFFFFF;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The mark's rotation and the background's fill in a state of the check box.
    static double markRotation(std::string_view state);
    static uint32_t fillColor(std::string_view state);

    // The state last drawn.
    const Text& drawnState() const { return drawnState_; }

protected:
    double measuredDefaultWidth() const override { return SIZE; }
    double measuredDefaultHeight() const override { return SIZE; }
    void draw(double w, double h) override;

private:
    Text drawnState_{"up"};
};

}  // namespace kalvo::groups
