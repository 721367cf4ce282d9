#pragma once

#include <memory>

#include "domain/Shared.gen.h"
#include "platform/events/Event.h"

namespace kalvo {

// The user's answer to an event invitation, with the value text of the previous answer (null
// or "UNKNOWN" when there was none).
class ParticipationAnswerEvent : public platform::Event {
public:
    static constexpr const char* ANSWER = "answer";

    ParticipationAnswerEvent(Text type, int32_t eventId, std::shared_ptr<EventGuestStatus> newGuestStatus,
                             Text oldGuestStatus, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          eventId(eventId),
          newGuestStatus(std::move(newGuestStatus)),
          oldGuestStatus(std::move(oldGuestStatus)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ParticipationAnswerEvent>(type(), eventId, newGuestStatus, oldGuestStatus, bubbles(),
                                                          cancelable());
    }

    double eventId;
    std::shared_ptr<EventGuestStatus> newGuestStatus;
    Text oldGuestStatus;
};

}  // namespace kalvo
