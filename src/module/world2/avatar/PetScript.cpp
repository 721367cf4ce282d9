/*
 * Registers a script command that draws a random number and compares it with its first argument.
 */
#include "module/world2/avatar/PetScript.h"

#include "core/scripting/ScriptHost.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {

void PetScript::registerCommand(ScriptHost& host) {
    host.registerCommand(
        Text(CHANCE), std::make_shared<FunctionCommand>([](const std::shared_ptr<IContextFacade>&, Args args) -> Value {
            // Without an argument p is 0, which no draw of zero or more can be below.
            const double p = args.empty() ? 0 : platform::toNumber(args[0]);
            auto& random = platform::EventLoop::current().random();
            return Value(random.next() < p);
        }));
}

}  // namespace kalvo
