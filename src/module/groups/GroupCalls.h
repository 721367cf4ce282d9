#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/social/GroupRequests.gen.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/Notifier.h"

namespace kalvo::groups {

class GroupImageView;

// Turns what the user did in the group views (GroupRequestEvent) into the group window's requests
// and orders them: a replaced picture is deleted on the server before the new one is set. A member's
// profile opens in the profile window. The
// groups mediator listens with it on its window and on the boxes it shows outside the window.
class GroupCalls : public Notifier {
public:
    // Requests go to requests, or to the services when none is given.
    explicit GroupCalls(std::shared_ptr<IGroupRequests> requests = nullptr);

    // Answers the requests raised on target and below it, for as long as the subscriptions live.
    std::vector<Subscription> answerOn(platform::EventDispatcher& target);

    const std::shared_ptr<IGroupRequests>& requests() const { return requests_; }
    void setRequests(std::shared_ptr<IGroupRequests> requests) { requests_ = std::move(requests); }

private:
    template <class Kind>
    void listen(std::vector<Subscription>& out, platform::EventDispatcher& target,
                bool (GroupCalls::*make)(const GroupRequestEvent<Kind>&));
    template <class Kind>
    void call(bool (GroupCalls::*make)(const GroupRequestEvent<Kind>&), platform::Event& e);

    bool changePicture(const GroupRequestEvent<ChangePicture>& e);
    bool deletePicture(const GroupRequestEvent<DeletePicture>& e);
    bool changeRole(const GroupRequestEvent<ChangeRole>& e);
    bool kick(const GroupRequestEvent<KickMember>& e);
    bool invite(const GroupRequestEvent<InviteUser>& e);
    bool rename(const GroupRequestEvent<RenameGroup>& e);
    bool searchUsers(const GroupRequestEvent<SearchUsers>& e);
    bool validateEmail(const GroupRequestEvent<ValidateEmail>& e);
    bool productsBySku(const GroupRequestEvent<ProductsBySku>& e);
    bool openProfile(const GroupRequestEvent<OpenProfile>& e);

    bool setPicture(const std::weak_ptr<GroupImageView>& view, const ChangePicture& picture, bool afterDelete);
    void showFault();

    std::shared_ptr<IGroupRequests> requests_;
};

}  // namespace kalvo::groups
