#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Text.h"

namespace kalvo {

class IUserData;
namespace platform {
class UIComponent;
}

// What the events window's views reach beyond the window: the signed-on user, the way to a
// room or a profile, and the shell that shows the administrator's box. Whoever shows the window
// (its mediator) hands it over, so that the views look up no context; each is asked when it is
// needed, and without a host (or a context behind it) nothing happens.
class IEventsViewHost {
public:
    virtual ~IEventsViewHost() = default;
    // The signed-on user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    virtual void goToRoom(const platform::Text& isrn) = 0;
    virtual void showProfile(int32_t profileId) = 0;
    // A box of its own on the screen, beside the window, and its closing.
    virtual void showBox(const std::shared_ptr<platform::UIComponent>& box) = 0;
    virtual void closeBox(const std::shared_ptr<platform::UIComponent>& box) = 0;
};

}  // namespace kalvo
