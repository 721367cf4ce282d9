/*
 * Keeps named values per room in one sorted map and tells watching contexts about each set, even
 * when the value is the same as before. Setting, reading and watching turn the room id and the
 * property into one text key through stateKey, so values and watchers of all instances of a room
 * meet under the same key. A set stores first and notifies afterwards, so a handler that reads the
 * property back gets the new value. The precondition check reads through getProperty and compares
 * loosely.
 */
#include "module/state/LocalStateManager.h"

#include <cctype>
#include <memory>

#include "callproxy/CallProxy.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

constexpr std::string_view kSeparator = "---";

// The length of the run of digits at `at`.
std::size_t digitsAt(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && std::isdigit(static_cast<unsigned char>(text[at + n]))) ++n;
    return n;
}

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part. The
// parts are views into the caller's text, which has to outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

}  // namespace

std::string LocalStateManager::normaliseRoomId(std::string_view roomId) {
    // A single digit (the kind), "-", a number, "-", a number; what follows is the instance.
    if (roomId.size() < 5 || !std::isdigit(static_cast<unsigned char>(roomId[0])) || roomId[1] != '-')
        return std::string(roomId);
    // For "1-57-0-3" owner is 2, so the second dash is expected at index 4 and the slot digits
    // start at index 5. With one slot digit the result is the first 3 + 2 + 1 = 6 characters,
    // "1-57-0".
    const std::size_t owner = digitsAt(roomId, 2);
    if (owner == 0 || 2 + owner >= roomId.size() || roomId[2 + owner] != '-') return std::string(roomId);
    const std::size_t slot = digitsAt(roomId, 3 + owner);
    if (slot == 0) return std::string(roomId);
    return std::string(roomId.substr(0, 3 + owner + slot));
}

std::string LocalStateManager::stateKey(std::string_view roomId, std::string_view property) {
    return normaliseRoomId(roomId) + std::string(kSeparator) + std::string(property);
}

bool LocalStateManager::looselyEqual(const Value& stored, std::string_view text) {
    // An unset property matches no text, not even an empty one, so a condition on it fails.
    if (stored.isNullish()) return false;
    if (stored.isText()) return stored.asText().str() == text;
    if (stored.isNumber() || stored.isBool()) {
        // A stored true counts as 1, so it matches "1" but not "true", which is no number.
        const double number = stored.isBool() ? (stored.asBool() ? 1.0 : 0.0) : stored.asNumber();
        const double other = toNumber(Value(Text(text)));
        return number == other;  // NaN, from a text that is no number, equals nothing
    }
    return platform::coerceText(stored).str() == text;
}

void LocalStateManager::notify(const std::string& key, const Text& property, const Value& oldValue,
                               const Value& newValue) {
    auto found = watchers_.find(key);
    if (found == watchers_.end()) return;
    // A copy: a handler may watch or unwatch while it runs.
    const auto watchers = found->second;
    for (const auto& [watcherKey, watcher] : watchers) {
        // Watchers are kept by context name and looked up at each event, so watching does not keep
        // a context alive.
        auto context = Contexts::available(watcher.context.str());
        if (!context) continue;  // the watching context is gone
        context->dispatchEvent(
            std::make_shared<PropertyChangeEvent>(watcher.handler, Text(), property, oldValue, newValue, this));
    }
}

void LocalStateManager::setProperty(Text ownerPath, Text property, Value value) {
    const std::string key = stateKey(ownerPath.str(), property.str());
    auto it = state_.find(key);
    // Copied before the next line overwrites the entry. On a first set there is no entry, and the
    // event carries a default Value as the old value.
    Value oldValue = it == state_.end() ? Value() : it->second;
    state_[key] = value;
    notify(key, property, oldValue, value);
}

Value LocalStateManager::getProperty(Text ownerPath, Text property) {
    auto it = state_.find(stateKey(ownerPath.str(), property.str()));
    return it == state_.end() ? Value::null() : it->second;
}

void LocalStateManager::watchProperty(Text ownerPath, Text property, Text watcherContext, Text eventName) {
    // Context and event name together identify a watcher. Watching the same property twice with
    // both the same replaces the entry, so one set still sends one event. unwatchProperty has to
    // build the same key to find it.
    const std::string watcherKey = watcherContext.str() + std::string(kSeparator) + eventName.str();
    watchers_[stateKey(ownerPath.str(), property.str())][watcherKey] = Watcher{watcherContext, eventName};
}

void LocalStateManager::unwatchProperty(Text ownerPath, Text property, Text watcherContext, Text eventName) {
    auto it = watchers_.find(stateKey(ownerPath.str(), property.str()));
    if (it == watchers_.end()) return;
    it->second.erase(watcherContext.str() + std::string(kSeparator) + eventName.str());
    if (it->second.empty()) watchers_.erase(it);
}

void LocalStateManager::resetRoomStates(Text room) {
    // The separator belongs to the prefix: without it, a reset of "1-5-1" would also take the keys
    // of "1-5-10".
    const std::string prefix = normaliseRoomId(room.str()) + std::string(kSeparator);
    std::vector<std::pair<std::string, Value>> deleted;
    // The map is sorted, so the keys of one room lie next to each other from lower_bound on, and
    // the loop can stop at the first key without the prefix.
    for (auto it = state_.lower_bound(prefix); it != state_.end() && it->first.starts_with(prefix);) {
        deleted.emplace_back(it->first, it->second);
        it = state_.erase(it);
    }
    // Events go out only after the whole room is cleared. A handler then sees no leftover values,
    // and it may set properties again without disturbing the erasing loop. Values that already
    // counted as false, such as 0, are dropped without an event.
    for (const auto& [key, oldValue] : deleted) {
        if (!toBoolean(oldValue)) continue;
        notify(key, Text(key.substr(prefix.size())), oldValue, Value::null());
    }
}

bool LocalStateManager::checkPreconditions(Text conditions, Text ownerPath) {
    if (conditions.isNull() || conditions.empty()) return true;
    const std::string text = conditions.str();
    for (std::string_view item : split(text, ',')) {
        // "open:1" tests a property of ownerPath, while "1-5-0:lamp:2" names its own room first.
        // All items must match, and an item with another number of parts does not affect the
        // result.
        const auto parts = split(item, ':');
        Value stored;
        std::string_view expected;
        if (parts.size() == 2) {
            stored = getProperty(ownerPath, Text(parts[0]));
            expected = parts[1];
        } else if (parts.size() == 3) {
            stored = getProperty(Text(parts[0]), Text(parts[1]));
            expected = parts[2];
        } else {
            continue;
        }
        if (!looselyEqual(stored, expected)) return false;
    }
    return true;
}

}  // namespace kalvo
