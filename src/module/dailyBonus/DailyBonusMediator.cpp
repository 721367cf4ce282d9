/*
 * Runs the daily jackpot wheels between the server, the shown balance and the canvas. Preparing
 * the wheels puts the canvas into "load" and asks for the wheel descriptions; their prices and
 * rewards go to the canvas, whose reports of drawn rewards lead on to "free" or "pay". A start
 * passes the cooldown and balance checks, perhaps by way of the billing screen, and becomes a spin
 * request. spinRunning_ covers the time from request to answer and pendingResult_ the time from
 * answer to completion, so together they keep out a second spin. remainingSeconds_ holds the free
 * wheel's cooldown, which the canvas, the toolbar item and the choice between "free" and "pay"
 * follow.
 */
#include "module/dailyBonus/DailyBonusMediator.h"

#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/AppRatingCondition.h"
#include "core/features/FeatureHost.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/utils/ITickState.h"
#include "core/utils/TickEvent.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/support/WireEventSource.h"
#include "module/dailyBonus/DailyBonusCanvas.h"
#include "module/dailyBonus/DailyBonusToolbarItem.h"
#include "platform/display/MouseEvent.h"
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

// Pairs the server's wheel ids with the canvas's slot names. Both lookups and the clearing in
// prepare run over this table, and a description whose wheel is not in it is dropped.
constexpr std::pair<std::string_view, std::string_view> kWheels[] = {
    {"WHEEL_FREE", "slot0"}, {"WHEEL_SUPER", "slot1"}, {"WHEEL_MEGA", "slot2"}, {"WHEEL_ULTRA", "slot3"}};
constexpr const char* kFreeSlot = "slot0";

// Accepts a plain array or a collection, since lists in server answers are read through here.
// Anything else gives null, which callers must test for.
std::shared_ptr<Array> arrayOf(const Value& list) {
    if (auto array = list.as<Array>()) return array;
    if (auto collection = list.as<ArrayCollection>()) return makeArray(collection->items());
    return nullptr;
}

std::string textOf(const Value& v) {
    return v.isText() ? v.asText().str() : std::string();
}

// NaN, infinities, zero and negative values become 0, and fractions are cut off, so 12.9 gives 12.
// The upper bound is needed because converting a double outside the range of uint32_t is
// undefined.
uint32_t secondsOf(double s) {
    if (!std::isfinite(s) || s <= 0) return 0;
    return s >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(s);
}

}  // namespace

DailyBonusMediator::DailyBonusMediator() = default;
DailyBonusMediator::~DailyBonusMediator() = default;

// An unknown id gives an empty view. The result points into the static table, so it stays valid
// after the argument is gone.
std::string_view DailyBonusMediator::getSlot(std::string_view wheelId) {
    for (const auto& [wheel, slot] : kWheels)
        if (wheel == wheelId) return slot;
    return {};
}

std::string_view DailyBonusMediator::getWheel(std::string_view slotName) {
    for (const auto& [wheel, slot] : kWheels)
        if (slot == slotName) return wheel;
    return {};
}

// Grades a win for the app rating: 2 for the wheel's first reward, 1 for another reward whose
// third field is "coins", else 0. With "50:x:coins" the loop steps past the colons at 2 and 4 and
// leaves start at 5, where "coins" begins. Fewer than two colons give 0.
int32_t DailyBonusMediator::ratingFor(std::string_view reward, std::string_view firstReward) {
    if (reward == firstReward) return 2;
    std::size_t start = 0;
    for (int field = 0; field < 2; ++field) {
        start = reward.find(':', start);
        if (start == std::string_view::npos) return 0;
        ++start;
    }
    // The field ends at a further colon if there is one, so "50:x:coins:1" still compares as
    // "coins".
    const std::size_t end = reward.find(':', start);
    return reward.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "coins" ? 1
                                                                                                                 : 0;
}

void DailyBonusMediator::initialize() {
    view_ = std::make_shared<DailyBonusCanvas>();
    auto self = weakSelf<DailyBonusMediator>();
    viewListeners_.push_back(
        view_->addEventListener(Text(DailyBonusCanvas::CLOSE), platform::weakly(self, &DailyBonusMediator::onClose)));
    // The bound true is complete's rate argument: a wheel that ran out onto its prize may trigger
    // the app rating.
    viewListeners_.push_back(view_->addEventListener(Text(DailyBonusCanvas::COMPLETE),
                                                     platform::weakly(self, &DailyBonusMediator::complete, true)));
    viewListeners_.push_back(
        view_->addEventListener(Text(DailyBonusCanvas::CHANGE), platform::weakly(self, &DailyBonusMediator::onChange)));
    viewListeners_.push_back(view_->addEventListener(
        Text(DailyBonusCanvas::START), platform::weakly(self, [](DailyBonusMediator* s, platform::Event& e) {
            // A payload that is not text becomes a default Text, which onStart turns away.
            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e))
                s->onStart(data->data.isText() ? data->data.asText() : Text());
        })));
    // The event stops here even when the mediator is gone, as it always did.
    viewListeners_.push_back(view_->addEventListener(
        Text(DailyBonusCanvas::REWARD_UI_DONE),
        [done = platform::weakly(self, &DailyBonusMediator::onRewardUiDone)](platform::Event& e) mutable {
            e.stopImmediatePropagation();
            done();
        }));
    viewListeners_.push_back(view_->addEventListener(Text(DailyBonusCanvas::SKIP_BY_VIDEO),
                                                     platform::weakly(self, &DailyBonusMediator::onSkipByVideo)));
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    auto own = authUser_ ? authUser_->profile() : nullptr;
    // The level shown on the wheels follows the own profile, once the cache has it.
    if (authUser_)
        if (auto cache = available<IProfileHost>(contexts::ProfileManager)) {
            const int32_t id = authUser_->profileId();
            // The retry captures only the id and looks the profile manager up again, because the
            // manager may no longer be available by the time it runs.
            readOrRetry([&] { followLevel(cache->getBaseProfileInfo(id)); },
                        platform::weakly(self, [id](DailyBonusMediator* s) {
                            if (auto c = Contexts::available(contexts::ProfileManager))
                                readIfLoaded([&] { s->followLevel(c->as<IProfileHost>().getBaseProfileInfo(id)); });
                        }));
        }
    // Without an own profile the session count is unknown and the ordinary room entry is used.
    triggerIndex_ = own && own->sessionCount() <= 1 ? SHOW_IN_FTE_ON_ROOM_ENTER : SHOW_ON_ROOM_ENTER;
    if (auto bus = available<IBus>(contexts::WorldBus)) {
        bus->registerInterest(Text("enterRoom"), facade()->getContext());
        registeredOnBus_ = true;
    }
    if (features::on(features::mobile)) {
        // The handler object is kept in a field because dispose has to hand the same object back
        // to remove it.
        userHandlers_ = std::make_shared<Object>();
        userHandlers_->set(Text(COOLDOWN_MESSAGE),
                           Value(std::make_shared<MessageHandlerDescriptor>(
                               std::make_shared<Function>(weakly(&DailyBonusMediator::onCooldownMessage)))));
        if (auto rpc = available<IMessagingManager>(contexts::RPCManager)) rpc->addUserHandlers(userHandlers_, true);
    }
}

// Shows the current level at once, then follows its changes. The listener holds the profile
// weakly, so a subscription on the profile does not itself keep that profile alive.
void DailyBonusMediator::followLevel(const std::shared_ptr<IBaseProfileInfo>& profile) {
    if (!profile || !view_) return;
    view_->setUserLevel(profile->level());
    auto events = std::dynamic_pointer_cast<WireEventSource>(profile);
    if (!events) return;
    levelListener_ = events->addEventListener(
        Text("hasLevelChanged"), platform::weakly(
                                     weakSelf<DailyBonusMediator>(),
                                     [](DailyBonusMediator* s, const std::weak_ptr<IBaseProfileInfo>& followed) {
                                         auto own = followed.lock();
                                         if (own && s->view_) s->view_->setUserLevel(own->level());
                                     },
                                     std::weak_ptr<IBaseProfileInfo>(profile)));
}

// The count is compared before it is raised, so a triggerIndex_ of 0 means the first room entry
// and 2 the third. Only that one entry prepares the wheels; the interest in further entries is
// then given up.
void DailyBonusMediator::enterRoom(Text) {
    const bool trigger = roomEntries_ == triggerIndex_;
    ++roomEntries_;
    if (!trigger) return;
    if (registeredOnBus_)
        if (auto bus = available<IBus>(contexts::WorldBus))
            bus->unregisterInterest(Text("enterRoom"), facade()->getContext());
    registeredOnBus_ = false;
    prepare();
}

// Resets the wheels and requests fresh descriptions, without opening the dialog: onDescriptions or
// onToolbarClick does that. It can run many times, and the toolbar item is created only on the
// first.
void DailyBonusMediator::prepare() {
    // A spin still running is completed first: its prize and messages are the user's.
    if (pendingResult_) complete(true);
    // A start that waited for the billing screen ends with the reload.
    if (!spinRunning_ && !pendingResult_) {
        // Raising the number makes the callbacks of a billing screen that is still open fail their
        // comparison, so a later charge there no longer starts a spin.
        ++billingRequest_;
        view_->setRewardFor(Text());
    }
    if (!toolbarItem_) {
        toolbarItem_ = std::make_shared<DailyBonusToolbarItem>();
        toolbarClick_ = toolbarItem_->addEventListener(
            Text(platform::MouseEvent::CLICK),
            platform::weakly(weakSelf<DailyBonusMediator>(), &DailyBonusMediator::onToolbarClick));
        toolbarItem_->setSeconds(remainingSeconds_);
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addToolbarItem(toolbarItem_);
    }
    // Every slot is emptied first, so a wheel that the new answer leaves out does not keep its old
    // rewards.
    for (const auto& [wheel, slot] : kWheels) view_->setRewards(slot, nullptr);
    view_->setViewState(Text(DailyBonusCanvas::LOAD));
    view_->resetPositions();
    view_->setSeconds(remainingSeconds_);
    if (auto service = remote<GamingService>())
        service->getJackpotSpinDescriptions(
            responder(&DailyBonusMediator::onDescriptions, &DailyBonusMediator::onDescriptionsFault));
}

// Works in two passes: the first collects the descriptions with a known wheel id and counts their
// rewards, the second hands them to the canvas. The filter also drops null ids, which is why the
// second pass can read wheelId directly.
void DailyBonusMediator::onDescriptions(const Value& answer) {
    if (!view_) return;
    auto list = arrayOf(platform::resultOf(answer));
    std::vector<std::shared_ptr<JackpotSpinDescription>> known;
    if (list)
        for (const auto& item : list->items())
            if (auto d = item.as<JackpotSpinDescription>();
                d && !getSlot(d->wheelId().isNull() ? "" : d->wheelId().view()).empty())
                known.push_back(d);
    // The full sum must stand before the first setRewards, as the canvas reports each reward it
    // has drawn. Four wheels of 8 rewards make 32; counting wheel by wheel could reach zero after
    // the first 8 and leave "load" too early.
    rewardsToReport_ = 0;
    for (const auto& d : known)
        if (auto rewards = arrayOf(Value(d->rewards()))) rewardsToReport_ += static_cast<int32_t>(rewards->length());
    bool openFree = false;
    for (const auto& d : known) {
        const std::string_view slot = getSlot(d->wheelId().view());
        view_->setPrice(slot, d->price());
        view_->setRewards(slot, arrayOf(Value(d->rewards())));
        if (slot == kFreeSlot) {
            applyCooldown(d->cooldown());
            // The dialog opens by itself only if the free wheel is ready and this is not mobile.
            // Opening waits until after the loop, when all described wheels have their price and
            // rewards.
            openFree = d->cooldown() == 0 && !features::on(features::mobile);
        }
    }
    if (openFree) open();
}

// A failed request removes the whole context instead of leaving the wheels in "load".
void DailyBonusMediator::onDescriptionsFault(const Value&) {
    deleteOwnContext();
}

// Does nothing while the view already has a parent, so a toolbar click and an arriving answer may
// both ask for it.
void DailyBonusMediator::open() {
    if (!view_ || view_->parent()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(view_, true, false, true, true);
}

// Takes over a cooldown from the server. A positive value registers a countdown or restarts the
// existing one, so there is at most one; zero unregisters it. The canvas and toolbar item are told
// in either case, even if no tick provider is available to count down.
void DailyBonusMediator::applyCooldown(uint32_t seconds) {
    remainingSeconds_ = seconds;
    if (seconds > 0) {
        if (!tickState_) {
            if (auto ticks = available<ITickProvider>(contexts::TickProvider)) {
                // The mediator registers itself as the owner of the timer; the
                // unregisterAllStatesByRegistee calls elsewhere find the timer by that same
                // object.
                tickState_ =
                    ticks->registerTargetTimer(Value(std::static_pointer_cast<Object>(shared_from_this())), seconds, 0);
                if (tickState_) {
                    auto self = weakSelf<DailyBonusMediator>();
                    tickListeners_.push_back(tickState_->addEventListener(
                        Text(TickEvent::TICK), platform::weakly(self, &DailyBonusMediator::onTick)));
                    tickListeners_.push_back(tickState_->addEventListener(
                        Text(TickEvent::DONE), platform::weakly(self, &DailyBonusMediator::onTickDone)));
                    tickListeners_.push_back(
                        tickState_->addEventListener(Text(TickEvent::UNREGISTERED),
                                                     platform::weakly(self, &DailyBonusMediator::onTickUnregistered)));
                }
            }
        } else {
            tickState_->restart(seconds);
        }
    } else if (tickState_) {
        if (auto ticks = available<ITickProvider>(contexts::TickProvider))
            ticks->unregisterAllStatesByRegistee(Value(std::static_pointer_cast<Object>(shared_from_this())));
        tickState_ = nullptr;
        tickListeners_.clear();
    }
    view_->setSeconds(remainingSeconds_);
    if (toolbarItem_) toolbarItem_->setSeconds(remainingSeconds_);
}

// Anything below one second is cut to 0, and from then on onStart and freeOrPay treat the free
// wheel as ready.
void DailyBonusMediator::onTick() {
    if (!tickState_) return;
    remainingSeconds_ = secondsOf(tickState_->currentSeconds());
    if (view_) view_->setSeconds(remainingSeconds_);
    if (toolbarItem_) toolbarItem_->setSeconds(remainingSeconds_);
}

void DailyBonusMediator::onTickDone() {
    // Unregistered after this tick's dispatch.
    loop().later(platform::weaklyGuarded(
        weakSelf<DailyBonusMediator>(), [](DailyBonusMediator& s) { return s.inContext(); },
        [](DailyBonusMediator* s) {
            if (auto ticks = Contexts::available(contexts::TickProvider))
                ticks->as<ITickProvider>().unregisterAllStatesByRegistee(
                    Value(std::static_pointer_cast<Object>(s->shared_from_this())));
        }));
}

// This runs inside a dispatch of the tick state, so its subscriptions are dropped on a later turn
// of the loop and not from under the running listener.
void DailyBonusMediator::onTickUnregistered() {
    tickState_ = nullptr;
    loop().later(platform::weakly(weakSelf<DailyBonusMediator>(), [](DailyBonusMediator* s) {
        // If applyCooldown has registered a new countdown in the meantime, the list holds that
        // one's listeners and must stay.
        if (!s->tickState_) s->tickListeners_.clear();
    }));
}

// Counts down the rewards still to be drawn. Of 32 reports the first 31 return here and the last
// starts the delay before "load" is left. The test is for exactly zero, so a surplus report, which
// makes the count negative, starts nothing.
void DailyBonusMediator::onRewardUiDone() {
    --rewardsToReport_;
    if (rewardsToReport_ != 0 || !view_ || view_->viewState() != Text(DailyBonusCanvas::LOAD) || leaveLoad_.pending())
        return;
    leaveLoad_ = loop().setTimeout(LEAVE_LOAD_MS, weakly(&DailyBonusMediator::leaveLoad));
}

void DailyBonusMediator::leaveLoad() {
    leaveLoad_.reset();
    // The state is tested again because it may have changed during the delay.
    if (view_ && view_->viewState() == Text(DailyBonusCanvas::LOAD)) view_->setViewState(freeOrPay());
}

Text DailyBonusMediator::freeOrPay() const {
    return Text(remainingSeconds_ > 0 ? DailyBonusCanvas::PAY : DailyBonusCanvas::FREE);
}

// Checks a start and either spins at once or sends the user to the billing screen first. Unknown
// slots are ignored, and so is the free wheel during its cooldown.
void DailyBonusMediator::onStart(Text slot) {
    if (!view_ || slot.isNull() || DailyBonusCanvas::slotIndex(slot.view()) < 0) return;
    // One spin at a time: a second start would charge and spin twice. A start that waits for the
    // billing screen is no spin: the user may pick another wheel meanwhile.
    if (spinRunning_ || pendingResult_ || view_->spinning()) return;
    if (slot == Text(kFreeSlot) && remainingSeconds_ > 0) return;
    // Set before the price check because spin takes its slot from the view, also when it is called
    // later from the billing screen.
    view_->setRewardFor(slot);
    const uint32_t request = ++billingRequest_;
    // A balance equal to the price is enough. With a price of 100, a balance of 100 spins and 99
    // leads to billing.
    if (slot != Text(kFreeSlot) && authUser_ && view_->price(slot.view()) > authUser_->balance()) {
        if (!features::on(features::billing)) {
            // Nothing will ever answer for this wheel.
            view_->setRewardFor(Text());
            return;
        }
        // Only the billing screen of the latest start may spin or abort it.
        auto latest = [request](DailyBonusMediator& m) { return m.billingRequest_ == request && m.inContext(); };
        auto onCharge = platform::weaklyGuarded(weakSelf<DailyBonusMediator>(), latest, &DailyBonusMediator::spin);
        auto onClose =
            platform::weaklyGuarded(weakSelf<DailyBonusMediator>(), latest, &DailyBonusMediator::abortBilling);
        Contexts::resolve({Text(contexts::Billing)}, [onCharge, onClose](const std::vector<Value>& proxies) mutable {
            auto billing = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
            if (!billing) return;
            billing->as<IBilling>().showBillingScreen(std::make_shared<Function>([onCharge](Args) mutable {
                                                          onCharge();
                                                          return Value();
                                                      }),
                                                      std::make_shared<Function>([onClose](Args) mutable {
                                                          onClose();
                                                          return Value();
                                                      }));
        });
        // The spin is now left to onCharge.
        return;
    }
    spin();
}

void DailyBonusMediator::abortBilling() {
    if (view_ && !spinRunning_ && !pendingResult_) view_->setRewardFor(Text());
}

// Reached directly from onStart or after a charge on the billing screen. Time may have passed in
// the second case, so the conditions are tested again here.
void DailyBonusMediator::spin() {
    if (!view_ || view_->rewardFor().isNull() || spinRunning_ || pendingResult_) return;
    // Uses up the current request number: when the billing screen that led here closes afterwards,
    // its onClose no longer matches and cannot clear rewardFor under the running spin.
    ++billingRequest_;
    const Text slot = view_->rewardFor();
    auto service = remote<GamingService>();
    if (!service) {
        view_->setRewardFor(Text());
        return;
    }
    // Remembered apart from the view's rewardFor, so that the result is settled for the wheel that
    // was requested.
    spunSlot_ = slot;
    spinRunning_ = true;
    view_->startSpin();
    charged_ = 0;
    const double price = view_->price(slot.view());
    if (slot != Text(kFreeSlot) && price > 0)
        if (auto user = available<IUserController>(contexts::User))
            charged_ = user->manipulateBalance(-static_cast<int32_t>(std::min(price, 2147483647.0)));
    service->spinJackpot(responder(&DailyBonusMediator::onSpinResult, &DailyBonusMediator::onSpinFault),
                         Text(getWheel(slot.view())));
}

// Clearing charged_ makes a second call harmless, so one price is returned at most once.
void DailyBonusMediator::giveBack() {
    if (charged_ == 0) return;
    if (auto user = available<IUserController>(contexts::User)) user->manipulateBalance(-charged_);
    charged_ = 0;
}

// Sorts the answer into four cases: no usable result, refused, won with the wheel already stopped,
// and won with the wheel still turning. Only the last waits for the canvas to report "complete".
void DailyBonusMediator::onSpinResult(const Value& answer) {
    if (!view_) return;
    spinRunning_ = false;
    auto result = platform::resultOf(answer).as<JackpotSpinResult>();
    // An answer of another type is handled like a fault, so the price goes back and the wheel
    // stops.
    if (!result) {
        onSpinFault(answer);
        return;
    }
    pendingResult_ = result;
    if (result->rewardIndex() < 0) {
        // Refused: the price taken from the shown balance goes back at once, since nothing was won.
        giveBack();
        // A refused spin is still completed, without rating, because its cooldown and attached
        // messages have to be applied. This comes before freeOrPay below, which depends on the new
        // cooldown.
        complete(false);
        view_->abort();
        view_->setViewState(freeOrPay());
        return;
    }
    // The spin is won and the price is spent, so nothing may be given back from here on.
    charged_ = 0;
    if (!view_->spinning()) {
        // The wheel was stopped meanwhile (the wheels were reopened): nothing will run out onto
        // the prize, so it is the user's at once.
        complete(true);
        return;
    }
    auto rewards = view_->rewards(spunSlot_.view());
    const auto index = static_cast<std::size_t>(result->rewardIndex());
    // Lets the turning wheel run out onto this reward; its "complete" event then calls
    // complete(true). An index beyond the list gives a default Text.
    view_->setReward(rewards && index < rewards->length() ? Text(textOf(rewards->items()[index])) : Text());
}

void DailyBonusMediator::onSpinFault(const Value&) {
    if (!view_) return;
    spinRunning_ = false;
    giveBack();
    view_->setRewardFor(Text());
    view_->abort();
}

// Settles the waiting result exactly once. The exchange empties pendingResult_ first, so whichever
// of the canvas event, prepare, the toolbar click or the answer itself comes second finds null and
// returns.
void DailyBonusMediator::complete(bool rate) {
    auto result = std::exchange(pendingResult_, nullptr);
    if (!result || !view_) return;
    const Text slot = spunSlot_;
    // Only the free wheel has a cooldown to renew; a paid spin leaves the countdown alone.
    if (slot == Text(kFreeSlot)) applyCooldown(result->cooldown());
    if (rate && result->rewardIndex() >= 0)
        if (auto rating = available<IAppRating>(contexts::AppRating)) {
            auto rewards = view_->rewards(slot.view());
            // The test for a negative index above must come first, since -1 would turn into a huge
            // unsigned value here.
            const auto index = static_cast<std::size_t>(result->rewardIndex());
            if (rewards && index < rewards->length() && rewards->length() > 0)
                rating->triggerAppRating(AppRatingCondition::DAILY_BONUS_WIN,
                                         ratingFor(textOf(rewards->items()[index]), textOf(rewards->items()[0])));
        }
    // Messages that came with the spin answer are delivered here and not on arrival, so their
    // effects do not show ahead of the wheel.
    if (auto piggyback = arrayOf(Value(result->piggyback())))
        if (auto rpc = available<IMessagingManager>(contexts::RPCManager))
            for (const auto& item : piggyback->items())
                if (auto message = item.as<platform::AbstractMessage>()) rpc->receiveLocalUserMessage(message);
    view_->setRewardFor(Text());
    spunSlot_ = Text();
}

// Only takes the dialog down. The view and any spin under way are kept, and open can show the same
// view again.
void DailyBonusMediator::onClose() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(view_);
}

void DailyBonusMediator::onChange() {
    // Chosen anew because the spin just shown may have started a cooldown: after a free spin the
    // wheels come back in "pay".
    view_->setViewState(freeOrPay());
    view_->resetPositions();
}

void DailyBonusMediator::onSkipByVideo() {
    if (auto adverts = available<IRewardedVideosAdverts>(contexts::Adverts))
        adverts->displayVideo(RewardedVideoType::WHEEL, std::make_shared<FireAndForgetResponder>());
}

// If the answer is already there, complete settles it now. If it is still on its way, complete
// does nothing, and onSpinResult later finds the wheel stopped and settles it at once.
void DailyBonusMediator::onToolbarClick() {
    if (view_ && view_->spinning()) {
        // The running wheel stops on its prize before the wheels are prepared again.
        view_->abort();
        complete(true);
    }
    prepare();
    open();
}

// Unwraps event, message and body in turn, each falling to null if it is missing or of another
// type, so unrelated messages change nothing.
Value DailyBonusMediator::onCooldownMessage(Args args) {
    auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    auto body = message ? message->body.as<JackpotSpinDescription>() : nullptr;
    if (body && view_) applyCooldown(body->cooldown());
    return Value();
}

void DailyBonusMediator::deleteOwnContext() {
    if (auto f = facade()) f->deleteContext();
}

// Releases what initialize, prepare and applyCooldown registered. The view and the toolbar item
// are removed from the GUI before their pointers are cleared, as the removal needs them.
void DailyBonusMediator::dispose() {
    if (tickState_)
        if (auto ticks = available<ITickProvider>(contexts::TickProvider))
            ticks->unregisterAllStatesByRegistee(Value(std::static_pointer_cast<Object>(shared_from_this())));
    tickState_ = nullptr;
    tickListeners_.clear();
    viewListeners_.clear();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (gui && view_ && view_->parent()) gui->removeModalDialog(view_);
    // A null view_ is also the sign for server answers and callbacks that arrive late; they test
    // it and return.
    view_ = nullptr;
    if (gui && toolbarItem_) gui->removeToolbarItem(toolbarItem_);
    toolbarClick_.reset();
    toolbarItem_ = nullptr;
    levelListener_.reset();
    if (userHandlers_)
        if (auto rpc = available<IMessagingManager>(contexts::RPCManager)) rpc->removeUserHandlers(userHandlers_, true);
    userHandlers_ = nullptr;
    // Still set only if the room entry that prepares the wheels never came.
    if (registeredOnBus_)
        if (auto bus = available<IBus>(contexts::WorldBus); bus && facade())
            bus->unregisterInterest(Text("enterRoom"), facade()->getContext());
    registeredOnBus_ = false;
    leaveLoad_.reset();
    pendingResult_ = nullptr;
    authUser_ = nullptr;
}

}  // namespace kalvo
