/*
 * Runs a game from the deal to the result overlay, driven by timers, panel events and the
 * opponent's messages. Two picks go through handleChoosenCard, which sets afterShowing_;
 * onCardShown then enters the removeCards or coverCards chain, which ends in handleRoundFinished
 * or, with the table empty, in showGameEnd. The proxy holds table, scores and current player; the
 * player is SELF or OPPONENT during a move and a PENDING value once the move is decided or its
 * time is up. Messages that come too early go back to the watcher. After the first turn, the
 * opponent's ready message starts the timer.
 */
#include "module/memory/MemoryMediator.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserTasks.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/view/GameStatusOverlayBase.h"
#include "module/memory/Memory.texts.h"
#include "module/memory/MemoryPanel.h"
#include "module/memory/MemoryParts.h"
#include "platform/events/TimerEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/Random.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::memory {

namespace {

constexpr const char* kSubType = "gameMessageSubType";

// A body that is no object gives an empty Value, which the checks in receiveDeck and receivePick
// then turn down.
Value field(const Value& body, const char* name) {
    auto object = body.asObject();
    return object ? object->get(Text(name)) : Value();
}

// A whole number that fits an int32; none for anything else.
std::optional<int32_t> wholeNumber(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double d = v.asNumber();
    // The negated range test also catches NaN, and it must come before the cast, because casting a
    // double outside the int32 range is undefined. 7.0 gives 7; 7.5 is cut to 7, differs and gives
    // none.
    if (!(d >= INT32_MIN && d <= INT32_MAX) || d != static_cast<int32_t>(d)) return std::nullopt;
    return static_cast<int32_t>(d);
}

bool is(const Text& text, const char* value) {
    return !text.isNull() && text.view() == value;
}

}  // namespace

MemoryMediator::MemoryMediator() {
    bundleName = Text(texts::memory::BUNDLE);
}

MemoryMediator::~MemoryMediator() = default;

// --- opening

void MemoryMediator::initialize() {
    panel_ = std::make_shared<MemoryPanel>();
    setWindow(panel_);
    BaseGameMediator::initialize();
    // A proxy already registered under this name is used again; a new one is made and registered
    // only when there is none.
    proxy_ = std::dynamic_pointer_cast<MemoryProxy>(facade()->retrieveProxy(Text(MemoryProxy::NAME)));
    if (!proxy_) {
        proxy_ = std::make_shared<MemoryProxy>();
        facade()->registerProxy(proxy_);
    }
    panel_->setMemoryProxy(proxy_);
    // The invited client deals; the inviting one waits for the deal.
    if (gameWatcher() && !gameWatcher()->iInitiated) {
        CardList deck = createCardDeck();
        // The deck is passed here before the next line moves it away; in the other order this list
        // would be empty.
        proxy_->setCardDeckAvailableOnly(deck);
        proxy_->setCardDeck(std::move(deck));
    }
    auto on = [&](const char* type, void (MemoryMediator::*handler)()) {
        listeners_.push_back(panel_->addEventListener(Text(type), weakly(handler)));
    };
    listeners_.push_back(
        panel_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&MemoryMediator::handleGameClose)));
    listeners_.push_back(
        panel_->addEventListener(Text(MemoryCard::CARD_CLICKED), weakly(&MemoryMediator::handleCardClicked)));
    on(MemoryCard::SHOWING_FINISHED, &MemoryMediator::onCardShown);
    on(MemoryCard::REMOVING_FINISHED, &MemoryMediator::removeCards3);
    on(MemoryCard::COVERING_FINISHED, &MemoryMediator::coverCards3);
    if (gameWatcher())
        listeners_.push_back(gameWatcher()->addEventListener(Text(GameWatcherEvent::MESSAGE_AVAILABLE),
                                                             weakly(&MemoryMediator::handleGameMessages)));
    doOpenView();
    addWaitPanel();
    // The opponent's profile may be known by now; if it comes later, setBaseProfileData sets the
    // name.
    if (opponentBaseProfileInfo()) proxy_->setOpponentName(opponentBaseProfileInfo()->name());
    addSounds({Text(WON_LOST_SOUND), Text(TURN_SOUND), Text(CORRECT_SOUND)});
}

void MemoryMediator::setBaseProfileData(const Value& result) {
    BaseGameMediator::setBaseProfileData(result);
    // Without a proxy the name is left to initialize, which sets it once the proxy exists.
    if (proxy_ && opponentBaseProfileInfo()) proxy_->setOpponentName(opponentBaseProfileInfo()->name());
}

// --- the deal

void MemoryMediator::shuffleArray(CardList& cards) {
    auto& random = loop().random();
    for (std::size_t i = cards.size(); i > 1; --i) {
        // j falls in 0 to i - 1: with 22 cards the first step swaps index 21 with one of 0 to 21.
        // The std::min below keeps the index in range even if the product reaches i.
        const auto j = static_cast<std::size_t>(random.next() * static_cast<double>(i));
        std::swap(cards[i - 1], cards[std::min(j, i - 1)]);
    }
}

CardList MemoryMediator::createCardDeck() {
    CardList deck;
    for (int32_t id = 1; id <= CardInfo::CARDS; ++id) deck.push_back(std::make_shared<CardInfo>(id));
    shuffleArray(deck);
    return deck;
}

// The subtype travels in the header and the single value in the body under the given name, the two
// places where handleMessage looks for them.
void MemoryMediator::sendGameMessage(const char* subType, const char* name, const Value& value) {
    auto headers = makeObject();
    headers->set(Text(kSubType), Value(Text(subType)));
    auto body = makeObject();
    body->set(Text(name), value);
    if (auto controller = gameController()) controller->sendMessage(Value(body), Value(headers));
}

void MemoryMediator::sendDeck() {
    auto ids = std::make_shared<Array>();
    // The ids go out in deck order, and receiveDeck rebuilds the cards in that order, so both
    // boards are laid out alike.
    for (const auto& card : proxy_->cardDeck()) ids->push(Value(card->cardId()));
    sendGameMessage(COMMIT_DECK, "deck", Value(ids));
}

// --- the start

void MemoryMediator::startGame() {
    if (gameCanceled()) return;
    const bool invited = gameWatcher() && !gameWatcher()->iInitiated;
    if (invited) sendDeck();
    if (auto area = std::dynamic_pointer_cast<platform::UIComponent>(gameContainer())) {
        beginnerPanel_ = std::make_shared<BeginnerIsGameStatusOverlay>(area->width());
        beginnerPanel_->setName(Text("beginnerPanel"));
        beginnerPanel_->setResourceBundleName(Text("world"));
        beginnerPanel_->setIsBeginner(invited);
        area->addChild(beginnerPanel_);
    }
    setGameTimer(std::make_shared<platform::Timer>(loop(), BEGINNER_MS, 1));
    // Called after the new timer is set and before its listener is added: it drops the
    // subscriptions of an earlier timer and resets the current one. A listener added before this
    // call would be lost.
    removeTimerListener();
    timerListeners_.push_back(gameTimer()->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                            weakly(&MemoryMediator::finallyStartGame)));
    gameTimer()->start();
}

void MemoryMediator::finallyStartGame() {
    removeTimerListener();
    if (gameCanceled()) return;
    if (auto overlay = std::exchange(beginnerPanel_, nullptr)) overlay->removeFromParent();
    const bool invited = gameWatcher() && !gameWatcher()->iInitiated;
    const Text player(invited ? CurrentPlayer::SELF : CurrentPlayer::OPPONENT);
    // This ends the NONE state in which handleMessage makes picks wait, so it must come before the
    // handleGameMessages call below.
    proxy_->setCurrentPlayer(player);
    proxy_->setStatusTextResource(Text(invited ? "message1" : "message2"));
    startGameTimer(player);
    // Picks that came before this side's first turn began.
    handleGameMessages();
}

// --- the turn timer

void MemoryMediator::startGameTimer(const Text& player) {
    auto timer = gameTimer();
    // Runs before the cancel check, so a cancelled game is also left without a running countdown.
    removeTimerListener();
    if (gameCanceled() || !timer) return;
    // 70 ticks of 100 ms give a move 7 seconds. The same timer served the 2000 ms announcement
    // with a single tick, so both values are set anew.
    timer->setDelay(TICK_MS);
    timer->setRepeatCount(TICKS);
    const auto weak = weakSelf<MemoryMediator>();
    timerListeners_.push_back(
        timer->addEventListener(Text(platform::TimerEvent::TIMER), weakly(&MemoryMediator::handleCountdownTick)));
    // Only the own move ends in an automatic pick; the opponent's client makes theirs.
    if (is(player, CurrentPlayer::SELF))
        timerListeners_.push_back(timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                          weakly(&MemoryMediator::handleCountdownFinished)));
    timer->start();
}

void MemoryMediator::handleCountdownTick() {
    auto timer = gameTimer();
    if (gameCanceled() || !timer) {
        removeTimerListener();
        return;
    }
    // The factor is the used share of the time, despite its name: tick 35 of 70 gives 0.5. The
    // warning below appears from tick 51, after 5.1 seconds.
    proxy_->setTimeLeftFactor(static_cast<double>(timer->currentCount()) / TICKS);
    if (is(proxy_->currentPlayer(), CurrentPlayer::SELF) && timer->currentCount() > WARNING_AFTER)
        proxy_->setStatusTextResource(Text("message6"));
}

void MemoryMediator::handleCountdownFinished() {
    removeTimerListener();
    if (gameCanceled() || !is(proxy_->currentPlayer(), CurrentPlayer::SELF)) return;
    // Leaving SELF first shuts out clicks while the automatic picks are made. doCardClicked does
    // not check the player, and handleChoosenCard counts PENDING_SELF as the own side.
    proxy_->setCurrentPlayer(Text(CurrentPlayer::PENDING_SELF));
    doAutomaticPicking();
    proxy_->setStatusTextResource(Text("message3"));
}

// Drops the tick and completion listeners together and sets the timer back, so that the next start
// counts from zero.
void MemoryMediator::removeTimerListener() {
    timerListeners_.clear();
    if (auto timer = gameTimer()) timer->reset();
}

void MemoryMediator::doAutomaticPicking() {
    // Works on a copy, because a matching second pick erases both cards from the proxy's table
    // while this method still holds references to its own list.
    CardList cards = proxy_->cardDeckAvailableOnly();
    shuffleArray(cards);
    proxy_->setCardDeckAvailableOnly(cards);
    // The user turned one card and ran out of time: only the second is picked. The first is still
    // in the table list, since cards leave it only as a pair, so it has to be skipped.
    if (chosen_.size() == 1) {
        for (const auto& card : cards)
            if (card != chosen_.front()) {
                doCardClicked(card);
                return;
            }
        return;
    }
    if (chosen_.empty() && cards.size() >= 2) {
        doCardClicked(cards[0]);
        doCardClicked(cards[1]);
    }
}

// --- picks

void MemoryMediator::handleCardClicked(platform::Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto card = data ? data->data.as<CardInfo>() : nullptr;
    // The board passes clicks only during the own move; a card already up or gone is no pick.
    if (!card || !is(proxy_->currentPlayer(), CurrentPlayer::SELF) || !card->faceDown() || !proxy_->onTable(*card) ||
        chosen_.size() >= 2)
        return;
    doCardClicked(card);
}

// Shared by clicks and automatic picks. The message goes out before the pick is applied, so the
// opponent gets the second pick before the ready message that follows the turn's result.
void MemoryMediator::doCardClicked(const std::shared_ptr<CardInfo>& card) {
    sendGameMessage(CARD_CHOOSEN, "cardId", Value(card->cardId()));
    handleChoosenCard(card);
}

void MemoryMediator::handleChoosenCard(const std::shared_ptr<CardInfo>& card) {
    card->setCardState(Text(CardInfo::CARD_STATE_CHOOSEN));
    playSound(Text(TURN_SOUND));
    // The first card of a turn leaves the countdown running: both picks share the same 7 seconds.
    if (chosen_.empty()) {
        chosen_.push_back(card);
        return;
    }
    removeTimerListener();
    chosen_.push_back(card);
    // Taken after the push_back, which may reallocate the list and would leave an earlier
    // reference dangling.
    const auto& first = chosen_.front();
    if (CardInfo::isPair(first->cardId(), card->cardId())) {
        // The pair leaves the table list at once, although both cards stay visible until the
        // result has been shown. Cards 3 and 14 match, as 14 - 3 = 11; cards 3 and 4 do not.
        auto& table = proxy_->cardDeckAvailableOnly();
        table.erase(std::remove_if(table.begin(), table.end(), [&](const auto& c) { return c == first || c == card; }),
                    table.end());
        afterShowing_ = AfterShowing::Pair;
    } else {
        afterShowing_ = AfterShowing::Miss;
    }
    // The pending value remembers whose turn it was, for the score and the next move, while it
    // stops further clicks and received picks.
    const Text& player = proxy_->currentPlayer();
    const bool own = is(player, CurrentPlayer::SELF) || is(player, CurrentPlayer::PENDING_SELF);
    proxy_->setCurrentPlayer(Text(own ? CurrentPlayer::PENDING_SELF : CurrentPlayer::PENDING_OPPONENT));
}

void MemoryMediator::onCardShown() {
    // The exchange makes one report start the result. The first card of a turn finds Nothing here,
    // and so does a second report after the result has begun.
    const AfterShowing next = std::exchange(afterShowing_, AfterShowing::Nothing);
    if (next == AfterShowing::Pair) removeCards();
    if (next == AfterShowing::Miss) coverCards();
}

// --- a pair

void MemoryMediator::removeCards() {
    // onCardShown has just cleared afterShowing_, so from here this flag is what keeps
    // handleGameMessages from reading on.
    waitTillAnimationEnd_ = true;
    playSound(Text(CORRECT_SOUND));
    if (is(proxy_->currentPlayer(), CurrentPlayer::PENDING_SELF)) {
        proxy_->setOwnScore(proxy_->ownScore() + 1);
        proxy_->setStatusTextResource(Text("message4"));
    } else {
        proxy_->setOpponentScore(proxy_->opponentScore() + 1);
        proxy_->setStatusTextResource(Text("message7"));
    }
    step_ = loop().setTimeout(RESULT_MS, weakly(&MemoryMediator::removeCards2));
}

void MemoryMediator::removeCards2() {
    step_.reset();
    // Set to zero before the states change, since each card that finishes leaving the board is
    // counted in removeCards3.
    removedReported_ = 0;
    // Iterates over a copy: the state change notifies listeners, and the steps that follow it end
    // in handleRoundFinished, which clears chosen_.
    const CardList cards = chosen_;
    for (const auto& card : cards) card->setCardState(Text(CardInfo::CARD_STATE_SOLVED));
}

void MemoryMediator::removeCards3() {
    // Both cards must have left the board before the turn ends; the first report only counts.
    if (++removedReported_ < 2) return;
    removedReported_ = 0;
    proxy_->setTimeLeftFactor(0);
    if (proxy_->cardDeckAvailableOnly().empty()) {
        showGameEnd();
        return;
    }
    // A pair keeps the move: PENDING_SELF goes back to SELF, and the opponent's pending state to
    // OPPONENT.
    const bool own = is(proxy_->currentPlayer(), CurrentPlayer::PENDING_SELF);
    proxy_->setCurrentPlayer(Text(own ? CurrentPlayer::SELF : CurrentPlayer::OPPONENT));
    proxy_->setStatusTextResource(Text(own ? "message1" : "message2"));
    handleRoundFinished();
}

// --- a miss

void MemoryMediator::coverCards() {
    waitTillAnimationEnd_ = true;
    const bool own = is(proxy_->currentPlayer(), CurrentPlayer::PENDING_SELF);
    proxy_->setStatusTextResource(Text(own ? "message5" : "message8"));
    step_ = loop().setTimeout(RESULT_MS, weakly(&MemoryMediator::coverCards2));
}

void MemoryMediator::coverCards2() {
    step_.reset();
    // Armed before the cards are covered, so that the first report finds it set and later ones of
    // this turn are ignored.
    waitingForCover_ = true;
    const CardList cards = chosen_;
    for (const auto& card : cards) card->setCardState(Text(CardInfo::CARD_STATE_COVERED));
}

void MemoryMediator::coverCards3() {
    // The first card turned down passes the move.
    if (!std::exchange(waitingForCover_, false)) return;
    proxy_->setTimeLeftFactor(0);
    const bool own = is(proxy_->currentPlayer(), CurrentPlayer::PENDING_SELF);
    // After a miss the move changes sides: PENDING_SELF becomes OPPONENT, and the opponent's
    // pending state becomes SELF.
    proxy_->setCurrentPlayer(Text(own ? CurrentPlayer::OPPONENT : CurrentPlayer::SELF));
    proxy_->setStatusTextResource(Text(own ? "message2" : "message1"));
    handleRoundFinished();
}

// Both chains set the next player before they call this, because the ready message carries that
// player and waiting picks are checked against it.
void MemoryMediator::handleRoundFinished() {
    chosen_.clear();
    // Must be false before handleGameMessages below, which otherwise returns at once and leaves a
    // waiting ready message unread, so the next countdown would not start.
    waitTillAnimationEnd_ = false;
    if (gameCanceled()) return;
    sendGameMessage(READY_FOR_NEXT_ROUND, "nextPlayer", Value(proxy_->currentPlayer()));
    handleGameMessages();
}

// --- the end

void MemoryMediator::showGameEnd() {
    setGameFinished(true);
    if (auto timer = gameTimer()) timer->stop();
    // Read once, so that the finish call, the task and the post below all rest on the same answer.
    const bool canceled = gameCanceled();
    if (!canceled)
        if (auto controller = gameController()) controller->finish();
    const int32_t own = proxy_->ownScore(), other = proxy_->opponentScore();
    // Seen from this side: 6 pairs to 5 is WON here and LOST on the opponent's client, where the
    // two scores are swapped.
    gameResult_ = Text(own > other ? GameResult::WON : own < other ? GameResult::LOST : GameResult::DRAW);
    std::shared_ptr<DualPlayerGameResult> outcome = own > other   ? DualPlayerGameResult::WIN
                                                    : own < other ? DualPlayerGameResult::LOSE
                                                                  : DualPlayerGameResult::DRAW;
    addGameResultOverlay(gameResult_);
    std::exception_ptr triggerFailure;
    // A game cancelled during its last pair counts for nobody: no task and no post.
    if (own > other && !canceled) {
        // A failure here is kept and rethrown as the last step, so that the timer is still cleared
        // and the activity still posted.
        try {
            reportUserTask(UserTaskTrigger::TRIGGER_WON_A_GAME, "MemoryMediator");
        } catch (...) {
            triggerFailure = std::current_exception();
        }
    }
    removeTimerListener();
    if (!canceled && gameWatcher())
        if (auto service = remote<NotificationService>())
            service->postDualPlayerGameActivity(std::make_shared<FireAndForgetResponder>(), Value(gameWatcher()->game),
                                                gameWatcher()->opponent, outcome);
    if (triggerFailure) std::rethrow_exception(triggerFailure);
}

// Without a game container it only logs, and showGameEnd carries on with the task and the post.
void MemoryMediator::addGameResultOverlay(const Text& result) {
    if (!gameContainer()) {
        log().warn("the game window is not built: the result of {0} is not shown", {Value(result)});
        return;
    }
    resultOverlay_ = std::make_shared<WonLostOverlay>();
    // Only WON counts as won; a lost game and a draw both pass false.
    resultOverlay_->setHasWonGame(result.view() == GameResult::WON);
    resultListener_ =
        resultOverlay_->addEventListener(Text(WonLostOverlay::OK_CLICKED), weakly(&MemoryMediator::displayAfterGameAd));
    gameContainer()->addChild(resultOverlay_);
    playSound(Text(WON_LOST_SOUND));
}

// --- received messages

void MemoryMediator::handleGameMessages() {
    // While a turn's result is pending or shown, the messages stay with the watcher.
    if (waitTillAnimationEnd_ || afterShowing_ != AfterShowing::Nothing || !gameWatcher()) return;
    auto messages = gameWatcher()->takeMessages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const Handling handling = handleMessage(messages[i]);
        if (handling == Handling::Applied) continue;
        // Waits puts the message itself back, AppliedHoldRest only those after it. For pick, pick,
        // ready, the second pick completes the turn at index 1, so the ready message at index 2 is
        // restored and read after the result.
        const std::size_t rest = handling == Handling::Waits ? i : i + 1;
        gameWatcher()->restoreMessages({messages.begin() + static_cast<std::ptrdiff_t>(rest), messages.end()});
        return;
    }
}

// Unknown subtypes and null messages count as Applied, so they are dropped and do not block the
// queue.
MemoryMediator::Handling MemoryMediator::handleMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (!message) return Handling::Applied;
    const Value kind = message->header(kSubType);
    const std::string_view subType = kind.isText() ? kind.asText().view() : std::string_view();
    // Checked ahead of the NONE test below, because the deal has to be taken before the first turn
    // begins.
    if (subType == COMMIT_DECK) {
        receiveDeck(field(message->body, "deck"));
        return Handling::Applied;
    }
    if (subType != CARD_CHOOSEN && subType != READY_FOR_NEXT_ROUND) return Handling::Applied;
    // Before this side's first turn the turn's messages wait for it.
    if (is(proxy_->currentPlayer(), CurrentPlayer::NONE)) return gameCanceled() ? Handling::Applied : Handling::Waits;
    if (subType == READY_FOR_NEXT_ROUND) {
        log().debug("the opponent is ready; next: {0}", {field(message->body, "nextPlayer")});
        // The player comes from this side's own state; the one named in the message is only
        // logged.
        startGameTimer(proxy_->currentPlayer());
        return Handling::Applied;
    }
    receivePick(field(message->body, "cardId"));
    // A completed turn holds the rest back until its result has been shown.
    return afterShowing_ == AfterShowing::Nothing ? Handling::Applied : Handling::AppliedHoldRest;
}

void MemoryMediator::receiveDeck(const Value& deck) {
    auto ids = deck.as<Array>();
    // Has 23 entries so that ids 1 to 22 index it directly. 22 ids, all in range and none seen
    // twice, must be the whole deck, so no separate search for a missing card is needed.
    std::vector<bool> seen(CardInfo::CARDS + 1, false);
    bool valid = ids && ids->length() == static_cast<uint32_t>(CardInfo::CARDS);
    for (std::size_t i = 0; valid && i < ids->items().size(); ++i) {
        const auto id = wholeNumber(ids->items()[i]);
        valid = id && *id >= 1 && *id <= CardInfo::CARDS && !seen[static_cast<std::size_t>(*id)];
        if (valid) seen[static_cast<std::size_t>(*id)] = true;
    }
    // Only the inviting side takes a deal, once, and only a whole deck.
    if (!valid || deckReceived_ || !gameWatcher() || !gameWatcher()->iInitiated) {
        log().warn("dropped a deal of the opponent that is not the first whole deck for this side");
        return;
    }
    deckReceived_ = true;
    CardList cards;
    // Each id passed wholeNumber in the loop above, so the optional surely holds a value here.
    for (const Value& id : ids->items()) cards.push_back(std::make_shared<CardInfo>(*wholeNumber(id)));
    proxy_->setCardDeckAvailableOnly(cards);
    proxy_->setCardDeck(std::move(cards));
}

// A dropped pick changes nothing, and handleMessage goes on with the next message. A card already
// turned up in this turn is not face down, so the same id sent twice counts once.
void MemoryMediator::receivePick(const Value& cardId) {
    const auto id = wholeNumber(cardId);
    auto card = id ? proxy_->getCardInfo(*id) : nullptr;
    // A pick counts only in the opponent's move, for a face-down card on the table, two a turn.
    if (!card || !card->faceDown() || !proxy_->onTable(*card) ||
        !is(proxy_->currentPlayer(), CurrentPlayer::OPPONENT) || chosen_.size() >= 2 || gameFinished()) {
        log().warn("dropped a pick of the opponent out of turn or of no card on the table: {0} in {1}",
                   {cardId, Value(proxy_->currentPlayer())});
        return;
    }
    handleChoosenCard(card);
}

// --- hooks and dispose

void MemoryMediator::handleGameCanceled() {
    // The exchange empties the member, so finallyStartGame has no overlay left to remove. The
    // proxy is checked because it exists only between initialize and dispose.
    if (auto overlay = std::exchange(beginnerPanel_, nullptr)) overlay->removeFromParent();
    if (proxy_) proxy_->setStatusTextResource(Text());
}

void MemoryMediator::incrementBadgeCounter() {
    if (auto profiles = available<IProfile2Controller>(contexts::ProfileController))
        profiles->incrementBadge(Text(BADGE));
}

void MemoryMediator::dispose() {
    // The pending step, the timers and the subscriptions go first, so that none of them calls into
    // this object while its parts are taken down. The null checks cover an overlay or panel that
    // was never made.
    step_.reset();
    removeTimerListener();
    listeners_.clear();
    resultListener_.reset();
    if (resultOverlay_) resultOverlay_->dispose();
    resultOverlay_.reset();
    if (panel_) panel_->dispose();
    beginnerPanel_.reset();
    BaseGameMediator::dispose();
    chosen_.clear();
    proxy_.reset();
    panel_.reset();
}

}  // namespace kalvo::memory
