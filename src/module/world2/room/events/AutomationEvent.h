/*
 * Defines events that carry a type and an isrn, one of them with a profile id as well; each class
 * overrides clone() and classInfo() so that a copy keeps its own class and data.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// Requests of an automation driver naming a room; nothing in the client sends or hears them yet.
class AutomationEvent : public Event {
public:
    static constexpr std::string_view CHANGE_ROOM = "changeRoom";
    static constexpr std::string_view SHOW_PROFILE = "showProfile";
    static constexpr std::string_view SHOW_VIDEO_BUBBLE = "showVideoBubble";

    AutomationEvent(Text type, Text isrn) : Event(std::move(type)), isrn(std::move(isrn)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<AutomationEvent>(type(), isrn); }

    Text isrn;
};

// Adds no data, but needs its own clone(): the inherited one would return a plain AutomationEvent.
class AutomationChangeRoomEvent : public AutomationEvent {
public:
    using AutomationEvent::AutomationEvent;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<AutomationChangeRoomEvent>(type(), isrn); }
};

class AutomationShowProfileEvent : public AutomationEvent {
public:
    // The type is the caller's to pass; the class does not set SHOW_PROFILE itself.
    AutomationShowProfileEvent(Text type, Text isrn, int32_t profileId)
        : AutomationEvent(std::move(type), std::move(isrn)), profileId(profileId) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // A field added to this class must be passed on here too, or copies lose it.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<AutomationShowProfileEvent>(type(), isrn, profileId);
    }

    int32_t profileId;
};

}  // namespace kalvo
