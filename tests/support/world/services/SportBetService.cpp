/*
 * Keeps matches, tips and high scores per competition in memory and answers betting requests from
 * them. Fixtures go out as JSON text, bets and high scores as arrays of typed objects. Tips are
 * stored apart from the matches, keyed by user and match id, and are joined in for the caller when
 * an answer is built. The handlers hold state_ and not the service object, and both they and the
 * setters lock its mutex, so a change shows in the next request.
 */
#include "support/world/services/SportBetService.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

using Json = nlohmann::json;

// A missing or non-numeric argument becomes 0 and is then looked up like any other id. Fractions
// are cut off: 2.9 gives 2.
int32_t intArgument(const WorldCall& call, std::size_t index) {
    if (index >= call.arguments.size() || !call.arguments[index].isNumber()) return 0;
    return static_cast<int32_t>(call.arguments[index].asNumber());
}

Json matchJson(const SportBetService::Match& m, const std::map<std::pair<int32_t, int32_t>, int32_t>& tips,
               int32_t caller) {
    Json j = {{"id", m.id},     {"type", m.type},       {"home", m.home},
              {"away", m.away}, {"kickOff", m.kickOff}, {"finished", m.finished}};
    // A negative number stands for "not known yet" and is sent as null. Goals of 2 and -1 give a
    // null score, as both must be known; 0 points are sent as 0.
    j["score"] = m.homeGoals >= 0 && m.awayGoals >= 0 ? Json::array({m.homeGoals, m.awayGoals}) : Json(nullptr);
    j["points"] = m.points >= 0 ? Json(m.points) : Json(nullptr);
    // The key includes the caller, so one user's answer does not show another user's tip.
    const auto tip = tips.find({caller, m.id});
    j["tip"] = tip == tips.end() ? Json(nullptr) : Json(tip->second);
    return j;
}

// Milliseconds since the Unix epoch by the system clock; a match's kickOff has to be on the same
// scale to be compared with it.
double wallNowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

SportBetService::SportBetService(TestWorld& world) {
    // An unknown competition is a fault here, while getBets and getHighScore answer it with an
    // empty list.
    world.setHandler(destination, "getFixtures", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const auto found = state->matches.find(intArgument(call, 0));
        if (found == state->matches.end()) return WorldReply::failure("NotFound", "no such competition");
        Json list = Json::array();
        for (const auto& m : found->second) list.push_back(matchJson(m, state->tips, call.caller()));
        return WorldReply::ok(Value(Text(Json{{"matches", list}}.dump())));
    });
    // Searches across all competitions and takes the first hit, so a match id should be used in
    // one competition only.
    world.setHandler(destination, "getFixture", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t id = intArgument(call, 0);
        for (const auto& [competition, matches] : state->matches)
            for (const auto& m : matches)
                if (m.id == id) return WorldReply::ok(Value(Text(matchJson(m, state->tips, call.caller()).dump())));
        return WorldReply::failure("NotFound", "no such match");
    });
    // Walks the matches, not the tips: bets come in match order, and a tip whose match is no
    // longer listed is left out.
    world.setHandler(destination, "getBets", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        ValueList bets;
        const auto found = state->matches.find(intArgument(call, 0));
        if (found != state->matches.end())
            for (const auto& m : found->second)
                if (auto tip = state->tips.find({call.caller(), m.id}); tip != state->tips.end())
                    bets.push_back(
                        typedObject("com.kalvo.domain.Bet", {{"matchId", Value(m.id)}, {"tip", Value(tip->second)}}));
        return WorldReply::ok(Value(makeArray(std::move(bets))));
    });
    world.setHandler(destination, "getHighScore", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        ValueList rows;
        const auto found = state->highScores.find(intArgument(call, 0));
        if (found != state->highScores.end())
            for (const auto& e : found->second)
                rows.push_back(typedObject(
                    "com.kalvo.domain.HighscoreEntry",
                    {{"rank", Value(e.rank)}, {"profileId", Value(e.profileId)}, {"score", Value(e.score)}}));
        return WorldReply::ok(Value(makeArray(std::move(rows))));
    });
    world.setHandler(destination, "bet", [state = state_](const WorldCall& call) {
        const Value bet = call.arguments.empty() ? Value() : call.arguments[0];
        const Value matchId = memberOf(bet, "matchId"), tip = memberOf(bet, "tip");
        // Both members are checked before anything is looked up, so a malformed bet gets
        // IllegalArgument even if its match is unknown.
        if (!matchId.isNumber() || !tip.isNumber()) return WorldReply::failure("IllegalArgument", "no tip");
        const auto id = static_cast<int32_t>(matchId.asNumber());
        std::lock_guard lock(state->mutex);
        for (const auto& [competition, matches] : state->matches)
            for (const auto& m : matches) {
                if (m.id != id) continue;
                // Betting closes at the very millisecond of kick-off: with kickOff 1000, a bet at
                // 999 is taken and one at 1000 refused. The finished flag plays no part.
                if (m.kickOff <= wallNowMs()) return WorldReply::failure("IllegalState.BetClosed", "kicked off");
                // A later bet by the same caller on the same match overwrites the earlier tip.
                state->tips[{call.caller(), id}] = static_cast<int32_t>(tip.asNumber());
                return WorldReply::ok();
            }
        return WorldReply::failure("NotFound", "no such match");
    });
}

// Replaces the competition's whole list. Tips are kept and show again for any match that has the
// same id.
void SportBetService::setMatches(int32_t competitionId, std::vector<Match> matches) {
    std::lock_guard lock(state_->mutex);
    state_->matches[competitionId] = std::move(matches);
}

// Swaps the match in place, so the order of the list holds. An unknown id adds no match, but an
// unknown competition comes into being with an empty list, and getFixtures then no longer faults
// for it.
void SportBetService::setMatch(int32_t competitionId, const Match& match) {
    std::lock_guard lock(state_->mutex);
    for (auto& m : state_->matches[competitionId])
        if (m.id == match.id) m = match;
}

// Entries are answered in the order and with the ranks given here; nothing is sorted or computed.
void SportBetService::setHighScore(int32_t competitionId, std::vector<Entry> entries) {
    std::lock_guard lock(state_->mutex);
    state_->highScores[competitionId] = std::move(entries);
}

// Skips the checks of "bet", so a tip can be placed on a match that has already kicked off or is
// not set yet.
void SportBetService::setTip(int32_t userId, int32_t matchId, int32_t tip) {
    std::lock_guard lock(state_->mutex);
    state_->tips[{userId, matchId}] = tip;
}

// Returns a copy taken under the lock, keyed by (user id, match id); later bets do not change it.
std::map<std::pair<int32_t, int32_t>, int32_t> SportBetService::tips() const {
    std::lock_guard lock(state_->mutex);
    return state_->tips;
}

}  // namespace kalvo::testing
