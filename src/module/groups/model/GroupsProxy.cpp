/*
 * Stores the shown group and the fetched membership, and announces changes through a dispatcher
 * the proxy owns. Both setters ignore the object they already hold, store a new one and only then
 * raise the event, so a listener that reads the getter sees the new value. The membership setter
 * also updates the signed-in user's profile before its event.
 */
#include "module/groups/model/GroupsProxy.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserData.h"
#include "domain/Groups.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/support/WireConvert.h"
#include "platform/events/PropertyChangeEvent.h"
#include "runtime/context/Contexts.h"

namespace kalvo::groups {

namespace {

// The membership of the signed-in user's own profile, or null.
std::shared_ptr<MyGroupMemberInfo> ownMembership() {
    // Any step may come up empty: no user entry available, no signed-in user, no profile, or
    // membership info of another type. Each ends in null, and setVisitingMemberInfo then skips its
    // copy.
    auto users = Contexts::available(contexts::User);
    auto user = users ? users->as<IUserHost>().authUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    return profile ? std::dynamic_pointer_cast<MyGroupMemberInfo>(profile->groupMemberInfo()) : nullptr;
}

}  // namespace

GroupsProxy::GroupsProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

Subscription GroupsProxy::addEventListener(const Text& type, platform::EventHandler listener) {
    return events_->addEventListener(type, std::move(listener));
}

void GroupsProxy::changed(const char* property, Value oldValue, Value newValue) {
    // The event names the proxy as its source, although events_ sends it.
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), std::move(oldValue),
                                                                            std::move(newValue)));
}

void GroupsProxy::setGroup(std::shared_ptr<Group> group) {
    if (group == group_) return;
    auto old = std::exchange(group_, std::move(group));
    changed("group", wireValue(old), wireValue(group_));
}

void GroupsProxy::setVisitingMemberInfo(std::shared_ptr<MyGroupMemberInfo> info) {
    if (info == visitingMemberInfo_) return;
    auto old = std::exchange(visitingMemberInfo_, std::move(info));
    // A null answer, or a profile without a membership, leaves the profile as it was.
    if (auto own = ownMembership(); own && visitingMemberInfo_ && own != visitingMemberInfo_) {
        // Copied field by field, so the profile keeps its own membership object and code already
        // holding that object sees the new values.
        own->setGroupElo(visitingMemberInfo_->groupElo());
        own->setGroupId(visitingMemberInfo_->groupId());
        own->setGroupRole(visitingMemberInfo_->groupRole());
        own->setGroupStatus(visitingMemberInfo_->groupStatus());
    }
    changed("visitingMemberInfo", wireValue(old), wireValue(visitingMemberInfo_));
}

}  // namespace kalvo::groups
