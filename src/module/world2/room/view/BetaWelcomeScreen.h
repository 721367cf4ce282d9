#pragma once

#include <memory>

#include "platform/ui/controls/Button.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// Greets a user of the phone application's test release after the first room. Its button
// closes it and marks the greeting seen ("beta" true in the store "KalvoVMAuth"), so it shows
// once per device.
class BetaWelcomeScreen : public KalvoWindow {
public:
    static constexpr const char* STORE = "KalvoVMAuth";
    static constexpr const char* SEEN_KEY = "beta";

    BetaWelcomeScreen();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;

private:
    void okClicked();
    void seen();

    std::shared_ptr<platform::Button> okButton_;
    Subscription click_;
};

}  // namespace kalvo
