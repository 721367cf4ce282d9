#pragma once

#include <memory>

#include "domain/profile/Friends.gen.h"
#include "platform/events/Event.h"

namespace kalvo::profile2 {

// The styles tab's request to buy a look the shown user wears: a stored style, or none for the
// look worn now. It bubbles up to the window.
class DirectPurchaseEvent : public platform::Event {
public:
    static constexpr const char* DIRECT_PURCHASE_AVATAR = "directPurchaseAvatar";

    explicit DirectPurchaseEvent(std::shared_ptr<AvatarStyle> avatarStyle = nullptr, bool bubbles = true)
        : Event(Text(DIRECT_PURCHASE_AVATAR), bubbles), avatarStyle(std::move(avatarStyle)) {}
    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<DirectPurchaseEvent>(avatarStyle, bubbles());
    }

    std::shared_ptr<AvatarStyle> avatarStyle;
};

}  // namespace kalvo::profile2
