#include "support/world/services/SearchService.h"

#include <algorithm>
#include <utility>

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

SearchService::SearchService(TestWorld& world) {
    world.setHandler(destination, matchesOperation, [state = state_](const WorldCall& call) {
        const std::string token = call.arguments.size() > 0 ? textOf(call.arguments[0]) : "";
        const int32_t size = call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
        std::lock_guard lock(state->mutex);
        state->tokens.push_back(token);
        if (state->failing) return WorldReply::failure("Server.Error", "no matches now");
        // The page a token names: "" the first, "pageN" the one after the N-th.
        std::size_t page = 0;
        if (token.rfind("page", 0) == 0) page = static_cast<std::size_t>(std::max(0, std::atoi(token.c_str() + 4)));
        const std::size_t per = static_cast<std::size_t>(std::max(0, size));
        ValueList ids;
        for (std::size_t i = page * per; i < state->ids.size() && i < (page + 1) * per; ++i)
            ids.push_back(Value(state->ids[i]));
        return WorldReply::ok(
            typedObject("com.kalvo.domain.ProfileMatchResult",
                        {{"nextToken", Value(Text("page" + std::to_string(page + 1)))},
                         {"profileIds", Value(std::static_pointer_cast<Object>(makeArray(std::move(ids))))}}));
    });
}

void SearchService::setMatches(std::vector<int32_t> profileIds) {
    std::lock_guard lock(state_->mutex);
    state_->ids = std::move(profileIds);
}

void SearchService::setFailing(bool failing) {
    std::lock_guard lock(state_->mutex);
    state_->failing = failing;
}

std::vector<std::string> SearchService::tokens() const {
    std::lock_guard lock(state_->mutex);
    return state_->tokens;
}

}  // namespace kalvo::testing
