/*
 * Tells listeners which event row was clicked and which part of it, as a shared event record and a
 * column number. Without a column given, the click counts as DEFAULT_COLUMN.
 */
#pragma once

#include <memory>

#include "domain/profile/EventInfo.gen.h"
#include "platform/events/Event.h"

namespace kalvo {

// A row of the event list (or the top-event banner) was clicked: the event and which part.
class EventRowClickedEvent : public platform::Event {
public:
    static constexpr const char* EVENT_ROW_CLICKED = "eventRowClicked";
    // Listeners compare clickedColumn() with these. The constructor and the setter take any number
    // unchecked, so a listener should also cope with a value outside 0 to 2.
    static constexpr uint32_t DEFAULT_COLUMN = 0;
    static constexpr uint32_t ROOM_COLUMN = 1;
    static constexpr uint32_t ORGANISATOR_COLUMN = 2;

    EventRowClickedEvent(Text type, std::shared_ptr<EventInfo> eventDataObject, uint32_t clickedColumn = DEFAULT_COLUMN,
                         bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          eventDataObject_(std::move(eventDataObject)),
          clickedColumn_(clickedColumn) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The copy points to the same EventInfo, so a change inside the record shows in both events,
    // while setEventDataObject() on one leaves the other alone.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<EventRowClickedEvent>(type(), eventDataObject_, clickedColumn_, bubbles(),
                                                      cancelable());
    }

    const std::shared_ptr<EventInfo>& eventDataObject() const { return eventDataObject_; }
    void setEventDataObject(std::shared_ptr<EventInfo> e) { eventDataObject_ = std::move(e); }
    uint32_t clickedColumn() const { return clickedColumn_; }
    void setClickedColumn(uint32_t c) { clickedColumn_ = c; }

private:
    std::shared_ptr<EventInfo> eventDataObject_;
    uint32_t clickedColumn_;
};

}  // namespace kalvo
