/*
 * Answers the gaming calls of the test world: highscore lists, the casino's lever and jackpot
 * wheels, and the skill games. Tests set the outcomes ahead through the setters, and the handlers
 * read them from one shared state under its mutex. The two casino games also read and write the
 * caller's coins through PaymentService and take transaction numbers from AccountingService, so
 * useBalances has to come before the first play. Highscore and skill replies can carry a hold key,
 * and skill operations can be set to fail.
 */
#include "support/world/services/GamingService.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::testing {

namespace {

// The rank is taken from the entry, not from its position in the list, so the entries given to
// setHighscores must carry ranks that match their order.
Value rankValue(const GamingService::Entry& e) {
    return typedObject("com.kalvo.domain.HighscoreRank",
                       {{"rank", Value(e.rank)}, {"profileId", Value(e.profileId)}, {"score", Value(e.score)}});
}

Value skillList(const std::vector<GamingService::SkillScore>& entries) {
    ValueList items;
    // Ids and scores go out as doubles, which hold every 32-bit integer exactly.
    for (const auto& e : entries)
        items.push_back(typedObject(
            "com.kalvo.domain.UserScore",
            {{"profileId", Value(static_cast<double>(e.profileId))}, {"score", Value(static_cast<double>(e.score))}}));
    return Value(std::static_pointer_cast<Object>(std::make_shared<platform::ArrayCollection>(std::move(items))));
}

}  // namespace

GamingService::GamingService(TestWorld& world) {
    // The handlers capture the state pointer and not this, so they reach everything they need
    // through the shared state.
    world.setHandler(destination, "getHighscores", [state = state_](const WorldCall& call) {
        const std::string category = call.arguments.size() > 0 ? textOf(memberOf(call.arguments[0], "val")) : "";
        const std::string period = call.arguments.size() > 1 ? textOf(memberOf(call.arguments[1], "val")) : "";
        // Category "A" and period "B" give the key "A_B". setHighscores and hold join the two in
        // the same way; if one of them changed, lists or holds would no longer be found.
        const std::string key = category + "_" + period;
        std::lock_guard lock(state->mutex);
        const auto found = state->lists.find(key);
        // An unknown key is answered as an empty list with null ranks, not as a fault.
        const List list = found == state->lists.end() ? List{} : found->second;
        ValueList top;
        Value own = Value::null(), previous = Value::null();
        for (std::size_t i = 0; i < list.top500.size(); ++i) {
            top.push_back(rankValue(list.top500[i]));
            if (list.top500[i].profileId != call.caller()) continue;
            own = rankValue(list.top500[i]);
            // The previous user is the entry just before the caller: a caller at index 2 gets
            // index 1. At index 0 it stays null, and when the caller is not listed the own rank is
            // null too.
            if (i > 0) previous = rankValue(list.top500[i - 1]);
        }
        auto answer = makeObject();
        answer->members().append(Text("ownRank"), own);
        answer->members().append(Text("previousUserRank"), previous);
        answer->members().append(Text("top500"), Value(makeArray(std::move(top))));
        answer->members().append(Text("secondsToNextUpdate"), Value(list.secondsToNextUpdate));
        auto reply = WorldReply::ok(Value(answer));
        // The answer is already built at this point, so a held reply carries the scores from the
        // time of the call even if setHighscores changes them later.
        if (state->held[key]) reply.holdKey = holdKey(category, period);
        return reply;
    });
    handleSkillGames(world);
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
    // In "500:coins500:coins" the second colon is followed by "coins", so the 500 counts.
    // "5:dimes5:dimes" gives 0, and so does a text with fewer than two colons, for which second is
    // npos.
    if (second == std::string::npos || reward.substr(second + 1) != "coins") return 0;
    return std::atoi(reward.substr(0, first).c_str());
}

}  // namespace

std::vector<GamingService::JackpotWheel> GamingService::defaultJackpotWheels() {
    // The rewards have the form that coinsOf reads. Only those ending in "coins" add to the
    // balance, so a win of energy or dimes just costs the price of the wheel.
    return {{"WHEEL_FREE", 0, {"50:coins50:coins", "10:coins10:coins", "1:energy1:energy"}, 0},
            {"WHEEL_SUPER", 50, {"500:coins500:coins", "100:coins100:coins", "5:dimes5:dimes"}, 0},
            {"WHEEL_MEGA", 200, {"2000:coins2000:coins", "400:coins400:coins"}, 0},
            {"WHEEL_ULTRA", 500, {"5000:coins5000:coins", "1000:coins1000:coins"}, 0}};
}

void GamingService::useBalances(PaymentService& balances, AccountingService& accounting) {
    // Only the addresses are kept, so both services must outlive their use by the handlers. Until
    // this is called, a valid lever pull or any jackpot spin fails with "Server.Processing", while
    // the wheel descriptions work without it.
    std::lock_guard lock(state_->mutex);
    state_->balances = &balances;
    state_->accounting = &accounting;
}

void GamingService::setNextSpins(std::vector<SlotSpin> spins) {
    std::lock_guard lock(state_->mutex);
    // Replaces the spins still waiting instead of adding to them.
    state_->spins = std::move(spins);
}

void GamingService::setJackpotWheels(std::vector<JackpotWheel> wheels) {
    std::lock_guard lock(state_->mutex);
    state_->wheels = std::move(wheels);
}

void GamingService::setNextJackpotReward(int32_t index) {
    std::lock_guard lock(state_->mutex);
    // Stored as given and clamped at the spin, where the number of rewards on the wheel is known.
    // It applies to every spin until it is set again.
    state_->nextReward = index;
}

void GamingService::addCasinoHandlers(TestWorld& world) {
    world.setHandler(destination, "pullCherryRedLever", [state = state_](const WorldCall& call) {
        const int32_t bet = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        // Checked first, so a bad bet, including the 0 of a call without arguments, neither uses
        // up a spin nor touches the balance.
        if (bet < 1 || bet > 3) return WorldReply::failure("IllegalArgument.Bet", "a bet is 1 to 3 coins");
        std::lock_guard lock(state->mutex);
        if (!state->balances || !state->accounting) return WorldReply::failure("Server.Processing", "no balances");
        const int32_t balance = state->balances->balance(call.caller());
        if (balance < bet) return WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins");
        SlotSpin spin;
        if (!state->spins.empty()) {
            spin = state->spins.front();
            // The last spin is not removed, so it repeats for all later pulls. With no spins set,
            // a default SlotSpin is played.
            if (state->spins.size() > 1) state->spins.erase(state->spins.begin());
        }
        // With 10 coins, a bet of 2 and a payout of 5, the caller ends at 10 - 2 + 5 = 13.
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
        // Both pointers lead into state->wheels, so they are valid only while the lock keeps
        // setJackpotWheels from replacing the vector. When the free wheel itself is spun they are
        // equal, which the checks below rely on.
        JackpotWheel* wheel = nullptr;
        JackpotWheel* free = nullptr;
        for (auto& w : state->wheels) {
            if (w.wheelId == wheelId) wheel = &w;
            if (w.wheelId == "WHEEL_FREE") free = &w;
        }
        // The answers report the free wheel's cooldown whichever wheel was asked for, and 0 when
        // there is no free wheel.
        const double freeCooldown = free ? free->cooldown : 0;
        // A refused spin is a normal answer with index -1, not a fault, and it changes neither the
        // balance nor the cooldown.
        auto refused = [&] {
            return WorldReply::ok(typedObject(
                "com.kalvo.domain.JackpotSpinResult",
                {{"rewardIndex", Value(-1)}, {"cooldown", Value(freeCooldown)}, {"piggyback", Value(makeArray())}}));
        };
        const int32_t balance = state->balances->balance(call.caller());
        // The null check has to come first, as the others read through the pointer. The check for
        // empty rewards also keeps the clamp below valid, whose upper bound would otherwise be -1.
        if (!wheel || wheel->rewards.empty() || (wheel == free && wheel->cooldown > 0) || balance < wheel->price)
            return refused();
        // With three rewards, a set index of 7 becomes 2 and one of -4 becomes 0.
        const auto index = static_cast<std::size_t>(
            std::clamp<int32_t>(state->nextReward, 0, static_cast<int32_t>(wheel->rewards.size()) - 1));
        // On the default WHEEL_SUPER, a caller with 100 coins who wins the first reward ends at
        // 100 - 50 + 500 = 550; the third reward, dimes, leaves 50.
        const int32_t after = balance - static_cast<int32_t>(wheel->price) + coinsOf(wheel->rewards[index]);
        state->balances->setBalance(call.caller(), after);
        // Set before the answer is built, so a free spin already reports the cooldown it has just
        // started. Setting the wheels anew with a cooldown of 0 makes the free wheel playable
        // again.
        if (wheel == free) wheel->cooldown = kFreeWheelCooldown;
        // The new balance travels inside the answer instead of being pushed on a channel, so it
        // arrives together with the reward.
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
    // Replaces the list and its update time together. A hold on the same key is kept in a separate
    // map and stays in force.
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
        // Reads the state without locking, so a handler must hold state->mutex before it calls
        // respond; locking here as well would take the same mutex twice.
        const auto& skill = state->skill;
        // A fault wins over a hold and serves as both code and text. An empty code counts as none,
        // so failSkill with an empty code clears an earlier fault.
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
        // An unknown game gets an entry on the spot and is answered with empty lists and a score
        // of 0.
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
        // Checked before respond, so missing credit outranks a code set with failSkill and is
        // answered without a hold key even when the operation is held.
        if (state->skill.insufficientCredit)
            return WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins for more spins");
        auto reply = respond(call.operation, Value(state->skill.purchaseGrants));
        // The count is set to the grant, not raised by it: 2 games left and a grant of 5 give 5. A
        // failed purchase leaves it alone, while a held one has already changed it when its reply
        // is still waiting.
        if (!reply.isFault) state->skill.gamesLeft[call.caller()] = state->skill.purchaseGrants;
        return reply;
    });
    world.setHandler(destination, "amILucky", [state = state_, respond](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        // The prize is not used up: each successful call wins it until setPrize changes it. An
        // undefined message goes out as null.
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
    // The lists and the own score are stored apart, so myScore need not appear in either list.
    state_->skill.lists[gameId] = {std::move(daily), std::move(weekly)};
    state_->skill.myScores[gameId] = myScore;
}

void GamingService::setGamesLeft(int32_t profileId, int32_t left) {
    std::lock_guard lock(state_->mutex);
    state_->skill.gamesLeft[profileId] = left;
}

void GamingService::setPurchase(int32_t grants, bool insufficientCredit) {
    std::lock_guard lock(state_->mutex);
    // Grant and credit flag are set together, so a call that changes only one has to repeat the
    // other.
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
