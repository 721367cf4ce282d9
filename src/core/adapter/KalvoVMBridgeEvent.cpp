/*
 * Implements a relay event with a single untyped datum that can be read and written by name
 * through the property table as well as through the typed member. Both marshal and clone build a
 * new event by way of the constructor.
 */
#include "core/adapter/KalvoVMBridgeEvent.h"

namespace kalvo {

namespace {

const PropertyInfo kProperties[] = {
    {"data", "*", false, [](const Object& o) { return static_cast<const KalvoVMBridgeEvent&>(o).data; },
     [](Object& o, const Value& v) { static_cast<KalvoVMBridgeEvent&>(o).data = v; }},
};

}  // namespace

KalvoVMBridgeEvent::KalvoVMBridgeEvent(Text kind, Value data, bool bubbles, bool cancelable)
    : Event(std::move(kind), bubbles, cancelable), data(std::move(data)) {}

// Class info written by hand: its property table is code.
const ClassInfo& KalvoVMBridgeEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.adapter::KalvoVMBridgeEvent",
                                 .base = &Event::classInfoStatic(),
                                 .properties = kProperties});
    return info;
}

// Reading "data" by name lets the source be an event of another class; a cast to this type would
// tie both sides to one class.
std::shared_ptr<KalvoVMBridgeEvent> KalvoVMBridgeEvent::marshal(const Event& event) {
    return std::make_shared<KalvoVMBridgeEvent>(event.type(), event.get("data"), event.bubbles(), event.cancelable());
}

EventPtr KalvoVMBridgeEvent::clone() const {
    return std::make_shared<KalvoVMBridgeEvent>(type(), data, bubbles(), cancelable());
}

Text KalvoVMBridgeEvent::toString() const {
    return Text("[KalvoVMBridgeEvent" + Event::toString().str() + "]");
}

}  // namespace kalvo
