#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class AccountingService;
class PaymentService;

// The destination "GamingService", as far as the world rankings ask it: "getHighscores" (a
// HighscoreCategory, a HighscoreType) answers {ownRank, previousUserRank, top500,
// secondsToNextUpdate} for the pair: the list set for it (none: an empty list), the caller's own entry
// when the caller is in it, and the entry ranked just above that as the previous user's. A pair can
// be held: its replies then wait until the test releases holdKey(category, period).
//
// The skill games: "getHighScore" (game id) answers the game's HighScore {dailyUserScores,
// weeklyUserScores, myScore} as set (none: empty lists and 0); "getGamesPlayedCounter" (a GameId)
// answers the caller's spins left; "resetGamesPlayedCounter" (a GameId) sets them to the purchase's
// grant and answers them, or fails with "IllegalState.InsufficientCredit" while credit is refused;
// "amILucky" (game id) answers the next SkillBasedGameResult {symbol, value, message}, lowering
// nothing (the client counts the spins it shows). Each can be held (holdSkillKey(operation)) or made
// to fail with a code.
class GamingService {
public:
    static constexpr const char* destination = "GamingService";

    struct Entry {
        int32_t rank = 0;
        int32_t profileId = 0;
        double score = 0;
    };

    explicit GamingService(TestWorld& world);

    // The list of a pair ("FAME_POINTS", "DAILY"), best first, and the seconds to its next update.
    void setHighscores(const std::string& category, const std::string& period, std::vector<Entry> top500,
                       double secondsToNextUpdate);
    // Holds (or no longer holds) the replies of a pair.
    void hold(const std::string& category, const std::string& period, bool held = true);
    static std::string holdKey(const std::string& category, const std::string& period) {
        return "highscores:" + category + "_" + period;
    }

    struct SkillScore {
        uint32_t profileId = 0;
        uint32_t score = 0;
    };
    struct Prize {
        std::string symbol;
        double value = 0;
        Value message;  // an AsyncMessage the test built, or undefined for none
    };
    void setHighScore(const std::string& gameId, std::vector<SkillScore> daily, std::vector<SkillScore> weekly,
                      uint32_t myScore);
    void setGamesLeft(int32_t profileId, int32_t left);
    // What a purchase of spins grants (the new count), and whether the caller's credit is refused.
    void setPurchase(int32_t grants, bool insufficientCredit = false);
    void setPrize(Prize prize);
    // The operation's replies wait until holdSkillKey(operation) is released (or no longer do).
    void holdSkill(const std::string& operation, bool held = true);
    static std::string holdSkillKey(const std::string& operation) { return "skill:" + operation; }
    // The operation fails with the code from now on (empty: it answers again).
    void failSkill(const std::string& operation, const std::string& code);

    // --- the casino games, against the coin balances of `balances`, with the balance changes'
    // transaction ids of `accounting` (useBalances; without it every spin fails).
    //
    // "pullCherryRedLever" (bet 1 to 3; else "IllegalArgument.Bet") takes the bet and adds the
    // payout of the next spin set here (in order, the last repeating; BAR SEVEN BELL paying 0 when
    // none is set), and answers a CherryRedResult with the balance after it, pushing nothing: the
    // client shows it when its reels rest. Too few coins: "IllegalState.InsufficientCredit".
    //
    // "getJackpotSpinDescriptions" answers the wheels set here (the free wheel and three paid ones
    // by default). "spinJackpot" (wheel id) refuses (rewardIndex -1, nothing booked) an unknown
    // wheel, the free wheel while it cools down and a paid wheel the coins do not cover; else it
    // takes the price, books the reward at the next index set here (0 unless set) when it is coins
    // ("<amount>:<name>:coins"), starts the free wheel's cool-down of a day after a free spin, and
    // answers {rewardIndex, cooldown (the free wheel's seconds left), piggyback: the new balance as
    // a "TransientBalanceChanged" of the user channel}.
    struct SlotSpin {
        std::string left = "BAR", middle = "SEVEN", right = "BELL";
        double payout = 0;
    };
    struct JackpotWheel {
        std::string wheelId;
        double price = 0;
        std::vector<std::string> rewards;
        uint32_t cooldown = 0;
    };
    static constexpr uint32_t kFreeWheelCooldown = 86400;
    void useBalances(PaymentService& balances, AccountingService& accounting);
    void setNextSpins(std::vector<SlotSpin> spins);
    void setJackpotWheels(std::vector<JackpotWheel> wheels);
    void setNextJackpotReward(int32_t index);
    static std::vector<JackpotWheel> defaultJackpotWheels();

private:
    struct SkillState {
        std::map<std::string, std::pair<std::vector<SkillScore>, std::vector<SkillScore>>> lists;
        std::map<std::string, uint32_t> myScores;
        std::map<int32_t, int32_t> gamesLeft;
        int32_t purchaseGrants = 3;
        bool insufficientCredit = false;
        Prize prize{"BOOST_100", 100, Value()};
        std::map<std::string, bool> held;
        std::map<std::string, std::string> faults;
    };
    void handleSkillGames(TestWorld& world);
    void addCasinoHandlers(TestWorld& world);

    struct List {
        std::vector<Entry> top500;
        double secondsToNextUpdate = 0;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, List> lists;
        std::map<std::string, bool> held;
        SkillState skill;
        PaymentService* balances = nullptr;
        AccountingService* accounting = nullptr;
        std::vector<SlotSpin> spins;
        std::vector<JackpotWheel> wheels = defaultJackpotWheels();
        int32_t nextReward = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
