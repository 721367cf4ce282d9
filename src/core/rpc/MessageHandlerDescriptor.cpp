#include "core/rpc/MessageHandlerDescriptor.h"

namespace kalvo {

const ClassInfo& MessageHandlerDescriptor::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::MessageHandlerDescriptor",
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<MessageHandlerDescriptor>()); }});
    return info;
}

std::shared_ptr<Function> MessageHandlerDescriptor::handlerOf(const Value& entry) {
    if (auto descriptor = entry.as<MessageHandlerDescriptor>()) return descriptor->handler;
    if (auto object = entry.asObject()) return object->get("handler").as<Function>();
    return nullptr;
}

}  // namespace kalvo
