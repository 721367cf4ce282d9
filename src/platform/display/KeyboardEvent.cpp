/*
 * Copies a keyboard event by building one of the same type and carrying over codes and modifiers.
 */
#include "platform/display/KeyboardEvent.h"

namespace kalvo::platform {

std::shared_ptr<Event> KeyboardEvent::clone() const {
    auto e = std::make_shared<KeyboardEvent>(type());
    e->charCode = charCode;
    e->keyCode = keyCode;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    e->shiftKey = shiftKey;
    return e;
}

}  // namespace kalvo::platform
