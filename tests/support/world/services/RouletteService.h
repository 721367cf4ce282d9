#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class AccountingService;
class PaymentService;

// The destination "RouletteService", bound to a room ("RouletteService(<room id>)"), one table
// per room, the caller being the profile its session signed on as:
//
// - "enter" joins the caller and answers a RouletteStatus: the last ten winning numbers (oldest
//   first), the open round, its seconds left (kRoundSeconds) and the bet level of every player
//   with stakes in the round ("ONE" up to 10 coins, "TWO" up to 50, "THREE" up to 200, else
//   "FOUR"). "leave" lets the caller go.
// - "add" (fields, amount, round id) takes the stake from the caller's coins and pushes the new
//   balance; a round other than the open one fails with "IllegalState.RoundClosed", too few coins
//   with "IllegalState.InsufficientCredit", an amount of 0 with "IllegalArgument.Amount".
//   "remove" gives back a stake placed on the same fields; "clear" (round id) gives back all of
//   the caller's stakes in the round.
// - closeBets pushes "RienNeVaPlusMessage" to the room; result books the wins given (pushing the
//   winners' balances), pushes "RouletteWinMessage" {winNumber, winAmountByProfileId, nextRoundId}
//   to the room and opens the next round; spin does the same with the wins of the stakes on the
//   number (36 times a stake on it alone, shared by the fields a stake covers).
//
// Replies can be held or dropped by a script of the world, after the call has run.
class RouletteService {
public:
    static constexpr const char* destination = "RouletteService";
    static constexpr const char* roomDestination = "serviceMessagingDestination";
    static constexpr const char* winMessageType = "com.kalvo.service.room.message.RouletteWinMessage";
    static constexpr const char* noMoreBetsType = "com.kalvo.service.room.message.RienNeVaPlusMessage";
    static constexpr int32_t kRoundSeconds = 30;

    RouletteService(TestWorld& world, PaymentService& balances, AccountingService& accounting);

    void closeBets(const std::string& roomId);
    void result(const std::string& roomId, int32_t winNumber, const std::map<int32_t, int32_t>& wins);
    void spin(const std::string& roomId, int32_t winNumber);

    double roundId(const std::string& roomId) const;
    std::set<int32_t> players(const std::string& roomId) const;
    // The caller's stakes in the open round, summed.
    int32_t staked(const std::string& roomId, int32_t profileId) const;

private:
    struct Stake {
        int32_t profileId;
        std::vector<int32_t> fields;
        int32_t amount;
    };
    struct Table {
        double roundId = 1;
        std::vector<int32_t> history{32, 15, 19, 4, 21, 2, 25, 17, 34, 6};
        std::set<int32_t> players;
        std::vector<Stake> stakes;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Table> tables;
        PaymentService* balances = nullptr;
        AccountingService* accounting = nullptr;
        TestWorld* world = nullptr;
    };
    static Value status(const Table& table);
    static void book(State& state, int32_t profileId, int32_t delta);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
