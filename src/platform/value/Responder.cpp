#include "platform/value/Responder.h"

#include "platform/value/ClassInfo.h"

namespace kalvo::platform {

namespace {

Responder::Fn callbackOf(const Value& function) {
    auto fn = function.as<Function>();
    if (!fn) return nullptr;
    return [fn](const Value& v) { fn->call(Args(&v, 1)); };
}

}  // namespace

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& Responder::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "mx.rpc::Responder",
        .base = &Object::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Responder>(nullptr, nullptr)); },
        .construct =
            [](Args a) {
                return std::static_pointer_cast<Object>(std::make_shared<Responder>(
                    callbackOf(a.size() > 0 ? a[0] : Value()), callbackOf(a.size() > 1 ? a[1] : Value())));
            },
    });
    return info;
}

}  // namespace kalvo::platform
