/*
 * Adds a count to a tab and exposes it by name through the class info, where a write converts the
 * value and takes the same path as setCount().
 */
#include "uikit/model/CounterTabConfig.h"

#include "platform/value/Coerce.h"

namespace kalvo {

CounterTabConfig::CounterTabConfig(Text label) : TabConfig(std::move(label)) {}

const ClassInfo& CounterTabConfig::classInfoStatic() {
    using T = CounterTabConfig;
    // The setter calls setCount() rather than storing the value, so a write by name also signals a
    // real change.
    static const PropertyInfo props[] = {
        {.name = "count",
         .type = "int",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).count()); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).setCount(toInt32(v)); }},
    };
    // Built on the first call and shared afterwards; the factory makes a tab with an empty label.
    static const ClassInfo info({.qualifiedName = "com.kalvo.uikit::CounterTabConfig",
                                 .base = &TabConfig::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); },
                                 .properties = props});
    return info;
}

void CounterTabConfig::setCount(int32_t count) {
    // Only a real change is signalled, so a bound badge is not redrawn for the same count.
    if (count == count_) return;
    // Stored before the event, so listeners that read count() get the new value.
    count_ = count;
    dispatchEvent(std::make_shared<Event>(Text(COUNT_CHANGED)));
}

}  // namespace kalvo
