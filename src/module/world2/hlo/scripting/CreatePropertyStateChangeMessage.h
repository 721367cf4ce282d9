#pragma once

#include "core/scripting/ScriptHost.h"

namespace kalvo {

// "createPropertyStateChangeMessage"(key, value): a new room message that tells the room's
// clients that the property at the key has the value, sent by the signed-on user. It is only
// made here; "sendMessageToRoom" sends it.
class CreatePropertyStateChangeMessage : public ICommandHost {
public:
    static constexpr std::string_view MESSAGE_TYPE = "com.kalvo.service.room.message.PropertyStateChangedMessage";
    Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) override;
};

}  // namespace kalvo
