/*
 * Plays the server side of a roulette table for tests, keeping one table per room in memory.
 * Handlers registered with the world take stakes from players, and the test drives the round
 * through the public methods. Coins leave a player's balance when a stake is placed, so ending a
 * round pays winnings and drops the stakes without a further charge. A round id ties stakes to the
 * open round, and a request naming another id is refused. Handlers and public methods share one
 * state, whose mutex guards the tables.
 */
#include "support/world/services/RouletteService.h"

#include <algorithm>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::testing {

namespace {

// Accepts a plain array or an ArrayCollection. Anything else gives an empty list, which "add"
// refuses as no stake.
std::vector<int32_t> fieldsOf(const Value& v) {
    std::vector<int32_t> out;
    const ValueList* items = nullptr;
    if (auto array = v.as<Array>())
        items = &array->items();
    else if (auto collection = v.as<ArrayCollection>())
        items = &collection->items();
    if (items)
        for (const auto& item : *items) out.push_back(platform::toInt32(item));
    return out;
}

// Bounds are inclusive: 10 coins are "ONE", 11 are "TWO", 200 are "THREE" and 201 are "FOUR".
const char* levelOf(int32_t staked) {
    if (staked <= 10) return "ONE";
    if (staked <= 50) return "TWO";
    if (staked <= 200) return "THREE";
    return "FOUR";
}

Value roomMessage(const char* type, Value body) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(Text(type)));
    m->body = std::move(body);
    return Value(m);
}

}  // namespace

// The handlers share ownership of the state, so they keep working after this object is gone. The
// world and both services are held as plain pointers and must outlive the handlers. They are set
// before the first handler is registered.
RouletteService::RouletteService(TestWorld& world, PaymentService& balances, AccountingService& accounting) {
    state_->balances = &balances;
    state_->accounting = &accounting;
    state_->world = &world;
    world.setHandler(destination, "enter", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        // Indexing creates the table on first use, with round 1 and the preset history.
        Table& table = state->tables[call.boundRoom];
        // Players are a set, so entering twice leaves one entry and one "leave" removes it.
        table.players.insert(call.caller());
        return WorldReply::ok(status(table));
    });
    world.setHandler(destination, "leave", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        state->tables[call.boundRoom].players.erase(call.caller());
        return WorldReply::ok();
    });
    world.setHandler(destination, "add", [state = state_](const WorldCall& call) {
        // The count is checked before the arguments are indexed below.
        if (call.arguments.size() < 3) return WorldReply::failure("IllegalArgument", "fields, amount and round");
        const auto fields = fieldsOf(call.arguments[0]);
        const int32_t amount = platform::toInt32(call.arguments[1]);
        const double round = platform::toNumber(call.arguments[2]);
        std::lock_guard lock(state->mutex);
        Table& table = state->tables[call.boundRoom];
        if (round != table.roundId) return WorldReply::failure("IllegalState.RoundClosed", "the round is closed");
        if (amount <= 0 || fields.empty()) return WorldReply::failure("IllegalArgument.Amount", "no stake");
        // The lock is held from this check to the booking, so two stakes arriving together can't
        // both pass on the same coins.
        if (state->balances->balance(call.caller()) < amount)
            return WorldReply::failure("IllegalState.InsufficientCredit", "not enough coins");
        table.stakes.push_back({call.caller(), fields, amount});
        book(*state, call.caller(), -amount);
        return WorldReply::ok();
    });
    world.setHandler(destination, "remove", [state = state_](const WorldCall& call) {
        if (call.arguments.size() < 3) return WorldReply::failure("IllegalArgument", "fields, amount and round");
        const auto fields = fieldsOf(call.arguments[0]);
        const int32_t amount = platform::toInt32(call.arguments[1]);
        const double round = platform::toNumber(call.arguments[2]);
        std::lock_guard lock(state->mutex);
        Table& table = state->tables[call.boundRoom];
        if (round != table.roundId) return WorldReply::failure("IllegalState.RoundClosed", "the round is closed");
        // The fields must match in the same order, and one entry must cover the whole amount: two
        // stakes of 5 don't satisfy a removal of 8. An amount of 0 or less matches nothing and
        // ends in the failure below.
        auto it = std::find_if(table.stakes.begin(), table.stakes.end(), [&](const Stake& s) {
            return s.profileId == call.caller() && s.fields == fields && s.amount >= amount && amount > 0;
        });
        if (it == table.stakes.end()) return WorldReply::failure("IllegalArgument.Amount", "no such stake");
        it->amount -= amount;
        // An entry left at 0 would still give its player the level "ONE" in status, so it is
        // erased.
        if (it->amount == 0) table.stakes.erase(it);
        book(*state, call.caller(), amount);
        return WorldReply::ok();
    });
    world.setHandler(destination, "clear", [state = state_](const WorldCall& call) {
        // Without an argument the round becomes -1, which matches no table, because ids start at 1
        // and go up.
        const double round = call.arguments.empty() ? -1 : platform::toNumber(call.arguments[0]);
        std::lock_guard lock(state->mutex);
        Table& table = state->tables[call.boundRoom];
        if (round != table.roundId) return WorldReply::failure("IllegalState.RoundClosed", "the round is closed");
        int32_t back = 0;
        // Sums the caller's stakes while erasing them, so the refund equals what was removed.
        std::erase_if(table.stakes, [&](const Stake& s) {
            if (s.profileId != call.caller()) return false;
            back += s.amount;
            return true;
        });
        if (back) book(*state, call.caller(), back);
        return WorldReply::ok();
    });
}

// A negative delta takes a stake, a positive one returns coins or pays a win. The balance is read
// from one service and written to the other as a new total, with 0 as the floor: 30 coins and a
// delta of -50 give 0.
void RouletteService::book(State& state, int32_t profileId, int32_t delta) {
    // Called with the table's lock held; the balances and the accounting keep their own.
    const int32_t balance = std::max(0, state.balances->balance(profileId) + delta);
    state.accounting->setCoins(profileId, balance);
}

// Reads the table by reference, so the caller must hold the lock.
Value RouletteService::status(const Table& table) {
    ValueList history;
    for (const int32_t n : table.history) history.push_back(Value(n));
    // Stakes are added up per player before a level is chosen: 10 and 15 coins make 25, hence
    // "TWO".
    std::map<int32_t, int32_t> staked;
    for (const auto& s : table.stakes) staked[s.profileId] += s.amount;
    auto levels = makeObject();
    for (const auto& [id, amount] : staked)
        levels->set(Text(std::to_string(id)),
                    typedObject("com.kalvo.domain.BetLevel", {{"val", Value(Text(levelOf(amount)))}}));
    // No clock runs here: the seconds left are the full round length whenever a player enters.
    return typedObject("com.kalvo.domain.RouletteStatus", {{"history", Value(makeArray(std::move(history)))},
                                                           {"roundId", Value(table.roundId)},
                                                           {"roundSecondsLeft", Value(kRoundSeconds)},
                                                           {"betLevelByProfileId", Value(levels)}});
}

// Changes no table and so takes no lock. The round id stays the same, and "add" goes on accepting
// it until result raises it.
void RouletteService::closeBets(const std::string& roomId) {
    state_->world->push(roomDestination, "room." + roomId, roomMessage(noMoreBetsType, Value(makeObject())));
}

// Pays exactly the wins passed in, whatever stakes lie on the table.
void RouletteService::result(const std::string& roomId, int32_t winNumber, const std::map<int32_t, int32_t>& wins) {
    // Copied out under the lock, so the message can be built and pushed after it is released.
    double next = 0;
    {
        std::lock_guard lock(state_->mutex);
        Table& table = state_->tables[roomId];
        for (const auto& [id, amount] : wins) book(*state_, id, amount);
        // Adding at the end and dropping the front keeps the history at its length of ten, oldest
        // first.
        table.history.push_back(winNumber);
        table.history.erase(table.history.begin());
        table.stakes.clear();
        // Raised before it is copied, so the message names the round that is now open. Requests
        // with the old id fail from here on.
        next = ++table.roundId;
    }
    auto amounts = makeObject();
    for (const auto& [id, amount] : wins) amounts->set(Text(std::to_string(id)), Value(amount));
    state_->world->push(roomDestination, "room." + roomId,
                        roomMessage(winMessageType, typedObject("com.kalvo.domain.RouletteWinMessage",
                                                                {{"winNumber", Value(winNumber)},
                                                                 {"winAmountByProfileId", Value(amounts)},
                                                                 {"nextRoundId", Value(next)}})));
}

void RouletteService::spin(const std::string& roomId, int32_t winNumber) {
    std::map<int32_t, int32_t> wins;
    {
        // The lock must be released before result is called, since result locks the same mutex and
        // std::mutex is not recursive.
        std::lock_guard lock(state_->mutex);
        // Multiplies before dividing to lose less to integer division: 5 coins on 12 fields pay
        // 180 / 12 = 15, and 10 on one field pay 360. The divisor can't be 0, because "add"
        // refuses a stake without fields. Wins from several stakes of a player add up.
        for (const auto& s : state_->tables[roomId].stakes)
            if (std::find(s.fields.begin(), s.fields.end(), winNumber) != s.fields.end())
                wins[s.profileId] += s.amount * 36 / static_cast<int32_t>(s.fields.size());
    }
    result(roomId, winNumber, wins);
}

// Looks the room up without creating it. An unknown room answers 1, the id a new table starts
// with.
double RouletteService::roundId(const std::string& roomId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->tables.find(roomId);
    return it == state_->tables.end() ? 1 : it->second.roundId;
}

// Returns a copy, which the test can read without the lock. An unknown room gives an empty set.
std::set<int32_t> RouletteService::players(const std::string& roomId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->tables.find(roomId);
    return it == state_->tables.end() ? std::set<int32_t>{} : it->second.players;
}

int32_t RouletteService::staked(const std::string& roomId, int32_t profileId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->tables.find(roomId);
    int32_t sum = 0;
    if (it != state_->tables.end())
        for (const auto& s : it->second.stakes)
            if (s.profileId == profileId) sum += s.amount;
    return sum;
}

}  // namespace kalvo::testing
