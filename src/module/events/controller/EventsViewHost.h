#pragma once

#include "module/events/view/IEventsViewHost.h"

namespace kalvo {

// The events window's host on the client's contexts: the user, the world bus (rooms and
// profiles) and the shell, each looked up when it is asked for.
class EventsViewHost final : public IEventsViewHost {
public:
    std::shared_ptr<IUserData> ownUser() const override;
    void goToRoom(const platform::Text& isrn) override;
    void showProfile(int32_t profileId) override;
    void showBox(const std::shared_ptr<platform::UIComponent>& box) override;
    void closeBox(const std::shared_ptr<platform::UIComponent>& box) override;
};

}  // namespace kalvo
