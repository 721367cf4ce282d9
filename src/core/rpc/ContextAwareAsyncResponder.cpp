/*
 * Gates both answers of a call on whether its context still lives. result() and fault() each ask
 * contextAlive() first, then either pass the value on to AsyncResponder, which was given the
 * callbacks and the token, or log the drop and stop. The liveness test is the one in
 * ContextAwareResponder, so both responders agree on when a context is gone. Creation by name runs
 * through the class info, which turns loose argument values into constructor arguments.
 */
#include "core/rpc/ContextAwareAsyncResponder.h"

#include <array>

#include "callproxy/CallProxy.h"
#include "core/rpc/ContextAwareResponder.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

void logDropped(const char* what) {
    LogUtil::getLogger("com.kalvo.core.rpc::ContextAwareAsyncResponder")
        ->debug("{0} dropped: the context that made the call is gone", {Value(what)});
}

}  // namespace

// bound_ is fixed here because context_ alone cannot tell "never had a context" from "context
// destroyed": both lock to null, yet the first must deliver and the second must drop.
ContextAwareAsyncResponder::ContextAwareAsyncResponder(const std::shared_ptr<CallProxy>& context, Fn onResult,
                                                       Fn onFault, Value token)
    : AsyncResponder(std::move(onResult), std::move(onFault), std::move(token)),
      context_(context),
      bound_(context != nullptr) {}

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& ContextAwareAsyncResponder::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.core.rpc::ContextAwareAsyncResponder",
        .base = &AsyncResponder::classInfoStatic(),
        .factory =
            [] {
                return std::static_pointer_cast<Object>(
                    std::make_shared<ContextAwareAsyncResponder>(nullptr, nullptr, nullptr));
            },
        .construct =
            [](Args a) {
                // Reading past the end gives an empty Value, so a call with only (context, result
                // function) leaves the fault callback null and the token empty.
                auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Value(); };
                return std::static_pointer_cast<Object>(std::make_shared<ContextAwareAsyncResponder>(
                    arg(0).as<CallProxy>(), callbackOf(arg(1)), callbackOf(arg(2)), arg(3)));
            },
    });
    return info;
}

AsyncResponder::Fn ContextAwareAsyncResponder::callbackOf(const Value& function) {
    auto fn = function.as<Function>();
    if (!fn) return nullptr;
    return [fn](const Value& data, const Value& token) {
        const std::array<Value, 2> args{data, token};
        fn->call(Args(args));
    };
}

bool ContextAwareAsyncResponder::contextAlive() const {
    return !bound_ || ContextAwareResponder::alive(context_);
}

void ContextAwareAsyncResponder::result(const Value& data) {
    if (!contextAlive()) {
        logDropped("result");
        return;
    }
    AsyncResponder::result(data);
}

void ContextAwareAsyncResponder::fault(const Value& info) {
    if (!contextAlive()) {
        logDropped("fault");
        return;
    }
    AsyncResponder::fault(info);
}

}  // namespace kalvo
