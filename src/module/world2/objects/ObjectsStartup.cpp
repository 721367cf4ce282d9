#include "core/scripting/ScriptHost.h"
#include "core/vm/StartupPhases.h"
#include "module/world2/objects/EnterDestination.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Doors lead on through their declarations' script.
void addDoorCommand(ScriptHost& host) {
    host.registerCommand(Text(EnterDestination::NAME), std::make_shared<EnterDestination>());
}

}  // namespace

// Called by the library's register function (declared there): start-up registers the doors'
// script command once the context declarations are read.
void installDoorCommand(Runtime& runtime) {
    StartupPhases::of(runtime).onCommands(&addDoorCommand);
}

}  // namespace kalvo
