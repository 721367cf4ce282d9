#pragma once

#include <memory>
#include <vector>

#include "domain/profile/EventInfo.gen.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IEventsViewHost;
class DateAndTimeCanvas;
class EventImage;
class EventRoomItemRenderer;
class OrganisatorCanvas;
namespace platform {
class Label;
class TextControl;
}  // namespace platform

// The banner of the top event above the lists: picture, title, description, room, times and
// organiser. None of its parts takes a click of its own: a click anywhere opens the event's
// details ("eventRowClicked"), also on the room name or the organiser.
class TopEventCanvas : public platform::Canvas {
public:
    static constexpr double HEIGHT = 100;
    static constexpr double PICTURE_SIZE = 100;
    static constexpr double TITLE_HEIGHT = 24;

    TopEventCanvas();
    ~TopEventCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host);

    const std::shared_ptr<EventInfo>& formatedEventData() const { return event_; }
    void setFormatedEventData(std::shared_ptr<EventInfo> e);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    const std::shared_ptr<EventImage>& picture() const { return picture_; }
    const std::shared_ptr<platform::Label>& title() const { return title_; }
    const std::shared_ptr<platform::TextControl>& description() const { return description_; }
    const std::shared_ptr<EventRoomItemRenderer>& room() const { return room_; }
    const std::shared_ptr<DateAndTimeCanvas>& time() const { return time_; }
    const std::shared_ptr<platform::UIComponent>& details() const { return details_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void clicked();

    std::shared_ptr<EventInfo> event_;
    bool portrait_ = false;
    bool portraitChanged_ = false;
    std::shared_ptr<EventImage> picture_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::TextControl> description_;
    std::shared_ptr<platform::UIComponent> details_;
    std::shared_ptr<EventRoomItemRenderer> room_;
    std::shared_ptr<DateAndTimeCanvas> time_;
    std::shared_ptr<OrganisatorCanvas> organiser_;
    Subscription click_;
    bool built_ = false;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
