#include "support/world/services/GamingService.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"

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
    addCasinoHandlers(world);
}

// --- the casino games

namespace {

Value transientBalanceOf(int32_t balance, double tid) {
    return AccountingService::transientBalance(balance, 0, tid);
}

Value symbol(const std::string& name) {
    return typedObject("com.kalvo.domain.CherryRedSymbol", {{"val", Value(Text(name))}});
}

// The amount of a coin reward ("<amount>:<name>:coins"), 0 for any other.
int32_t coinsOf(const std::string& reward) {
    const auto first = reward.find(':');
    const auto second = first == std::string::npos ? first : reward.find(':', first + 1);
    if (second == std::string::npos || reward.substr(second + 1) != "coins") return 0;
    return std::atoi(reward.substr(0, first).c_str());
}

}  // namespace

std::vector<GamingService::JackpotWheel> GamingService::defaultJackpotWheels() {
    return {{"WHEEL_FREE", 0, {"50:coins50:coins", "10:coins10:coins", "1:energy1:energy"}, 0},
            {"WHEEL_SUPER", 50, {"500:coins500:coins", "100:coins100:coins", "5:dimes5:dimes"}, 0},
            {"WHEEL_MEGA", 200, {"2000:coins2000:coins", "400:coins400:coins"}, 0},
            {"WHEEL_ULTRA", 500, {"5000:coins5000:coins", "1000:coins1000:coins"}, 0}};
}

void GamingService::useBalances(PaymentService& balances, AccountingService& accounting) {
    std::lock_guard lock(state_->mutex);
    state_->balances = &balances;
    state_->accounting = &accounting;
}

void GamingService::setNextSpins(std::vector<SlotSpin> spins) {
    std::lock_guard lock(state_->mutex);
    state_->spins = std::move(spins);
}

void GamingService::setJackpotWheels(std::vector<JackpotWheel> wheels) {
    std::lock_guard lock(state_->mutex);
    state_->wheels = std::move(wheels);
}

void GamingService::setNextJackpotReward(int32_t index) {
    std::lock_guard lock(state_->mutex);
    state_->nextReward = index;
}

void GamingService::addCasinoHandlers(TestWorld& world) {
    world.setHandler(destination, "pullCherryRedLever", [state = state_](const WorldCall& call) {
        const int32_t bet = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        if (bet < 1 || bet > 3) return WorldReply::failure("IllegalArgument.Bet", "a bet is 1 to 3 coins");
        std::lock_guard lock(state->mutex);
        if (!state->balances || !state->accounting) return WorldReply::failure("Server.Processing", "no balances");
        const int32_t balance = state->balances->balance(call.caller());
        if (balance < bet) return WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins");
        SlotSpin spin;
        if (!state->spins.empty()) {
            spin = state->spins.front();
            if (state->spins.size() > 1) state->spins.erase(state->spins.begin());
        }
        const int32_t after = balance - bet + static_cast<int32_t>(spin.payout);
        state->balances->setBalance(call.caller(), after);
        return WorldReply::ok(
            typedObject("com.kalvo.domain.CherryRedResult",
                        {{"leftSymbol", symbol(spin.left)},
                         {"middleSymbol", symbol(spin.middle)},
                         {"rightSymbol", symbol(spin.right)},
                         {"payout", Value(spin.payout)},
                         {"transientBalance", transientBalanceOf(after, state->accounting->nextTransaction())}}));
    });
    world.setHandler(destination, "getJackpotSpinDescriptions", [state = state_](const WorldCall&) {
        std::lock_guard lock(state->mutex);
        ValueList wheels;
        for (const auto& w : state->wheels) {
            ValueList rewards;
            for (const auto& r : w.rewards) rewards.push_back(Value(Text(r)));
            wheels.push_back(typedObject("com.kalvo.domain.JackpotSpinDescription",
                                         {{"wheelId", Value(Text(w.wheelId))},
                                          {"price", Value(w.price)},
                                          {"rewards", Value(makeArray(std::move(rewards)))},
                                          {"cooldown", Value(static_cast<double>(w.cooldown))}}));
        }
        return WorldReply::ok(Value(makeArray(std::move(wheels))));
    });
    world.setHandler(destination, "spinJackpot", [state = state_](const WorldCall& call) {
        const std::string wheelId = call.arguments.empty() ? "" : textOf(call.arguments[0]);
        std::lock_guard lock(state->mutex);
        if (!state->balances || !state->accounting) return WorldReply::failure("Server.Processing", "no balances");
        JackpotWheel* wheel = nullptr;
        JackpotWheel* free = nullptr;
        for (auto& w : state->wheels) {
            if (w.wheelId == wheelId) wheel = &w;
            if (w.wheelId == "WHEEL_FREE") free = &w;
        }
        const double freeCooldown = free ? free->cooldown : 0;
        auto refused = [&] {
            return WorldReply::ok(typedObject(
                "com.kalvo.domain.JackpotSpinResult",
                {{"rewardIndex", Value(-1)}, {"cooldown", Value(freeCooldown)}, {"piggyback", Value(makeArray())}}));
        };
        const int32_t balance = state->balances->balance(call.caller());
        if (!wheel || wheel->rewards.empty() || (wheel == free && wheel->cooldown > 0) || balance < wheel->price)
            return refused();
        const auto index = static_cast<std::size_t>(
            std::clamp<int32_t>(state->nextReward, 0, static_cast<int32_t>(wheel->rewards.size()) - 1));
        const int32_t after = balance - static_cast<int32_t>(wheel->price) + coinsOf(wheel->rewards[index]);
        state->balances->setBalance(call.caller(), after);
        if (wheel == free) wheel->cooldown = kFreeWheelCooldown;
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text("com.kalvo.service.room.message.TransientBalanceChanged")));
        message->body = transientBalanceOf(after, state->accounting->nextTransaction());
        return WorldReply::ok(typedObject("com.kalvo.domain.JackpotSpinResult",
                                          {{"rewardIndex", Value(static_cast<int32_t>(index))},
                                           {"cooldown", Value(static_cast<double>(free ? free->cooldown : 0))},
                                           {"piggyback", Value(makeArray({Value(message)}))}}));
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
