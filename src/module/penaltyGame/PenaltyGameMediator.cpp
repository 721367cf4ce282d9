/*
 * Plays the shoot-out on top of the shared round engine, which calls the overrides here for the
 * rules, the countdown and the end. A judged round passes through a chain of window events:
 * calculateWinner starts the shot, shotFinished adds the goal message if the ball went in, and
 * showRoundResult counts the goal and schedules the next round. The chain carries its state in
 * currentGameResult and judgedShooting_, both set before the animation starts. The proxy holds the
 * current role, the selection and the score.
 */
#include "module/penaltyGame/PenaltyGameMediator.h"

#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/model/GameWatcher.h"
#include "module/penaltyGame/PenaltyGame.texts.h"
#include "module/penaltyGame/PenaltyGameMove.h"
#include "module/penaltyGame/PenaltyGameProxy.h"
#include "module/penaltyGame/PenaltyGameUI.h"
#include "platform/loop/Random.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::penaltyGame {

namespace {

// A value that is not text becomes an empty text, so the judging below can work on plain strings.
Text textOf(const Value& v) {
    return v.isText() ? v.asText() : Text();
}

}  // namespace

PenaltyGameMediator::PenaltyGameMediator() {
    bundleName = Text(texts::penaltyGame::BUNDLE);
    countdownLength = 10;
    wonGameSoundName = Text("penalty/wonGame.mp3");
    looseGameSoundName = Text("penalty/looseGame.mp3");
    chooseMoveSoundName = Text("penalty/chooseMove.mp3");
    looseRoundSoundName = Text("penalty/looseRound.mp3");
    wonRoundSoundName = Text("penalty/wonRound.mp3");
}

PenaltyGameMediator::~PenaltyGameMediator() = default;

const char* PenaltyGameMediator::automaticMove(double r, bool shooting) {
    // The middle covers half the range: r below 0.25 gives 0, from 0.25 up to 0.75 gives 1, the
    // rest 2. For r = 0.8 the sum is 2.1, so the right side.
    const int side = static_cast<int>(std::floor(r * 2 + 0.5));
    if (shooting)
        return side == 0   ? PenaltyGameMove::SHOOT_LEFT
               : side == 1 ? PenaltyGameMove::SHOOT_MIDDLE
                           : PenaltyGameMove::SHOOT_RIGHT;
    return side == 0   ? PenaltyGameMove::CATCH_LEFT
           : side == 1 ? PenaltyGameMove::CATCH_MIDDLE
                       : PenaltyGameMove::CATCH_RIGHT;
}

const char* PenaltyGameMediator::judge(std::string_view own, std::string_view opponent, bool shooting) {
    // Only the sides are compared, so "ShootLeft" against "CatchLeft" is a save. With swapped
    // roles the other client gets the opposite result from the same two moves.
    const bool saved = PenaltyGameMove::side(own) == PenaltyGameMove::side(opponent);
    if (shooting) return saved ? GameResult::LOST : GameResult::WON;
    return saved ? GameResult::WON : GameResult::LOST;
}

// --- opening

void PenaltyGameMediator::initialize() {
    ui_ = std::make_shared<PenaltyGameUI>();
    // A registered proxy is reused. The cast gives null both when none is found and when it has
    // another type, and then a new one is registered.
    proxy_ = std::dynamic_pointer_cast<PenaltyGameProxy>(facade()->retrieveProxy(Text(PenaltyGameProxy::NAME)));
    if (!proxy_) {
        proxy_ = std::make_shared<PenaltyGameProxy>();
        facade()->registerProxy(proxy_);
    }
    baseProxy = proxy_;
    setWindow(ui_);
    ui_->setProxy(proxy_);
    countdownLength = 10;
    ThreeChoicesGameBaseMediator::initialize();
    // The inviter begins as the shooter.
    const bool beginner = gameWatcher() && gameWatcher()->iInitiated;
    // Without a watcher the user counts as the invited player and begins as keeper. The first flag
    // records who began, the second is the role that the rules below read.
    proxy_->setUserIsBeginner(beginner);
    proxy_->setUserIsShooting(beginner);
}

// --- the rules

bool PenaltyGameMediator::getFinishedCondition() {
    // The test is for equality, so the engine has to ask when the round count is exactly 4.
    return proxy_->currentRound() == ROUNDS;
}

bool PenaltyGameMediator::isValidMove(const Value& move) const {
    // The opponent plays the other role: a shot while the user keeps goal, a catch while shooting.
    if (!move.isText() || !proxy_) return false;
    const std::string_view m = move.asText().view();
    // While the user shoots, "CatchLeft" is accepted and "ShootLeft" refused.
    return proxy_->userIsShooting() ? PenaltyGameMove::isCatch(m) : PenaltyGameMove::isShot(m);
}

Value PenaltyGameMediator::doRandomSelection() {
    return Value(Text(automaticMove(loop().random().next(), proxy_ && proxy_->userIsShooting())));
}

void PenaltyGameMediator::handleCountdownFinished() {
    if (gameCanceled()) {
        ThreeChoicesGameBaseMediator::handleCountdownFinished();
        return;
    }
    // The base handler is not called on this path. The timer checks again when it fires, so a
    // cancelled game or a pick made during that second stops the automatic move, and its weak
    // reference does not keep the mediator alive.
    if (ui_) ui_->showTimeoutText();
    // The move is made a second after the countdown, without the pick sound.
    automaticMove_ = loop().setTimeout(
        AUTOMATIC_MOVE_DELAY_MS,
        platform::weaklyGuarded(
            weakSelf<PenaltyGameMediator>(),
            [](PenaltyGameMediator& s) { return !s.gameCanceled() && s.proxy_ && !s.proxy_->hasSelection(); },
            [](PenaltyGameMediator* self) { self->setMoveDecision(self->doRandomSelection()); }));
}

void PenaltyGameMediator::calculateWinner(const Value& opponentMove) {
    // The base runs first, so the result written below is the one that stays.
    ThreeChoicesGameBaseMediator::calculateWinner(opponentMove);
    if (!ui_ || !proxy_) return;
    // The later steps read this copy, so a role change in the proxy cannot alter how this round is
    // scored.
    judgedShooting_ = proxy_->userIsShooting();
    const Text own = textOf(proxy_->currentSelection());
    const Text other = textOf(opponentMove);
    currentGameResult = Text(judge(own.view(), other.view(), judgedShooting_));
    // Subscribed before the animation starts, so even one that finishes at once is noticed.
    animationListener_ =
        ui_->addEventListener(Text(PenaltyGameUI::ANIMATION_FINISHED), weakly(&PenaltyGameMediator::shotFinished));
    // Both clients name the picture shot first, so both show the same one.
    const Text& shot = judgedShooting_ ? own : other;
    const Text& save = judgedShooting_ ? other : own;
    // As keeper with "CatchMiddle" against "ShootLeft" this gives "ShootLeftCatchMiddle", the form
    // in which shotClip expects a pair.
    ui_->playAnimation(Text(shot.str() + save.str()));
}

void PenaltyGameMediator::shotFinished() {
    animationListener_.reset();
    if (!proxy_ || !ui_) return;
    proxy_->setShowingResult(true);
    const bool won = currentGameResult.view() == GameResult::WON;
    // A goal is a shooter's win or a keeper's loss, which is when both flags are equal.
    const bool goal = judgedShooting_ == won;
    if (!goal) {
        showRoundResult();
        return;
    }
    goalListener_ = ui_->addEventListener(Text(PenaltyGameUI::GOAL_MESSAGE_FINISHED),
                                          weakly(&PenaltyGameMediator::showRoundResult));
    ui_->playGoalMessage();
}

void PenaltyGameMediator::showRoundResult() {
    goalListener_.reset();
    if (!proxy_ || !ui_) return;
    const bool won = currentGameResult.view() == GameResult::WON;
    Text result;
    // Only goals change the score: the user's own raise won, the opponent's raise lost, and a save
    // leaves both as they are.
    if (judgedShooting_) {
        if (won) proxy_->setWon(proxy_->won() + 1);
        result = won ? texts::penaltyGame::resultTextShotGool() : texts::penaltyGame::resultTextShotNoGool();
    } else {
        if (!won) proxy_->setLost(proxy_->lost() + 1);
        result = won ? texts::penaltyGame::resultTextCatched() : texts::penaltyGame::resultTextNotCatched();
    }
    // Stored before the window is told to show it, since that call carries no text.
    proxy_->setLastResultText(result);
    ui_->showResultText();
    // A game ended meanwhile shows the round, and no new round starts.
    if (!gameCanceled()) startNextRoundAfter(RESULT_MS);
}

void PenaltyGameMediator::removeResultAnimations() {
    ThreeChoicesGameBaseMediator::removeResultAnimations();
    if (ui_) ui_->removeResultText();
}

void PenaltyGameMediator::incrementBadgeCounter() {
    if (auto profiles = available<IProfile2Controller>(contexts::ProfileController))
        profiles->incrementBadge(Text(BADGE));
}

// --- the end

void PenaltyGameMediator::handleGameFinish() {
    if (ui_) ui_->setFinishedState();
    ThreeChoicesGameBaseMediator::handleGameFinish();
}

void PenaltyGameMediator::dispose() {
    // The timer and the listeners go first, so none of them can call back during the teardown. ui_
    // is emptied before the window is disposed, so the null checks above hold if that leads back
    // here. The proxy is released last because the base dispose still runs with baseProxy set.
    automaticMove_.reset();
    animationListener_.reset();
    goalListener_.reset();
    if (proxy_) proxy_->dispose();
    auto ui = std::exchange(ui_, nullptr);
    if (ui) ui->dispose();
    ThreeChoicesGameBaseMediator::dispose();
    proxy_.reset();
    baseProxy.reset();
}

}  // namespace kalvo::penaltyGame
