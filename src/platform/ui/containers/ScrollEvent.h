/*
 * Carries one scroll as four values that are set in the constructor and then only read. The
 * constants spell the event type and the usual texts for detail and direction; both are plain
 * texts that the constructor stores without checking them.
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// A scroll bar or a container scrolled: how (detail), which way, to where, and by how much.
class ScrollEvent : public Event {
public:
    static constexpr const char* SCROLL = "scroll";
    // Details.
    static constexpr const char* LINE_UP = "lineUp";
    static constexpr const char* LINE_DOWN = "lineDown";
    static constexpr const char* PAGE_UP = "pageUp";
    static constexpr const char* PAGE_DOWN = "pageDown";
    static constexpr const char* THUMB_TRACK = "thumbTrack";
    static constexpr const char* THUMB_POSITION = "thumbPosition";
    // Directions.
    static constexpr const char* VERTICAL = "vertical";
    static constexpr const char* HORIZONTAL = "horizontal";

    ScrollEvent(Text detail, Text direction, double position, double delta);

    static const ClassInfo& classInfoStatic();
    // Answers through a base reference with the same class info that classInfoStatic() gives when
    // the type is known.
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& detail() const { return detail_; }
    const Text& direction() const { return direction_; }
    double position() const { return position_; }
    double delta() const { return delta_; }

    // A subclass with fields of its own must override this again, or its copies come out as plain
    // ScrollEvents.
    std::shared_ptr<Event> clone() const override;

private:
    Text detail_;
    Text direction_;
    double position_;
    double delta_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ScrollEvent;
}  // namespace kalvo
