/*
 * Decides at the moment an answer arrives, not when the call is made, whether its callbacks may
 * still run. result() and fault() both pass through contextAlive(), which lets unbound responders
 * through and otherwise relies on alive(). Only then does the base Responder see the value; a
 * dropped answer leaves just a debug log line.
 */
#include "core/rpc/ContextAwareResponder.h"

#include "callproxy/CallProxy.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

void logDropped(const char* what) {
    LogUtil::getLogger("com.kalvo.core.rpc::ContextAwareResponder")
        ->debug("{0} dropped: the context that made the call is gone", {Value(what)});
}

}  // namespace

ContextAwareResponder::ContextAwareResponder(const std::shared_ptr<CallProxy>& context, Fn onResult, Fn onFault)
    : Responder(std::move(onResult), std::move(onFault)), context_(context), bound_(context != nullptr) {}

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& ContextAwareResponder::classInfoStatic() {
    // Built on the first call and shared afterwards; asking for the base's info inside the
    // initialiser makes sure that exists first.
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.core.rpc::ContextAwareResponder",
        .base = &Responder::classInfoStatic(),
        .factory =
            [] {
                return std::static_pointer_cast<Object>(
                    std::make_shared<ContextAwareResponder>(nullptr, nullptr, nullptr));
            },
        .construct =
            [](Args a) {
                auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Value(); };
                return std::static_pointer_cast<Object>(std::make_shared<ContextAwareResponder>(
                    arg(0).as<CallProxy>(), callbackOf(arg(1)), callbackOf(arg(2))));
            },
    });
    return info;
}

bool ContextAwareResponder::alive(const std::weak_ptr<CallProxy>& context) {
    // The locked pointer keeps the proxy from being destroyed while its facade is read. A proxy
    // that others still hold counts as dead once its facade is null, so expiry of the weak pointer
    // alone is not enough.
    auto proxy = context.lock();
    return proxy && proxy->facade() != nullptr;
}

Responder::Fn ContextAwareResponder::callbackOf(const Value& function) {
    auto fn = function.as<Function>();
    if (!fn) return nullptr;
    // Args covers the single value v in place, so the function receives exactly one argument.
    return [fn](const Value& v) { fn->call(Args(&v, 1)); };
}

bool ContextAwareResponder::contextAlive() const {
    return !bound_ || alive(context_);
}

void ContextAwareResponder::result(const Value& data) {
    if (!contextAlive()) {
        logDropped("result");
        return;
    }
    Responder::result(data);
}

void ContextAwareResponder::fault(const Value& info) {
    if (!contextAlive()) {
        logDropped("fault");
        return;
    }
    Responder::fault(info);
}

}  // namespace kalvo
