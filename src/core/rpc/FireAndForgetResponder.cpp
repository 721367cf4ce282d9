/*
 * Ends an answer's event by stopping its immediate propagation, unless a fault callback takes the
 * fault over; data that is not an event is ignored.
 */
#include "core/rpc/FireAndForgetResponder.h"

#include "platform/events/Event.h"

namespace kalvo {

void FireAndForgetResponder::result(const Value& data) {
    if (auto* e = data.asPtr<Event>()) e->stopImmediatePropagation();
}

void FireAndForgetResponder::fault(const Value& info) {
    if (onFault_) {
        onFault_(info);
        return;
    }
    if (auto* e = info.asPtr<Event>()) e->stopImmediatePropagation();
}

}  // namespace kalvo
