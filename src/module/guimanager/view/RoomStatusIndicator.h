#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {

// The room status on screen: one view state per status ("changing", "reconnecting",
// "roomEntered", "saving", "fixing"; the empty text is the base state) and the value the
// setter passed with it.
class RoomStatusIndicator : public platform::UIComponent {
public:
    static constexpr double SIZE = 16;

    RoomStatusIndicator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Value extraData;
    // The colour shown for the current state.
    uint32_t stateColor() const;

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;
};

using RoomStatusIndicatorPtr = std::shared_ptr<RoomStatusIndicator>;

}  // namespace kalvo
