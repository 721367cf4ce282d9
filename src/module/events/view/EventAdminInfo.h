#pragma once

#include <memory>
#include <utility>

#include "domain/profile/EventInfo.gen.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IEventsViewHost;
namespace platform {
class Button;
class Label;
}  // namespace platform

// For administrators: the owner's profile id, the title and the id of one event, selectable
// so that they can be copied, and a button that closes the box.
class EventAdminInfo : public platform::VBox {
public:
    EventAdminInfo();
    ~EventAdminInfo() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host) { host_ = std::move(host); }

    const std::shared_ptr<EventInfo>& eventData() const { return eventData_; }
    void setEventData(std::shared_ptr<EventInfo> e);
    void close();

    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<EventInfo> eventData_;
    std::shared_ptr<platform::Label> userId_, name_, id_;
    std::shared_ptr<platform::Button> closeButton_;
    Subscription closeClick_;
    bool built_ = false;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
