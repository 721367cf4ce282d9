#pragma once

#include <memory>

#include "platform/remoting/AsyncResponder.h"

namespace kalvo {

class CallProxy;

// The responder with a token, bound to the context that made the call as ContextAwareResponder
// is: the callbacks (each given the answer's event and the token) run only while that context
// lives; without a context it is a plain responder with a token.
//
// Made by name too: "com.kalvo.core.rpc::ContextAwareAsyncResponder" with the arguments
// (context, result function, fault function, token).
class ContextAwareAsyncResponder : public AsyncResponder {
public:
    ContextAwareAsyncResponder(const std::shared_ptr<CallProxy>& context, Fn onResult, Fn onFault, Value token = {});
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void result(const Value& data) override;
    void fault(const Value& info) override;

    std::shared_ptr<CallProxy> context() const { return context_.lock(); }
    bool contextAlive() const;

    // A two-argument callback (event, token) from a function value (empty for anything else).
    static Fn callbackOf(const Value& function);

private:
    std::weak_ptr<CallProxy> context_;
    bool bound_;
};

}  // namespace kalvo
