#pragma once

#include <memory>

#include "platform/ui/controls/Button.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/BaseDialog.h"

namespace kalvo {

// The offer to post a completed task on the social network: "TaskDialogTitle" over
// "TaskDialogText" and the task's short description, a post button and a close control. The
// post button raises "post", the close control "close"; whoever showed it removes it.
class TaskCompletedModalDialog : public BaseDialog {
public:
    static constexpr const char* POST = "post";
    static constexpr const char* CLOSE = "close";

    explicit TaskCompletedModalDialog(Text shortDescription);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& shortDescription() const { return shortDescription_; }
    // Null until the children exist.
    const std::shared_ptr<platform::Button>& postButton() const { return postButton_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }

    void post();
    void close();

protected:
    void createChildren() override;

private:
    Text shortDescription_;
    std::shared_ptr<platform::Button> postButton_;
    std::shared_ptr<platform::Button> closeButton_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
