#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/events/events/InviteUsersEvent.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

class EventService;
class IBaseProfileInfo;

// Sends the invitations of one event at once (outside people, members, all friends, each part
// only when there is something to send) and reports once on itself, when every call has
// answered: "invitationResults" with the failure keys of the parts that failed, in the order the
// faults arrived. A run with nothing to send reports at once.
class EventInvitationManager : public platform::EventDispatcher {
public:
    static constexpr const char* INVITATION_RESULTS = "invitationResults";
    static constexpr const char* EXTERN_FAILED = "errorInvitingExternUser";
    static constexpr const char* INTERN_FAILED = "errorInvitingInternUser";
    static constexpr const char* FRIENDS_FAILED = "errorInvitingAllFriends";

    explicit EventInvitationManager(std::shared_ptr<EventService> service) : service_(std::move(service)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void invite(double eventId, bool inviteAllFriends, const std::vector<std::shared_ptr<IBaseProfileInfo>>& members,
                const std::vector<std::shared_ptr<ExternPersonData>>& externUsers);

    uint32_t responsesExpected() const { return expected_; }
    uint32_t responsesReceived() const { return received_; }

private:
    void answered(const char* failureKey, const Value& fault);
    void reportWhenDone();

    std::shared_ptr<EventService> service_;
    int32_t eventId_ = 0;
    uint32_t expected_ = 0;
    uint32_t received_ = 0;
    uint64_t run_ = 0;
    std::vector<Text> failed_;
};

}  // namespace kalvo
