#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// A photo link was resolved: result holds success (true) and data.url, the picture's address.
class KalvoFlickrEvent : public Event {
public:
    static constexpr const char* KALVO_FLICKR_EVENT = "kalvoFlickrEvent";

    explicit KalvoFlickrEvent(std::shared_ptr<Object> result)
        : Event(Text(KALVO_FLICKR_EVENT), true, false), result(std::move(result)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<KalvoFlickrEvent>(result); }

    std::shared_ptr<Object> result;
};

}  // namespace kalvo
