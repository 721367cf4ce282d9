#pragma once

#include <memory>

#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo {

// What a service stub sees of the remote-call manager: two ways to send a call. Neither
// answers; the reply or the fault reaches the responder later, on the event loop.
class IKalvoRPCManager {
public:
    virtual ~IKalvoRPCManager() = default;
    // Passes the manager's fault handling, and is refused once remote calls are disabled.
    virtual void callRemoteMethod(Text destination, Text operation, std::shared_ptr<IResponder> responder,
                                  Args args = {}) = 0;
    // Still sent after a logout or a fatal error; its fault goes straight to the responder.
    virtual void callRemoteMethodUninterceptable(Text destination, Text operation,
                                                 std::shared_ptr<IResponder> responder, Args args = {}) = 0;
};

}  // namespace kalvo
