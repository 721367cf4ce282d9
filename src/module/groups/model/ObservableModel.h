#pragma once

#include <string_view>
#include <utility>

#include "domain/support/WireConvert.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::groups {

// The base of the group display models: an observable field raises a property-change event
// named after it when it takes a different value (objects by identity); the same value again
// does nothing at all.
// Value's inlined kind switch reads only the active member, which the optimiser cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
class ObservableModel : public platform::EventDispatcher {
protected:
    template <class T>
    bool assign(T& field, T value, std::string_view name) {
        if (wireSame(field, value)) return false;
        Value old = wireValue(field);
        field = std::move(value);
        dispatchEvent(
            platform::PropertyChangeEvent::createUpdateEvent(this, Text(name), std::move(old), wireValue(field)));
        return true;
    }
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace kalvo::groups
