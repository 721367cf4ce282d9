#include "support/world/services/GamingService.h"

#include <utility>

#include "platform/value/ArrayCollection.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

Value rankValue(const GamingService::Entry& e) {
    return typedObject("com.kalvo.domain.HighscoreRank",
                       {{"rank", Value(e.rank)}, {"profileId", Value(e.profileId)}, {"score", Value(e.score)}});
}

Value skillList(const std::vector<GamingService::SkillScore>& entries) {
    ValueList items;
    for (const auto& e : entries)
        items.push_back(typedObject(
            "com.kalvo.domain.UserScore",
            {{"profileId", Value(static_cast<double>(e.profileId))}, {"score", Value(static_cast<double>(e.score))}}));
    return Value(std::static_pointer_cast<Object>(std::make_shared<platform::ArrayCollection>(std::move(items))));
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
    handleSkillGames(world);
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

namespace kalvo::testing {

void GamingService::handleSkillGames(TestWorld& world) {
    // The held or failing replies of an operation, else the answer.
    auto respond = [state = state_](const std::string& operation, Value result) {
        const auto& skill = state->skill;
        if (auto fault = skill.faults.find(operation); fault != skill.faults.end() && !fault->second.empty())
            return WorldReply::failure(fault->second, fault->second);
        auto reply = WorldReply::ok(std::move(result));
        if (auto held = skill.held.find(operation); held != skill.held.end() && held->second)
            reply.holdKey = holdSkillKey(operation);
        return reply;
    };
    world.setHandler(destination, "getHighScore", [state = state_, respond](const WorldCall& call) {
        const std::string game = call.arguments.empty() ? "" : textOf(call.arguments[0]);
        std::lock_guard lock(state->mutex);
        const auto& lists = state->skill.lists[game];
        const double mine = static_cast<double>(state->skill.myScores[game]);
        return respond(call.operation,
                       typedObject("com.kalvo.domain.HighScore", {{"dailyUserScores", skillList(lists.first)},
                                                                  {"weeklyUserScores", skillList(lists.second)},
                                                                  {"myScore", Value(mine)}}));
    });
    world.setHandler(destination, "getGamesPlayedCounter", [state = state_, respond](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        return respond(call.operation, Value(state->skill.gamesLeft[call.caller()]));
    });
    world.setHandler(destination, "resetGamesPlayedCounter", [state = state_, respond](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        if (state->skill.insufficientCredit)
            return WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins for more spins");
        auto reply = respond(call.operation, Value(state->skill.purchaseGrants));
        if (!reply.isFault) state->skill.gamesLeft[call.caller()] = state->skill.purchaseGrants;
        return reply;
    });
    world.setHandler(destination, "amILucky", [state = state_, respond](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const auto& prize = state->skill.prize;
        return respond(
            call.operation,
            typedObject(
                "com.kalvo.domain.SkillBasedGameResult",
                {{"symbol", typedObject("com.kalvo.domain.WheelOfFortuneSymbol", {{"val", Value(Text(prize.symbol))}})},
                 {"value", Value(prize.value)},
                 {"message", prize.message.isUndefined() ? Value::null() : prize.message}}));
    });
}

void GamingService::setHighScore(const std::string& gameId, std::vector<SkillScore> daily,
                                 std::vector<SkillScore> weekly, uint32_t myScore) {
    std::lock_guard lock(state_->mutex);
    state_->skill.lists[gameId] = {std::move(daily), std::move(weekly)};
    state_->skill.myScores[gameId] = myScore;
}

void GamingService::setGamesLeft(int32_t profileId, int32_t left) {
    std::lock_guard lock(state_->mutex);
    state_->skill.gamesLeft[profileId] = left;
}

void GamingService::setPurchase(int32_t grants, bool insufficientCredit) {
    std::lock_guard lock(state_->mutex);
    state_->skill.purchaseGrants = grants;
    state_->skill.insufficientCredit = insufficientCredit;
}

void GamingService::setPrize(Prize prize) {
    std::lock_guard lock(state_->mutex);
    state_->skill.prize = std::move(prize);
}

void GamingService::holdSkill(const std::string& operation, bool held) {
    std::lock_guard lock(state_->mutex);
    state_->skill.held[operation] = held;
}

void GamingService::failSkill(const std::string& operation, const std::string& code) {
    std::lock_guard lock(state_->mutex);
    state_->skill.faults[operation] = code;
}

}  // namespace kalvo::testing
