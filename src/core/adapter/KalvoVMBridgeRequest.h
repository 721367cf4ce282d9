#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"
#include "platform/value/Object.h"

namespace kalvo {

// The one message kind of a content clip's shared event channel. Its type is the message kind;
// the fields travel by name, because the two sides need not share this class: a receiver reads
// them by name (marshal makes a typed copy for reading) and writes its answer into the object
// it received, never into a copy, since the sender reads the answer from what it dispatched.
class KalvoVMBridgeRequest : public Event {
public:
    // Kinds.
    static constexpr const char* CALL_CLIENT = "callClient";
    static constexpr const char* CALL_SERVER = "callServer";
    static constexpr const char* REGISTER = "register";
    static constexpr const char* INITIALIZE = "initialize";
    static constexpr const char* DISPOSE = "dispose";
    static constexpr const char* RESOURCES_CHANGED = "resourcesChanged";
    static constexpr const char* MARSHALL_KEYBOARD_EVENT = "marshallKeyboardEvent";
    static constexpr const char* UNMARSHALL_COMMAND = "unmarshallCommand";

    // Request methods of "callServer".
    static constexpr const char* METHOD_DISPATCH_EVENT_IN_CONTEXT = "dispatchEventInContext";
    static constexpr const char* METHOD_CALL_METHOD_IN_CONTEXT = "callMethodInContext";
    static constexpr const char* METHOD_SET_PROPERTY = "methodSetProperty";
    static constexpr const char* METHOD_GET_CURRENT_LANGUAGE = "getCurrentLanguage";
    static constexpr const char* METHOD_GET_AFFILIATE = "getAffiliate";
    static constexpr const char* METHOD_GET_RESOURCE_STRING = "getResourceString";
    static constexpr const char* METHOD_GET_RESOURCE_OBJECT = "getResourceObject";
    static constexpr const char* METHOD_REMOVE_CONTEXT_EVENT_LISTENER = "removeContextEventListener";
    static constexpr const char* METHOD_ADD_CONTEXT_EVENT_LISTENER = "addContextEventListener";
    static constexpr const char* METHOD_ADD_CALLBACK = "addCallback";
    static constexpr const char* METHOD_REMOVE_CALLBACK = "removeCallback";
    static constexpr const char* METHOD_CONTEXT_EXISTS = "contextExists";
    static constexpr const char* METHOD_CONTEXT_EXISTS_INITIALIZED = "contextExistsInitialized";
    static constexpr const char* METHOD_LOAD_CONTEXT = "loadContext";
    static constexpr const char* METHOD_WATCH_CONTEXT_INITIALIZATION = "watchContextInitialization";
    static constexpr const char* METHOD_GET_LOGGER = "getLogger";

    KalvoVMBridgeRequest(Text kind, Text method, std::shared_ptr<Array> arguments = nullptr,
                         Value returnvalue = Value(), bool bubbles = false, bool cancelable = false);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text method;
    Value returnvalue;
    Value failValue;
    std::shared_ptr<Array> arguments;  // never null: an absent list is an empty one
    uint32_t successCount = 0;
    uint32_t failCount = 0;

    // The i-th argument, or undefined past the end.
    Value argument(std::size_t i) const;

    // A typed copy of any event, its fields read by name whatever its class.
    static std::shared_ptr<KalvoVMBridgeRequest> marshal(const Event& event);
    // The same kind, method, arguments, answer and flags; counters and failValue start afresh.
    std::shared_ptr<KalvoVMBridgeRequest> cloneRequest() const;
    EventPtr clone() const override { return cloneRequest(); }
    Text toString() const override;

    // Field access by name on any event object, for the side that writes answers.
    static void writeReturnValue(Event& received, Value v) { received.set(Text("returnvalue"), std::move(v)); }
    static Value readReturnValue(const Event& received) { return received.get("returnvalue"); }
};

using KalvoVMBridgeRequestPtr = std::shared_ptr<KalvoVMBridgeRequest>;

}  // namespace kalvo
