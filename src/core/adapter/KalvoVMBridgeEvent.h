#pragma once

#include "platform/events/Event.h"

namespace kalvo {

// The relay event of the clip vocabulary: one untyped datum. Nothing in the client sends it yet;
// it is kept so both sides know the kind.
class KalvoVMBridgeEvent : public Event {
public:
    static constexpr const char* EVENTRELAY = "eventRelay";

    explicit KalvoVMBridgeEvent(Text kind, Value data = Value(), bool bubbles = false, bool cancelable = false);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Value data;

    // A typed copy of any event: kind, data and flags read by name.
    static std::shared_ptr<KalvoVMBridgeEvent> marshal(const Event& event);
    EventPtr clone() const override;
    Text toString() const override;
};

}  // namespace kalvo
