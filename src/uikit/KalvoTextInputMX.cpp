/*
 * A text input that announces itself to SoftKeyboardUtil when it is constructed and withdraws when
 * it is destroyed, so the calls come in pairs.
 */
#include "uikit/KalvoTextInputMX.h"

#include "platform/ui/managers/FocusManager.h"
#include "platform/value/Error.h"

namespace kalvo {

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

// The base field's restriction is optional; an unset one reads as an empty Text here, so callers
// cannot tell the two apart.
Text KalvoTextInputMX::restrict() const {
    const auto& r = TextInput::restrict();
    return r ? *r : Text();
}

platform::FocusManager* KalvoTextInputMX::focusManager() const {
    try {
        return &platform::FocusManager::getInstance();
    } catch (const Error&) {
        // No system manager (an input outside the application): no focus manager either.
        return nullptr;
    }
}

}  // namespace kalvo
