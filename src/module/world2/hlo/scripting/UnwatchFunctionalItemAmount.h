#pragma once

#include "core/scripting/ScriptHost.h"

namespace kalvo {

// "unwatchFICount"(sku, event name): ends that watch when the context has a count watcher; it
// never makes one. Its value is nothing.
class UnwatchFunctionalItemAmount : public ICommandHost {
public:
    Value exec(const std::shared_ptr<IContextFacade>& facade, Args args) override;
};

}  // namespace kalvo
