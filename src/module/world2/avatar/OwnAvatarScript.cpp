/*
 * Registers a script command that compares the id of the avatar model in the calling context with
 * the signed-in user's profile id.
 */
#include "module/world2/avatar/OwnAvatarScript.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/scripting/ScriptHost.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void OwnAvatarScript::registerCommand(ScriptHost& host) {
    host.registerCommand(
        Text(COMMAND),
        std::make_shared<FunctionCommand>([](const std::shared_ptr<IContextFacade>& facade, Args) -> Value {
            auto model =
                facade ? std::dynamic_pointer_cast<World2AvatarImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
            auto user = Contexts::available(contexts::User);
            auto me = user ? user->as<IUserHost>().authUser() : nullptr;
            // A missing facade, a model of another type or no signed-in user gives false, so two
            // absent sides never count as a match.
            return Value(model && me && model->id() == me->profileId());
        }));
}

}  // namespace kalvo
