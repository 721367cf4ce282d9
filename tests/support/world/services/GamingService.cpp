#include "support/world/services/GamingService.h"

#include <utility>

#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

Value rankValue(const GamingService::Entry& e) {
    return typedObject("com.kalvo.domain.HighscoreRank",
                       {{"rank", Value(e.rank)}, {"profileId", Value(e.profileId)}, {"score", Value(e.score)}});
}

}  // namespace

GamingService::GamingService(TestWorld& world) {
    world.setHandler(destination, "getHighscores", [state = state_](const WorldCall& call) {
        const std::string category = call.arguments.size() > 0 ? textOf(memberOf(call.arguments[0], "val")) : "";
        const std::string period = call.arguments.size() > 1 ? textOf(memberOf(call.arguments[1], "val")) : "";
        const std::string key = category + "_" + period;
        std::lock_guard lock(state->mutex);
        const auto found = state->lists.find(key);
        const List list = found == state->lists.end() ? List{} : found->second;
        ValueList top;
        Value own = Value::null(), previous = Value::null();
        for (std::size_t i = 0; i < list.top500.size(); ++i) {
            top.push_back(rankValue(list.top500[i]));
            if (list.top500[i].profileId != call.caller()) continue;
            own = rankValue(list.top500[i]);
            if (i > 0) previous = rankValue(list.top500[i - 1]);
        }
        auto answer = makeObject();
        answer->members().append(Text("ownRank"), own);
        answer->members().append(Text("previousUserRank"), previous);
        answer->members().append(Text("top500"), Value(makeArray(std::move(top))));
        answer->members().append(Text("secondsToNextUpdate"), Value(list.secondsToNextUpdate));
        auto reply = WorldReply::ok(Value(answer));
        if (state->held[key]) reply.holdKey = holdKey(category, period);
        return reply;
    });
}

void GamingService::setHighscores(const std::string& category, const std::string& period, std::vector<Entry> top500,
                                  double secondsToNextUpdate) {
    std::lock_guard lock(state_->mutex);
    state_->lists[category + "_" + period] = {std::move(top500), secondsToNextUpdate};
}

void GamingService::hold(const std::string& category, const std::string& period, bool held) {
    std::lock_guard lock(state_->mutex);
    state_->held[category + "_" + period] = held;
}

}  // namespace kalvo::testing
