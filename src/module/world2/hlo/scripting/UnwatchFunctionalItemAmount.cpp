/*
 * Reads the command's arguments, logs them and passes the sku and event name to the context's
 * count watcher, if it has one.
 */
#include "module/world2/hlo/scripting/UnwatchFunctionalItemAmount.h"

#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"
#include "module/world2/hlo/scripting/WatchArguments.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

Value UnwatchFunctionalItemAmount::exec(const std::shared_ptr<IContextFacade>& facade, Args args) {
    const WatchArguments a(args);
    LogUtil::getLogger("com.kalvo.world2::UnwatchFunctionalItemAmount")->debug(WatchArguments::LOG_LINE, a.logValues());
    if (!facade) return Value();
    const Text name(FunctionItemAmountChangeWatcher::NAME);
    // The cast also yields null for a mediator of another class under this name, and then nothing
    // happens.
    if (auto watcher = std::dynamic_pointer_cast<FunctionItemAmountChangeWatcher>(facade->retrieveMediator(name)))
        watcher->unwatchFunctionalItemCount(a.sku, a.eventName);
    return Value();
}

}  // namespace kalvo
