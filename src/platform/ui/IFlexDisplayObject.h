#pragma once

namespace kalvo::platform {

// What the framework's managers take as a laid-out display object (a dialog, a pop-up): every
// component is one. Code that holds one reaches the display object by a dynamic cast.
class IFlexDisplayObject {
public:
    virtual ~IFlexDisplayObject() = default;
};

}  // namespace kalvo::platform
