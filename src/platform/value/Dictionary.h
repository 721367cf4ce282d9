#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::platform {

// A map whose keys are any values: objects by identity, everything else by value (numbers
// across kinds, so 1 and 1.0 are one key; NaN is one key). Entries keep their insertion order,
// so a dictionary read from the wire goes out again in the same order. The weak-keys flag is
// kept for the wire; keys are held strongly. A removal leaves a hole that the next read of the
// entries closes, so removing many entries one by one costs no renumbering each.
class Dictionary : public Object {
public:
    using Entry = std::pair<Value, Value>;

    explicit Dictionary(bool weakKeys = false) : weakKeys_(weakKeys) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool weakKeys() const { return weakKeys_; }
    void setWeakKeys(bool w) { weakKeys_ = w; }
    std::size_t size() const { return entries_.size() - holes_; }
    // In insertion order, without the holes of removed entries.
    const std::vector<Entry>& entries() const {
        if (holes_ > 0) closeHoles();
        return entries_;
    }
    // Undefined when the key is absent.
    Value get(const Value& key) const;
    const Value* find(const Value& key) const;
    void set(const Value& key, Value value);
    bool remove(const Value& key);
    void clearEntries();

    void forEachOwnChild(const std::function<void(const Value&)>& visit) const override;
    void unlink() override;

private:
    struct KeyHash {
        std::size_t operator()(const Value& v) const noexcept;
    };
    struct KeyEq {
        bool operator()(const Value& a, const Value& b) const noexcept;
    };

    // Moves the live entries together in their order and points the index at their new places.
    void closeHoles() const;

    // Both change when a read closes the holes; what they hold is the same before and after.
    mutable std::vector<Entry> entries_;
    mutable std::vector<bool> removed_;  // per place in entries_, while holes_ > 0
    mutable std::size_t holes_ = 0;
    mutable std::unordered_map<Value, std::size_t, KeyHash, KeyEq> index_;
    bool weakKeys_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Dictionary;
}  // namespace kalvo
