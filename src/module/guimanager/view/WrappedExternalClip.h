#pragma once

#include <functional>
#include <memory>

#include "platform/ui/containers/Container.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace uikit {
class CloseButton;
}

// An outside display object (an external clip) made a closable modal dialog: a container
// without scroll bars, border or overflow that holds the clip at (32, 32) and a close button at
// (width + 32, 17), and reports width + 64 by height + 64 as its size. Its close button tells the
// clip, then hands it to the close action its builder gave (the GUI manager, which takes it away).
class WrappedExternalClip : public platform::Container {
public:
    static constexpr int MARGIN = 32;
    static constexpr double CLOSE_BUTTON_Y = 17;

    using CloseAction = std::function<void(platform::DisplayObjectPtr clip)>;

    WrappedExternalClip(platform::DisplayObjectPtr clip, int width, int height, CloseAction close = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const platform::DisplayObjectPtr& wrappedClip() const { return wrappedClip_; }
    // Made when the wrapper is first added to the screen.
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return closeButton_; }

protected:
    void createChildren() override;
    void measure() override;

private:
    platform::DisplayObjectPtr wrappedClip_;
    int clipWidth_, clipHeight_;
    int expectedWidth_, expectedHeight_;
    CloseAction close_;
    std::shared_ptr<uikit::CloseButton> closeButton_;
    Subscription closeClick_;
};

}  // namespace kalvo
