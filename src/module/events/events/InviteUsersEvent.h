/*
 * Carries an invitation request to its listeners: the event's id, two guest lists and the flag for
 * all friends. The flag and the lists are independent, and nothing here checks that at least one
 * guest is named.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/events/Event.h"

namespace kalvo {

class ExternPersonData;
class IBaseProfileInfo;

// The guests to invite to an event: members, outside people and, with the flag, all friends.
class InviteUsersEvent : public platform::Event {
public:
    static constexpr const char* INVITE_USERS_TO_EVENT = "inviteUsersToEvent";

    InviteUsersEvent(Text type, double eventId, bool inviteAllFriends,
                     std::vector<std::shared_ptr<IBaseProfileInfo>> kalvoUsers,
                     std::vector<std::shared_ptr<ExternPersonData>> externUsers, bool bubbles = false,
                     bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          eventId(eventId),
          inviteAllFriends(inviteAllFriends),
          kalvoUsers(std::move(kalvoUsers)),
          externUsers(std::move(externUsers)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        // The two vectors are copied but their entries are shared: adding a guest to the copy
        // leaves the original alone, editing a guest changes both.
        return std::make_shared<InviteUsersEvent>(type(), eventId, inviteAllFriends, kalvoUsers, externUsers, bubbles(),
                                                  cancelable());
    }

    // A double holds any 32-bit integer exactly, so an int32_t id passes through unchanged.
    double eventId;
    bool inviteAllFriends;
    std::vector<std::shared_ptr<IBaseProfileInfo>> kalvoUsers;
    std::vector<std::shared_ptr<ExternPersonData>> externUsers;
};

}  // namespace kalvo
