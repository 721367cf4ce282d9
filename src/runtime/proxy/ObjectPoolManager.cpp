#include "runtime/proxy/ObjectPoolManager.h"

#include <algorithm>
#include <iterator>

#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {
const Text& defaultMessage() {
    static const Text text("data pending");
    return text;
}
}  // namespace

ObjectPoolManager& ObjectPoolManager::getInstance() {
    return platform::perRuntime<ObjectPoolManager>();
}

ItemPendingError ObjectPoolManager::getItemPendingError(Text message) {
    return getInstance().take(std::move(message));
}

void ObjectPoolManager::releaseItemPendingError(const ItemPendingError& error) {
    getInstance().release(error);
}

ItemPendingError ObjectPoolManager::take(Text message) {
    // A released error that a reader still keeps is not handed out again: a late responder of
    // the old wait would otherwise join the new one.
    std::shared_ptr<PendingState> state;
    const auto unheld = std::find_if(free_.rbegin(), free_.rend(), [](const auto& s) { return s.use_count() == 1; });
    if (unheld == free_.rend()) {
        state = std::make_shared<PendingState>();
    } else {
        state = std::move(*unheld);
        free_.erase(std::next(unheld).base());
    }
    state->pooled = false;
    state->message = message.empty() ? defaultMessage() : std::move(message);
    return ItemPendingError(std::move(state));
}

void ObjectPoolManager::release(const ItemPendingError& error) {
    const auto& state = error.state();
    if (!state || state->pooled) return;
    state->responders.clear();
    state->message = defaultMessage();
    state->pooled = true;
    free_.push_back(state);
}

}  // namespace kalvo
