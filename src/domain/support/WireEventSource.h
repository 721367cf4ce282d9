#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// What makes a wire class with observable properties an event dispatcher: it forwards to one
// dispatcher it owns, with the object itself as the target of its events. A class with named
// events makes that dispatcher at construction and holds every listener strongly (a weak
// registration is accepted and held strongly all the same); a class with only property-change
// properties honours the weak option.
class WireEventSource {
public:
    WireEventSource(const WireEventSource&) = delete;
    WireEventSource& operator=(const WireEventSource&) = delete;

    [[nodiscard]] Subscription addEventListener(Text type, const EventListenerPtr& listener, bool useCapture = false,
                                                int priority = 0, bool useWeakReference = false);
    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler, bool useCapture = false,
                                                int priority = 0);
    void removeEventListener(std::string_view type, const EventListenerPtr& listener, bool useCapture = false);
    bool dispatchEvent(const EventPtr& event);
    bool hasEventListener(std::string_view type) const;
    bool willTrigger(std::string_view type) const;

protected:
    explicit WireEventSource(Object* self) : self_(self) {}
    ~WireEventSource() = default;
    void holdListenersStrongly();

private:
    EventDispatcher& dispatcher();

    Object* self_;
    bool strong_ = false;
    std::unique_ptr<EventDispatcher> dispatcher_;
};

}  // namespace kalvo
