#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Stage.h"

namespace kalvo::platform {

// Further stages shown in windows of their own beside the main one (the desktop editor's second
// windows). The host that shows the main stage answers it, as the one instance in its runtime;
// headless each stage stays off screen and still runs its frames.
class NativeWindows {
public:
    virtual ~NativeWindows() = default;

    // Shows the stage in a new window with the title. onCloseRequest runs when the user asks
    // to close that window; the window stays until close().
    virtual void open(StagePtr stage, const std::string& title, std::function<void()> onCloseRequest) = 0;
    // Takes the stage's window away; a stage without one is left alone.
    virtual void close(const Stage& stage) = 0;
    virtual bool isOpen(const Stage& stage) const = 0;
    // The id that events addressed to the stage's window carry; 0 when it has none.
    virtual uint32_t windowId(const Stage& stage) const = 0;
};

}  // namespace kalvo::platform
