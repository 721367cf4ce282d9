#include "uikit/model/SoftKeyboardUtil.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct Current {
    std::shared_ptr<SoftKeyboardHandler> handler;
};

// The handler is held while a call runs, so a handler that registers another from inside a
// call is not destroyed under itself. Outside any runtime (an input ending after its runtime)
// the built-in handler answers: there is no keyboard to serve.
std::shared_ptr<SoftKeyboardHandler> serving() {
    if (!platform::Runtime::currentOrNull()) return std::make_shared<SoftKeyboardHandler>();
    Current& c = platform::perRuntime<Current>();
    if (!c.handler) c.handler = std::make_shared<SoftKeyboardHandler>();
    return c.handler;
}

}  // namespace

void SoftKeyboardUtil::registerHandler(std::shared_ptr<SoftKeyboardHandler> handler) {
    platform::perRuntime<Current>().handler = std::move(handler);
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
