/*
 * Holds the amount of each functional item and each room's list of item skus, and tells listeners
 * when an amount changes. Reads made before the counts have loaded throw a pending error; the
 * first starts the load, and the reply runs the waiting calls again, which then answer the waiter
 * kept for their sku. Energy comes from the user's side instead of the loaded counts, as does help
 * when its amount is read. Room lists use the same throw-and-wait pattern, but are filled by
 * setFunctionalItemSkusByIsrn.
 */
#include "module/world2/hlo/controller/FunctionalItemInventoryController.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

std::string keyOf(const Text& sku) {
    // A null sku gets a key of its own spelling, so it shares its entry with the text "null".
    return sku.isNull() ? std::string("null") : sku.str();
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.hlo::FunctionalItemInventoryController");
}

uint32_t unsignedCount(int32_t count) {
    // Negative counts become 0; a plain cast would turn -3 into 4294967293.
    return static_cast<uint32_t>(std::max(0, count));
}

// Calls each responder of the load waiter in order (also ones that join meanwhile). The waiter
// is the inventory's own, never pooled.
template <class Call>
void answerWaiter(const ItemPendingError& waiter, Call call) {
    const auto state = waiter.state();
    // Walks by index and reads the size anew each time, since a responder that joins during a call
    // may move the list's storage.
    for (std::size_t i = 0; i < state->responders.size(); ++i)
        if (auto r = state->responders[i]) call(*r);
    state->responders.clear();
}

}  // namespace

FunctionalItemInventoryController::FunctionalItemInventoryController() = default;
FunctionalItemInventoryController::~FunctionalItemInventoryController() = default;

void FunctionalItemInventoryController::initialize() {
    attempt_ = 0;
}

void FunctionalItemInventoryController::dispose() {
    counts_.reset();
    loadWaiter_.reset();
    for (auto* waiters : {&amountWaiters_, &decrementWaiters_}) {
        // These errors came from ObjectPoolManager and are given back before the maps forget them;
        // the load waiter did not and is simply dropped.
        for (const auto& [sku, error] : *waiters) ObjectPoolManager::releaseItemPendingError(error);
        waiters->clear();
    }
    listeners_.clear();
    rooms_.releaseAll();
}

std::shared_ptr<IMyProfileInfo> FunctionalItemInventoryController::ownProfile() const {
    auto user = available<IUserHost>(contexts::User);
    auto data = user ? user->authUser() : nullptr;
    return data ? data->profile() : nullptr;
}

// --- the counts

std::shared_ptr<Object> FunctionalItemInventoryController::functionalItemsBySku() {
    if (counts_) return counts_;
    // Later readers throw the same waiter, so many reads before the reply cause a single request.
    if (!loadWaiter_) {
        auto state = std::make_shared<PendingState>();
        state->message = Text(LOAD_PENDING);
        loadWaiter_.emplace(state);
        loadFunctionalItemInventory();
    }
    throw *loadWaiter_;
}

void FunctionalItemInventoryController::loadFunctionalItemInventory() {
    // The first request carries 0 and each further one a number higher; a successful reply starts
    // again from 0.
    const uint32_t attempt = attempt_++;
    auto shop = remote<ShopService>();
    if (!shop) return;
    shop->getFunctionalItemInventory(
        responder(&FunctionalItemInventoryController::loadReplied, &FunctionalItemInventoryController::loadFailed),
        static_cast<int32_t>(attempt));
}

void FunctionalItemInventoryController::failWaiter(Waiters FunctionalItemInventoryController::*waiters,
                                                   const std::string& key, const Value& fault) {
    // The member pointer picks the map, so reads and decrements share this handler. When several
    // responders wait for one sku, the first answers the waiter and the others find no entry.
    const auto it = (this->*waiters).find(key);
    if (it == (this->*waiters).end()) return;
    // Copied and erased before the answer, so a reader that asks again from its fault handler does
    // not meet the settled waiter.
    const ItemPendingError error = it->second;
    (this->*waiters).erase(it);
    pending::answerFault(error, fault);
}

void FunctionalItemInventoryController::loadReplied(const Value& answer) {
    attempt_ = 0;
    auto map = resultOf(answer).asObject();
    // Has to be set before the readers are answered: their calls run again and would throw as
    // pending without it. An answer that holds no object counts as an empty inventory.
    counts_ = map ? map : makeObject();
    // Listeners are not told about a reload: the readers waiting for it are.
    if (!loadWaiter_) return;
    const ItemPendingError waiter = *loadWaiter_;
    // Cleared before the calls, while the copy keeps the responders reachable.
    loadWaiter_.reset();
    const Value event = answer.as<platform::ResultEvent>() ? answer : pending::resultEvent(answer);
    answerWaiter(waiter, [&](IResponder& r) {
        try {
            r.result(event);
        } catch (...) {
            // One reader's failure does not keep the others waiting.
            logger().warn("a reader of the counts failed: {0}",
                          {Value(platform::errorMessage(std::current_exception()))});
        }
    });
}

void FunctionalItemInventoryController::loadFailed(const Value& fault) {
    // A failed reload keeps the counts last loaded; a first load that fails leaves none, read as 0.
    if (!counts_) counts_ = makeObject();
    // The counts exist from here on even after a failed first load, so reads return an amount and
    // do not start a load by themselves.
    if (!loadWaiter_) return;
    const ItemPendingError waiter = *loadWaiter_;
    loadWaiter_.reset();
    const Value event = hlo::asFaultEvent(fault);
    answerWaiter(waiter, [&](IResponder& r) {
        try {
            r.fault(event);
        } catch (...) {
            // One reader's failure does not keep the others waiting.
            logger().warn("a reader of the counts failed: {0}",
                          {Value(platform::errorMessage(std::current_exception()))});
        }
    });
}

// Needs counts_ to be set, which callers make sure of. A sku that is not in the map is stored as 0
// on its first read.
int32_t FunctionalItemInventoryController::held(const Text& sku) {
    const std::string key = keyOf(sku);
    const Value* v = counts_->members().find(key);
    if (!v) {
        counts_->members().set(Text(key), Value(0));
        return 0;
    }
    return toInt32(*v);
}

uint32_t FunctionalItemInventoryController::getFunctionalItemAmount(Text sku) {
    const std::string key = keyOf(sku);
    // These amounts come from the profile and never wait for the load; a missing profile or help
    // info reads as 0.
    if (key == ENERGY || key == HELP) {
        auto profile = ownProfile();
        if (!profile) return 0;
        if (key == ENERGY) return unsignedCount(profile->energy());
        return profile->helpInfo() ? unsignedCount(profile->helpInfo()->clientCount()) : 0;
    }
    try {
        // Called for its throw alone; held reads counts_ directly.
        functionalItemsBySku();
    } catch (ItemPendingError& loading) {
        // The load's reply runs this same method again, and that run answers the sku's waiter
        // further down. Two early reads of one sku add two responders but share one waiter: the
        // first run answers it and the second finds none.
        loading.addResponder(makeResponder(weakly(&FunctionalItemInventoryController::getFunctionalItemAmount, sku),
                                           weakly(&FunctionalItemInventoryController::failWaiter,
                                                  &FunctionalItemInventoryController::amountWaiters_, key)));
        auto it = amountWaiters_.find(key);
        if (it == amountWaiters_.end())
            it = amountWaiters_
                     .emplace(key, ObjectPoolManager::getItemPendingError(
                                       Text("getFunctionalItemAmount(" + key + ") pending")))
                     .first;
        throw it->second;
    }
    const int32_t count = held(sku);
    if (const auto it = amountWaiters_.find(key); it != amountWaiters_.end()) {
        const ItemPendingError error = it->second;
        // Taken out before answering, so a reader that calls back in does not find a settled
        // waiter.
        amountWaiters_.erase(it);
        pending::answerResult(error, pending::resultEvent(Value(count)));
    }
    return unsignedCount(count);
}

void FunctionalItemInventoryController::incrementFunctionalItemAmount(Text sku, uint32_t amount) {
    const std::string key = keyOf(sku);
    if (key == ENERGY) {
        // The profile holds the new energy already.
        auto profile = ownProfile();
        tell(sku, profile ? profile->energy() : 0);
        return;
    }
    // Before the first load the load brings the server's count.
    if (!counts_) return;
    // Added in 64 bits and capped: 2147483640 held plus 100 would pass the 32-bit limit and is
    // stored as 2147483647.
    const int64_t sum = int64_t{held(sku)} + amount;
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    counts_->members().set(Text(key), Value(count));
    tell(sku, count);
}

bool FunctionalItemInventoryController::decrementFunctionalItemAmount(Text sku, uint32_t amount) {
    const std::string key = keyOf(sku);
    if (key == ENERGY) {
        auto user = available<IUserController>(contexts::User);
        // The user controller decides on energy and reports whether it was taken; no listener is
        // told from here.
        return user && user->decrementEnergyDirectly(amount);
    }
    try {
        functionalItemsBySku();
    } catch (ItemPendingError& loading) {
        // The amount is carried along, so the decrement itself happens once the counts arrive. The
        // caller learns the outcome from the thrown waiter and should not repeat the call, which
        // would take the amount again.
        loading.addResponder(
            makeResponder(weakly(&FunctionalItemInventoryController::decrementFunctionalItemAmount, sku, amount),
                          weakly(&FunctionalItemInventoryController::failWaiter,
                                 &FunctionalItemInventoryController::decrementWaiters_, key)));
        auto it = decrementWaiters_.find(key);
        if (it == decrementWaiters_.end())
            it = decrementWaiters_
                     .emplace(key, ObjectPoolManager::getItemPendingError(
                                       Text("decrementFunctionalItemAmount(" + key + ") pending")))
                     .first;
        throw it->second;
    }
    int32_t count = held(sku);
    // The sign is checked before the cast, as -1 would become 4294967295 and cover any amount. It
    // is all or nothing: 3 held and 5 asked leaves 3 and returns false.
    const bool taken = count >= 0 && static_cast<uint32_t>(count) >= amount;
    if (taken) {
        count = static_cast<int32_t>(static_cast<uint32_t>(count) - amount);
        counts_->members().set(Text(key), Value(count));
    }
    if (const auto it = decrementWaiters_.find(key); it != decrementWaiters_.end()) {
        const ItemPendingError error = it->second;
        // The waiters get the outcome before the listeners hear of the amount.
        decrementWaiters_.erase(it);
        pending::answerResult(error, pending::resultEvent(Value(taken)));
    }
    // Told also when nothing changed, so a view shows what is held.
    tell(sku, count);
    return taken;
}

// --- listeners

void FunctionalItemInventoryController::addFunctionalItemAmountListener(
    Text sku, std::shared_ptr<IFunctionItemAmountChangeListener> listener) {
    if (!listener) return;
    auto& list = listeners_[keyOf(sku)];
    // A listener is kept once per sku, however often it is added.
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(std::move(listener));
}

void FunctionalItemInventoryController::removeFunctionalItemAmountListener(
    Text sku, std::shared_ptr<IFunctionItemAmountChangeListener> listener) {
    const auto it = listeners_.find(keyOf(sku));
    if (it == listeners_.end()) return;
    std::erase(it->second, listener);
    // Empty lists are dropped, so the map holds just the skus somebody listens to.
    if (it->second.empty()) listeners_.erase(it);
}

void FunctionalItemInventoryController::tell(const Text& sku, int32_t amount) {
    // Copied before the calls, so a listener may unregister itself.
    std::vector<std::shared_ptr<IFunctionItemAmountChangeListener>> told;
    // Those listening to this sku come first, then those listening to every sku; a listener
    // registered for both is told twice.
    for (const std::string& key : {keyOf(sku), std::string(EVERY_SKU)})
        if (const auto it = listeners_.find(key); it != listeners_.end())
            told.insert(told.end(), it->second.begin(), it->second.end());
    for (const auto& listener : told) listener->functionalItemAmountChanged(sku, amount);
}

// --- the rooms' lists

std::shared_ptr<Array> FunctionalItemInventoryController::getFunctionalItemSkusByIsrn(Text roomId) {
    const std::string key = keyOf(roomId);
    // A list already being waited for throws its existing wait, an unknown one starts a wait, and
    // a held one is returned as a copy, so a caller's changes to the array do not reach the stored
    // list.
    if (auto waiting = rooms_.pendingOf(key)) throw *waiting;
    if (!rooms_.find(key)) throw rooms_.startWait(key, Text(std::string(ROOM_PENDING_PREFIX) + key));
    const auto& stored = rooms_.heldOf(key);
    return std::make_shared<Array>(stored ? ValueList(stored->items()) : ValueList{});
}

void FunctionalItemInventoryController::setFunctionalItemSkusByIsrn(std::shared_ptr<Array> skus, Text roomId) {
    auto stored = std::make_shared<Array>(skus ? ValueList(skus->items()) : ValueList{});
    // The copy made above is sorted, so the caller's array keeps its order. Comparison is by
    // UTF-16 code units, which puts "B" before "a".
    std::stable_sort(stored->items().begin(), stored->items().end(), [](const Value& a, const Value& b) {
        return Text::compareUtf16(coerceText(a), coerceText(b)) < 0;
    });
    rooms_.resolve(keyOf(roomId), stored, pending::resultEvent(Value(std::static_pointer_cast<Object>(stored))));
}

void FunctionalItemInventoryController::trashFunctionalItemSkusByIsrn(Text roomId) {
    const std::string key = keyOf(roomId);
    // Readers waiting for the list keep waiting for the next one.
    if (rooms_.holds(key)) rooms_.forget(key);
}

}  // namespace kalvo
