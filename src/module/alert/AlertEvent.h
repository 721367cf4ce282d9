#pragma once

#include <memory>

#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/events/Event.h"

namespace kalvo {

// What the notification panel asks of its mediator about one entry: read it, delete a
// private-message notice (at the server first), or drop an entry from the messages or the help
// list locally.
class AlertEvent : public Event {
public:
    static constexpr const char* DELETE_MESSAGE_NOTIFICATION_ALERT = "deleteMessageNotificationAlert";
    static constexpr const char* DELETE_MESSAGE_FROM_LIST = "deleteMessageFromList";
    static constexpr const char* DELETE_HELP_NOTIFICATION_FROM_LIST = "deleteHelpNotificationFromList";
    // The user opened the entry: it is marked read.
    static constexpr const char* READ_NOTIFICATION = "readNotification";

    AlertEvent(Text type, std::shared_ptr<NotificationEnvelope> envelope)
        : Event(std::move(type), true, true), envelope(std::move(envelope)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<AlertEvent>(type(), envelope); }

    std::shared_ptr<NotificationEnvelope> envelope;
};

}  // namespace kalvo
