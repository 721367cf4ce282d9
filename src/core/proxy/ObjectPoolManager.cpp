/*
 * Recycles the shared states behind ItemPendingError. take reuses the most recently released state
 * or makes one when none is free, and release clears a state and returns it; the pooled flag
 * records which side it is on.
 */
#include "core/proxy/ObjectPoolManager.h"

#include "platform/value/Runtime.h"

namespace kalvo {

namespace {
const Text& defaultMessage() {
    static const Text text("data pending");
    return text;
}
}  // namespace

ObjectPoolManager& ObjectPoolManager::getInstance() {
    return Runtime::current().lazy<ObjectPoolManager>([] { return std::make_shared<ObjectPoolManager>(); });
}

ItemPendingError ObjectPoolManager::getItemPendingError(Text message) {
    return getInstance().take(std::move(message));
}

void ObjectPoolManager::releaseItemPendingError(const ItemPendingError& error) {
    getInstance().release(error);
}

ItemPendingError ObjectPoolManager::take(Text message) {
    std::shared_ptr<PendingState> state;
    if (free_.empty()) {
        state = std::make_shared<PendingState>();
    } else {
        state = std::move(free_.back());
        free_.pop_back();
    }
    state->pooled = false;
    state->message = message.empty() ? defaultMessage() : std::move(message);
    return ItemPendingError(std::move(state));
}

void ObjectPoolManager::release(const ItemPendingError& error) {
    const auto& state = error.state();
    // Without the pooled check a second release would put the same state in free_ twice, and two
    // later errors would share it.
    if (!state || state->pooled) return;
    // Cleared on release so that waiting in the pool does not keep the responders alive.
    state->responders.clear();
    state->message = defaultMessage();
    state->pooled = true;
    free_.push_back(state);
}

}  // namespace kalvo
