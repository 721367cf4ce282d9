/*
 * Follows an event's target through a dispatch without owning it: setTarget notes whether a
 * shared_ptr owns the target, and target() and endDispatch() go by that flag.
 */
#include "platform/events/Event.h"

namespace kalvo::platform {

Event::Event(Text type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Object* Event::target() const {
    if (targetShared_) return targetWeak_.expired() ? nullptr : target_;
    return target_;
}

void Event::setTarget(Object* target) {
    target_ = target;
    targetWeak_ = target ? target->weak_from_this() : std::weak_ptr<Object>();
    targetShared_ = !targetWeak_.expired();
    // Stays true after endDispatch, so dispatching the same event again goes through clone().
    dispatched_ = true;
}

void Event::endDispatch() {
    currentTarget_ = nullptr;
    phase_ = EventPhase::None;
    // Without shared ownership nothing tells us later whether the target still lives.
    if (!targetShared_) target_ = nullptr;
}

std::shared_ptr<Event> Event::clone() const {
    return std::make_shared<Event>(type_, bubbles_, cancelable_);
}

Text Event::toString() const {
    // The phase prints as its number: 2 at the target, 0 outside a dispatch.
    return Text("[Event type=\"" + type_.str() + "\" bubbles=" + (bubbles_ ? "true" : "false") + " cancelable=" +
                (cancelable_ ? "true" : "false") + " eventPhase=" + std::to_string(static_cast<int>(phase_)) + "]");
}

}  // namespace kalvo::platform
