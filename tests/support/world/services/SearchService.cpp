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
    world.setHandler(destination, "searchProfilesSortedByNick", [state = state_](const WorldCall& call) {
        const Value request = call.arguments.empty() ? Value() : call.arguments[0];
        const std::string nickname = textOf(memberOf(request, "nickname"));
        const int32_t page = call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0;
        const int32_t size = call.arguments.size() > 2 ? platform::toInt32(call.arguments[2]) : 0;
        const Value sex = memberOf(memberOf(request, "sex"), "val");
        const Value city = memberOf(request, "city");
        ProfileSource profiles;
        {
            std::lock_guard lock(state->mutex);
            state->nicknameSearches.push_back(
                nickname + " " + (city.isNullish() ? "-" : textOf(city)) + " " +
                (platform::toBoolean(memberOf(request, "withPicOnly")) ? "true" : "false") + " " +
                std::to_string(platform::toInt32(memberOf(request, "minAge"))) + " " +
                std::to_string(platform::toInt32(memberOf(request, "maxAge"))) + " " + textOf(sex) + " " +
                std::to_string(page) + " " + std::to_string(size));
            if (state->failing) return WorldReply::failure("Server.Error", "no search now");
            profiles = state->profiles;
        }
        const std::vector<Value> found = profiles ? profiles(nickname) : std::vector<Value>{};
        auto items = std::make_shared<platform::ArrayCollection>();
        const std::size_t first = static_cast<std::size_t>(std::max(0, page) * std::max(0, size));
        for (std::size_t i = first; i < found.size() && i < first + static_cast<std::size_t>(std::max(0, size)); ++i)
            items->addItem(found[i]);
        return WorldReply::ok(
            typedObject("com.kalvo.domain.Page", {{"size", Value(size)},
                                                  {"offset", Value(static_cast<int32_t>(first))},
                                                  {"items", Value(std::static_pointer_cast<Object>(items))},
                                                  {"total", Value(static_cast<int32_t>(found.size()))}}));
    });
}

void SearchService::setProfileSource(ProfileSource source) {
    std::lock_guard lock(state_->mutex);
    state_->profiles = std::move(source);
}

std::vector<std::string> SearchService::nicknameSearches() const {
    std::lock_guard lock(state_->mutex);
    return state_->nicknameSearches;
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
