// The signed-on user's balances and counters as the server reports them, the local changes that
// games and items make between reports, and the help counter.

#include <algorithm>
#include <cmath>
#include <exception>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/user/ProtectedUserData.h"
#include "domain/Messages.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/user/HelpsTimer.h"
#include "module/user/UserController.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// Bundle and key that transientBalanceFailed looks up. The key is a lookup name, so changing its
// spelling would make the lookup miss and bring up the fallback text below.
constexpr std::string_view kBalanceFaultBundle = "toolbar";
constexpr std::string_view kBalanceFaultKey = "uninspiredResourceNameFromFlash1";
// Said while the locale bundles hold no text for the key.
constexpr std::string_view kBalanceFaultText = "Your coin balance could not be fetched. It will be fetched again soon.";
// 64 bits wide, so the delay computed from it is too: 5 minutes give 300000 ms.
constexpr int64_t kMinuteMs = 60000;
constexpr int kMaxRetryMinutes = 5;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.user.UserController");
}

// Gives null for a null message, so a handler needs one null test to cover both a missing message
// and a missing body.
template <class T>
std::shared_ptr<T> bodyOf(const UserController::PushedMessage& message) {
    return message ? message->body.as<T>() : nullptr;
}

// The stubs take a shared pointer while resolveContext hands out a reference. The proxy must
// already be owned by a shared pointer, otherwise shared_from_this throws.
std::shared_ptr<CallProxy> proxyOf(CallProxy& proxy) {
    return std::static_pointer_cast<CallProxy>(proxy.shared_from_this());
}

}  // namespace

// --- IUserController

void UserController::updateTransientBalance(std::shared_ptr<TransientBalance> balance) {
    auto record = writable();
    if (!balance || !record) return;
    // An older balance is ignored; an equal id is applied, so the later of two wins.
    if (lastTransientBalanceTransactionID_ > balance->tid()) return;
    record->setBalance(balance->balance());
    record->setRate(balance->rate());
    // Recorded last and only with a writable record: a balance that arrives while there is none
    // does not use up its id. With 7 recorded, id 6 is ignored and id 7 is applied again.
    lastTransientBalanceTransactionID_ = balance->tid();
}

// Returns how far the shown balance really moved, which can be less than delta. With 30 stored and
// nothing pending, a delta of -50 stores 0 and returns -30. Without a writable record nothing
// changes and the result is 0.
int32_t UserController::manipulateBalance(int32_t delta) {
    auto record = writable();
    if (!record) return 0;
    const int32_t shown = record->balance();
    // The change goes to the stored balance: adding it to the shown one would count a pending
    // delta twice.
    const int64_t stored = std::max<int64_t>(0, int64_t{record->storedBalance()} + delta);
    // The sum is made in 64 bits and capped here, so a large gain stops at INT32_MAX instead of
    // overflowing into a negative balance.
    record->setBalance(static_cast<int32_t>(std::min<int64_t>(stored, INT32_MAX)));
    return record->balance() - shown;
}

// Adds to what is already pending instead of replacing it: +10 followed by -4 leaves 6 pending.
// The stored balance is not touched, which is why manipulateBalance has to tell the stored and the
// shown balance apart.
void UserController::addToPendingBalanceDelta(int32_t delta) {
    if (auto record = writable()) record->setPendingBalanceDelta(record->pendingBalanceDelta() + delta);
}

// The pending dimes are kept on the profile, not on the user record, and can be reached only
// through the extended interface. A profile that does not implement it leaves the call without
// effect.
void UserController::addToPendingDimesDelta(int32_t delta) {
    auto profile = std::dynamic_pointer_cast<IMyProfileInfoExtended>(ownProfile());
    if (profile) profile->setPendingDimesDelta(profile->pendingDimesDelta() + delta);
}

// All or nothing: with 5 energy, an amount of 6 returns false and leaves 5. The test for a
// negative value has to come before the cast, because -1 as unsigned is 4294967295 and would cover
// nearly any amount. The change is local; the next energy message writes the server's value over
// it.
bool UserController::decrementEnergyDirectly(uint32_t amount) {
    auto profile = ownProfile();
    if (!profile || profile->energy() < 0 || static_cast<uint32_t>(profile->energy()) < amount) return false;
    profile->setEnergy(static_cast<int32_t>(static_cast<uint32_t>(profile->energy()) - amount));
    return true;
}

// Takes from clientCount and leaves count alone, which is the field handleHelpInfoChanged fills
// from the server. As with energy, too small a count refuses the whole amount, and so does a
// profile without help info, even for an amount of 0.
bool UserController::decrementHelpsDirectly(uint32_t amount) {
    auto profile = ownProfile();
    auto help = profile ? profile->helpInfo() : nullptr;
    if (!help || help->clientCount() < 0 || static_cast<uint32_t>(help->clientCount()) < amount) return false;
    help->setClientCount(static_cast<int32_t>(static_cast<uint32_t>(help->clientCount()) - amount));
    return true;
}

// --- the coin balance fetch

void UserController::fetchTransientBalance() {
    // This fetch takes the place of a waiting retry, which would otherwise ask the server a second
    // time.
    cancelTransientBalanceRetry();
    auto service = remote<AccountingService>();
    if (!service) {
        // No request went out, so transientBalanceFailed does not run and no retry is set; the
        // next fetch has to come from a caller.
        logger().error("no AccountingService to fetch the coin balance");
        return;
    }
    service->getTransientBalance(
        responder(&UserController::transientBalanceArrived, &UserController::transientBalanceFailed));
}

// The answer may be the balance itself or a ResultEvent around it, and both are unwrapped here. It
// then passes the same id test as a pushed balance, so a slow answer cannot replace a newer push.
void UserController::transientBalanceArrived(const Value& answer) {
    auto event = answer.as<ResultEvent>();
    updateTransientBalance((event ? event->result : answer).as<TransientBalance>());
}

// Tells the user, sets a retry and shows zero until a balance arrives. If the retry fails as well,
// its responder ends up here again, so the cycle goes on until a fetch succeeds or the timer is
// cancelled.
void UserController::transientBalanceFailed() {
    Text text = texts::resources().getString(Text(kBalanceFaultBundle), Text(kBalanceFaultKey));
    if (text.isNull()) text = Text(kBalanceFaultText);
    IErrorManager::Stub(Contexts::get(contexts::ErrorManager)).showErrorText(ErrorLevel::INFO, text);
    // A whole number of minutes from 1 to 5.
    const int minutes =
        std::clamp(static_cast<int>(std::ceil(loop().random().next() * kMaxRetryMinutes)), 1, kMaxRetryMinutes);
    // A draw of 0.5 gives ceil(2.5) = 3 minutes, or 180000 ms. A draw of 0 would give no delay at
    // all, so the clamp raises it to 1 minute.
    transientTimeout_ = loop().setTimeout(minutes * kMinuteMs, weakly(&UserController::retryTransientBalance));
    if (auto record = writable()) {
        // The last transaction id is left as it is. A retry that brings the same id again still
        // passes the test in updateTransientBalance and puts the real balance back.
        record->setBalance(0);
        record->setRate(0);
    }
}

void UserController::retryTransientBalance() {
    // The timer has already fired, so its handle is dropped before the fetch, whose first step is
    // to cancel whatever handle is still held.
    transientTimeout_ = {};
    fetchTransientBalance();
}

void UserController::cancelTransientBalanceRetry() {
    transientTimeout_.reset();
}

// --- newest-wins counters

namespace {

// Applies message when it is newer than the last applied one of its kind; otherwise writes the
// last applied value again, which undoes local changes made since.
template <class M, class Write>
void newestWins(std::shared_ptr<M>& last, const std::shared_ptr<M>& message, Write write) {
    // An equal id does not replace the kept message, unlike in updateTransientBalance. With id 12
    // and value 50 kept, a second message of id 12 with value 60 writes 50 again. The message must
    // not be null; the handlers test that first.
    if (!last || message->transactionId() > last->transactionId()) last = message;
    write(*last);
}

}  // namespace

void UserController::handleTransientBalanceChanged(const PushedMessage& message) {
    updateTransientBalance(bodyOf<TransientBalance>(message));
}

void UserController::handleDimesBalanceChanged(const PushedMessage& message) {
    auto body = bodyOf<DimesBalanceChangedMessage>(message);
    auto profile = ownProfile();
    // Tested before newestWins, so that a message arriving without a profile is not kept as the
    // last one although it was never written.
    if (!body || !profile) return;
    newestWins(lastDimesChange_, body, [&](const DimesBalanceChangedMessage& m) { profile->setDimes(m.dimes()); });
}

void UserController::handleGroupCoinsBalanceChanged(const PushedMessage& message) {
    auto body = bodyOf<GroupCoinsBalanceChangedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    // The message is kept as the last one even when there is no membership to write to. An older
    // message that comes in once the membership exists then still writes the newer amount.
    newestWins(lastGroupCoinsChange_, body, [&](const GroupCoinsBalanceChangedMessage& m) {
        // Without a membership of the own user's there are no group coins to show.
        if (auto membership = std::dynamic_pointer_cast<MyGroupMemberInfo>(profile->groupMemberInfo()))
            membership->setGroupCoins(m.groupCoins());
    });
}

void UserController::handleEnergyChanged(const PushedMessage& message) {
    auto body = bodyOf<EnergyChangedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    newestWins(lastEnergyChange_, body, [&](const EnergyChangedMessage& m) { profile->setEnergy(m.energy()); });
    // The inventory treats "energy" as the profile's value, so the amount is the energy now.
    const auto energy = static_cast<uint32_t>(std::max(0, profile->energy()));
    resolveContext(contexts::FunctionalItemInventory, [energy](CallProxy& items) {
        IFunctionalItemInventoryController::Stub(proxyOf(items)).incrementFunctionalItemAmount(Text("energy"), energy);
    });
}

void UserController::handleHomeValueChanged(const PushedMessage& message) {
    auto body = bodyOf<HomeValueChangedMessage>(message);
    auto profile = ownProfile();
    if (!body || !profile) return;
    newestWins(lastHomeValueChange_, body,
               [&](const HomeValueChangedMessage& m) { profile->setHomeValue(m.homeValue()); });
    // The home value is held both on the own profile and on the cached base profile of the same
    // user. Without a cache the update ends with the first.
    if (!profileCache_) return;
    const int32_t id = ownProfileId();
    // Set when it arrives, to the home value of that moment; a failed fetch leaves it unset.
    readOrRetry(
        [&] {
            auto base = IProfileHost::Stub(profileCache_).getBaseProfileInfo(id);
            // Taken from the profile and not from the message, since newestWins may have decided
            // for an earlier message with a higher id.
            if (base) base->setHomeValue(profile->homeValue());
        },
        platform::weakly(std::weak_ptr<IMyProfileInfo>(profile), [](IMyProfileInfo* own, const Value& answer) {
            // As with the coin balance, the result may come bare or inside a ResultEvent.
            auto event = answer.as<ResultEvent>();
            auto base = std::dynamic_pointer_cast<IBaseProfileInfo>((event ? event->result : answer).asObject());
            if (base) base->setHomeValue(own->homeValue());
        }));
}

void UserController::handleFunctionalItemIncremented(const PushedMessage& message) {
    auto body = bodyOf<FunctionalItemIncrementedMessage>(message);
    if (!body) return;
    const Text sku = body->sku();
    const int32_t delta = body->delta();
    resolveContext(contexts::FunctionalItemInventory, [sku, delta](CallProxy& items) {
        IFunctionalItemInventoryController::Stub inventory(proxyOf(items));
        // The inventory counts in unsigned amounts: a negative delta is a decrement, never a
        // wrapped-around increment.
        if (delta >= 0) {
            inventory.incrementFunctionalItemAmount(sku, static_cast<uint32_t>(delta));
        } else {
            // Negated in 64 bits because the lowest int32 value has no positive counterpart in 32
            // bits. A delta of -3 becomes a decrement of 3, and -2147483648 becomes 2147483648,
            // which still fits the unsigned amount.
            inventory.decrementFunctionalItemAmount(sku, static_cast<uint32_t>(-int64_t{delta}));
        }
    });
}

// --- progress, passed on to the task manager

namespace {

// Calls fn on the task manager; its error comes back with the controller and operation named.
void onTaskManager(CallProxy& proxy, const Text& controller, std::string_view operation,
                   const std::function<void(IUserTaskManager&)>& fn) {
    try {
        // Made inside the try block, so an error in building the stub is named like one from the
        // call itself.
        IUserTaskManager::Stub tasks(proxyOf(proxy));
        fn(tasks);
    } catch (const std::exception& e) {
        // The new error keeps the text of the old one but not its type: a handler further up
        // cannot tell the kinds apart by catching them.
        throw Error(Text(e.what()) + " " + controller + " " + Text(operation));
    }
}

}  // namespace

// No transaction ids are compared and the profile is not written here. Every message with a body
// goes on to the task manager, in whatever order it comes.
void UserController::handleFamePointsChanged(const PushedMessage& message) {
    auto body = bodyOf<FamePointsChangedMessage>(message);
    if (!body) return;
    // The name is taken now and captured as text, so the callback does not need the controller to
    // be alive when it runs.
    const Text self = toString();
    resolveContext(contexts::UserTaskManager, [body, self](CallProxy& proxy) {
        onTaskManager(proxy, self, "handleFameChange", [&](IUserTaskManager& t) { t.handleFameChange(body); });
    });
}

void UserController::handleSocialPointsChanged(const PushedMessage& message) {
    auto body = bodyOf<SocialPointsChangedMessage>(message);
    if (!body) return;
    const Text self = toString();
    resolveContext(contexts::UserTaskManager, [body, self](CallProxy& proxy) {
        onTaskManager(proxy, self, "handleSocialPointsChange",
                      [&](IUserTaskManager& t) { t.handleSocialPointsChange(body); });
    });
}

void UserController::handleTaskCompleted(const PushedMessage& message) {
    auto body = bodyOf<TaskCompletedMessage>(message);
    if (!body) return;
    const Text self = toString();
    // The shared pointer to the body is captured too, which keeps the message content alive until
    // the task manager has been reached.
    resolveContext(contexts::UserTaskManager, [body, self](CallProxy& proxy) {
        onTaskManager(proxy, self, "taskCompletedByServer",
                      [&](IUserTaskManager& t) { t.taskCompletedByServer(body); });
    });
}

// --- the help counter

void UserController::handleHelpInfoChanged(const PushedMessage& message) {
    auto body = bodyOf<HelpInfoChangedMessage>(message);
    auto profile = ownProfile();
    auto own = profile ? profile->helpInfo() : nullptr;
    auto sent = body ? body->helpInfo() : nullptr;
    if (!own || !sent) return;
    // The values are copied into the existing help info instead of swapping the object, because
    // the listener and the timer set up by startHelpsTimer are tied to that object.
    own->setAddPerUpdate(sent->addPerUpdate());
    own->setLastIncrementDelta(sent->lastIncrementDelta());
    own->setMaxCount(sent->maxCount());
    own->setCount(sent->count());
    // Restarted last, when the four new values are in place. Before startHelpsTimer has run there
    // is no timer, and the values are taken over all the same.
    if (helpsTimer_) helpsTimer_->restartByUpdatedHelpInfo();
}

void UserController::startHelpsTimer() {
    // Clears an earlier listener and timer first, so a repeated start does not report one increase
    // twice. If there is no help info, the old timer is gone and no new one runs until the next
    // call.
    disposeHelpsTimer();
    auto profile = ownProfile();
    auto help = profile ? profile->helpInfo() : nullptr;
    if (!help) return;
    // Only increases are reported, so that the task manager animates them.
    helpInfoChanges_ = help->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                              weakly(&UserController::helpInfoChanged, toString()));
    // Created after the listener is in place, so an increase made while the timer starts is
    // reported as well.
    helpsTimer_ = HelpsTimer::create(help);
}

void UserController::helpInfoChanged(const Text& self, Event& event) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
    if (!change) return;
    const std::string_view property = change->property().view();
    if (property != "clientCount" && property != "maxCount") return;
    const int32_t before = toInt32(change->oldValue());
    const int32_t after = toInt32(change->newValue());
    // A change from 3 to 5 is reported; 5 to 3 and 5 to 5 are not. Help that is spent through
    // decrementHelpsDirectly is therefore not announced.
    if (after <= before) return;
    // Worked out now, since property is only a view into the event's text and may be gone by the
    // time the callback runs.
    const bool count = property == "clientCount";
    resolveContext(contexts::UserTaskManager, [count, before, after, self](CallProxy& proxy) {
        onTaskManager(proxy, self, count ? "handleHelpsChange" : "handleMaxHelpsChange", [&](IUserTaskManager& t) {
            if (count) {
                t.handleHelpsChange(before, after);
            } else {
                t.handleMaxHelpsChange(before, after);
            }
        });
    });
}

void UserController::disposeHelpsTimer() {
    // The listener goes before the timer, so nothing the timer changes while it is being disposed
    // of is reported. Calling this with no timer running does no harm.
    helpInfoChanges_.reset();
    if (helpsTimer_) helpsTimer_->dispose();
    helpsTimer_.reset();
}

}  // namespace kalvo
