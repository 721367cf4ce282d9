#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The window of another user's activity stream: a title with the owner's name and picture, and
// the container its stream view goes into once the window's children exist. It never closes
// itself: its close button dispatches "close" for its mediator.
class ActivityStreamWindow : public KalvoWindow {
public:
    static constexpr double WIDTH = 420;
    static constexpr double HEIGHT = 560;

    ActivityStreamWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Null before the children exist.
    const std::shared_ptr<platform::VBox>& activityStreamContainer() const { return container_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::VBox> container_;
};

}  // namespace kalvo
