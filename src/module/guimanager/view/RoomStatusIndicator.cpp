/*
 * Fills itself with the colour of the current view state. One table gives both the states
 * registered in the constructor and the colours looked up when drawing, so the two stay in step.
 */
#include "module/guimanager/view/RoomStatusIndicator.h"

#include <string_view>

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

namespace {

struct StateLook {
    std::string_view name;
    uint32_t color;
};

// The base state (the empty name) is grey; the others tell their kind by colour.
constexpr StateLook kLooks[] = {
    {"", 0x808080},       {"changing", 0xFFCC00}, {"reconnecting", 0xFF6600}, {"roomEntered", 0x00CC00},
    {"saving", 0x0099FF}, {"fixing", 0xCC00CC},
};

}  // namespace

RoomStatusIndicator::RoomStatusIndicator() {
    for (const auto& look : kLooks)
        if (!look.name.empty()) addState(platform::State{Text(look.name), Text(), {}});
    // The colour is read only while drawing, so a state change has to ask for a redraw.
    addEventListener(Text("currentStateChange"), [this](platform::Event&) { invalidateDisplayList(); }).detach();
}

uint32_t RoomStatusIndicator::stateColor() const {
    for (const auto& look : kLooks)
        if (look.name == currentState().view()) return look.color;
    // A state without a row gets the first row's colour, so grey must stay first.
    return kLooks[0].color;
}

void RoomStatusIndicator::measure() {
    setMeasuredWidth(SIZE);
    setMeasuredHeight(SIZE);
}

void RoomStatusIndicator::updateDisplayList(double w, double h) {
    graphics().clear();
    graphics().beginFill(stateColor());
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

}  // namespace kalvo
