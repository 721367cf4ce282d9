/*
 * Runs a question game from the start screen to the end screen, driven by timer ticks, picks in
 * the panel and messages from the other client. A round goes from startNextRound through a pick
 * and the exchange of answers to calculateMatch and showResultText. The inviting side then moves
 * on by its own timer in findNextQuestion, the invited side when the next question message
 * arrives. Round, selection and matches live in the proxy, which the panel reads too. The start
 * screen, the countdown and the pause share one game timer, so each phase must drop the previous
 * one's listeners before it adds its own.
 */
#include "module/flirtGame/FlirtGameMediator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameWatcher.h"
#include "module/flirtGame/FlirtGame.texts.h"
#include "module/flirtGame/FlirtGamePanel.h"
#include "module/flirtGame/FlirtGameParts.h"
#include "platform/events/TimerEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::flirtGame {

namespace {

// Header key that names the kind of message; sendGameMessage writes it and handleMessage reads it,
// so both clients must use the same text.
constexpr const char* kSubType = "gameMessageSubType";

// A body that is not an object gives an empty Value, so the callers' isNumber and isText checks
// reject it like a field of the wrong type.
Value field(const Value& body, const char* name) {
    auto object = body.asObject();
    return object ? object->get(Text(name)) : Value();
}

// Seconds as two digits: "30" to "10", then "09" to "00".
Text twoDigits(uint32_t seconds) {
    return Text((seconds < 10 ? "0" : "") + std::to_string(seconds));
}

}  // namespace

FlirtGameMediator::FlirtGameMediator() {
    bundleName = Text(texts::flirtGame::BUNDLE);
}

FlirtGameMediator::~FlirtGameMediator() = default;

// --- start

void FlirtGameMediator::initialize() {
    panel_ = std::make_shared<FlirtGamePanel>();
    setWindow(panel_);
    BaseGameMediator::initialize();
    // A proxy already registered under this name is reused. If there is none, or it has another
    // type, the cast gives null and a new one is registered.
    proxy_ = std::dynamic_pointer_cast<FlirtGameProxy>(facade()->retrieveProxy(Text(FlirtGameProxy::NAME)));
    if (!proxy_) {
        proxy_ = std::make_shared<FlirtGameProxy>();
        facade()->registerProxy(proxy_);
    }
    proxy_->refreshQuestions();
    panel_->setProxy(proxy_);
    const auto weak = weakSelf<FlirtGameMediator>();
    if (gameWatcher())
        listeners_.push_back(gameWatcher()->addEventListener(Text(GameWatcherEvent::MESSAGE_AVAILABLE),
                                                             weakly(&FlirtGameMediator::handleGameMessages)));
    listeners_.push_back(
        panel_->addEventListener(Text(QuestionCanvas::ANSWER_CHOOSEN), weakly(&FlirtGameMediator::onAnswerChoosen)));
    listeners_.push_back(
        panel_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&FlirtGameMediator::handleGameClose)));
    if (auto users = available<IUserHost>(contexts::User))
        if (auto user = users->authUser()) proxy_->setOwnProfileInfo(user->profile());
    // The opponent's profile may not be there yet; setBaseProfileData passes it on when it comes
    // later.
    if (opponentBaseProfileInfo()) proxy_->setOpponentProfileInfo(opponentBaseProfileInfo());
    doOpenView();
    startWelcome();
    if (gameWatcher() && gameWatcher()->iInitiated)
        sendGameMessage(GET_CURRENT_QUESTION, {{"currentQuestion", Value(proxy_->currentQuestion())}});
    // Messages may have queued up before the listener above was added, so the queue is read once
    // by hand. This needs the panel and the proxy in place, because a message can act on both.
    handleGameMessages();
    addSounds({Text(CHOOSE_SOUND), Text(DECISION_SOUND), Text(SAME_SOUND), Text(DIFFERENT_SOUND)});
}

// Can run without a proxy, before initialize or after dispose; then only the base class takes the
// result, and initialize picks up the opponent's profile itself.
void FlirtGameMediator::setBaseProfileData(const Value& result) {
    BaseGameMediator::setBaseProfileData(result);
    if (proxy_ && opponentBaseProfileInfo()) proxy_->setOpponentProfileInfo(opponentBaseProfileInfo());
}

// ended_ is this class's own end mark. It is set as soon as the last round is over, while finish()
// is called only after a possible kiss animation.
bool FlirtGameMediator::sending() const {
    return !gameCanceled() && !gameFinished() && !ended_;
}

void FlirtGameMediator::sendGameMessage(const char* subType, std::vector<std::pair<const char*, Value>> fields) {
    // Once the game is cancelled or over, nothing more goes out.
    if (!sending()) return;
    auto headers = makeObject();
    headers->set(Text(kSubType), Value(Text(subType)));
    auto body = makeObject();
    for (auto& [name, value] : fields) body->set(Text(name), std::move(value));
    if (auto controller = gameController()) controller->sendMessage(Value(body), Value(headers));
}

// --- the start screen

void FlirtGameMediator::startWelcome() {
    // Five ticks of one second. The same timer object later serves the countdown and the pause,
    // with its delay and repeat count changed.
    setGameTimer(std::make_shared<platform::Timer>(loop(), TICK_MS, START_TICKS));
    const auto weak = weakSelf<FlirtGameMediator>();
    timerListeners_.push_back(
        gameTimer()->addEventListener(Text(platform::TimerEvent::TIMER), weakly(&FlirtGameMediator::onWelcomeTick)));
    timerListeners_.push_back(gameTimer()->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                            weakly(&FlirtGameMediator::onWelcomeComplete)));
    gameTimer()->start();
}

void FlirtGameMediator::onWelcomeTick() {
    // The first tick shows 4 and the fifth shows 0. The comparison comes before the subtraction
    // because both numbers are unsigned and would wrap around below zero.
    const uint32_t count = gameTimer()->currentCount();
    panel_->setWelcomeText(
        texts::flirtGame::welcomeText(Value(count >= START_TICKS ? 0 : static_cast<int32_t>(START_TICKS - count))));
}

void FlirtGameMediator::onWelcomeComplete() {
    auto timer = gameTimer();
    // The invited side waits, a second at a time, for the first question's number.
    if (gameWatcher() && !gameWatcher()->iInitiated && !questionNumberReceived_ && !gameCanceled()) {
        // The listeners stay attached, so one second later this method runs again and checks anew
        // whether the number has come. The reset is needed because the timer has already used up
        // its ticks.
        timer->setRepeatCount(1);
        timer->reset();
        timer->start();
        return;
    }
    // Reached by the inviting side after the five ticks, by the invited side once it has a
    // question number, and after a cancel, where startNextRound only stops the timer.
    removeTimerListener();
    startNextRound();
}

// --- a question turn

void FlirtGameMediator::startNextRound() {
    auto timer = gameTimer();
    if (gameCanceled()) {
        if (timer) timer->stop();
        return;
    }
    panel_->setViewState(Text(FlirtGamePanel::QUESTION_STATE));
    // A null result hides the texts of the previous reveal.
    panel_->setLastResult(Text());
    // The check comes before the count goes up, so with four rounds the fifth call ends the game
    // instead of opening a round.
    if (proxy_->currentRound() >= proxy_->roundsToPlay) {
        handleGameFinish();
        return;
    }
    proxy_->setCurrentRound(proxy_->currentRound() + 1);
    // The two answer canvases take turns.
    const Text question = proxy_->currentQuestion();
    // Round one fills canvas 1, round two empties it and fills canvas 2, round three swaps back.
    // After the first round exactly one canvas holds a question, and calculateMatch relies on that
    // to find the one on show.
    if (panel_->canvas1Question().empty() && panel_->canvas2Question().empty()) {
        panel_->setCanvas1Question(question);
    } else if (!panel_->canvas1Question().empty()) {
        panel_->setCanvas1Question(Text(""));
        panel_->setCanvas2Question(question);
    } else {
        panel_->setCanvas1Question(question);
        panel_->setCanvas2Question(Text(""));
    }
    // -1 means no pick yet. Both marks must be cleared before the next messages are handled, or an
    // old pick would be sent as the answer to the new question.
    proxy_->setCurrentSelection(-1);
    proxy_->setOpponentReady(false);
    removeTimerListener();
    timer->setDelay(TICK_MS);
    timer->setRepeatCount(ANSWER_TICKS);
    timer->reset();
    // The first tick comes only after a second, so the full time is written here.
    panel_->setSelfTimeLeft(Text("30"));
    const auto weak = weakSelf<FlirtGameMediator>();
    timerListeners_.push_back(
        timer->addEventListener(Text(platform::TimerEvent::TIMER), weakly(&FlirtGameMediator::onCountdownTick)));
    timerListeners_.push_back(timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                      weakly(&FlirtGameMediator::onCountdownComplete)));
    timer->start();
    inGameResult_ = false;
}

void FlirtGameMediator::onCountdownTick() {
    if (gameCanceled()) return;
    const uint32_t count = gameTimer()->currentCount();
    // Tick 1 shows "29", tick 21 shows "09" and tick 30 shows "00".
    panel_->setSelfTimeLeft(twoDigits(count >= ANSWER_TICKS ? 0 : ANSWER_TICKS - count));
}

// Runs only when the player has not picked, since a valid pick removes the timer listeners and
// stops the countdown.
void FlirtGameMediator::onCountdownComplete() {
    if (gameCanceled()) return;
    removeTimerListener();
    if (auto timer = gameTimer()) timer->stop();
    // The own time-out ends the session; its notice replaces the one for the time-out state.
    if (auto controller = gameController()) controller->timeout();
    addErrorPanel(Text("world"), Text("game_selfTimedOut"));
}

// Ends the current timer phase. Without the clear, a handler of the old phase would also fire in
// the next one, because the timer object stays the same.
void FlirtGameMediator::removeTimerListener() {
    timerListeners_.clear();
    if (auto timer = gameTimer()) timer->stop();
}

// --- answers

void FlirtGameMediator::onAnswerChoosen(platform::Event& event) {
    event.stopPropagation();
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    // Data that is missing or not a number becomes -1 and fails the range check below.
    const int32_t answer = data && data->data.isNumber() ? platform::toInt32(data->data) : -1;
    // Only the first pick of a round counts, and none counts before the first round has begun.
    if (answer < 1 || answer > 4 || proxy_->currentSelection() != -1 || proxy_->currentRound() == 0) return;
    playSound(Text(CHOOSE_SOUND));
    // Stored before anything is sent, because commit reads the pick from the proxy.
    proxy_->setCurrentSelection(answer);
    removeTimerListener();
    // If the other player is not ready, only the fact of having picked goes out and the answer
    // itself stays here. If the other is ready, the answer goes at once.
    if (!proxy_->opponentReady())
        sendGameMessage(PLAYER_READY, {{"currentRound", Value(static_cast<double>(proxy_->currentRound()))}});
    else
        commit();
}

// Called from three places: the own pick when the other was ready first, the other's "playerReady"
// after the own pick, and the other's answer when no "playerReady" came before it.
void FlirtGameMediator::commit() {
    sendGameMessage(PLAYER_RESULT, {{"opponentMove", Value(proxy_->currentSelection())},
                                    {"currentRound", Value(static_cast<double>(proxy_->currentRound()))}});
}

// --- received messages

void FlirtGameMediator::handleGameMessages() {
    // During a reveal the messages stay in the watcher; showResultText calls this again when it is
    // done.
    if (inGameResult_ || !gameWatcher()) return;
    auto messages = gameWatcher()->takeMessages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (handleMessage(messages[i])) continue;
        // A reveal has started: what follows belongs to the next question and waits for it.
        gameWatcher()->restoreMessages({messages.begin() + static_cast<std::ptrdiff_t>(i + 1), messages.end()});
        return;
    }
}

bool FlirtGameMediator::handleMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (!message) return true;
    const Value kind = message->header(kSubType);
    const std::string_view subType = kind.isText() ? kind.asText().view() : std::string_view();
    if (subType == PLAYER_READY) {
        proxy_->setOpponentReady(true);
        // Without a pick of its own this client only notes that the other is ready;
        // onAnswerChoosen then sends the answer directly.
        if (proxy_->currentSelection() != -1) commit();
        return true;
    }
    if (subType == PLAYER_RESULT) {
        const Value move = field(message->body, "opponentMove");
        const double m = move.isNumber() ? move.asNumber() : 0;
        // Comparing as a double also drops fractions such as 2.5 and NaN, so the cast to an
        // integer further down loses nothing.
        if (m != 1 && m != 2 && m != 3 && m != 4) {
            log().warn("dropped an answer of the other player that is not 1 to 4");
            return true;
        }
        // Without an own pick there is nothing to compare, and answering would send -1 as the
        // move.
        if (proxy_->currentSelection() == -1) {
            log().warn("dropped an answer of the other player before the own");
            return true;
        }
        // The other answered after the own "playerReady" and so sent none: the own answer goes now.
        if (!proxy_->opponentReady()) commit();
        proxy_->setOpponentReady(true);
        calculateMatch(static_cast<int32_t>(m));
        inGameResult_ = true;
        return false;
    }
    if (subType == GET_CURRENT_QUESTION) {
        const Value number = field(message->body, "currentQuestion");
        const Text text = number.isText() ? number.asText() : Text();
        proxy_->refreshQuestions();
        // Only the inviting side draws, and only numbers of the own bundle are shown.
        if ((gameWatcher() && gameWatcher()->iInitiated) || !proxy_->questionNumber(text)) {
            log().warn("dropped a question number that is not one of this client's questions");
            return true;
        }
        proxy_->setCurrentQuestion(text);
        questionNumberReceived_ = true;
        // In round 0 the start screen is still up and onWelcomeComplete opens the first round.
        // Later the number itself starts the next round, or ends the game when all rounds are
        // played.
        if (proxy_->currentRound() > 0) startNextRound();
    }
    return true;
}

// --- the reveal and the result

void FlirtGameMediator::calculateMatch(int32_t opponentMove) {
    // Only noted here; the match is counted and shown in showResultText, after the animation.
    currentResult_ = opponentMove == proxy_->currentSelection() ? MATCHING : NOT_MATCHING;
    revealListeners_.clear();
    revealListeners_.push_back(panel_->addEventListener(Text(QuestionCanvas::FAKE_ANIMATION_FINISHED),
                                                        weakly(&FlirtGameMediator::showResultText)));
    // The canvas whose question is not empty is the one on show.
    auto canvas = !panel_->canvas1Question().empty() ? panel_->questionCanvas1() : panel_->questionCanvas2();
    revealListeners_.push_back(canvas->addEventListener(Text(QuestionCanvas::PLAY_ANI_SOUND),
                                                        weakly(&FlirtGameMediator::playSound, Text(DECISION_SOUND))));
    canvas->startFakeAnimation(opponentMove);
}

void FlirtGameMediator::showResultText() {
    revealListeners_.clear();
    if (auto sounds = available<ISoundEffect>(contexts::SoundEffect)) sounds->stopSound(Text(DECISION_SOUND));
    if (currentResult_ == MATCHING) {
        proxy_->setMatches(proxy_->matches() + 1);
        panel_->setLastResult(Text("matching"));
        playSound(Text(SAME_SOUND));
    } else {
        panel_->setLastResult(Text("notMatching"));
        playSound(Text(DIFFERENT_SOUND));
    }
    // Must be cleared before handleGameMessages below, which returns at once while it is set.
    inGameResult_ = false;
    // Only the inviting side sets the three second pause; the invited side waits for the next
    // question number.
    if (gameWatcher() && gameWatcher()->iInitiated && sending()) {
        auto timer = gameTimer();
        removeTimerListener();
        timer->setDelay(PAUSE_MS);
        timer->setRepeatCount(1);
        timer->reset();
        timerListeners_.push_back(timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                          weakly(&FlirtGameMediator::findNextQuestion)));
        timer->start();
    }
    handleGameMessages();
}

void FlirtGameMediator::findNextQuestion() {
    removeTimerListener();
    if (!sending()) return;
    proxy_->getNewQuestion();
    // Sent before startNextRound, which after the last round sets ended_ and so blocks sending.
    // The invited side needs this message even then, because it is what ends its game.
    sendGameMessage(GET_CURRENT_QUESTION, {{"currentQuestion", Value(proxy_->currentQuestion())}});
    startNextRound();
}

// --- the end

void FlirtGameMediator::handleGameFinish() {
    ended_ = true;
    removeTimerListener();
    panel_->setViewState(Text(FlirtGamePanel::RESULT_STATE));
    // The kiss needs a match in every round and a container to show it in; otherwise the end
    // follows directly.
    if (proxy_->matches() < proxy_->roundsToPlay || !gameContainer()) {
        handleGameFinish2();
        return;
    }
    kiss_ = std::make_shared<KissAnimation>();
    kiss_->move(KISS_X, KISS_Y);
    kissListener_ =
        kiss_->addEventListener(Text(KissAnimation::KISS_FINISHED), weakly(&FlirtGameMediator::handleGameFinish2));
    gameContainer()->addChild(kiss_);
    panel_->setIsKissing(true);
}

void FlirtGameMediator::handleGameFinish2() {
    kissListener_.reset();
    panel_->setIsKissing(false);
    addGameEndButton();
    // The question game reports no result: no post and no task, only the badge on finishing.
    if (auto controller = gameController(); controller && !gameCanceled()) controller->finish();
}

void FlirtGameMediator::incrementBadgeCounter() {
    if (auto profiles = available<IProfile2Controller>(contexts::ProfileController))
        profiles->incrementBadge(Text(BADGE));
}

void FlirtGameMediator::dispose() {
    // Listeners go first so that no timer, panel or animation event reaches a half dismantled
    // game. The panel and the proxy are let go only after the base class is done, so a call it
    // makes back into this class still finds them.
    removeTimerListener();
    listeners_.clear();
    revealListeners_.clear();
    kissListener_.reset();
    if (panel_) panel_->dispose();
    kiss_.reset();
    BaseGameMediator::dispose();
    proxy_.reset();
    panel_.reset();
}

}  // namespace kalvo::flirtGame
