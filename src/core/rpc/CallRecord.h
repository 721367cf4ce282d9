#pragma once

#include <cstdint>
#include <memory>

#include "domain/services/IKalvoService.h"
#include "platform/remoting/AsyncToken.h"
#include "platform/remoting/RemoteObject.h"
#include "platform/value/Responder.h"

namespace kalvo {

// What the manager keeps with each sent call, as the token of its own responder pair.
class CallRecord : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<IResponder> responder;
    Text method;
    Text destination;  // the name the call was made with (room binding included)
    platform::RemoteObjectPtr remoteObject;
    std::shared_ptr<IKalvoService> serviceFacade;
    platform::AsyncTokenPtr asyncToken;
    Value body;  // the argument list as sent (the deep copy), for a replay
    bool interceptable = true;
    bool hasBeenReplayed = false;
    uint32_t temporaryUnavailableReplay = 0;

    void unlink() override {
        responder.reset();
        remoteObject.reset();
        serviceFacade.reset();
        asyncToken.reset();
        body = Value();
        Object::unlink();
    }
};

using CallRecordPtr = std::shared_ptr<CallRecord>;

}  // namespace kalvo
