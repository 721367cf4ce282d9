/*
 * Builds the list of matches from a JSON document and keeps it current as single fixtures, server
 * tips and the user's own tips arrive. The constructor and update share one reader, read, which
 * overwrites just the fields a document carries, so a partial document leaves the rest of a match
 * alone. Changes land on the shared Match objects first and are announced by events afterwards, so
 * a listener finds the new state in place. After dispose the methods that send requests or take
 * the user's tips do nothing.
 */
#include "module/sportBets/Tournament.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "domain/Shared.gen.h"
#include "module/sportBets/Match.h"
#include "module/sportBets/SportBetEvent.h"
#include "module/sportBets/SportBets.texts.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

using Json = nlohmann::json;

// A whole number of 32 bits, or nothing.
bool wholeNumber(const Json& v, int32_t& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The range is checked before the cast, because casting a double that does not fit into
    // int32_t is undefined. 3.0 passes as 3, while 3.5 and 3000000000 are refused.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(d);
    return true;
}

int32_t wholeOr(const Json& object, const char* key, int32_t fallback) {
    int32_t out = fallback;
    const auto it = object.find(key);
    // Absent, null, fractional and oversized values all end in the fallback. read passes the
    // current field as fallback, so a bad value changes nothing.
    if (it == object.end() || !wholeNumber(*it, out)) return fallback;
    return out;
}

Json parse(const std::string& text, const char* what) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Callers see one error type whether the text fails to parse or has the wrong shape.
        throw Error(Text(std::string(what) + " is not JSON: " + e.what()));
    }
}

// Reads the fields a document gives into the match; the id stays.
void read(Match& match, const Json& doc) {
    match.type = wholeOr(doc, "type", match.type);
    match.homeTeam = wholeOr(doc, "home", match.homeTeam);
    match.awayTeam = wholeOr(doc, "away", match.awayTeam);
    if (const auto it = doc.find("kickOff"); it != doc.end() && it->is_number()) match.kickOff = it->get<double>();
    if (const auto it = doc.find("score"); it != doc.end()) {
        // The score is taken whole or not at all: [2, 1] sets both goals, while null, [2] or [2,
        // -1] resets both to NO_GOALS. A document without the key keeps the score.
        int32_t home = Match::NO_GOALS, away = Match::NO_GOALS;
        if (it->is_array() && it->size() == 2 && wholeNumber((*it)[0], home) && wholeNumber((*it)[1], away) &&
            home >= 0 && away >= 0) {
            match.homeGoals = home;
            match.awayGoals = away;
        } else {
            match.homeGoals = match.awayGoals = Match::NO_GOALS;
        }
    }
    if (const auto it = doc.find("finished"); it != doc.end() && it->is_boolean()) match.finished = it->get<bool>();
    // A null here means -1, unlike an absent key, which keeps the points.
    if (const auto it = doc.find("points"); it != doc.end()) match.points = wholeOr(doc, "points", -1);
    if (const auto it = doc.find("tip"); it != doc.end()) {
        int32_t tip = 0;
        if (wholeNumber(*it, tip)) {
            // A tip makes a new Bet instead of changing the old one, which others may still hold.
            // A null tip leaves the present bet.
            auto bet = std::make_shared<Bet>();
            bet->setMatchId(match.id);
            bet->setTip(tip);
            match.bet = std::move(bet);
        }
    }
}

}  // namespace

Tournament::Tournament(int32_t competitionId, double nowMs, const std::string& fixturesJson)
    : competitionId_(competitionId), createdAt_(nowMs) {
    const Json doc = parse(fixturesJson, "the fixtures");
    // end() stands for "no list" in a document that is no object as well, so one test covers both
    // cases.
    const auto list = doc.is_object() ? doc.find("matches") : doc.end();
    if (list == doc.end() || !list->is_array()) throw Error(Text("the fixtures hold no list of matches"));
    for (const auto& item : *list) {
        int32_t id = 0;
        // Of two entries with the same id the first wins, as matchById already finds it.
        if (!item.is_object() || !item.contains("id") || !wholeNumber(item["id"], id) || matchById(id)) continue;
        auto match = std::make_shared<Match>();
        match->id = id;
        read(*match, item);
        matches_.push_back(std::move(match));
    }
    // Matches with equal kick-off keep their order from the document.
    std::stable_sort(matches_.begin(), matches_.end(),
                     [](const auto& a, const auto& b) { return a->kickOff < b->kickOff; });
}

Tournament::~Tournament() = default;

std::shared_ptr<Match> Tournament::matchById(int32_t id) const {
    for (const auto& match : matches_)
        if (match->id == id) return match;
    return nullptr;
}

void Tournament::addBet(const std::shared_ptr<Bet>& bet) {
    if (!bet) return;
    if (auto match = matchById(bet->matchId())) match->bet = bet;
}

void Tournament::update(const std::string& fixtureJson) {
    const Json doc = parse(fixtureJson, "the fixture");
    int32_t id = 0;
    if (!doc.is_object() || !doc.contains("id") || !wholeNumber(doc["id"], id))
        throw Error(Text("the fixture names no match"));
    auto match = matchById(id);
    if (!match) return;
    read(*match, doc);
    match->dispatchEvent(std::make_shared<SportBetEvent>(Text(SportBetEvent::MATCH_UPDATED), match));
}

bool Tournament::drawAllowed(int32_t matchType) {
    const Text key("draw_" + std::to_string(matchType));
    return findText(texts::sportBets::BUNDLE, key) == "1";
}

bool Tournament::placeBet(int32_t matchId, int32_t tip, double nowMs) {
    auto match = matchById(matchId);
    if (disposed_ || !match || !match->isUpcoming(nowMs)) return false;
    // DRAW is ruled out first, so a team id equal to it cannot get a draw past drawAllowed.
    const bool team = tip != Match::DRAW && (tip == match->homeTeam || tip == match->awayTeam);
    if (!team && !(tip == Match::DRAW && drawAllowed(match->type))) return false;
    auto bet = std::make_shared<Bet>();
    bet->setMatchId(matchId);
    bet->setTip(tip);
    match->bet = std::move(bet);
    dispatchEvent(std::make_shared<SportBetEvent>(Text(SportBetEvent::PLACE_BET), match));
    return true;
}

void Tournament::requestUpdate(const std::shared_ptr<Match>& match) {
    if (disposed_ || !match) return;
    // A match is queued once, but the event goes out on each call.
    if (std::find(updateRequests.begin(), updateRequests.end(), match) == updateRequests.end())
        updateRequests.push_back(match);
    dispatchEvent(std::make_shared<SportBetEvent>(Text(SportBetEvent::REQUEST_UPDATES)));
}

void Tournament::invalidateHighscore() {
    if (disposed_) return;
    dispatchEvent(std::make_shared<SportBetEvent>(Text(SportBetEvent::INVALIDATE_HIGHSCORE)));
}

void Tournament::dispose() {
    disposed_ = true;
    updateRequests.clear();
}

}  // namespace kalvo
