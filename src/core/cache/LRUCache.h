#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

// A map of at most `capacity` entries; adding beyond it pushes out the least recently used.
// Both reads and writes count as use.
class LRUCache {
public:
    explicit LRUCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    void addEntry(const Text& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(value);
            order_.splice(order_.begin(), order_, it->second);
            return;
        }
        order_.emplace_front(key, std::move(value));
        index_.emplace(key, order_.begin());
        if (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }
    // The value, or nullopt when the key is not held.
    std::optional<Value> getEntry(const Text& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    void removeEntry(const Text& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        order_.erase(it->second);
        index_.erase(it);
    }
    bool contains(const Text& key) const { return index_.count(key) != 0; }
    std::size_t size() const { return order_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::list<std::pair<Text, Value>> order_;
    std::unordered_map<Text, std::list<std::pair<Text, Value>>::iterator> index_;
};

}  // namespace kalvo
