/*
 * Ties a text area to the soft keyboard facade for its whole lifetime and answers that facade's
 * queries from the base control.
 */
#include "uikit/view/controls/KalvoTextAreaInputMX.h"

#include "platform/ui/managers/FocusManager.h"
#include "platform/ui/managers/SystemManager.h"

namespace kalvo {

KalvoTextAreaInputMX::KalvoTextAreaInputMX(bool watchFlag) {
    SoftKeyboardUtil::watch(*this, watchFlag);
}

KalvoTextAreaInputMX::~KalvoTextAreaInputMX() {
    SoftKeyboardUtil::unwatch(*this);
}

// Turns the base's missing restriction into a null text.
Text KalvoTextAreaInputMX::restrict() const {
    const auto& r = TextArea::restrict();
    return r ? *r : Text();
}

// Null without a top-level system manager.
platform::FocusManager* KalvoTextAreaInputMX::focusManager() const {
    platform::SystemManager* sm = platform::SystemManager::topLevel();
    return sm ? &sm->focusManager() : nullptr;
}

}  // namespace kalvo
