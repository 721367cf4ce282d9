#include "platform/remoting/AsyncResponder.h"

namespace kalvo::platform {

namespace {

// A two-argument callback (event, token) from a function value: what creation by name passes.
AsyncResponder::Fn callbackOf(const Value& function) {
    auto fn = function.as<Function>();
    if (!fn) return nullptr;
    return [fn](const Value& data, const Value& token) {
        const Value args[] = {data, token};
        fn->call(Args(args));
    };
}

}  // namespace

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& AsyncResponder::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "mx.rpc::AsyncResponder",
        .base = &Object::classInfoStatic(),
        .factory = []() -> std::shared_ptr<Object> {
            return std::make_shared<AsyncResponder>(nullptr, nullptr, Value::null());
        },
        .construct = [](Args a) -> std::shared_ptr<Object> {
            auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Value(); };
            return std::make_shared<AsyncResponder>(callbackOf(arg(0)), callbackOf(arg(1)), arg(2));
        },
    });
    return info;
}

}  // namespace kalvo::platform
