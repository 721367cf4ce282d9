#pragma once

#include <memory>

namespace kalvo {

namespace platform {
class DisplayObject;
}

// Makes the alert of one notification for the alert stack: each is made for one message and the
// notification centre's context facade.
class IAlertCreator {
public:
    virtual ~IAlertCreator() = default;
    // The alert's view, made anew at each call.
    virtual std::shared_ptr<platform::DisplayObject> createAlert() = 0;
};

}  // namespace kalvo
