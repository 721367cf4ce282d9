/*
 * Defines the event a preloading command uses to tell its runner how far it is; clone() carries
 * over the type alone.
 */
#pragma once

#include "platform/events/Event.h"

namespace kalvo {

// What a preloading command signals.
class PreloadingCommandEvent : public Event {
public:
    static constexpr const char* STARTED = "started";
    static constexpr const char* COMPLETED = "completed";
    using Event::Event;
    std::shared_ptr<Event> clone() const override { return std::make_shared<PreloadingCommandEvent>(type()); }
};

}  // namespace kalvo
