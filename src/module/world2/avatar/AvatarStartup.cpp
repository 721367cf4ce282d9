#include "core/vm/StartupPhases.h"
#include "module/world2/avatar/OwnAvatarScript.h"
#include "module/world2/avatar/PetScript.h"
#include "module/world2/avatar/ShopAppearanceEffectHost.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

void addAvatarScriptCommands(ScriptHost& host) {
    OwnAvatarScript::registerCommand(host);
    PetScript::registerCommand(host);
}

}  // namespace

// Called by the library's register function (declared there): the avatar creator's appearance
// effects come from the world's avatar code.
void installAppearanceEffects(Runtime&) {
    ShopAppearanceEffectHost::install();
}

// Called by the library's register function: start-up registers the avatars' script commands
// ("isOwnAvatar", "chance") once the context declarations are read.
void installAvatarScriptCommands(Runtime& runtime) {
    StartupPhases::of(runtime).onCommands(&addAvatarScriptCommands);
}

}  // namespace kalvo
