#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/value/ItemPendingError.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

// How the waits of the profile cache end: a result event carrying the record, or a fault event.
namespace pending {
Value resultEvent(const Value& record);
Value faultEvent(Text code, Text string);
// Calls every responder of the error in the order added (also ones added meanwhile) with the
// payload, then puts the error back into the pool. An error a result callback throws is
// passed on once every responder was called and the error released; one a fault callback
// throws is traced and the next responder still called.
void answerResult(const ItemPendingError& error, const Value& payload);
void answerFault(const ItemPendingError& error, const Value& payload);
}  // namespace pending

// One table of the profile cache: each key absent, pending (a pooled pending-data error that
// every reader gets) or held (the record).
template <class V>
class PendingTable {
public:
    struct Entry {
        V held{};
        std::optional<ItemPendingError> pending;
    };

    const Entry* find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool holds(const std::string& key) const {
        const Entry* e = find(key);
        return e && !e->pending;
    }
    bool isPending(const std::string& key) const {
        const Entry* e = find(key);
        return e && e->pending;
    }
    // The held record, or an empty one.
    V heldOf(const std::string& key) const {
        const Entry* e = find(key);
        return e && !e->pending ? e->held : V{};
    }
    // The error of a pending key; throws nothing.
    std::optional<ItemPendingError> pendingOf(const std::string& key) const {
        const Entry* e = find(key);
        return e ? e->pending : std::nullopt;
    }

    // An absent key becomes pending with a pooled error of the message.
    const ItemPendingError& startWait(const std::string& key, Text message) {
        Entry& e = entries_[key];
        e.held = V{};
        e.pending = ObjectPoolManager::getItemPendingError(std::move(message));
        return *e.pending;
    }
    // Stores the record; a wait of the key is not ended (callers resolve those).
    void hold(const std::string& key, V record) {
        Entry& e = entries_[key];
        e.held = std::move(record);
        e.pending.reset();
    }
    // The record goes in first; then the readers hear of it, with payload as their result.
    void resolve(const std::string& key, V record, const Value& payload) {
        std::optional<ItemPendingError> error = pendingOf(key);
        hold(key, std::move(record));
        if (error) pending::answerResult(*error, payload);
    }
    // The key becomes absent; the readers of a pending one get the fault.
    void fail(const std::string& key, const Value& faultPayload) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return;
        std::optional<ItemPendingError> error = std::move(it->second.pending);
        entries_.erase(it);
        if (error) pending::answerFault(*error, faultPayload);
    }
    // The key becomes absent; its pending error, if any, is the caller's to answer.
    std::optional<ItemPendingError> take(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        std::optional<ItemPendingError> error = std::move(it->second.pending);
        entries_.erase(it);
        return error;
    }
    // The key becomes absent; a pending error goes back to the pool with nobody told.
    void forget(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return;
        if (it->second.pending) ObjectPoolManager::releaseItemPendingError(*it->second.pending);
        entries_.erase(it);
    }
    // Every held record goes; pending keys stay with their readers.
    void dropHeld() {
        std::erase_if(entries_, [](const auto& e) { return !e.second.pending; });
    }
    // Everything goes; pending errors go back to the pool with nobody told.
    void releaseAll() {
        for (auto& [key, e] : entries_)
            if (e.pending) ObjectPoolManager::releaseItemPendingError(*e.pending);
        entries_.clear();
    }
    // The pending keys, in no particular order.
    std::vector<std::string> pendingKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, e] : entries_)
            if (e.pending) keys.push_back(key);
        return keys;
    }
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace kalvo
