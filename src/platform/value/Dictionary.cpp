/*
 * Stores pairs in an insertion-ordered vector and finds them through a hash index from key to
 * place. Removing an entry from the middle leaves a hole, so the places of later entries stay
 * valid. closeHoles packs the vector and corrects the index, when entries() is read or once holes
 * exceed half the places. While holes_ is above zero, removed_ must be as long as entries_.
 */
#include "platform/value/Dictionary.h"

#include <cmath>
#include <functional>

namespace kalvo::platform {

// Has to agree with KeyEq: Int and Double both hash as a double, so a lookup of 1 reaches an entry
// stored under 1.0.
std::size_t Dictionary::KeyHash::operator()(const Value& v) const noexcept {
    switch (v.kind()) {
        case Value::Kind::Int:
        case Value::Kind::Double: {
            double d = v.asNumber();
            if (d == 0) d = 0;  // +0 and -0 are one key
            if (std::isnan(d)) return 0x7ff8;
            return std::hash<double>{}(d);
        }
        case Value::Kind::Text:
            return std::hash<Text>{}(v.asText());
        case Value::Kind::Object:
            return std::hash<const void*>{}(v.identity());
        case Value::Kind::Bool:
            return v.asBool() ? 3 : 2;
        default:
            return static_cast<std::size_t>(v.kind());
    }
}

bool Dictionary::KeyEq::operator()(const Value& a, const Value& b) const noexcept {
    // NaN is unequal to itself in ordinary number comparison, so it is matched before strictEquals
    // is asked.
    if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber()) && std::isnan(b.asNumber())) return true;
    if (a.kind() != b.kind() && !(a.isNumber() && b.isNumber())) return false;
    if (a.isUndefined() || a.isNull()) return true;
    return strictEquals(a, b);
}

// The result points into entries_, so a later set, remove or hole-closing read can invalidate it.
const Value* Dictionary::find(const Value& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value Dictionary::get(const Value& key) const {
    const Value* v = find(key);
    return v ? *v : Value();
}

void Dictionary::set(const Value& key, Value value) {
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (!inserted) {
        entries_[it->second].second = std::move(value);
        return;
    }
    entries_.emplace_back(key, std::move(value));
    if (holes_ > 0) removed_.push_back(false);
}

bool Dictionary::remove(const Value& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    if (at + 1 == entries_.size() && holes_ == 0) {
        entries_.pop_back();
        return true;
    }
    if (holes_ == 0) removed_.assign(entries_.size(), false);
    removed_[at] = true;
    // With four entries, removing places 0, 1 and 2 makes 1, 2, then 3 holes; only 3 exceeds 4 /
    // 2, so the third removal moves the survivor from place 3 to 0.
    ++holes_;
    entries_[at] = Entry();  // what it held is let go at once
    // Kept to at most as many holes as entries, so the table never grows by removals.
    if (holes_ > entries_.size() / 2) closeHoles();
    return true;
}

void Dictionary::closeHoles() const {
    std::size_t to = 0;
    for (std::size_t from = 0; from < entries_.size(); ++from) {
        if (removed_[from]) continue;
        if (to != from) {
            entries_[to] = std::move(entries_[from]);
            // The key is read at its new place because the old one has been moved from.
            index_.find(entries_[to].first)->second = to;
        }
        ++to;
    }
    entries_.resize(to);
    removed_.clear();
    holes_ = 0;
}

void Dictionary::clearEntries() {
    index_.clear();
    entries_.clear();
    removed_.clear();
    holes_ = 0;
}

void Dictionary::forEachOwnChild(const std::function<void(const Value&)>& visit) const {
    for (const auto& [k, v] : entries()) {
        visit(k);
        visit(v);
    }
}

void Dictionary::unlink() {
    clearEntries();
    Object::unlink();
}

}  // namespace kalvo::platform
