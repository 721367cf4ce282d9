/*
 * Implements the shared steps of a generated call. On the receiving side the argument count is
 * checked first, then each argument is fetched by index, with the declared default standing in for
 * a missing one, and converted to its C++ type. On the calling side callWithRest joins fixed and
 * trailing arguments before handing them to CallProxy::call. Conversions go through Marshal for
 * built-in types and through the registered type bridges for classes of other layers.
 */
#include "callproxy/interfaces/CallsSupport.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Marshal.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/GeomValues.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "platform/value/VectorObject.h"

namespace kalvo::calls {

void throwAbstract(std::string_view name) {
    throw Error(Text("accessing abstract method " + std::string(name)));
}

void throwCoercion(const Value& v) {
    throw Error("Type Coercion failed: cannot convert " + toDisplayText(v) + " to the declared type");
}

void checkArgumentCount(std::string_view op, std::size_t got, std::size_t required, std::size_t most) {
    // With required 1 and most 3, four arguments fail here and none fail below. An operation with
    // trailing arguments passes unlimited as most, so this test can't fail for it.
    if (got > most) {
        throw Error(Text("Argument count mismatch on " + std::string(op) + ". Expected no more than " +
                         std::to_string(most) + ", got " + std::to_string(got) + "."));
    }
    if (got < required) {
        throw Error(Text("Argument count mismatch on " + std::string(op) + ". Expected " + std::to_string(required) +
                         ", got " + std::to_string(got) + "."));
    }
}

Value argumentOr(Args args, std::size_t i, std::span<const ParamDesc> params) {
    // Only the position decides: a null or undefined that was passed is kept, not replaced by the
    // default. A required parameter has a null defaultValue, so checkArgumentCount must have run
    // before this.
    return i < args.size() ? args[i] : params[i].defaultValue();
}

template <class T>
Value Convert<T>::box(const T& v) {
    return toValue(v);
}

template <class T>
T Convert<T>::unbox(const Value& v) {
    return fromValue<T>(v);
}

template <class T>
T Convert<T>::at(Args args, std::size_t i, std::span<const ParamDesc> params) {
    if (i < args.size()) return fromValue<T>(args[i]);
    // The default is a dynamic Value as well, so it takes the same conversion as a passed
    // argument.
    return fromValue<T>(params[i].defaultValue());
}

// One instance per built-in type word of the declarations.
template struct Convert<Text>;
// The bodies of Convert are visible only in this file, so a type without a line here fails at link
// time when a generated function uses it.
template struct Convert<int32_t>;
template struct Convert<uint32_t>;
template struct Convert<double>;
template struct Convert<bool>;
template struct Convert<Value>;
template struct Convert<std::shared_ptr<Array>>;
template struct Convert<std::shared_ptr<Object>>;
template struct Convert<std::shared_ptr<Function>>;
template struct Convert<std::shared_ptr<ClassObject>>;
template struct Convert<std::shared_ptr<ErrorObject>>;
template struct Convert<std::shared_ptr<IResponder>>;
template struct Convert<std::shared_ptr<ArrayCollection>>;
template struct Convert<std::shared_ptr<Dictionary>>;
template struct Convert<std::shared_ptr<VectorObject>>;
template struct Convert<std::shared_ptr<ByteArray>>;
template struct Convert<std::shared_ptr<Event>>;
template struct Convert<std::shared_ptr<EventDispatcher>>;
// These two rely on the Marshal specialisations from GeomValues.h, which must be declared before
// this point.
template struct Convert<platform::Rectangle>;
template struct Convert<platform::Point>;

std::shared_ptr<Object> objectAt(Args args, std::size_t i, std::span<const ParamDesc> params) {
    const Value v = i < args.size() ? args[i] : params[i].defaultValue();
    if (v.isNullish()) return nullptr;
    // Numbers, text and other plain values are rejected here; the check against the declared class
    // follows in objectArg.
    if (!v.isObject()) throwCoercion(v);
    return v.asObject();
}

Value bridgedToValueErased(std::string_view bridge, const std::shared_ptr<void>& p) {
    // The bridge casts the void pointer straight back to its registered class, so p must come from
    // a pointer to exactly that class, not to one of its bases.
    return bridgedToValue<void>(bridge, p);
}

std::shared_ptr<void> bridgedFromValueErased(std::string_view bridge, const Value& v) {
    return bridgedFromValue<void>(bridge, v);
}

std::shared_ptr<void> bridgedAt(std::string_view bridge, Args args, std::size_t i, std::span<const ParamDesc> params) {
    if (i < args.size()) return bridgedFromValue<void>(bridge, args[i]);
    return bridgedFromValue<void>(bridge, params[i].defaultValue());
}

Value callWithRest(CallProxy& proxy, std::string_view op, std::initializer_list<Value> fixed, Args rest) {
    constexpr std::size_t inlineCount = 8;
    const std::size_t count = fixed.size() + rest.size();
    // Two fixed and six trailing arguments just fit the buffer; a ninth moves the call to the
    // ValueList. Args only views the values, and both stores outlive the call.
    if (count <= inlineCount) {
        Value buffer[inlineCount];
        std::copy(fixed.begin(), fixed.end(), buffer);
        std::copy(rest.begin(), rest.end(), buffer + fixed.size());
        return proxy.call(op, Args(buffer, count));
    }
    ValueList all(fixed);
    all.insert(all.end(), rest.begin(), rest.end());
    return proxy.call(op, Args(all));
}

}  // namespace kalvo::calls
