/*
 * Shows an event's owner id, title and event id in three labels above a close button. The
 * constructor styles the parts, createChildren() adds them and connects the button, and
 * setEventData() fills in the texts. Closing is left to the host, so setHost() has to come before
 * the button can have an effect.
 */
#include "module/events/view/EventAdminInfo.h"

#include <string>

#include "module/events/Events.texts.h"
#include "module/events/view/IEventsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

EventAdminInfo::EventAdminInfo()
    : userId_(std::make_shared<platform::Label>()),
      name_(std::make_shared<platform::Label>()),
      id_(std::make_shared<platform::Label>()),
      closeButton_(std::make_shared<platform::Button>()) {
    setStyleName(Text("blackBackgroundWithAlphaDialog"));
    setStyle(Text("verticalGap"), Value(10.0));
    for (const char* side : {"paddingTop", "paddingBottom", "paddingLeft", "paddingRight"})
        setStyle(Text(side), Value(10.0));
    for (const auto& l : {userId_, name_, id_}) {
        l->setSelectable(true);
        // Keeps the full text in the label, since a shortened id or title would be useless to
        // copy.
        l->setTruncateToFit(false);
    }
    userId_->setName(Text("userId"));
    name_->setName(Text("eventName"));
    id_->setName(Text("eventId"));
    closeButton_->setName(Text("closeButton"));
    closeButton_->setLabel(texts::events::adminInfo_close());
}

void EventAdminInfo::createChildren() {
    platform::VBox::createChildren();
    if (!built_) {
        built_ = true;
        for (const auto& l : {userId_, name_, id_}) addChild(l);
        addChild(closeButton_);
    }
    // A second run must not connect the button again. The connection is made here and not in the
    // constructor, where no shared_ptr owns the box yet and so no weak pointer to it can be had.
    if (closeClick_.active()) return;
    closeClick_ = closeButton_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                 weakly(platform::weakOf(this), &EventAdminInfo::close));
}

EventAdminInfo::~EventAdminInfo() = default;

void EventAdminInfo::setEventData(std::shared_ptr<EventInfo> e) {
    eventData_ = std::move(e);
    // With null the labels are left as they are.
    if (!eventData_) return;
    userId_->setText(texts::events::adminInfo_userId(Value(Text(std::to_string(eventData_->ownerProfileId())))));
    name_->setText(
        texts::events::adminInfo_eventName(Value(eventData_->name().isNull() ? Text("") : eventData_->name())));
    id_->setText(texts::events::adminInfo_eventId(Value(Text(std::to_string(eventData_->id())))));
}

void EventAdminInfo::close() {
    // shared_from_this() needs the box to be owned by a shared_ptr; a box on the stack would throw
    // here.
    if (host_) host_->closeBox(std::static_pointer_cast<platform::UIComponent>(shared_from_this()));
}

}  // namespace kalvo
