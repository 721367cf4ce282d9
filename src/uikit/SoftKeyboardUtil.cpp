/*
 * Forwards the static soft-keyboard calls to one handler shared by the whole process. A plain
 * SoftKeyboardHandler is made on first use when none is registered.
 */
#include "uikit/SoftKeyboardUtil.h"

#include <mutex>

namespace kalvo {

namespace {

struct Current {
    std::mutex lock;
    std::shared_ptr<SoftKeyboardHandler> handler;
};

Current& current() {
    static Current c;
    return c;
}

// The handler is held while a call runs, so a handler that registers another from inside a
// call is not destroyed under itself.
std::shared_ptr<SoftKeyboardHandler> serving() {
    // The lock covers only the copying of the pointer. The forwarded call runs after its release,
    // so a handler may call back into SoftKeyboardUtil without a deadlock.
    Current& c = current();
    std::lock_guard guard(c.lock);
    if (!c.handler) c.handler = std::make_shared<SoftKeyboardHandler>();
    return c.handler;
}

}  // namespace

// Later calls go to the new handler; inputs watched through the former one are not handed over
// here. Registering null brings back a default handler on the next call.
void SoftKeyboardUtil::registerHandler(std::shared_ptr<SoftKeyboardHandler> handler) {
    Current& c = current();
    std::lock_guard guard(c.lock);
    c.handler = std::move(handler);
}

std::shared_ptr<SoftKeyboardHandler> SoftKeyboardUtil::handler() {
    return serving();
}

bool SoftKeyboardUtil::added() {
    return serving()->added();
}
void SoftKeyboardUtil::watch(IKalvoTextInput& input, bool flag) {
    serving()->watch(input, flag);
}
void SoftKeyboardUtil::unwatch(IKalvoTextInput& input) {
    serving()->unwatch(input);
}
void SoftKeyboardUtil::unwatchAutomatically(IKalvoTextInput& input, bool on) {
    serving()->unwatchAutomatically(input, on);
}
bool SoftKeyboardUtil::active() {
    return serving()->active();
}
void SoftKeyboardUtil::discardTextInputText() {
    serving()->discardTextInputText();
}
void SoftKeyboardUtil::registerSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& callback, bool flag) {
    serving()->registerSoftKeyboardUpdate(callback, flag);
}
void SoftKeyboardUtil::unregisterSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& callback) {
    serving()->unregisterSoftKeyboardUpdate(callback);
}

}  // namespace kalvo
