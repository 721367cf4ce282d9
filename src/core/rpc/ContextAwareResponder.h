#pragma once

#include <memory>

#include "platform/value/Responder.h"

namespace kalvo {

class CallProxy;

// A responder bound to the context that made the call, given as that context's call proxy: the
// callbacks run only while the context lives. The answer to a call whose context was deleted in
// the meantime reaches none of its (disposed) members and is dropped. Without a context it is a
// plain responder. It keeps the proxy weakly, so a waiting call keeps no context alive.
//
// Made by name too: "com.kalvo.core.rpc::ContextAwareResponder" with the arguments
// (context, result function, fault function), each callback given the answer's event.
class ContextAwareResponder : public Responder {
public:
    ContextAwareResponder(const std::shared_ptr<CallProxy>& context, Fn onResult, Fn onFault);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void result(const Value& data) override;
    void fault(const Value& info) override;

    // The context the responder belongs to, while it lives.
    std::shared_ptr<CallProxy> context() const { return context_.lock(); }
    // False once a bound context is gone.
    bool contextAlive() const;

    // Whether a context given as a weak proxy still lives (its proxy still has its facade).
    static bool alive(const std::weak_ptr<CallProxy>& context);
    // A callback from a function value (empty for anything else).
    static Fn callbackOf(const Value& function);

private:
    std::weak_ptr<CallProxy> context_;
    bool bound_;
};

}  // namespace kalvo
