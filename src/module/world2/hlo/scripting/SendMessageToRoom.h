#pragma once

#include "core/scripting/ScriptHost.h"

namespace kalvo {

// "sendMessageToRoom"(message): in the context of a room object, hands the message to the room
// that holds the object as the room context's "sendMessage" event; the room controller sends it.
// In a context whose model is no room object nothing happens. Its value is null.
class SendMessageToRoom : public ICommandHost {
public:
    Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) override;
};

}  // namespace kalvo
