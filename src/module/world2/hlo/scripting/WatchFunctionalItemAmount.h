#pragma once

#include "core/scripting/ScriptHost.h"

namespace kalvo {

// "watchFICount"(sku, event name, further values...): the context's count watcher, made and
// registered on the first watch, starts watching the sku for the event name. Its value is nothing.
class WatchFunctionalItemAmount : public ICommandHost {
public:
    Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) override;
};

}  // namespace kalvo
