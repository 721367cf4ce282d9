#include "module/slotMachine/SlotMachineMediator.h"

#include <algorithm>
#include <array>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/Avatars.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/slotMachine/SlotMachineRow.h"
#include "module/slotMachine/SlotMachineWindow.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

constexpr std::array<std::string_view, 4> kColours = {"Red", "Green", "Blue", "Yellow"};

Text colourOrRed(const Text& colour) {
    for (auto c : kColours)
        if (!colour.isNull() && colour.view() == c) return colour;
    return Text("Red");
}

void callWorldBus(std::string_view name, Value argument) {
    auto bus = Contexts::available(contexts::WorldBus);
    if (!bus) return;
    const Value args[] = {std::move(argument)};
    bus->call(name, Args(args, 1));
}

}  // namespace

SlotMachineMediator::SlotMachineMediator() = default;
SlotMachineMediator::~SlotMachineMediator() = default;

void SlotMachineMediator::initialize() {
    window_ = std::make_shared<SlotMachineWindow>();
    windowListeners_.push_back(
        window_->addEventListener(Text(SlotMachineWindow::SPIN_REQUEST), [this](platform::Event& e) {
            auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
            onSpinRequest(data ? data->data : Value());
        }));
    windowListeners_.push_back(window_->addEventListener(Text(SlotMachineWindow::COMMIT_TRANSIENT_BALANCE),
                                                         [this](platform::Event&) { onCommit(); }));
    windowListeners_.push_back(
        window_->addEventListener(Text(SlotMachineWindow::CLOSE), [this](platform::Event&) { onClose(); }));
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    if (authUser_) {
        window_->setCurrentBalance(authUser_->balance());
        balance_ = authUser_->addEventListener(
            Text(UserDataEventTypes::BALANCE_CHANGED),
            platform::weakly(weakSelf<SlotMachineMediator>(), [](SlotMachineMediator* self) {
                if (self->window_ && self->authUser_) self->window_->setCurrentBalance(self->authUser_->balance());
            }));
    }
}

bool SlotMachineMediator::onScreen() const {
    return window_ && window_->parent() != nullptr;
}

void SlotMachineMediator::openSlotMachine(Text colour) {
    if (!window_) return;
    window_->setSlotMachineColor(colourOrRed(colour));
    if (!onScreen())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(window_, false, false, true);
    auto info = std::make_shared<GameInfo>();
    info->setTitle(Text(GAME_TITLE));
    info->setOpponent(0);
    callWorldBus("setGameInfo", Value(std::static_pointer_cast<Object>(info)));
}

void SlotMachineMediator::onSpinRequest(Value betValue) {
    const int32_t bet = platform::toInt32(betValue);
    if (bet <= 0) return;
    // One spin at a time: a second lever pull before the first has been committed could be
    // booked twice by the server and would overwrite the result the reels wait for.
    if (awaitingReply_ || pendingResult_) return;
    auto service = remote<GamingService>();
    if (!service) return;
    awaitingReply_ = true;
    // The reply commits its balance even when the machine was closed meanwhile: the server has
    // booked the spin whatever the window does.
    auto onResult = [weak = weakSelf<SlotMachineMediator>()](const Value& answer) {
        auto self = weak.lock();
        if (self && self->inContext()) {
            self->onReply(answer);
            return;
        }
        commitLate(answer);
    };
    service->pullCherryRedLever(makeResponder(onResult, weakly(&SlotMachineMediator::onFault)), bet);
    window_->startSpinning();
    spinningSound_ = true;
}

void SlotMachineMediator::onReply(const Value& answer) {
    awaitingReply_ = false;
    auto result = platform::resultOf(answer).as<CherryRedResult>();
    if (!result) {
        // Without symbols the reels would wait for ever: the spin ends as a failed one, and the
        // balance stays as last committed until the user session hears of the server's booking.
        log().error("Servicemethod {0} of service {1} returns no CherryRedResult",
                    {Value(Text("pullCherryRedLever")), Value(Text(GamingService::NAME))});
        endFailedSpin(false);
        return;
    }
    pendingResult_ = result;
    if (onScreen()) {
        window_->setResult(result);
        return;
    }
    // Off the screen the reels would never report: the balance is the server's now, and the
    // reels stop at their rest positions, ready for the next spin.
    pendingResult_ = nullptr;
    commit(result);
    if (window_) {
        for (const auto& row : window_->rows())
            if (row) row->reset();
        spinningSound_ = false;
        window_->setLastWin(result->payout());
        window_->setIsSpinning(false);
    }
}

void SlotMachineMediator::onFault(const Value& info) {
    awaitingReply_ = false;
    // Only a spin refused for want of coins says so; any other failure (the network, the server)
    // only puts the machine back, so the user can simply try again.
    endFailedSpin(platform::faultCodeOf(info) == Text(INSUFFICIENT_CREDIT));
}

void SlotMachineMediator::endFailedSpin(bool noMoney) {
    if (!window_) return;
    spinningSound_ = false;
    window_->setIsSpinning(false);
    window_->resetNoMoney();
    if (noMoney) showNoMoney();
}

void SlotMachineMediator::commitLate(const Value& answer) {
    auto result = platform::resultOf(answer).as<CherryRedResult>();
    if (!result || !result->transientBalance()) return;
    if (auto user = Contexts::available(contexts::User))
        user->as<IUserController>().updateTransientBalance(result->transientBalance());
}

void SlotMachineMediator::commit(const std::shared_ptr<CherryRedResult>& result) {
    if (!result || !result->transientBalance()) return;
    if (auto user = available<IUserController>(contexts::User))
        user->updateTransientBalance(result->transientBalance());
}

void SlotMachineMediator::onCommit() {
    spinningSound_ = false;
    auto result = pendingResult_;
    if (!result) {
        window_->setIsSpinning(false);
        return;
    }
    const double payout = result->payout();
    window_->setLastWin(payout);
    commit(result);
    if (payout > 0) {
        window_->showWinningAnimation();
        winningFinished_ = window_->addEventListener(Text(SlotMachineWindow::WINNING_ANIMATION_FINISHED),
                                                     [this](platform::Event&) { onWinningAnimationFinished(); });
        wonSound_ = true;
    }
    if (payout > ANNOUNCE_ABOVE) announce(payout);
    pendingResult_ = nullptr;
    window_->setIsSpinning(false);
}

void SlotMachineMediator::onWinningAnimationFinished() {
    wonSound_ = false;
    // Removed after this dispatch has left the listener.
    loop().later(weakly(&SlotMachineMediator::dropWinningListener));
}

void SlotMachineMediator::dropWinningListener() {
    winningFinished_.reset();
}

void SlotMachineMediator::announce(double payout) {
    if (!authUser_) return;
    const Text room = authUser_->currentRoom();
    if (room.isNull() || room.empty()) return;
    auto rpc = available<IMessagingManager>(contexts::RPCManager);
    if (!rpc) return;
    auto body = std::make_shared<SlotMachineWonMessage>();
    body->setSenderId(authUser_->profileId());
    auto profile = authUser_->profile();
    body->setSender(profile ? profile->name() : authUser_->name());
    body->setLastWin(payout);
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::static_pointer_cast<Object>(body));
    message->setHeader("KalvoType", Value(Text(WON_MESSAGE_TYPE)));
    rpc->sendToRoom(room, Text(std::string(Services::CHAT_SUBTOPIC_PREFIX) + room.str()), message,
                    std::make_shared<FireAndForgetResponder>());
}

void SlotMachineMediator::showNoMoney() {
    removeNoMoney();
    noMoneyDialog_ = std::make_shared<StandardDialog>();
    noMoneyDialog_->setCopyText(std::make_shared<DialogTextProvider>(Text(NO_MONEY_BUNDLE), Text(NO_MONEY_KEY)));
    noMoneyButton_ = noMoneyDialog_->addEventListener(
        Text(StandardDialog::DIALOG_BUTTON_CLICKED),
        [remove = weakly(&SlotMachineMediator::removeNoMoney)](platform::Event&) { loop().later(remove); });
    // Over the machine, at its own size: no layout of the window sizes a raw child, and at no size
    // the dialog would clip itself away, its button out of the pointer's reach.
    window_->rawChildren().addChild(noMoneyDialog_);
    noMoneyDialog_->validateNow();
    const double w = noMoneyDialog_->getExplicitOrMeasuredWidth();
    const double h = noMoneyDialog_->getExplicitOrMeasuredHeight();
    noMoneyDialog_->setActualSize(w, h);
    noMoneyDialog_->move(std::max(0.0, (SlotMachineWindow::MACHINE_WIDTH - w) / 2),
                         std::max(0.0, (SlotMachineWindow::MACHINE_HEIGHT - h) / 2));
}

void SlotMachineMediator::removeNoMoney() {
    if (!noMoneyDialog_) return;
    noMoneyButton_.reset();
    if (noMoneyDialog_->parent()) noMoneyDialog_->parent()->removeChild(noMoneyDialog_);
    noMoneyDialog_ = nullptr;
}

void SlotMachineMediator::onClose() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(window_);
    callWorldBus("setGameInfo", Value::null());
    // Deleted after the EXIT click has been handled.
    loop().later(weakly(&SlotMachineMediator::deleteOwnContext));
}

void SlotMachineMediator::deleteOwnContext() {
    if (auto f = facade()) f->deleteContext();
}

void SlotMachineMediator::dispose() {
    removeNoMoney();
    windowListeners_.clear();
    winningFinished_.reset();
    if (window_) window_->discard();
    spinningSound_ = false;
    wonSound_ = false;
    balance_.reset();
    // The server booked this spin already: its balance is shown even though the reels did not stop.
    if (auto result = std::exchange(pendingResult_, nullptr)) commit(result);
    if (window_ && window_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(window_);
    window_ = nullptr;
    authUser_ = nullptr;
}

}  // namespace kalvo
