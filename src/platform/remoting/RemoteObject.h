#pragma once

#include "platform/remoting/AsyncToken.h"
#include "platform/remoting/MessageAgent.h"

namespace kalvo::platform {

// The client side of a remote service: each call of an operation sends one remoting message
// and gives the call's token. Its responders hear the answer as a ResultEvent or FaultEvent;
// then the remote object dispatches the same event to its own listeners, unless a responder
// stopped its immediate propagation.
class RemoteObject : public MessageAgent {
public:
    explicit RemoteObject(Text destination = {}) { setDestination(std::move(destination)); }
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& source() const { return source_; }
    void setSource(Text source) { source_ = std::move(source); }

    // The arguments become the message body as they are (callers copy what they must).
    AsyncTokenPtr call(Text operation, ValueList arguments);
    // The same with a body given whole (an argument array sent before, for a replay).
    AsyncTokenPtr callWithBody(Text operation, Value body);

private:
    Text source_;
};

using RemoteObjectPtr = std::shared_ptr<RemoteObject>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::RemoteObject;
using platform::RemoteObjectPtr;
}  // namespace kalvo
