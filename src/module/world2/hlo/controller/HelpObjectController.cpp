/*
 * Keeps one help delta per object key and passes it to two kinds of receivers. Listeners stay
 * registered and are called directly at each stored delta; a reader that comes too early gets a
 * pending error, which is answered once when the first delta is stored. flush, also run by
 * initialize, empties both tables.
 */
#include "module/world2/hlo/controller/HelpObjectController.h"

#include <algorithm>

#include "module/world2/hlo/IHelpDeltaChangeListener.h"

namespace kalvo {

void HelpObjectController::initialize() {
    flush();
}

void HelpObjectController::dispose() {
    deltas_.releaseAll();
    listeners_.clear();
}

// Cuts at the first place the suffix is found: "a.b.transients.status" gives "a.b". A key without
// the suffix, or a null one, comes back unchanged.
Text HelpObjectController::objectKeyOf(const Text& propertyKey) {
    if (propertyKey.isNull()) return propertyKey;
    const std::size_t at = propertyKey.view().find(STATUS_SUFFIX);
    return at == std::string_view::npos ? propertyKey : Text(propertyKey.view().substr(0, at));
}

void HelpObjectController::setHelpDeltaByObjectKey(int32_t delta, Text objectKey, bool force) {
    const std::string key = objectKey.str();
    const auto* entry = deltas_.find(key);
    const bool noValue = !entry || entry->pending;
    // With 5 held, a delta of 3 is stored, while 5 or 7 is ignored and nobody is told, unless
    // force is set.
    if (noValue || entry->held > delta || force) {
        // Copied first: a listener may remove itself.
        const auto it = listeners_.find(key);
        const auto told =
            it == listeners_.end() ? std::vector<std::shared_ptr<IHelpDeltaChangeListener>>{} : it->second;
        // Fetched before hold, which ends the wait for this key, so that the readers can still be
        // answered after the listeners.
        std::optional<ItemPendingError> waiting = deltas_.pendingOf(key);
        deltas_.hold(key, delta);
        for (const auto& listener : told) listener->setHelpDelta(delta, objectKey);
        // The readers get the delta itself, not an event carrying it.
        if (waiting) pending::answerResult(*waiting, Value(delta));
    }
}

int32_t HelpObjectController::getHelpDeltaByObjectKey(Text objectKey) {
    const std::string key = objectKey.str();
    if (auto waiting = deltas_.pendingOf(key)) throw *waiting;
    // The first reader starts the wait; later ones are thrown the pending error of that same wait
    // by the line above.
    if (!deltas_.find(key)) throw deltas_.startWait(key, Text(PENDING_MESSAGE));
    return deltas_.heldOf(key);
}

void HelpObjectController::flush() {
    // The readers of the previous room are dropped untold.
    deltas_.releaseAll();
    listeners_.clear();
}

void HelpObjectController::addChangeListenerByObjectKey(std::shared_ptr<IHelpDeltaChangeListener> listener,
                                                        Text objectKey) {
    if (!listener) return;
    auto& list = listeners_[objectKey.str()];
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(std::move(listener));
}

void HelpObjectController::removeChangeListenerByObjectKey(std::shared_ptr<IHelpDeltaChangeListener> listener,
                                                           Text objectKey) {
    const auto it = listeners_.find(objectKey.str());
    if (it == listeners_.end()) return;
    std::erase(it->second, listener);
    // An emptied list is erased, so keys without listeners do not pile up.
    if (it->second.empty()) listeners_.erase(it);
}

}  // namespace kalvo
