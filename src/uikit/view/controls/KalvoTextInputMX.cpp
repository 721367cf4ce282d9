/*
 * Ties a one-line input to the soft keyboard facade from construction to destruction, with an
 * automatic-unwatch setting passed on in between.
 */
#include "uikit/view/controls/KalvoTextInputMX.h"

#include "platform/ui/managers/FocusManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Error.h"

namespace kalvo {

// The facade receives the input while it is still being constructed, so overrides of a subclass
// are not in force yet.
KalvoTextInputMX::KalvoTextInputMX(bool watchFlag) {
    needsSoftKeyboard_ = true;
    SoftKeyboardUtil::watch(*this, watchFlag);
}

KalvoTextInputMX::~KalvoTextInputMX() {
    SoftKeyboardUtil::unwatch(*this);
}

void KalvoTextInputMX::setUnwatchAutomatically(bool v) {
    unwatchAutomatically_ = v;
    SoftKeyboardUtil::unwatchAutomatically(*this, v);
}

// A missing restriction becomes a null text.
Text KalvoTextInputMX::restrict() const {
    const auto& r = TextInput::restrict();
    return r ? *r : Text();
}

platform::FocusManager* KalvoTextInputMX::focusManager() const {
    // No system manager (an input outside the application): no focus manager either.
    platform::SystemManager* sm = platform::SystemManager::topLevel();
    return sm ? &sm->focusManager() : nullptr;
}

}  // namespace kalvo
