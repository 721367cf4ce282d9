#pragma once

#include "platform/display/DisplayObject.h"

namespace kalvo::platform {

// A display object that can be the target of mouse and keyboard events.
class InteractiveObject : public DisplayObject {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    // Whether a click gives this object the keyboard focus.
    virtual bool focusable() const { return tabEnabled_; }

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::InteractiveObject;
}  // namespace kalvo
