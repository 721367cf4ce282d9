#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo {

// A pick of the own player in a simultaneous-choice game: raised by the game's views on its
// window (or bubbling up to it) with the picked move.
class MoveChoosenEvent : public platform::Event {
public:
    static constexpr const char* MOVE_CHOOSEN = "moveChoosen";

    MoveChoosenEvent(Text type, Value moveData, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), moveData(std::move(moveData)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<MoveChoosenEvent>(type(), moveData, bubbles(), cancelable());
    }

    Value moveData;
};

}  // namespace kalvo
