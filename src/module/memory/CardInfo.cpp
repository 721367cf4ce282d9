/*
 * Keeps a card's state and tells listeners of each assignment through a dispatcher of its own.
 */
#include "module/memory/CardInfo.h"

#include <string>
#include <utility>

#include "module/memory/MemoryParts.h"
#include "platform/events/Event.h"

namespace kalvo::memory {

CardInfo::CardInfo(int32_t id) : cardId_(id), events_(std::make_shared<platform::EventDispatcher>()) {}

void CardInfo::setCardState(const Text& state) {
    cardState_ = state;
    // The state is stored first, so a listener reading cardState() sees the new one.
    events_->dispatchEvent(std::make_shared<platform::Event>(Text(STATE_CHANGED)));
}

BitmapDataPtr CardInfo::getCardImageClass() const {
    // Card 14 gives 14 - 11 = 3, hence "card_3".
    return AssetsClass::picture("card_" + std::to_string(pictureNumber()));
}

Subscription CardInfo::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

}  // namespace kalvo::memory
