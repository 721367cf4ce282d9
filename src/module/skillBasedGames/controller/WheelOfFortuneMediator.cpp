/*
 * Runs one showing of the wheel from opening to prize. initialize() puts up the panel and either
 * reports missing points or asks the gaming service for the spins left, and spinStateCheck() turns
 * that count into a panel state. A start asks for the prize at once, spinArrived() stores it and
 * passes it to the panel, and the stop event begins a short delay that ends in showPrize(). The
 * user message that comes with a prize goes out once, from showPrize(), from dispose(), or
 * straight from the reply if closed_ is already set by then.
 */
#include "module/skillBasedGames/controller/WheelOfFortuneMediator.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/skillBasedGames/SkillBasedGames.texts.h"
#include "module/skillBasedGames/controller/ISkillBasedGamesMediator.h"
#include "module/skillBasedGames/events/WheelOfFortuneEvent.h"
#include "module/skillBasedGames/view/WheelOfFortunePanel.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/sound/KalvoSound.h"

namespace kalvo {

namespace {

// The counter and its reset are asked for under this fixed id, while a spin is sent with the
// opener's own gameId().
std::shared_ptr<GameId> wheelGame() {
    return std::make_shared<GameId>(Text("WHEEL_OF_FORTUNE"));
}

Text pointsText(int32_t points) {
    return AmountText::amount("points", points);
}

}  // namespace

WheelOfFortuneMediator::WheelOfFortuneMediator(std::weak_ptr<ISkillBasedGamesMediator> opener, bool addBelow)
    : opener_(std::move(opener)), addBelow_(addBelow) {}

WheelOfFortuneMediator::~WheelOfFortuneMediator() {
    // A spin reply still on its way finds the wheel closed and delivers the prize's message itself.
    *closed_ = true;
}

void WheelOfFortuneMediator::initialize() {
    panel_ = std::make_shared<WheelOfFortunePanel>();
    panel_->setOnTick(weakly(&WheelOfFortuneMediator::playTick));
    viewComponent_ = Value(std::static_pointer_cast<Object>(panel_));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(panel_, addBelow_);
    // Each subscription is kept in listening_, so that dispose() can end them all by clearing the
    // list. The handlers are bound weakly, so the panel does not keep its mediator alive.
    listening_.push_back(
        panel_->addEventListener(Text(WheelOfFortuneEvent::START_WHEEL), weakly(&WheelOfFortuneMediator::onStart)));
    listening_.push_back(
        panel_->addEventListener(Text(WheelOfFortuneEvent::STOP_WHEEL), weakly(&WheelOfFortuneMediator::onStop)));
    listening_.push_back(
        panel_->addEventListener(Text(WheelOfFortuneEvent::BUY_CLICKED), weakly(&WheelOfFortuneMediator::onBuy)));
    listening_.push_back(panel_->addEventListener(Text(WheelOfFortuneEvent::RESTART_GAME_CLICKED),
                                                  weakly(&WheelOfFortuneMediator::onRestart)));
    listening_.push_back(
        panel_->addEventListener(Text(WheelOfFortuneEvent::CLOSE_CLICKED), weakly(&WheelOfFortuneMediator::onClose)));
    // Having exactly the required points is enough: 100 of 100 goes on to fetch the counter, while
    // 80 of 100 shows the fail state and leaves gamesLeft_ at 0. With the opener gone there is
    // nothing to compare, and the counter is fetched as well.
    auto opener = opener_.lock();
    if (opener && opener->pointsGained() < opener->pointsRequired()) {
        panel_->setPointsGained(pointsText(opener->pointsGained()));
        panel_->setPointsRequired(pointsText(opener->pointsRequired()));
        panel_->setState(Text(WheelOfFortunePanel::STATE_POINTS_FAIL));
    } else {
        fetchCounter();
    }
    registerSound();
}

// closed_ is set before anything is taken down, so a spin reply that comes later takes the closed
// path in onStart(). The message must go out before result_ is dropped, because deliverMessage()
// reads it from there; if showPrize() has already sent it, the second call does nothing.
void WheelOfFortuneMediator::dispose() {
    *closed_ = true;
    if (panel_)
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
    listening_.clear();
    prizeTimer_ = {};
    // A prize the server has booked keeps its message, also when the wheel closes before showing it.
    deliverMessage();
    if (panel_) panel_->stopSpin();
    panel_ = nullptr;
    result_ = nullptr;
}

// The callback captures nothing of the mediator, so it may run after the wheel has gone. The
// hasSound() check keeps a second opening of the wheel from adding the same names again.
void WheelOfFortuneMediator::registerSound() {
    Contexts::resolve({Text(contexts::SoundEffect)}, [](const std::vector<Value>& proxies) {
        auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        if (!proxy) return;
        auto sounds = proxy->as<ISoundEffect>();
        // Both may overlap: each tick of the turning wheel starts a fresh playback.
        const std::pair<const char*, const char*> named[] = {
            {WIN_SOUND, WIN_SOUND_FILE}, {WheelOfFortunePanel::TICK_SOUND, WheelOfFortunePanel::TICK_SOUND_FILE}};
        for (const auto& [name, file] : named)
            if (!sounds.hasSound(Text(name)))
                sounds.addSound(Text(name), std::make_shared<KalvoSoundDescription>(Text(file), 1));
    });
}

void WheelOfFortuneMediator::fetchCounter() {
    auto service = remote<GamingService>();
    if (!service) return;
    service->getGamesPlayedCounter(responder(&WheelOfFortuneMediator::counterArrived, &WheelOfFortuneMediator::failed),
                                   wheelGame());
}

void WheelOfFortuneMediator::counterArrived(const Value& answer) {
    gamesLeft_ = platform::toInt32(platform::resultOf(answer));
    spinStateCheck();
}

// Derives the panel's state from gamesLeft_ after a counter or purchase reply. With 2 left it
// shows 2 and offers a spin; with 0 or -1 it shows 0 and the restricted state. The clamp comes
// before the cast, since -1 as uint32_t would show as 4294967295.
void WheelOfFortuneMediator::spinStateCheck() {
    if (!panel_) return;
    panel_->setGamesLeft(static_cast<uint32_t>(std::max(0, gamesLeft_)));
    panel_->setState(Text(gamesLeft_ > 0 ? WheelOfFortunePanel::STATE_SPIN_NOW : WheelOfFortunePanel::STATE_RESTRICED));
}

void WheelOfFortuneMediator::onStart(platform::Event&) {
    // One prize per spin: a second start while a spin is asked for is not sent.
    if (spinRequested_) return;
    // Both are checked before spinRequested_ is set, so a start that cannot be sent does not block
    // the next one.
    auto opener = opener_.lock();
    auto service = remote<GamingService>();
    if (!opener || !service) return;
    spinRequested_ = true;
    // The last prize is cleared so that showPrize() cannot show it for this spin when the new
    // reply is slow.
    result_ = nullptr;
    messageDelivered_ = false;
    // The reply is kept even when it comes after the wheel closed: the prize is booked, and its
    // message still reaches the user. A mediator that is gone has closed the wheel too.
    auto weak = weakSelf<WheelOfFortuneMediator>();
    auto closed = closed_;
    const auto open = [closed](WheelOfFortuneMediator&) { return !*closed; };
    // The reply handler holds its own share of closed_ and calls the static deliver(), so it can
    // hand over the message without a mediator. While the wheel is open the result goes to
    // spinArrived() instead. A fault that arrives after closing is dropped by the same guard.
    service->amILucky(makeResponder(
                          [closed, arrived = platform::weaklyGuarded(weak, open, &WheelOfFortuneMediator::spinArrived)](
                              const Value& answer) mutable {
                              auto result = platform::resultOf(answer).as<SkillBasedGameResult>();
                              if (*closed) {
                                  if (result) deliver(result->message());
                                  return;
                              }
                              arrived(result);
                          },
                          platform::weaklyGuarded(weak, open, &WheelOfFortuneMediator::failed)),
                      opener->gameId());
}

// The reply ends the request, so the next start may be sent. The message is held back here and
// goes out with showPrize() or dispose(), not while the wheel is still turning. A null result is
// stored as it is and leads to an empty win text and no message.
void WheelOfFortuneMediator::spinArrived(const std::shared_ptr<SkillBasedGameResult>& result) {
    spinRequested_ = false;
    result_ = result;
    messageDelivered_ = false;
    if (panel_) panel_->setResult(result);
}

void WheelOfFortuneMediator::onStop(platform::Event&) {
    prizeTimer_ = loop().setTimeout(PRIZE_DELAY_MS, weakly(&WheelOfFortuneMediator::showPrize));
}

// registerSound() adds the sounds only once the sound context resolves, so a tick may come before
// its sound is known; that tick stays silent.
void WheelOfFortuneMediator::playTick() {
    auto sounds = available<ISoundEffect>(contexts::SoundEffect);
    const Text tick(WheelOfFortunePanel::TICK_SOUND);
    if (sounds && sounds->hasSound(tick)) sounds->playSound(tick);
}

// Counts the spin down locally instead of asking the service again: 3 left becomes 2. It does not
// go through spinStateCheck(), which would set the spin or restricted state where the win state
// belongs.
void WheelOfFortuneMediator::showPrize() {
    if (!panel_) return;
    --gamesLeft_;
    panel_->setGamesLeft(static_cast<uint32_t>(std::max(0, gamesLeft_)));
    if (auto sounds = Contexts::available(contexts::SoundEffect)) sounds->as<ISoundEffect>().playSound(Text(WIN_SOUND));
    panel_->setState(Text(WheelOfFortunePanel::STATE_WIN));
    panel_->setWinText(result_ ? platform::toDisplayText(result_->value()) : Text(""));
    deliverMessage();
}

// Without a result the flag stays unset, so a prize that arrives after showPrize() has run can
// still have its message sent by dispose().
void WheelOfFortuneMediator::deliverMessage() {
    if (messageDelivered_ || !result_) return;
    messageDelivered_ = true;
    deliver(result_->message());
}

// Static, so that a late spin reply can use it without a mediator. A value that is not an
// AbstractMessage is dropped silently.
void WheelOfFortuneMediator::deliver(const Value& message) {
    auto pushed = message.as<AbstractMessage>();
    if (!pushed) return;
    if (auto rpc = Contexts::available(contexts::RPCManager))
        rpc->as<IMessagingManager>().receiveLocalUserMessage(pushed);
}

void WheelOfFortuneMediator::onBuy(platform::Event&) {
    auto service = remote<GamingService>();
    if (!service || !panel_) return;
    // The disabled button is what keeps a second purchase from being sent. purchaseArrived()
    // enables it again; failed() does so for missing credit and otherwise asks the opener to close
    // the wheel.
    panel_->buyButton()->setEnabled(false);
    service->resetGamesPlayedCounter(
        responder(&WheelOfFortuneMediator::purchaseArrived, &WheelOfFortuneMediator::failed), wheelGame());
}

void WheelOfFortuneMediator::purchaseArrived(const Value& answer) {
    if (panel_) panel_->buyButton()->setEnabled(true);
    // The answer is the new count and replaces gamesLeft_; it is not added to it. An answer of 5
    // leaves 5 spins, whatever was left before.
    gamesLeft_ = platform::toInt32(platform::resultOf(answer));
    spinStateCheck();
}

// Shared by the counter, spin and purchase requests, so it undoes what any of them may have left
// behind: the spin flag, the disabled buy button and the turning wheel. Missing credit keeps the
// wheel open in its restricted state and, where billing is on, brings up the billing screen. Any
// other fault closes the wheel through the opener.
void WheelOfFortuneMediator::failed(const Value& info) {
    spinRequested_ = false;
    if (faultCodeOf(info).view() == INSUFFICIENT_CREDIT) {
        if (panel_) {
            panel_->buyButton()->setEnabled(true);
            // A refused spin must not leave the wheel turning without end.
            panel_->stopSpin();
            panel_->setState(Text(WheelOfFortunePanel::STATE_RESTRICED));
        }
        if (features::on(features::billing))
            Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
                if (auto billing = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
                    billing->as<IBilling>().showBillingScreen();
            });
        return;
    }
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    // Only a user with this privilege sees the fault's text; for others the wheel closes without
    // an explanation.
    if (user && user->hasPrivilege(Text("SHOW_DEBUG_INFO"))) {
        auto fault = platform::faultOf(info);
        const Text shown = fault ? fault->toString() : platform::toDisplayText(info);
        if (auto errors = available<IErrorManager>(contexts::ErrorManager))
            errors->showErrorText(ErrorLevel::INFO, Text("Error while execute game service " + shown.str()));
    }
    if (auto opener = opener_.lock()) opener->closeWheelOfFortune();
}

// Only the dialog is taken down here before the opener takes over. The listeners, the timer and an
// unsent message are left to dispose(), and the same holds for onClose().
void WheelOfFortuneMediator::onRestart(platform::Event&) {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
    if (auto opener = opener_.lock()) opener->restartGame();
}

void WheelOfFortuneMediator::onClose(platform::Event&) {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
    if (auto opener = opener_.lock()) opener->closeWheelOfFortune();
}

}  // namespace kalvo
