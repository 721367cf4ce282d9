#pragma once

#include "platform/events/Event.h"
#include "platform/value/Responder.h"

namespace kalvo {

// The life cycle of contexts and their members; trgName names the context, member or state.
class KalvoVMEvent : public Event {
public:
    static constexpr std::string_view CONTEXT_COMPLETE = "contextComplete";
    static constexpr std::string_view CONTEXT_MEMBER_ADDED = "memberAdded";
    static constexpr std::string_view CONTEXT_ENTER_STATE = "enterState";
    static constexpr std::string_view CONTEXT_EXIT_STATE = "exitState";
    static constexpr std::string_view CONTEXT_DELETED = "contextDeleted";
    static constexpr std::string_view CONTEXT_FAILED = "contextFailed";
    static constexpr std::string_view WORLD_OBJECT_ADDED = "worldObjectAdded";
    // Relayed by a per-context facade to its context, with a script event's name in trgName.
    static constexpr std::string_view RELAY = "KalvoVMEventRelay";

    KalvoVMEvent(Text type, Text trgName, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), trgName(std::move(trgName)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override { return std::make_shared<KalvoVMEvent>(type(), trgName, bubbles(), cancelable()); }

    Text trgName;
};

// A typed event carrying one datum and, when an answer is wanted, a responder.
class KalvoVMDataEvent : public Event {
public:
    KalvoVMDataEvent(Text type, Value data, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // The copy carries no responder: an answer goes to the one who asked, once.
    EventPtr clone() const override {
        return std::make_shared<KalvoVMDataEvent>(type(), data, bubbles(), cancelable());
    }

    Value data;
    std::shared_ptr<IResponder> responder;
};

// A typed event carrying a list of arguments. Each sender dispatches a fresh one.
class KalvoVMArgumentEvent : public Event {
public:
    KalvoVMArgumentEvent(Text type, ValueList arguments, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), arguments(std::move(arguments)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    ValueList arguments;
};

}  // namespace kalvo
