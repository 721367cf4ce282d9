#pragma once

#include <memory>

#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/events/Event.h"

namespace kalvo {

// The owner of a stream asks for one of its entries to be deleted or published.
class ActivityMessageEvent : public Event {
public:
    static constexpr const char* DELETE_ACTIVITY = "deleteActivity";
    static constexpr const char* PUBLISH_ACTIVITY = "publishActivity";

    ActivityMessageEvent(Text type, std::shared_ptr<ActivityEnvelope> activityEnvelope)
        : Event(std::move(type), true, true), activityEnvelope(std::move(activityEnvelope)) {}
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ActivityMessageEvent>(type(), activityEnvelope);
    }

    std::shared_ptr<ActivityEnvelope> activityEnvelope;
};

}  // namespace kalvo
