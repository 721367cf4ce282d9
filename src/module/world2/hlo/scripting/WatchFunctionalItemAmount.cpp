/*
 * Logs the command's arguments, finds or makes the context's count watcher and adds the watch to
 * it.
 */
#include "module/world2/hlo/scripting/WatchFunctionalItemAmount.h"

#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"
#include "module/world2/hlo/scripting/WatchArguments.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

Value WatchFunctionalItemAmount::exec(const std::shared_ptr<IContextFacade>& facade, Args args) {
    const WatchArguments a(args);
    LogUtil::getLogger("com.kalvo.world2::WatchFunctionalItemAmount")->debug(WatchArguments::LOG_LINE, a.logValues());
    if (!facade) return Value();
    const Text name(FunctionItemAmountChangeWatcher::NAME);
    auto watcher = std::dynamic_pointer_cast<FunctionItemAmountChangeWatcher>(facade->retrieveMediator(name));
    if (!watcher) {
        watcher = std::make_shared<FunctionItemAmountChangeWatcher>();
        // Registered under the name looked up above, so later watch and unwatch commands in this
        // context find the same watcher and its list.
        facade->registerMediator(watcher);
    }
    watcher->watchFunctionalItemCount(a.sku, a.eventName, a.rest);
    return Value();
}

}  // namespace kalvo
