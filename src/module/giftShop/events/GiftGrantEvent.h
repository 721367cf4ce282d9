#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo::giftShop {

// The grant panel asks for a coin transfer of `amount` to the shop's receiver; the panel leaves
// `receiverID` 0, since the shop knows its receiver.
class GiftGrantEvent : public platform::Event {
public:
    static constexpr const char* GRANT = "GiftGrantEventGrant";

    explicit GiftGrantEvent(Text type, int32_t amount = 0, int32_t receiverID = 0, bool bubbles = true)
        : Event(std::move(type), bubbles), amount(amount), receiverID(receiverID) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<GiftGrantEvent>(type(), amount, receiverID, bubbles());
    }

    int32_t amount = 0;
    int32_t receiverID = 0;
};

}  // namespace kalvo::giftShop
