#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

// Raised (bubbling) by the pet panel when the user wants to buy a pet like the one shown; carries
// the name of the pet's owner for the shop.
class DirectPurchasePetEvent : public platform::Event {
public:
    static constexpr std::string_view DIRECT_PURCHASE_PET = "directPurchasePet";

    DirectPurchasePetEvent(Text type, Text userName, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), userName(std::move(userName)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override {
        return std::make_shared<DirectPurchasePetEvent>(type(), userName, bubbles(), cancelable());
    }

    Text userName;
};

}  // namespace kalvo
