/*
 * Copies the event with its type, item flag, bubbling and cancelable settings.
 */
#include "core/shop/ShopItemQueueMediatorEvent.h"

namespace kalvo {

std::shared_ptr<platform::Event> ShopItemQueueMediatorEvent::clone() const {
    return std::make_shared<ShopItemQueueMediatorEvent>(type(), hasItems_, bubbles(), cancelable());
}

}  // namespace kalvo
