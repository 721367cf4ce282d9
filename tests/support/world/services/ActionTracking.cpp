#include "support/world/services/ActionTracking.h"

#include "support/world/WorldValues.h"

namespace kalvo::testing {

WorldReply ActionTracking::track(const WorldCall& call) {
    Action action;
    if (!call.arguments.empty()) {
        // The action is a wire enumeration: an object whose one member is its val.
        if (auto type = call.arguments[0].asObject()) action.type = textOf(type->get("val"));
    }
    if (call.arguments.size() > 1) action.object = textOf(call.arguments[1]);
    if (call.arguments.size() > 2) action.funnel = textOf(call.arguments[2]);
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
    return WorldReply::ok();
}

std::vector<ActionTracking::Action> ActionTracking::actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
}

}  // namespace kalvo::testing
