#pragma once

#include <functional>
#include <memory>

#include "platform/remoting/AsyncToken.h"
#include "platform/value/Responder.h"

namespace kalvo {

// A call of the manager kept for later, with its full argument list (destination, operation,
// interceptable flag, responder, arguments).
class DelayedCommand {
public:
    using Fn = std::function<platform::AsyncTokenPtr(const ValueList& arguments)>;
    DelayedCommand(Fn fn, ValueList arguments) : fn_(std::move(fn)), arguments_(std::move(arguments)) {}

    platform::AsyncTokenPtr execute() const { return fn_(arguments_); }
    // Adds an extra responder to the call token the call gives.
    platform::AsyncTokenPtr execute(const std::shared_ptr<IResponder>& responder) const {
        auto token = fn_(arguments_);
        if (token && responder) token->addResponder(responder);
        return token;
    }
    const ValueList& arguments() const { return arguments_; }
    // The caller's responder: the fourth entry of the argument list.
    std::shared_ptr<IResponder> responder() const {
        return arguments_.size() > 3 ? std::dynamic_pointer_cast<IResponder>(arguments_[3].asObject()) : nullptr;
    }

private:
    Fn fn_;
    ValueList arguments_;
};

// Deferred calls waiting for one thing (a destination's lookup, a host's first reply), in order.
struct CallbackQueue {
    std::string host;  // for a host gate
    std::vector<std::shared_ptr<DelayedCommand>> commands;
};

}  // namespace kalvo
