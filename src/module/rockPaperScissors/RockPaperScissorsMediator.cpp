/*
 * Plays the game's rounds on top of the inherited round engine. When a round is decided,
 * calculateWinner stores the result and starts both hand clips; the score, sound and result text
 * wait until the own hand reports that its animation has finished, and then the next round is
 * scheduled. The flag resultPending_ links these two steps, so that one round is counted once.
 * Score and texts go into the proxy, which the panel listens to, while clips are set on the panel
 * directly.
 */
#include "module/rockPaperScissors/RockPaperScissorsMediator.h"

#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "framework/games/model/GameResult.h"
#include "module/rockPaperScissors/HandAnimation.h"
#include "module/rockPaperScissors/RPSClips.h"
#include "module/rockPaperScissors/RockPaperScissors.texts.h"
#include "module/rockPaperScissors/RockPaperScissorsMove.h"
#include "module/rockPaperScissors/RockPaperScissorsPanel.h"
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Random.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::rockPaperScissors {

namespace {

uint32_t moveOf(const Value& v) {
    return static_cast<uint32_t>(platform::toInt32(v));
}

}  // namespace

RockPaperScissorsMediator::RockPaperScissorsMediator() {
    bundleName = Text(texts::rockPaperScissors::BUNDLE);
    wonGameSoundName = Text("rockPaperScissors/wonGame.mp3");
    looseGameSoundName = Text("rockPaperScissors/looseGame.mp3");
    chooseMoveSoundName = Text("rockPaperScissors/chooseMove.mp3");
    looseRoundSoundName = Text("rockPaperScissors/looseRound.mp3");
    wonRoundSoundName = Text("rockPaperScissors/wonRound.mp3");
}

RockPaperScissorsMediator::~RockPaperScissorsMediator() = default;

uint32_t RockPaperScissorsMediator::automaticMove(double r) {
    // For example r = 0.5 gives 1.25 and so 1, paper; r from 0.8 upwards gives 2, scissors, and 3
    // is out of reach because r stays below 1.
    return static_cast<uint32_t>(std::floor(r * 2.5));
}

const char* RockPaperScissorsMediator::judge(uint32_t own, uint32_t opponent) {
    if (own == opponent) return GameResult::DRAW;
    // What loses against the opponent's move; anything else wins.
    const uint32_t loser = opponent == RockPaperScissorsMove::ROCK    ? RockPaperScissorsMove::SCISSORS
                           : opponent == RockPaperScissorsMove::PAPER ? RockPaperScissorsMove::ROCK
                                                                      : RockPaperScissorsMove::PAPER;
    // With own paper (1) against rock (0) the loser is scissors (2), so paper wins. Both arguments
    // must be valid moves: this line only tells the losing move from the rest.
    return own == loser ? GameResult::LOST : GameResult::WON;
}

// --- opening

void RockPaperScissorsMediator::initialize() {
    // A proxy already registered under this name is used again, with the state it holds; otherwise
    // a new one is registered.
    proxy_ =
        std::dynamic_pointer_cast<RockPaperScissorsProxy>(facade()->retrieveProxy(Text(RockPaperScissorsProxy::NAME)));
    if (!proxy_) {
        proxy_ = std::make_shared<RockPaperScissorsProxy>();
        facade()->registerProxy(proxy_);
    }
    baseProxy = proxy_;
    panel_ = std::make_shared<RockPaperScissorsPanel>();
    setWindow(panel_);
    panel_->setProxy(proxy_);
    ThreeChoicesGameBaseMediator::initialize();
    // The panel's myHand() is null until its createChildren has run, so this must stay after the
    // steps that set the window up.
    handListener_ = panel_->myHand()->addEventListener(Text(HandAnimation::ANIMATION_FINISHED),
                                                       weakly(&RockPaperScissorsMediator::ownHandFinished));
}

// --- the rules

bool RockPaperScissorsMediator::getFinishedCondition() {
    return proxy_->won() == ROUNDS_TO_WIN || proxy_->lost() == ROUNDS_TO_WIN;
}

bool RockPaperScissorsMediator::isValidMove(const Value& move) const {
    // Compares the number before it is converted: 1.5 is refused here, whereas cutting it to an
    // integer first would turn it into paper.
    if (!move.isNumber()) return false;
    const double v = move.asNumber();
    return v == RockPaperScissorsMove::ROCK || v == RockPaperScissorsMove::PAPER ||
           v == RockPaperScissorsMove::SCISSORS;
}

Value RockPaperScissorsMediator::doRandomSelection() {
    return Value(static_cast<double>(automaticMove(loop().random().next())));
}

void RockPaperScissorsMediator::calculateWinner(const Value& opponentMove) {
    ThreeChoicesGameBaseMediator::calculateWinner(opponentMove);
    const uint32_t own = moveOf(proxy_->currentSelection());
    currentGameResult = Text(judge(own, moveOf(opponentMove)));
    // Set before the clips start, so that a finish event finds the result ready.
    resultPending_ = true;
    panel_->opponentHand()->setClipInstance(handClip(moveOf(opponentMove)));
    panel_->myHand()->setClipInstance(handClip(own));
}

void RockPaperScissorsMediator::ownHandFinished() {
    // Clears the flag as it reads it; a second finish event in the same round, or one without a
    // decided round, changes nothing.
    if (!std::exchange(resultPending_, false)) return;
    const std::string_view result = currentGameResult.view();
    if (result == GameResult::DRAW) {
        proxy_->setDraw(proxy_->draw() + 1);
        proxy_->setLastResultText(texts::rockPaperScissors::resultTextDraw());
    } else if (result == GameResult::WON) {
        proxy_->setWon(proxy_->won() + 1);
        proxy_->setLastResultText(texts::rockPaperScissors::resultTextWon());
        playSound(wonRoundSoundName);
        panel_->cloudStarAnimation()->setClipInstance(starsClip());
    } else {
        proxy_->setLost(proxy_->lost() + 1);
        proxy_->setLastResultText(texts::rockPaperScissors::resultTextLost());
        playSound(looseRoundSoundName);
        panel_->cloudStarAnimation()->setClipInstance(cloudsClip());
    }
    proxy_->setShowingResult(true);
    // A game ended early shows the round to its end, and no new round starts.
    if (!gameCanceled()) startNextRoundAfter(RESULT_MS);
}

void RockPaperScissorsMediator::removeResultAnimations() {
    ThreeChoicesGameBaseMediator::removeResultAnimations();
    if (panel_) panel_->cloudStarAnimation()->setClipInstance(nullptr);
}

void RockPaperScissorsMediator::incrementBadgeCounter() {
    if (auto profiles = available<IProfile2Controller>(contexts::ProfileController))
        profiles->incrementBadge(Text(BADGE));
}

// --- the end

void RockPaperScissorsMediator::dispose() {
    // The listener goes first because ownHandFinished uses panel_ without a check. Emptying panel_
    // before the base class disposes makes removeResultAnimations skip the panel, while the local
    // pointer keeps it alive until its own dispose has run.
    handListener_.reset();
    auto panel = std::exchange(panel_, nullptr);
    ThreeChoicesGameBaseMediator::dispose();
    if (panel) panel->dispose();
    proxy_.reset();
    baseProxy.reset();
}

}  // namespace kalvo::rockPaperScissors
