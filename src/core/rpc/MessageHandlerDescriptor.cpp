/*
 * Finds the function in a handler map's entry, trying a descriptor first, then a plain object;
 * other values give null.
 */
#include "core/rpc/MessageHandlerDescriptor.h"

namespace kalvo {

std::shared_ptr<Function> MessageHandlerDescriptor::handlerOf(const Value& entry) {
    if (auto descriptor = entry.as<MessageHandlerDescriptor>()) return descriptor->handler;
    if (auto object = entry.asObject()) return object->get("handler").as<Function>();
    return nullptr;
}

}  // namespace kalvo
