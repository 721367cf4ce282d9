/*
 * Answers cool-down queries from tables of running timers that the server's reply and the client's
 * own additions fill alike. A query goes through loadedTable, which returns the table or starts a
 * load and throws the shared pending error; the reply then answers those waiters. Both sources end
 * in setEntry, which replaces a user's running timer, and countdownDone takes an expired one out
 * again. After dispose late replies are dropped, until initialize clears the flag.
 */
#include "module/friends/controller/CooldownController.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/PendingTable.h"
#include "core/utils/ITickState.h"
#include "core/utils/TickEvent.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/friends/model/CooldownIdForTick.h"
#include "platform/events/Event.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

CooldownController::CooldownController() = default;

CooldownController::~CooldownController() = default;

int32_t CooldownController::durationOf(std::string_view typeName) {
    if (typeName == CooldownType::HELP_VALUE) return CooldownDuration::HELP;
    if (typeName == CooldownType::GROUP_INVITE_VALUE) return CooldownDuration::GROUP_INVITE;
    if (typeName == CooldownType::STREAM_COMMENT_VALUE) return CooldownDuration::STREAM_COMMENT;
    return 0;
}

void CooldownController::initialize() {
    disposed_ = false;
    kinds_.clear();
}

void CooldownController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // One call ends every countdown; their listeners go as each reports it.
    if (auto ticks = available<ITickProvider>(contexts::TickProvider))
        ticks->unregisterAllStatesByRegistee(registrant());
    listening_.clear();
    // Waiters get no answer: their errors go back to the pool untold.
    for (auto& [name, kind] : kinds_)
        if (kind.pending) ObjectPoolManager::releaseItemPendingError(*kind.pending);
    kinds_.clear();
}

Value CooldownController::registrant() {
    return Value(std::static_pointer_cast<Object>(weakSelf<CooldownController>().lock()));
}

CooldownController::Kind& CooldownController::kindOf(const std::shared_ptr<CooldownType>& type) {
    if (!type) throw Error("a cool-down needs its type");
    const Text& name = type->val();
    auto it = kinds_.find(name.view());
    // References into a std::map stay valid while other types are added, so callers may hold the
    // returned Kind until its element is erased.
    if (it == kinds_.end()) it = kinds_.emplace(name.str(), Kind{type, nullptr, std::nullopt, false}).first;
    return it->second;
}

const std::shared_ptr<Dictionary>& CooldownController::loadedTable(const std::shared_ptr<CooldownType>& type) {
    Kind& kind = kindOf(type);
    if (kind.table) return kind.table;
    if (!kind.loading) load(kind);
    // The reply may have come at once.
    if (kind.table) return kind.table;
    if (!kind.pending) kind.pending = ObjectPoolManager::getItemPendingError(Text(NOT_LOADED));
    throw *kind.pending;
}

bool CooldownController::isInCooldown(Text key, std::shared_ptr<CooldownType> kind) {
    return loadedTable(kind)->find(Value(key)) != nullptr;
}

std::shared_ptr<ITickState> CooldownController::getCooldownTickState(Text key, std::shared_ptr<CooldownType> kind) {
    const Value* state = loadedTable(kind)->find(Value(key));
    return state ? state->as<ITickState>() : nullptr;
}

// The caller gets the live table, not a copy: later additions and expiries show in it.
std::shared_ptr<Dictionary> CooldownController::getCooldownTickStates(std::shared_ptr<CooldownType> kind) {
    return loadedTable(kind);
}

void CooldownController::addToCooldown(Text key, std::shared_ptr<CooldownType> type) {
    Kind& kind = kindOf(type);
    if (!kind.table) {
        // From now on the type counts as loaded; the server's entries merge in when they come.
        kind.table = std::make_shared<Dictionary>();
        if (!kind.loading) load(kind);
    }
    // This runs after load, so if the reply came at once, the new full-length entry replaces the
    // server's. If the reply comes later, the server's seconds replace this entry for the same
    // user.
    setEntry(kind, key, durationOf(type->val().view()));
}

void CooldownController::load(Kind& kind) {
    auto profiles = remote<ProfileService>();
    // Without the service loading stays false, so the next query tries again.
    if (!profiles) return;
    // Set before the call: a reply that comes at once clears the flag, and setting it afterwards
    // would leave the type loading for good.
    kind.loading = true;
    // The handlers get the type's name instead of the Kind, because kinds_ may have been cleared
    // by the time the reply comes.
    profiles->getCooldownEntries(
        responder(&CooldownController::entriesArrived, &CooldownController::entriesFailed, kind.type->val().str()),
        kind.type);
}

void CooldownController::entriesArrived(std::string typeName, const Value& answer) {
    auto it = kinds_.find(typeName);
    if (disposed_ || it == kinds_.end()) return;
    Kind& kind = it->second;
    if (!kind.table) kind.table = std::make_shared<Dictionary>();
    const Value entries = resultOf(answer);
    // The entries come either as a Dictionary or as a plain object whose member names are the user
    // ids.
    if (auto map = entries.as<Dictionary>()) {
        for (const auto& entry : map->entries())
            setEntry(kind, platform::coerceText(entry.first), platform::toNumber(entry.second));
    } else if (entries.isObject()) {
        for (const auto& [userId, seconds] : entries.asObject()->members().entries())
            setEntry(kind, userId, platform::toNumber(seconds));
    }
    // Waiters are answered while the type still counts as loading; a waiter that asks again at
    // once finds the table.
    if (auto pending = std::exchange(kind.pending, std::nullopt))
        pending::answerResult(*pending, Value(std::static_pointer_cast<Object>(kind.table)));
    // Looked up afresh, since an answered waiter may have disposed the controller, which clears
    // kinds_ and would leave `kind` dangling.
    if (auto again = kinds_.find(typeName); again != kinds_.end()) again->second.loading = false;
}

void CooldownController::entriesFailed(std::string typeName, const Value& fault) {
    auto it = kinds_.find(typeName);
    if (disposed_ || it == kinds_.end()) return;
    Kind& kind = it->second;
    // Cleared before the waiters hear of the fault, so one that asks again at once can start a new
    // load. A table made by addToCooldown stays in use.
    kind.loading = false;
    // No table is made: the next query asks the server again.
    if (auto pending = std::exchange(kind.pending, std::nullopt)) pending::answerFault(*pending, fault);
}

// Starts a countdown for the user. A running one is unregistered and taken out first, so the table
// holds one timer per user.
void CooldownController::setEntry(Kind& kind, const Text& userId, double seconds) {
    auto ticks = available<ITickProvider>(contexts::TickProvider);
    if (!ticks) return;
    const Value key(userId);
    std::shared_ptr<ITickState> old;
    if (const Value* held = kind.table->find(key)) old = held->as<ITickState>();
    if (old) {
        ticks->unregisterState(old);
        kind.table->remove(key);
    }
    // The id travels as the timer's data; countdownDone reads type and user back from it to find
    // the entry.
    auto id = std::make_shared<CooldownIdForTick>(kind.type, userId);
    auto state = ticks->registerTargetTimer(registrant(), seconds, 0, 1, Value(std::static_pointer_cast<Object>(id)));
    if (!state) return;
    const ITickState* at = state.get();
    // The listener holds the state weakly: a strong pointer would let the state own itself through
    // its own listener. The raw pointer serves as a map key and is not dereferenced.
    std::weak_ptr<ITickState> weakState = state;
    auto self = weakSelf<CooldownController>();
    listening_[at] = {
        state->addEventListener(Text(TickEvent::DONE),
                                platform::weakly(self,
                                                 [weakState](CooldownController* store, platform::Event&) {
                                                     if (auto s = weakState.lock()) store->countdownDone(s);
                                                 })),
        state->addEventListener(Text(TickEvent::UNREGISTERED),
                                platform::weakly(self, [at](CooldownController* store, platform::Event&) {
                                    store->listening_.erase(at);
                                }))};
    kind.table->set(key, Value(std::static_pointer_cast<Object>(state)));
    // Raised once the new countdown is in the table, so a listener that queries again finds the
    // new one.
    if (old) old->dispatchEvent(std::make_shared<platform::Event>(Text(CHANGE)));
}

void CooldownController::countdownDone(const std::shared_ptr<ITickState>& state) {
    auto id = state->data().as<CooldownIdForTick>();
    if (auto ticks = available<ITickProvider>(contexts::TickProvider)) ticks->unregisterState(state);
    if (!id || !id->cooldownType()) return;
    auto it = kinds_.find(id->cooldownType()->val().view());
    if (it != kinds_.end() && it->second.table) {
        const Value* held = it->second.table->find(Value(id->userId()));
        // Only the entry's own countdown removes it; a replaced one has left already.
        if (held && held->as<ITickState>() == state) it->second.table->remove(Value(id->userId()));
    }
    // By now the entry has left the table, so a listener that asks isInCooldown is told the
    // cool-down is over.
    if (state->hasEventListener(COMPLETE)) state->dispatchEvent(std::make_shared<platform::Event>(Text(COMPLETE)));
}

}  // namespace kalvo
