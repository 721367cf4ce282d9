/*
 * Loads the tournament of one competition from the bet service and keeps it for the window.
 * requestData starts a chain in which each reply handler makes the next call, and highscoreArrived
 * ends it by clearing loading_ and answering the queue. After that the tournament's events drive
 * the work: one sends a tip, another fetches the high score again, and the outcome goes out as
 * events on the match or the tournament. initialize has to come first, since startLoad does
 * nothing without the service.
 */
#include "module/sportBets/SportBetsProxy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/utils/TimeUtils.h"
#include "domain/Shared.gen.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "module/sportBets/Match.h"
#include "module/sportBets/SportBetEvent.h"
#include "module/sportBets/SportBets.texts.h"
#include "module/sportBets/SportBetsMediator.h"
#include "module/sportBets/Tournament.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// The rows of a reply: an array or a list collection.
const ValueList* rowsOf(const Value& list) {
    // The pointer borrows the container's own list, so it is good only while something keeps that
    // container alive. Null means neither kind of list; a list without rows still gives a pointer.
    if (auto array = list.as<Array>()) return &array->items();
    if (auto collection = list.as<platform::ArrayCollection>()) return &collection->items();
    return nullptr;
}

// Copies the rows into a new array. A reply that is no list becomes an empty array, not null,
// because the window walks highscore without a null check.
std::shared_ptr<Array> arrayOf(const Value& list) {
    const ValueList* rows = rowsOf(list);
    return makeArray(rows ? *rows : ValueList{});
}

}  // namespace

SportBetsProxy::SportBetsProxy() = default;

SportBetsProxy::~SportBetsProxy() = default;

void SportBetsProxy::readCompetition() {
    // Only the en_US bundle carries it; other locales reach it through the chain's fall-back.
    competitionId_ = platform::toInt32(Value(texts::sportBets::competition()));
}

void SportBetsProxy::initialize() {
    readCompetition();
    if (auto users = available<IUserHost>(contexts::User)) user_ = users->authUser();
    service_ = remote<SportBetService>();
}

void SportBetsProxy::dispose() {
    bundleWait_ = {};
    waiting_.clear();
    service_ = nullptr;
    forgetTournament();
}

int32_t SportBetsProxy::ownProfileId() const {
    return user_ ? user_->profileId() : 0;
}

void SportBetsProxy::forgetTournament() {
    // The subscriptions go first, so nothing the tournament raises during dispose comes back here.
    // dispose is called outright because the window may still hold a reference, so dropping this
    // one need not end the object.
    tournamentListening_.clear();
    if (tournament_) tournament_->dispose();
    tournament_ = nullptr;
}

void SportBetsProxy::requestData(std::shared_ptr<IResponder> answerTo, bool force) {
    if (!force && tournament_) {
        if (answerTo) answerTo->result(Value(tournament_));
        return;
    }
    if (answerTo) waiting_.push_back(std::move(answerTo));
    // The load already running serves the queued responder in highscoreArrived; even a forced
    // request starts no second chain.
    if (loading_) return;
    forgetTournament();
    startLoad();
}

void SportBetsProxy::startLoad() {
    if (!service_ || loading_) return;
    // The context's bundle may arrive after its members have started: the load waits for it.
    auto& resources = texts::resources();
    if (competitionId_ == 0) readCompetition();
    // The load waits only while there is no competition id and the default locale has no bundle.
    // loading_ stays false meanwhile, so bundlesChanged can call startLoad again, and active()
    // keeps repeated requests from subscribing anew.
    if (competitionId_ == 0 &&
        !resources.getResourceBundle(Text(platform::ResourceManager::DEFAULT_LOCALE), Text(texts::sportBets::BUNDLE))) {
        if (!bundleWait_.active())
            bundleWait_ = resources.addEventListener(Text(platform::ResourceManager::CHANGE),
                                                     weakly(&SportBetsProxy::bundlesChanged));
        return;
    }
    bundleWait_ = {};
    loading_ = true;
    service_->getFixtures(responder(&SportBetsProxy::fixturesArrived, &SportBetsProxy::fail), competitionId_);
}

void SportBetsProxy::bundlesChanged(platform::Event&) {
    // The event is not asked which bundle changed, so the arrival of another one is passed over
    // and the wait goes on.
    if (!texts::resources().getResourceBundle(Text(platform::ResourceManager::DEFAULT_LOCALE),
                                              Text(texts::sportBets::BUNDLE)))
        return;
    readCompetition();
    startLoad();
}

void SportBetsProxy::fail(const Value&) {
    // Without its data the game cannot go on: the context goes, and the football button makes a
    // new one. Nobody waiting is answered.
    waiting_.clear();
    loading_ = false;
    if (auto context = facade()) context->deleteContext();
}

void SportBetsProxy::fixturesArrived(const Value& answer) {
    const Value text = platform::resultOf(answer);
    if (!text.isText()) return fail(answer);
    std::shared_ptr<Tournament> tournament;
    try {
        tournament =
            std::make_shared<Tournament>(competitionId_, TimeUtils::currentTime()->time(), text.asText().str());
    } catch (const Error& e) {
        log().warn("the fixtures of competition {0} cannot be read: {1}", {Value(competitionId_), Value(e.message())});
        return fail(answer);
    }
    tournament_ = tournament;
    tournamentListening_.push_back(
        tournament->addEventListener(Text(SportBetEvent::PLACE_BET), weakly(&SportBetsProxy::placeBet)));
    tournamentListening_.push_back(tournament->addEventListener(Text(SportBetEvent::INVALIDATE_HIGHSCORE),
                                                                weakly(&SportBetsProxy::refreshHighscore)));
    if (!service_) return;
    service_->getBets(responder(&SportBetsProxy::betsArrived, &SportBetsProxy::fail), competitionId_);
}

void SportBetsProxy::betsArrived(const Value& answer) {
    if (!tournament_) return;
    if (const ValueList* tips = rowsOf(platform::resultOf(answer)))
        for (const auto& tip : *tips) tournament_->addBet(tip.as<Bet>());
    if (!service_) return;
    service_->getHighScore(responder(&SportBetsProxy::highscoreArrived, &SportBetsProxy::fail), competitionId_);
}

void SportBetsProxy::rankHighscore(const Value& rows, int32_t ownProfileId) {
    const ValueList* items = rowsOf(rows);
    if (!items) return;
    std::vector<double> scores;
    scores.reserve(items->size());
    // NaN is left out because it breaks the strict ordering that std::sort needs.
    for (const auto& item : *items)
        if (auto row = item.as<HighscoreEntry>(); row && !std::isnan(row->score())) scores.push_back(row->score());
    // The scores are a sorted copy, so the rows keep their own order. Scores 50, 70, 70 sort to
    // 70, 70, 50: the search for 50 stops at index 2, which gives rank 3, and both 70s stop at
    // index 0 and get rank 1.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    for (const auto& item : *items) {
        auto row = item.as<HighscoreEntry>();
        if (!row) continue;
        // The entries with a higher score stand before the first of this score.
        const auto higher = std::lower_bound(scores.begin(), scores.end(), row->score(), std::greater<>());
        row->setRank(1 + static_cast<int32_t>(higher - scores.begin()));
    }
    HighscoreEntryImpl::markOwnRows(rows, ownProfileId);
}

void SportBetsProxy::highscoreArrived(const Value& answer) {
    if (!tournament_) return;
    tournament_->highscore = arrayOf(platform::resultOf(answer));
    rankHighscore(Value(tournament_->highscore), ownProfileId());
    // The flag and the queue are reset before the first answer goes out. A responder that calls
    // requestData from its result then finds the load finished, and a new entry lands in the fresh
    // queue, not in the one being walked.
    loading_ = false;
    auto waiting = std::exchange(waiting_, {});
    for (const auto& answerTo : waiting) answerTo->result(Value(tournament_));
}

void SportBetsProxy::update(const std::shared_ptr<Match>& match) {
    if (!match || !service_) return;
    service_->getFixture(responder(&SportBetsProxy::fixtureArrived, &SportBetsProxy::fail), match->id);
}

void SportBetsProxy::fixtureArrived(const Value& answer) {
    if (!tournament_) return;
    const Value text = platform::resultOf(answer);
    try {
        // Thrown to reach the catch below, so a wrong type is logged and handled like a text that
        // cannot be read.
        if (!text.isText()) throw Error(Text("the fixture is no text"));
        tournament_->update(text.asText().str());
    } catch (const Error& e) {
        log().warn("a fixture of competition {0} cannot be read: {1}", {Value(competitionId_), Value(e.message())});
        fail(answer);
    }
}

void SportBetsProxy::placeBet(platform::Event& e) {
    auto* event = dynamic_cast<SportBetEvent*>(&e);
    if (!event || !event->match || !event->match->bet || !service_) return;
    // Held weakly, so a pending call does not keep alive a match whose tournament a reload has
    // replaced.
    const std::weak_ptr<Match> match = event->match;
    service_->bet(responder(&SportBetsProxy::betAccepted, &SportBetsProxy::betFailed, match), event->match->bet);
}

void SportBetsProxy::betAccepted(const std::weak_ptr<Match>& match, const Value&) {
    if (auto m = match.lock()) m->dispatchEvent(std::make_shared<SportBetEvent>(Text(SportBetEvent::MATCH_UPDATED), m));
}

void SportBetsProxy::betFailed(const std::weak_ptr<Match>&, const Value&) {
    // The tip's fate is the server's: show what it holds now.
    auto mediator =
        facade()
            ? std::dynamic_pointer_cast<SportBetsMediator>(facade()->retrieveMediator(Text(SportBetsMediator::NAME)))
            : nullptr;
    // Forced, because the held tournament would otherwise be handed back without asking the
    // server. There is no fault handler to give, since a failed load drops its responders
    // unanswered.
    requestData(makeResponder(platform::weakly(std::weak_ptr<SportBetsMediator>(mediator), &SportBetsMediator::onData),
                              nullptr),
                true);
}

void SportBetsProxy::refreshHighscore(platform::Event&) {
    if (!service_) return;
    service_->getHighScore(responder(&SportBetsProxy::highscoreRefreshed, &SportBetsProxy::fail), competitionId_);
}

void SportBetsProxy::highscoreRefreshed(const Value& answer) {
    if (!tournament_) return;
    tournament_->highscore = arrayOf(platform::resultOf(answer));
    // Ranked and marked as on the first load, so the own row stays marked.
    rankHighscore(Value(tournament_->highscore), ownProfileId());
    // Raised last: the window redraws from the ranks and the own mark, which must be set by then.
    tournament_->dispatchEvent(std::make_shared<SportBetEvent>(Text(SportBetEvent::HIGHSCORE_UPDATED)));
}

}  // namespace kalvo
