#include "core/rpc/FireAndForgetResponder.h"

#include "platform/events/Event.h"

namespace kalvo {

const ClassInfo& FireAndForgetResponder::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::FireAndForgetResponder",
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<FireAndForgetResponder>()); }});
    return info;
}

void FireAndForgetResponder::result(const Value& data) {
    if (auto* e = data.asPtr<Event>()) e->stopImmediatePropagation();
}

void FireAndForgetResponder::fault(const Value& info) {
    if (onFault_) {
        onFault_(info);
        return;
    }
    if (auto* e = info.asPtr<Event>()) e->stopImmediatePropagation();
}

}  // namespace kalvo
