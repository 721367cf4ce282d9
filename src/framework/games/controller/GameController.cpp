/*
 * Runs at most one two-player session at a time: watcher_ is that session, and a null watcher_
 * means there is none. An inviter enters through offerGame, an invited client through onOffer, the
 * popup and accept. Both meet in initializeGameContext, and startIfReady sets the session running
 * once the own context is up and the opponent has reported its own. Control messages leave through
 * send and game payloads through sendMessage, and both kinds come in through onGameMessage. Early
 * ends go through endSession and a normal one through finish; both empty watcher_ before they
 * change the session's state, so a listener that calls back in finds no session.
 */
#include "framework/games/controller/GameController.h"

#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/Avatars.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/DualPlayerGameUtils.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/view/GameOfferPopup.h"
#include "platform/events/TimerEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// Header names put on outgoing messages. onGameMessage reads the last three back, so both peers
// have to agree on the exact strings.
constexpr const char* kTypeHeader = "KalvoType";
constexpr const char* kGameMessageType = "GameMessageType";
constexpr const char* kOfferId = "offerId";
constexpr const char* kReason = "reason";

// A header that is missing or not text yields a default Text, so the callers handle both cases
// with one isNull test.
Text headerText(const platform::AbstractMessage& message, std::string_view name) {
    const Value v = message.header(name);
    return v.isText() ? v.asText() : Text();
}

}  // namespace

// NaN in disabledUntil_ stands for "not paused"; paused tests for it before it compares times.
GameController::GameController()
    : disabledUntil_(std::nan("")), runtimeVersion_(DualPlayerGameUtils::runtimeVersion()) {}

GameController::~GameController() = default;

void GameController::initialize() {
    // busInterest_ records that the registration took place, so dispose takes back only what was
    // really registered.
    if (auto bus = available<IBus>(contexts::WorldBus)) {
        bus->registerInterest(Text("onlineStatusUpdated"), facade()->getContext());
        busInterest_ = true;
    }
    // One timer serves each invitation in turn: ten ticks of 1000 ms. It is only made here;
    // showInvitation resets and starts it.
    timeoutTimer_ = std::make_shared<platform::Timer>(loop(), 1000, INVITATION_SECONDS);
    timerListeners_.push_back(
        timeoutTimer_->addEventListener(Text(platform::TimerEvent::TIMER), weakly(&GameController::onTick)));
    messageHandlers_ = makeObject();
    // Adapts a member function to the generic handler form. The call is passed on only when the
    // first argument is a MessageEvent; an empty argument list or another type is ignored.
    const auto handler = [this](void (GameController::*method)(platform::MessageEvent&)) {
        auto call = weakly(method);
        return Value(std::make_shared<MessageHandlerDescriptor>(std::make_shared<Function>([call](Args args) mutable {
            if (auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>()) call(*event);
            return Value();
        })));
    };
    messageHandlers_->set(Text(GAME_TYPE), handler(&GameController::onGameMessage));
    messageHandlers_->set(Text(OFFER_TYPE), handler(&GameController::onOffer));
    // The map stays in messageHandlers_ because dispose hands the same object to
    // removeUserHandlers.
    context<IMessagingManager>(contexts::RPCManager).addUserHandlers(messageHandlers_, true);
}

// Every step checks that its object exists, so this also works when initialize did only part of
// its work or a manager is already gone.
void GameController::dispose() {
    if (busInterest_)
        if (auto bus = available<IBus>(contexts::WorldBus))
            bus->unregisterInterest(Text("onlineStatusUpdated"), facade()->getContext());
    busInterest_ = false;
    if (messageHandlers_)
        if (auto messaging = available<IMessagingManager>(contexts::RPCManager))
            messaging->removeUserHandlers(messageHandlers_, true);
    messageHandlers_.reset();
    // Runs while timeoutTimer_ still exists, because it resets the countdown as well as closing
    // the window.
    removePopUp();
    timerListeners_.clear();
    timeoutTimer_.reset();
    inviterTimeout_.reset();
    watcherListener_ = {};
    watcher_.reset();
    gameContext_.reset();
}

// --- the signed-on user

std::shared_ptr<IUserData> GameController::user() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// Yields 0 when nobody is signed on; offerGame writes the result into the offer as it is.
int32_t GameController::ownProfileId() const {
    auto u = user();
    return u ? u->profileId() : 0;
}

// A user, profile or list that is not there counts as an empty blacklist, so the sender is then
// not held back.
bool GameController::blacklisted(int32_t profileId) const {
    auto u = user();
    auto profile = u ? u->profile() : nullptr;
    auto list = profile ? profile->blacklistedProfileIds() : nullptr;
    if (!list) return false;
    for (const Value& v : list->items())
        if (platform::toInt32(v) == profileId) return true;
    return false;
}

// Answers false whenever the question cannot be settled: no product controller, a null sku, a list
// still pending or a failing check. No Error gets out to onOffer, which turns the false into a
// refusal.
bool GameController::loadableGamePlayable(const Text& sku) const {
    auto products = available<IDualPlayerProductController>(contexts::DualPlayerProductController);
    if (!products || sku.isNull()) return false;
    try {
        return products->gameProductIsBuyAndSendable(sku);
    } catch (const ItemPendingError&) {
        // The list asked for at start-up has not come: no game of it is known yet.
        return false;
    } catch (const Error& e) {
        log().warn("the loadable game {0} cannot be checked: {1}", {Value(sku), Value(Text(e.what()))});
        return false;
    }
}

bool GameController::paused() const {
    return !std::isnan(disabledUntil_) && disabledUntil_ > loop().getTimer();
}

// --- offering

std::shared_ptr<GameWatcher> GameController::offerGame(int32_t opponentProfileId, Text game, bool loadableGame,
                                                       int32_t minimumPlayerVersion) {
    // Thrown before anything is changed, so the running session is not disturbed by a second
    // offer.
    if (watcher_) throw Error("already running a game");
    // The flag belongs to the controller and outlives a session. Left true by the last game, it
    // would let startIfReady run the new one before the new opponent's context is up.
    opponentInitialized_ = false;
    // Letters, digits and "-" only: the id becomes part of a context name on both sides.
    const Text offerId = platform::createUID(loop().random());
    // Set before the offer is delivered, so that an answer finds a session with its offerId. The
    // session's state stays null until the offer is answered, and other methods read a null state
    // as "still open".
    watcher_ = std::make_shared<GameWatcher>(game, offerId, opponentProfileId, true, loadableGame);
    auto body = std::make_shared<GameOfferMessage>();
    body->setSenderId(ownProfileId());
    body->setGame(game);
    body->setOfferId(offerId);
    body->setMinimumPlayerVersion(minimumPlayerVersion);
    body->setIsDualPlayerNextGen(loadableGame);
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::static_pointer_cast<Object>(body));
    // The type header decides which handler the peer runs: an offer goes to onOffer and carries
    // its data in the body, while the later session messages go to onGameMessage and carry theirs
    // in headers.
    message->setHeader(kTypeHeader, Value(Text(OFFER_TYPE)));
    deliver(opponentProfileId, message);
    // Only the same session, still unanswered, times out.
    inviterTimeout_ =
        loop().setTimeout(INVITER_TIMEOUT_MS, platform::weaklyGuarded(
                                                  weakOf(this),
                                                  [session = std::weak_ptr(watcher_)](GameController& self) {
                                                      return self.watcher_ && self.watcher_ == session.lock() &&
                                                             self.watcher_->state().isNull();
                                                  },
                                                  &GameController::timeout));
    // A cached online state may be old, and onlineStatusUpdated reads this cache to decide whether
    // the opponent has left.
    if (auto cache = available<IProfileHost>(contexts::ProfileManager)) {
        auto ids = std::make_shared<Array>();
        ids->push(Value(opponentProfileId));
        cache->invalidateOnlineStates(ids, true);
    }
    return watcher_;
}

// --- receiving an offer

void GameController::onOffer(platform::MessageEvent& event) {
    // The checks run from "busy" to "cannot play", and watcher_ is set only after all of them have
    // passed. Until then a refusal goes out through send and not through endSession, because a
    // session that may be running belongs to another offer and must stay as it is.
    auto message = event.message;
    auto offer = message ? message->body.as<GameOfferMessage>() : nullptr;
    if (!offer) return;
    const int32_t sender = offer->senderId();
    const Text offerId = offer->offerId();
    const Text game = offer->game();
    const auto refuse = [&](const char* reason) { send(sender, GAME_CANCEL, offerId, Text(reason)); };
    // The context test covers a finished game whose window is still open: finish empties watcher_
    // but leaves the context in place, and the same name cannot serve two games. An id that fails
    // isValidOfferId is refused here, before it becomes part of a context name.
    if (watcher_ || popUp_ || !DualPlayerGameUtils::isValidOfferId(offerId.view()) || gameContextUses(offerId)) {
        refuse(GameWatcherEvent::STATE_REJECTED_IN_GAME);
        return;
    }
    // The user sees no window during a pause, but INVITATION_DENIED is still raised so that
    // listeners on this side learn of the offer.
    if (paused()) {
        refuse(GameWatcherEvent::STATE_DISABLED);
        raise(INVITATION_DENIED, game);
        return;
    }
    // The two kinds of game are looked up in different places: loadable ones in the product list,
    // the others through DualPlayerGameUtils.
    if (offer->isDualPlayerNextGen() ? !loadableGamePlayable(game) : !DualPlayerGameUtils::isPlayable(game.view())) {
        refuse(GameWatcherEvent::STATE_REJECTED_BLACKLIST);
        return;
    }
    auto u = user();
    // No answer is sent in these cases, so an inviter running this class waits until its own 15
    // second timeout ends the offer.
    if (blacklisted(sender) || (u && u->hasPrivilege(Text("ADMIN_TOOL_ACCESS")))) return;
    opponentInitialized_ = false;
    // A runtime version without a readable major number is let through. With major 9, a minimum of
    // 9 passes and a minimum of 10 is refused.
    const auto major = DualPlayerGameUtils::majorVersionOf(runtimeVersion_.view());
    if (major && *major < offer->minimumPlayerVersion()) {
        refuse(GameWatcherEvent::STATE_INSUFFICIENT_VERSION);
        return;
    }
    // The session has to exist before the window opens, since the ticks and the user's answer act
    // on watcher_.
    watcher_ = std::make_shared<GameWatcher>(game, offerId, sender, false, offer->isDualPlayerNextGen());
    showInvitation(sender, game);
}

void GameController::showInvitation(int32_t requester, const Text& game) {
    Text name;
    // An inviter the cache does not know yet is fetched: the window names the inviter once known.
    if (auto cache = available<IProfileHost>(contexts::ProfileManager))
        platform::readOrRetry(
            [&] {
                if (auto info = cache->getBaseProfileInfo(requester)) name = info->name();
            },
            weakly(&GameController::requesterNameArrived, requester));
    popUp_ = std::make_shared<GameOfferPopup>(requester, game, name);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addWindow(popUp_);
    popUpListener_ = popUp_->addEventListener(Text(GameOfferPopup::ACCEPTANCE_ANSWER),
                                              platform::weakly(weakOf(this), [](GameController* self, Event& e) {
                                                  if (auto* answer = dynamic_cast<KalvoVMDataEvent*>(&e))
                                                      self->onAnswer(*answer);
                                              }));
    popUp_->setTimerTimeLeft(INVITATION_SECONDS);
    // The count must start at zero: ticks left over from an earlier invitation would shorten this
    // one.
    timeoutTimer_->reset();
    timeoutTimer_->start();
}

// The answer can come after the window was closed or replaced by another inviter's, so the name is
// set only when requesterId still matches.
void GameController::requesterNameArrived(int32_t requester, const Value& answer) {
    auto info = platform::resultOf(answer).as<IBaseProfileInfo>();
    if (popUp_ && info && popUp_->requesterId == requester) popUp_->setRequesterName(info->name());
}

// After three ticks the window shows 10 - 3 = 7. The tenth tick shows 0 and ends the session
// through timeout, which resets this timer by way of removePopUp.
void GameController::onTick() {
    if (popUp_) popUp_->setTimerTimeLeft(INVITATION_SECONDS - static_cast<int32_t>(timeoutTimer_->currentCount()));
    if (timeoutTimer_->currentCount() >= static_cast<uint32_t>(INVITATION_SECONDS)) timeout();
}

// The window closes and the countdown stops before the answer is acted on. The paths below reach
// removePopUp again, which then finds no window and merely resets the timer.
void GameController::onAnswer(KalvoVMDataEvent& event) {
    const Text answer = event.data.isText() ? event.data.asText() : Text();
    const Text game = watcher_ ? watcher_->game : Text();
    removePopUp();
    if (answer.view() == GameOfferPopup::ACCEPT) {
        accept();
    } else if (answer.view() == GameOfferPopup::DECLINE) {
        raise(INVITATION_DENIED, game);
        endSession(Text(GameWatcherEvent::STATE_REJECTED), true);
    } else if (answer.view() == GameOfferPopup::DECLINE_AND_PAUSE) {
        // disable both starts the pause and ends the session, so the inviter gets the "disabled"
        // reason and not a plain rejection.
        raise(INVITATION_DENIED, game);
        disable();
    }
}

// May be called at any time and repeatedly: the countdown is reset even when no window is open.
void GameController::removePopUp() {
    if (timeoutTimer_) timeoutTimer_->reset();
    if (!popUp_) return;
    // The listener goes first, so that taking the window down cannot be taken for an answer of the
    // user.
    popUpListener_ = {};
    popUp_->disposeAcceptButton();
    // Moving the pointer out leaves popUp_ null before removeWindow runs, so a nested call returns
    // early instead of removing the window twice.
    auto window = std::move(popUp_);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(window);
}

// --- the session's messages

void GameController::onGameMessage(platform::MessageEvent& event) {
    auto message = event.message;
    if (!message) return;
    const Text kind = headerText(*message, kGameMessageType);
    // The offerId ties a message to its session. Late messages of an ended session, or of an offer
    // that was refused, stop here.
    if (kind.isNull() || !watcher_ || headerText(*message, kOfferId) != watcher_->offerId) return;
    // Only the opponent speaks in a session: a third user who learnt the id changes nothing.
    const Value stamp = message->header(MessagingManager::SENDER_HEADER);
    if (!stamp.isUndefined() && !stamp.isNull() && platform::toInt32(stamp) != watcher_->opponent) {
        log().warn("dropped a game message of client {0}: not the opponent", {stamp});
        return;
    }
    if (kind.view() == GAME_CANCEL) {
        if (timeoutTimer_) timeoutTimer_->stop();
        // Only a reason that isSentReason knows becomes the end state; a missing or unknown one
        // counts as a plain cancel. The opponent is not told in return, since the end came from
        // there.
        const Text reason = headerText(*message, kReason);
        endSession(GameWatcherEvent::isSentReason(reason.view()) ? reason : Text(GameWatcherEvent::STATE_CANCELED),
                   false);
    } else if (kind.view() == GAME_ACCEPTED) {
        // Valid only for the inviter, and only while the offer is open. A repeated acceptance
        // finds the state already set and is ignored, so no second context is attempted.
        if (!watcher_->iInitiated || !watcher_->state().isNull()) return;
        // The offer has been answered, so the inviter's timeout has nothing left to watch.
        inviterTimeout_.reset();
        watcher_->setState(Text(GameWatcherEvent::STATE_ACCEPTED));
        raise(INVITATION_ACCEPTED, watcher_->game);
        initializeGameContext();
    } else if (kind.view() == GAME_INITIALIZED) {
        // The opponent's context may be ready before the own one. The flag keeps that fact until
        // ownContextComplete calls startIfReady again.
        opponentInitialized_ = true;
        if (timeoutTimer_) timeoutTimer_->stop();
        startIfReady();
    } else if (kind.view() == GAME_MESSAGE) {
        auto game = std::dynamic_pointer_cast<platform::AsyncMessage>(message);
        if (!game) return;
        // The message is queued in the watcher, where the game fetches it. When the queue is full
        // the session is canceled on both sides, because dropping single messages would let the
        // two games drift apart.
        if (!watcher_->addMessage(std::move(game))) {
            log().warn("the opponent sent more than {0} unread game messages: the game ends",
                       {Value(static_cast<int32_t>(GameWatcher::MAX_QUEUED_MESSAGES))});
            cancel();
        }
    }
}

// --- accepting and the game context

void GameController::accept() {
    // Meant for the invited side only. Without a session, or with one already answered, the call
    // does nothing; on the inviter's side it throws.
    if (!watcher_) return;
    if (watcher_->iInitiated) throw Error("accept called on iInitiated game");
    if (!watcher_->state().isNull()) return;
    removePopUp();
    // Sent before the context is made: one that is ready at once sends GAME_INITIALIZED from
    // inside initializeGameContext, and that should follow the acceptance.
    send(watcher_->opponent, GAME_ACCEPTED, watcher_->offerId);
    watcher_->setState(Text(GameWatcherEvent::STATE_ACCEPTED));
    initializeGameContext();
}

// One name per offer: with the context URI X and the offer id AB-12 the result is X::GameAB-12.
Text GameController::gameContextName(const Text& offerId) const {
    return Text(facade()->getContextUri().str() + "::Game" + offerId.str());
}

bool GameController::gameContextUses(const Text& offerId) const {
    return facade() && DualPlayerGameUtils::isValidOfferId(offerId.view()) &&
           facade()->contextExists(gameContextName(offerId));
}

void GameController::initializeGameContext() {
    // An existing gameContext_ makes a second call harmless, so a session gets one context at
    // most.
    if (!watcher_ || gameContext_) return;
    // The callbacks below hold this copy and compare it with watcher_, which tells them whether
    // their session is still the current one.
    const auto session = watcher_;
    // Loadable games all share one declaration. The others have one each: a game "Chess" gives
    // "com.kalvo.games::Chess".
    const Text declaration(session->isDualPlayerNextGen ? std::string(contexts::DualPlayerNextGen)
                                                        : GAME_DECLARATION_PREFIX + session->game.str());
    const Text name = gameContextName(session->offerId);
    gameContext_ = facade()->createContext(name, declaration, {session});
    // The context may be ready on return or still be starting. Both branches lead to
    // ownContextComplete, directly or by way of the watch on its name.
    if (gameContext_ && gameContext_->initialized()) {
        ownContextComplete(session);
    } else {
        facade()->watchContextInitialization(
            name, weakly(&GameController::ownContextComplete, session),
            platform::weaklyGuarded(
                weakOf(this), [session](GameController& self) { return self.watcher_ == session; },
                [session](GameController* self, const EventPtr&) {
                    self->log().warn("the game context of {0} did not start", {Value(session->game)});
                }));
    }
    setGameInfo(session);
}

void GameController::ownContextComplete(const std::shared_ptr<GameWatcher>& session) {
    // A context can finish starting after its session has ended; without this test it would
    // announce itself on behalf of a later session.
    if (watcher_ != session || !gameContext_) return;
    send(session->opponent, GAME_INITIALIZED, session->offerId);
    startIfReady();
}

// Called from both halves of the handshake, in whichever order they finish; the later one passes
// the tests and starts the game.
void GameController::startIfReady() {
    if (!watcher_ || !opponentInitialized_ || !gameContext_ || !gameContext_->initialized()) return;
    // A repeated GAME_INITIALIZED must not set the running state a second time.
    if (watcher_->state().view() == GameWatcherEvent::STATE_RUNNING) return;
    watcher_->setState(Text(GameWatcherEvent::STATE_RUNNING));
}

// --- game messages from the game

void GameController::sendMessage(Value body, Value headers) {
    if (!watcher_) return;
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = std::move(body);
    // The game's own headers are copied first, so the three set below win over any of the same
    // name and the message still reaches the right session.
    if (auto given = headers.asObject())
        for (const auto& [name, value] : given->members().entries()) message->setHeader(name.view(), value);
    message->setHeader(kTypeHeader, Value(Text(GAME_TYPE)));
    message->setHeader(kOfferId, Value(watcher_->offerId));
    message->setHeader(kGameMessageType, Value(Text(GAME_MESSAGE)));
    deliver(watcher_->opponent, message);
}

// --- ends

void GameController::reject() {
    endSession(Text(GameWatcherEvent::STATE_REJECTED), true);
}

void GameController::disable() {
    // Counted on the loop's clock: a pause begun at 20,000 ms lasts until 1,820,000 ms, unless
    // enable lifts it earlier.
    disabledUntil_ = loop().getTimer() + static_cast<double>(PAUSE_MS);
    endSession(Text(GameWatcherEvent::STATE_DISABLED), true);
}

void GameController::enable() {
    disabledUntil_ = std::nan("");
}

// Serves both sides. The invited client gives up after 10 seconds and the inviter after 15, so the
// invited client's cancel normally arrives before the inviter's own timeout.
void GameController::timeout() {
    endSession(Text(GameWatcherEvent::STATE_TIMEOUT), true);
}

void GameController::cancel() {
    endSession(Text(GameWatcherEvent::STATE_CANCELED), true);
}

void GameController::withdraw(std::shared_ptr<GameWatcher> offer) {
    // An answered offer is a game (or over), and a later session is not the caller's to end.
    if (!offer || offer != watcher_ || !offer->iInitiated || !offer->state().isNull()) return;
    cancel();
}

void GameController::finish() {
    // Taking the session out first makes a nested or second call find nothing to finish. The steps
    // below therefore use the local pointer.
    if (auto session = std::exchange(watcher_, nullptr)) {
        inviterTimeout_.reset();
        callWorldBus("receivedInteraction", {Value(session->opponent), Value(session->game)});
        session->setState(Text(GameWatcherEvent::STATE_FINISHED));
        // The window shows the result until the user closes it; the game deletes its context.
        gameContext_.reset();
    }
    // Null clears what setGameInfo announced, and is sent even when there was no session.
    callWorldBus("setGameInfo", {Value::null()});
}

// Can be called without a session: the window, the timeout and the game info are cleared all the
// same.
void GameController::endSession(const Text& reason, bool tellOpponent) {
    removePopUp();
    inviterTimeout_.reset();
    if (auto session = std::exchange(watcher_, nullptr)) {
        // Worked out before setState, because the result depends on whether the session had been
        // accepted.
        const Text state = endStateOf(*session, reason);
        // The opponent is sent the mapped state and not the raw reason, so both sides end on the
        // same one.
        if (tellOpponent) send(session->opponent, GAME_CANCEL, session->offerId, state);
        // A true result means that a listener looks after the context itself. Otherwise it is
        // deleted below, once contextExists has confirmed that no listener has done so already.
        const bool takenCharge = session->setState(state);
        auto context = std::exchange(gameContext_, nullptr);
        if (context && !takenCharge) {
            if (facade() && facade()->contextExists(context->getContext())) context->deleteContext();
        }
    }
    callWorldBus("setGameInfo", {Value::null()});
}

Text GameController::endStateOf(const GameWatcher& session, const Text& reason) {
    // Before the answer every reason names why the offer ended. Once accepted, a game window is
    // open, and it ends (and closes) only on the ends of a game: an offer's refusal is then a cancel.
    if (session.state().isNull()) return reason;
    const std::string_view r = reason.view();
    // After acceptance a timeout stays a timeout, while a "disabled" or "rejected" becomes
    // "canceled".
    const bool gameEnd = r == GameWatcherEvent::STATE_CANCELED || r == GameWatcherEvent::STATE_TIMEOUT ||
                         r == GameWatcherEvent::STATE_OPPONENTLEFT || r == GameWatcherEvent::STATE_SELFLEFT;
    return gameEnd ? reason : Text(GameWatcherEvent::STATE_CANCELED);
}

void GameController::onlineStatusUpdated(std::shared_ptr<Array> profileIds) {
    if (!watcher_ || !profileIds) return;
    bool listed = false;
    // Once the opponent is found, the short circuit skips converting the remaining ids.
    for (const Value& v : profileIds->items()) listed = listed || platform::toInt32(v) == watcher_->opponent;
    if (!listed) return;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache || !cache->hasOnlineStatus(watcher_->opponent)) return;
    auto status = cache->getOnlineStatus(watcher_->opponent);
    // A state still pending names nothing yet and is not acted on.
    if (!status) return;
    const Text room = status->isrn();
    // No room means that the opponent is no longer present. This ends open offers as well as
    // running games, and no cancel is sent to someone who has gone.
    if (room.isNull() || room.empty()) endSession(Text(GameWatcherEvent::STATE_OPPONENTLEFT), false);
}

// --- sending and the world bus

void GameController::send(int32_t to, const char* gameMessageType, const Text& offerId, const Text& reason) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader(kTypeHeader, Value(Text(GAME_TYPE)));
    message->setHeader(kGameMessageType, Value(Text(gameMessageType)));
    message->setHeader(kOfferId, Value(offerId));
    // The header is left out when there is no reason, as with GAME_ACCEPTED and GAME_INITIALIZED.
    if (!reason.isNull()) message->setHeader(kReason, Value(reason));
    deliver(to, message);
}

void GameController::deliver(int32_t to, std::shared_ptr<platform::AsyncMessage> message) {
    auto messaging = available<IMessagingManager>(contexts::RPCManager);
    // The loss is logged and not thrown, so callers such as endSession still complete their own
    // clean-up.
    if (!messaging) {
        log().warn("no messaging manager: a game message to {0} was not sent", {Value(to)});
        return;
    }
    messaging->sendToUser(to, std::move(message), std::make_shared<FireAndForgetResponder>());
}

void GameController::callWorldBus(std::string_view name, ValueList arguments) const {
    auto bus = Contexts::available(contexts::WorldBus);
    if (!bus) return;
    // A failing receiver on the bus must not stop the caller halfway: finish, for one, still has
    // to set the end state after its first call here.
    try {
        bus->call(name, Args(arguments.data(), arguments.size()));
    } catch (...) {
        log().error("{0} on the world bus failed: {1}",
                    {Value(Text(std::string(name))), Value(platform::errorMessage(std::current_exception()))});
    }
}

void GameController::setGameInfo(const std::shared_ptr<GameWatcher>& session) const {
    auto info = std::make_shared<GameInfo>();
    info->setTitle(session->game);
    info->setOpponent(session->opponent);
    callWorldBus("setGameInfo", {Value(std::static_pointer_cast<Object>(info))});
}

void GameController::raise(const char* type, const Text& game) const {
    if (auto f = facade()) f->dispatchEvent(std::make_shared<KalvoVMArgumentEvent>(Text(type), ValueList{Value(game)}));
}

}  // namespace kalvo
