#pragma once

#include <functional>
#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

// The navigation hint of a user's first session: the room is walked with the mouse, not the arrow
// keys. Its OK button hands it to the close action of whoever showed it, which takes it off the GUI
// manager's modal stack.
class UseMouseModalDialog : public StandardDialog {
public:
    static constexpr double WIDTH = 450;
    static constexpr double HEIGHT = 123;
    static constexpr const char* STYLE = "modalDialogGradient01";
    static constexpr const char* AUTOMATION_NAME = "modalDialogUseMouse";

    UseMouseModalDialog();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    using CloseAction = std::function<void(const std::shared_ptr<UseMouseModalDialog>&)>;
    void setOnClose(CloseAction close) { onClose_ = std::move(close); }

private:
    void close();

    CloseAction onClose_;
    Subscription clicked_;
};

}  // namespace kalvo
