/*
 * Forwards event calls to one EventDispatcher that has self_ as its target. Adding a listener or
 * dispatching creates it on first need; removing and querying never do, and without a dispatcher
 * they do nothing or answer false.
 */
#include "domain/support/WireEventSource.h"

namespace kalvo {

// Affects only registrations made afterwards, so it belongs before the first addEventListener, as
// in a constructor.
void WireEventSource::holdListenersStrongly() {
    strong_ = true;
    dispatcher();
}

EventDispatcher& WireEventSource::dispatcher() {
    if (!dispatcher_) dispatcher_ = std::make_unique<EventDispatcher>(self_);
    return *dispatcher_;
}

Subscription WireEventSource::addEventListener(Text type, const EventListenerPtr& listener, bool useCapture,
                                               int priority, bool useWeakReference) {
    // strong_ overrides a caller's request for a weak reference without reporting it.
    return dispatcher().addEventListener(std::move(type), listener, useCapture, priority, useWeakReference && !strong_);
}

Subscription WireEventSource::addEventListener(Text type, EventHandler handler, bool useCapture, int priority) {
    return dispatcher().addEventListener(std::move(type), std::move(handler), useCapture, priority);
}

void WireEventSource::removeEventListener(std::string_view type, const EventListenerPtr& listener, bool useCapture) {
    if (dispatcher_) dispatcher_->removeEventListener(type, listener, useCapture);
}

bool WireEventSource::dispatchEvent(const EventPtr& event) {
    return dispatcher().dispatchEvent(event);
}

bool WireEventSource::hasEventListener(std::string_view type) const {
    return dispatcher_ && dispatcher_->hasEventListener(type);
}

bool WireEventSource::willTrigger(std::string_view type) const {
    return dispatcher_ && dispatcher_->willTrigger(type);
}

}  // namespace kalvo
