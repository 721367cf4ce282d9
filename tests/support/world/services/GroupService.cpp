#include "support/world/services/GroupService.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

GroupService::GroupService(TestWorld& world) {
    const auto info = [state = state_](int32_t profileId, bool own) {
        std::lock_guard lock(state->mutex);
        const auto found = state->members.find(profileId);
        const Value group = found == state->members.end() ? Value::null() : Value(Text(found->second.groupId));
        if (!own) return WorldReply::ok(typedObject("com.kalvo.domain.GroupMemberInfo", {{"groupId", group}}));
        const std::string role = found == state->members.end() ? "NONE" : found->second.role;
        return WorldReply::ok(
            typedObject("com.kalvo.domain.MyGroupMemberInfo",
                        {{"groupId", group},
                         {"groupRole", typedObject("com.kalvo.domain.GroupRole", {{"val", Value(Text(role))}})},
                         {"allowedToCreate", Value(true)}}));
    };
    world.setHandler(destination, "getMyGroupMemberInfo",
                     [info](const WorldCall& call) { return info(call.caller(), true); });
    world.setHandler(destination, "getGroupMemberInfo", [info](const WorldCall& call) {
        return info(call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]), false);
    });
}

void GroupService::setMember(int32_t profileId, const std::string& groupId, const std::string& role) {
    std::lock_guard lock(state_->mutex);
    state_->members[profileId] = {groupId, role};
}

}  // namespace kalvo::testing
