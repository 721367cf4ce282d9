#pragma once

#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class EventCommitEvent;
class FormBase;

// Sends one event form, a creation or an update, completed with the organiser (on creation) and
// the pictures, and reports the outcome on itself: "formInvalid" (nothing was sent),
// "formCommitError" (the server refused it), "eventCreationComplete" (data: the new event's id)
// or "eventUpdateComplete". One manager serves one commit.
class EventCommitManager : public platform::EventDispatcher {
public:
    static constexpr const char* FORM_INVALID = "formInvalid";
    static constexpr const char* FORM_COMMIT_ERROR = "formCommitError";
    static constexpr const char* EVENT_CREATION_COMPLETE = "eventCreationComplete";
    static constexpr const char* EVENT_UPDATE_COMPLETE = "eventUpdateComplete";
    static constexpr const char* ROOM_NOT_FOUND = "IllegalState.RoomNotFound";
    static constexpr const char* EVENT_LIMIT_EXCEEDED = "IllegalState.EventLimitExceeded";

    // ownProfileId: the organiser of a new event.
    explicit EventCommitManager(int32_t ownProfileId) : ownProfileId_(ownProfileId) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void handleCommitEvent(const EventCommitEvent& event);
    void dispose();

    int32_t eventId() const { return eventId_; }

private:
    void commitResult(platform::Event& event);
    void commitFault(platform::Event& event);
    void stopListening();

    int32_t ownProfileId_;
    bool creation_ = false;
    int32_t eventId_ = 0;
    std::shared_ptr<FormBase> form_;
    std::vector<Subscription> formListening_;
};

}  // namespace kalvo
