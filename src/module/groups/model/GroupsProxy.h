#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class Group;
class MyGroupMemberInfo;
}  // namespace kalvo

namespace kalvo::groups {

// The member "GroupsProxy" of a group window's context: the shown group (null for the creation
// view) and the signed-in user's membership as last fetched. Both raise "propertyChange" when
// they change. A new membership also refreshes the one in the user's own profile (rating, group,
// role and status; the coins and the creation right stay), which the shops and the groups entry
// read.
class GroupsProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "GroupsProxy";

    GroupsProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override {}

    const std::shared_ptr<Group>& group() const { return group_; }
    void setGroup(std::shared_ptr<Group> group);
    const std::shared_ptr<MyGroupMemberInfo>& visitingMemberInfo() const { return visitingMemberInfo_; }
    void setVisitingMemberInfo(std::shared_ptr<MyGroupMemberInfo> info);

    [[nodiscard]] Subscription addEventListener(const Text& type, platform::EventHandler listener);
    platform::EventDispatcher& events() { return *events_; }

private:
    void changed(const char* property, Value oldValue, Value newValue);

    std::shared_ptr<Group> group_;
    std::shared_ptr<MyGroupMemberInfo> visitingMemberInfo_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo::groups
