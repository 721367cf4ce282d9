/*
 * Implements the message that carries a request and its answer over a clip's channel. The property
 * table exposes the typed members by name, so a side without this class can still read the request
 * and fill in returnvalue, failValue and the counters. Both the table's setter and marshal pass
 * argument lists through asArguments.
 */
#include "core/adapter/KalvoVMBridgeRequest.h"

#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

KalvoVMBridgeRequest& self(Object& o) {
    return static_cast<KalvoVMBridgeRequest&>(o);
}
const KalvoVMBridgeRequest& self(const Object& o) {
    return static_cast<const KalvoVMBridgeRequest&>(o);
}

// Anything that is not an array, undefined included, turns into a new empty array, so a write by
// name cannot leave the member null.
std::shared_ptr<Array> asArguments(const Value& v) {
    if (auto a = v.as<Array>()) return a;
    return makeArray();
}

const PropertyInfo kProperties[] = {
    {"method", "String", false, [](const Object& o) { return Value(self(o).method); },
     [](Object& o, const Value& v) { self(o).method = coerceText(v); }},
    {"returnvalue", "*", false, [](const Object& o) { return self(o).returnvalue; },
     [](Object& o, const Value& v) { self(o).returnvalue = v; }},
    {"failValue", "*", false, [](const Object& o) { return self(o).failValue; },
     [](Object& o, const Value& v) { self(o).failValue = v; }},
    {"arguments", "Array", false, [](const Object& o) { return Value(self(o).arguments); },
     [](Object& o, const Value& v) { self(o).arguments = asArguments(v); }},
    {"successCount", "uint", false, [](const Object& o) { return Value::fromUint(self(o).successCount); },
     [](Object& o, const Value& v) { self(o).successCount = platform::toUint32(v); }},
    {"failCount", "uint", false, [](const Object& o) { return Value::fromUint(self(o).failCount); },
     [](Object& o, const Value& v) { self(o).failCount = platform::toUint32(v); }},
};

}  // namespace

KalvoVMBridgeRequest::KalvoVMBridgeRequest(Text kind, Text method, std::shared_ptr<Array> arguments, Value returnvalue,
                                           bool bubbles, bool cancelable)
    : Event(std::move(kind), bubbles, cancelable),
      method(std::move(method)),
      returnvalue(std::move(returnvalue)),
      arguments(arguments ? std::move(arguments) : makeArray()) {}

// Class info written by hand: its property table is code.
const ClassInfo& KalvoVMBridgeRequest::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.adapter::KalvoVMBridgeRequest",
                                 .base = &Event::classInfoStatic(),
                                 .properties = kProperties});
    return info;
}

// With two arguments, argument(1) gives the second and argument(2) gives undefined, so handlers
// can read optional arguments without checking the length. The null test is needed because the
// member is public.
Value KalvoVMBridgeRequest::argument(std::size_t i) const {
    return arguments && i < arguments->length() ? arguments->items()[i] : Value();
}

// The answer is carried over, but failValue and both counters are not: the copy starts at
// undefined, 0 and 0.
std::shared_ptr<KalvoVMBridgeRequest> KalvoVMBridgeRequest::marshal(const Event& event) {
    return std::make_shared<KalvoVMBridgeRequest>(event.type(), coerceText(event.get("method")),
                                                  asArguments(event.get("arguments")), event.get("returnvalue"),
                                                  event.bubbles(), event.cancelable());
}

// The copy points at the same Array as the original, so a change to the list through one shows in
// the other.
std::shared_ptr<KalvoVMBridgeRequest> KalvoVMBridgeRequest::cloneRequest() const {
    return std::make_shared<KalvoVMBridgeRequest>(type(), method, arguments, returnvalue, bubbles(), cancelable());
}

Text KalvoVMBridgeRequest::toString() const {
    return Text("[KalvoVMBridgeRequest" + Event::toString().str() + "]");
}

}  // namespace kalvo
