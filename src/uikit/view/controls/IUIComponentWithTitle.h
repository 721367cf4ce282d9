#pragma once

#include "platform/value/Text.h"

namespace kalvo {

// Content with a title that the GUI manager wraps into a window of its own.
class IUIComponentWithTitle {
public:
    virtual ~IUIComponentWithTitle() = default;
    virtual Text title() const = 0;
    virtual void setTitle(const Text& title) = 0;
};

}  // namespace kalvo
