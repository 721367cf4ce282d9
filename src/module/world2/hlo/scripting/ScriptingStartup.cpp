#include "core/scripting/ScriptHost.h"
#include "core/vm/StartupPhases.h"
#include "module/world2/hlo/scripting/CreatePropertyStateChangeMessage.h"
#include "module/world2/hlo/scripting/SendMessageToRoom.h"
#include "module/world2/hlo/scripting/UnwatchFunctionalItemAmount.h"
#include "module/world2/hlo/scripting/WatchFunctionalItemAmount.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// The object script commands of the declarations' scripts, each with a new command object.
void addObjectScriptCommands(ScriptHost& host) {
    host.registerCommand(Text("sendMessageToRoom"), std::make_shared<SendMessageToRoom>());
    host.registerCommand(Text("createPropertyStateChangeMessage"),
                         std::make_shared<CreatePropertyStateChangeMessage>());
    host.registerCommand(Text("watchFICount"), std::make_shared<WatchFunctionalItemAmount>());
    host.registerCommand(Text("unwatchFICount"), std::make_shared<UnwatchFunctionalItemAmount>());
}

}  // namespace

// Called by the library's register function (declared there): start-up registers the object
// script commands once the context declarations are read.
void installObjectScriptCommands(Runtime& runtime) {
    StartupPhases::of(runtime).onCommands(&addObjectScriptCommands);
}

}  // namespace kalvo
