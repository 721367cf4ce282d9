/*
 * Plays the group operations of a test world: membership, roles, invitations, pictures, challenges
 * and highscores. The constructor registers handlers that capture the shared state and lock its
 * mutex for each call; the methods a test calls fill and read that state under the same lock.
 * Membership is kept twice, as an index from profile id to group and role and as the member list
 * inside the group, so a change to one needs the matching change to the other. The static value
 * builders touch no state: they turn plain structs into the typed objects that handlers answer or
 * a test hands to the setters.
 */
#include "support/world/services/GroupService.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/media/ImageDecoder.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Enums travel as an object with the constant's name in "val". An empty string stands for no value
// and becomes null rather than an enum with an empty name.
Value enumValue(const char* alias, const std::string& value) {
    return value.empty() ? Value::null() : typedObject(alias, {{"val", Value(Text(value))}});
}

Value textOrNull(const std::string& s) {
    return s.empty() ? Value::null() : Value(Text(s));
}

// A missing argument reads as empty text, so the lookups by group id take it for an unknown group
// instead of failing.
std::string argumentText(const WorldCall& call, std::size_t i) {
    return call.arguments.size() > i ? textOf(call.arguments[i]) : std::string();
}

// NONE 0 to LEADER 4; anything else -1.
int rankOf(const std::string& role) {
    // The position in the table is the rank that the role checks compare, so the order matters and
    // must match the table in roleOfRank.
    static const char* const roles[] = {"NONE", "MEMBER", "OFFICER", "COLEADER", "LEADER"};
    for (int i = 0; i < 5; ++i)
        if (role == roles[i]) return i;
    return -1;
}

// The reverse of rankOf: 3 gives "COLEADER". A rank outside 0 to 4 gives "NONE", so the table is
// never read out of bounds.
const char* roleOfRank(int rank) {
    static const char* const roles[] = {"NONE", "MEMBER", "OFFICER", "COLEADER", "LEADER"};
    return rank >= 0 && rank < 5 ? roles[rank] : "NONE";
}

// Accepts a role sent either as bare text or as an enum object with "val". Anything else gives
// empty text, which rankOf turns into -1 and changeRole then refuses.
std::string enumText(const Value& v) {
    if (v.isText()) return v.asText().str();
    auto object = v.as<Object>();
    return object ? textOf(object->get("val")) : std::string();
}

}  // namespace

Value GroupService::memberValue(const Member& m) {
    return typedObject("com.kalvo.domain.GroupMember", {{"profileId", Value(m.profileId)},
                                                        {"name", Value(Text(m.name))},
                                                        {"role", enumValue("com.kalvo.domain.GroupRole", m.role)},
                                                        {"contribution", Value(m.contribution)},
                                                        {"joiningDate", Value(m.joiningDate)}});
}

// Builds the full group with its member list. An empty image, category or status is sent as null,
// while the name is sent as text even when empty.
Value GroupService::groupValue(const Group& g) {
    auto members = std::make_shared<platform::ArrayCollection>();
    for (const auto& m : g.members) members->addItem(memberValue(m));
    return typedObject("com.kalvo.domain.Group",
                       {{"id", Value(Text(g.id))},
                        {"name", Value(Text(g.name))},
                        {"image", textOrNull(g.image)},
                        {"rankingCategory", enumValue("com.kalvo.domain.GroupRankingCategory", g.rankingCategory)},
                        {"globalRanking", Value(g.globalRanking)},
                        {"rating", Value(g.rating)},
                        {"numberOfCurrentSlots", Value(g.numberOfCurrentSlots)},
                        {"members", Value(std::static_pointer_cast<Object>(members))},
                        {"groupStatus", enumValue("com.kalvo.domain.GroupStatus", g.status)}});
}

// The short form of a group for a ranking list. The number of members is counted from the group's
// own list, whereas place, change of place and maximum size are not part of the group and come
// from the caller.
Value GroupService::highscoreValue(const Group& g, int32_t ranking, int32_t rankingDifference, int32_t maxMembers) {
    return typedObject("com.kalvo.domain.GroupHighscore",
                       {{"id", Value(Text(g.id))},
                        {"name", Value(Text(g.name))},
                        {"image", textOrNull(g.image)},
                        {"numberOfMembers", Value(static_cast<int32_t>(g.members.size()))},
                        {"numberOfMaxMembers", Value(maxMembers)},
                        {"rankingCategory", enumValue("com.kalvo.domain.GroupRankingCategory", g.rankingCategory)},
                        {"rating", Value(g.rating)},
                        {"ranking", Value(ranking)},
                        {"rankingDifference", Value(rankingDifference)}});
}

// The handlers below hold the mutex from their first line to their return. It isn't recursive, so
// nothing called inside them may use this class's locking methods; the lambdas they share either
// take the lock themselves, as info and changeRole do, or rely on it being held, as ownGroup does.
GroupService::GroupService(TestWorld& world) {
    // Answers both member info operations. With own set the answer also has role, status, rating
    // and coins; for another profile it has just the group id.
    const auto info = [state = state_](int32_t profileId, bool own) {
        std::lock_guard lock(state->mutex);
        const auto found = state->members.find(profileId);
        // An index entry with an empty group id counts as being in no group, the same as having no
        // entry.
        const bool inGroup = found != state->members.end() && !found->second.groupId.empty();
        const Value group = inGroup ? Value(Text(found->second.groupId)) : Value::null();
        if (!own) return WorldReply::ok(typedObject("com.kalvo.domain.GroupMemberInfo", {{"groupId", group}}));
        const auto stored = inGroup ? state->groups.find(found->second.groupId) : state->groups.end();
        // The index may name a group that was never added, as setMember allows. The group id is
        // then still answered, but with a null status and 0 for rating and coins.
        const bool known = stored != state->groups.end();
        return WorldReply::ok(
            typedObject("com.kalvo.domain.MyGroupMemberInfo",
                        {{"groupId", group},
                         {"groupRole", enumValue("com.kalvo.domain.GroupRole", inGroup ? found->second.role : "NONE")},
                         {"groupStatus", enumValue("com.kalvo.domain.GroupStatus", known ? stored->second.status : "")},
                         {"allowedToCreate", Value(true)},
                         {"groupElo", Value(known ? stored->second.rating : 0)},
                         {"groupCoins", Value(known ? stored->second.coins : 0)}}));
    };
    world.setHandler(destination, "getMyGroupMemberInfo",
                     [info](const WorldCall& call) { return info(call.caller(), true); });
    world.setHandler(destination, "getGroupMemberInfo", [info](const WorldCall& call) {
        return info(call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]), false);
    });
    world.setHandler(destination, "getOwnGroup", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const auto member = state->members.find(call.caller());
        // A caller without an index entry is mapped to groups.end() as well, so that case and an
        // unknown group id end in the same failure below.
        const auto group =
            member == state->members.end() ? state->groups.end() : state->groups.find(member->second.groupId);
        if (group == state->groups.end()) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        return WorldReply::ok(groupValue(group->second));
    });
    world.setHandler(destination, "getGroup", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        // An unknown id is answered with null and not with a fault. A deleted group is still found
        // here, with status "DELETED" and no members.
        const auto group = state->groups.find(argumentText(call, 0));
        return WorldReply::ok(group == state->groups.end() ? Value::null() : groupValue(group->second));
    });
    world.setHandler(destination, "getGroupChallengeOverview", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const auto found = state->overviews.find(argumentText(call, 0));
        return WorldReply::ok(found == state->overviews.end() ? Value::null() : found->second);
    });
    world.setHandler(destination, "getGroupChallengeHistory", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const auto found = state->histories.find(argumentText(call, 0));
        // A group without a history gets an empty list, unlike the overview above, which is null
        // when none was set.
        ValueList records;
        if (found != state->histories.end()) records.assign(found->second.begin(), found->second.end());
        return WorldReply::ok(Value(makeArray(std::move(records))));
    });
    world.setHandler(destination, "getLeagueHighscores", [state = state_](const WorldCall&) {
        std::lock_guard lock(state->mutex);
        return WorldReply::ok(state->league);
    });
    world.setHandler(destination, "getGlobalHighscores", [state = state_](const WorldCall&) {
        std::lock_guard lock(state->mutex);
        return WorldReply::ok(state->global);
    });
    // Finds the group of the caller, or null when there is no index entry or no such group. It
    // takes no lock: the handler must already hold the mutex, and the pointer is to be used only
    // while it does, since it points into the groups map.
    const auto ownGroup = [](State& state, int32_t caller) -> Group* {
        const auto member = state.members.find(caller);
        if (member == state.members.end()) return nullptr;
        const auto group = state.groups.find(member->second.groupId);
        return group == state.groups.end() ? nullptr : &group->second;
    };
    world.setHandler(destination, "setPicture", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        // Collects the sizes of the uploaded pictures as one text, such as "64x64 32x32 16x16".
        // State is changed after the loop, so an argument that is no byte array refuses the call
        // with nothing recorded and the old image kept.
        std::string sides;
        for (const auto& argument : call.arguments) {
            auto bytes = argument.as<ByteArray>();
            if (!bytes) return WorldReply::failure("IllegalArgument.NoPicture", "three pictures expected");
            const auto picture = platform::ImageDecoder::decode(bytes->view());
            sides +=
                (sides.empty() ? "" : " ") + std::to_string(picture->width()) + "x" + std::to_string(picture->height());
        }
        state->pictures.push_back(sides);
        // The address depends on the group id alone: for "g-1" it ends in "g-1.jpg", and a second
        // upload gives the same text again.
        group->image = kPictureBase + group->id + ".jpg";
        return WorldReply::ok(Value::null());
    });
    // Role changes and kicks act on the caller's group: the target must be a lower member of it,
    // and the new role the next one up or down that the caller may give.
    const auto changeRole = [state = state_, ownGroup](const WorldCall& call, int step) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        const int32_t target = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        const int newRank = rankOf(call.arguments.size() > 1 ? enumText(call.arguments[1]) : std::string());
        // The subscript can't add an entry here: ownGroup has already found the caller in the
        // index.
        const int callerRank = rankOf(state->members[call.caller()].role);
        const auto member = state->members.find(target);
        if (member == state->members.end() || member->second.groupId != group->id)
            return WorldReply::failure("IllegalArgument.NotAMember", "not a member of the group");
        const int targetRank = rankOf(member->second.role);
        // A co-leader (3) may make a member (1) an officer, since 2 is 1 + 1 and not above 2, but
        // may not raise an officer to 3. A leader (4) may do both, and may raise a co-leader to 4.
        // Demoting a member would give rank 0 and is refused, as is any change of a target whose
        // rank is not below the caller's.
        const bool allowed = targetRank < callerRank && newRank == targetRank + step && newRank >= 1 &&
                             (callerRank == 4 || (callerRank == 3 && newRank <= 2));
        if (!allowed) return WorldReply::failure("IllegalArgument.RoleNotAllowed", "role not allowed");
        // Writes the role to the index and to the group's member list, because the checks read the
        // first and the answered group shows the second.
        const auto setRole = [&](int32_t id, int rank) {
            state->members[id].role = roleOfRank(rank);
            for (auto& m : group->members)
                if (m.profileId == id) m.role = roleOfRank(rank);
        };
        // A new leader: the old one steps down to co-leader.
        if (newRank == 4) setRole(call.caller(), 3);
        setRole(target, newRank);
        return WorldReply::ok(Value::null());
    };
    world.setHandler(destination, "promote", [changeRole](const WorldCall& call) { return changeRole(call, 1); });
    world.setHandler(destination, "demote", [changeRole](const WorldCall& call) { return changeRole(call, -1); });
    world.setHandler(destination, "kick", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        const int32_t target = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        const auto member = state->members.find(target);
        // Kicking takes officer rank (2) or higher and a target of lower rank, so an officer may
        // remove a member but not another officer. Nobody can kick themselves, because their rank
        // is not below their own.
        if (member == state->members.end() || member->second.groupId != group->id ||
            rankOf(member->second.role) >= rankOf(state->members[call.caller()].role) ||
            rankOf(state->members[call.caller()].role) < 2)
            return WorldReply::failure("IllegalArgument.RoleNotAllowed", "may not kick");
        // Removed from the index first and then from the list by id, since the iterator can't be
        // used after the erase.
        state->members.erase(member);
        std::erase_if(group->members, [&](const Member& m) { return m.profileId == target; });
        return WorldReply::ok(Value::null());
    });
    world.setHandler(destination, "updateGroupName", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        if (state->members[call.caller()].role != "LEADER")
            return WorldReply::failure("IllegalArgument.RoleNotAllowed", "only the leader renames");
        const std::string name = argumentText(call, 0);
        // The caller's own group is left out of the comparison, so setting the name it already has
        // succeeds.
        for (const auto& [id, other] : state->groups)
            if (id != group->id && other.name == name)
                return WorldReply::failure("IllegalArgument.GroupAlreadyExists", "name taken");
        group->name = name;
        return WorldReply::ok(Value::null());
    });
    world.setHandler(destination, "invite", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        // Inviting takes officer rank (2) or higher.
        if (rankOf(state->members[call.caller()].role) < 2)
            return WorldReply::failure("IllegalArgument.RoleNotAllowed", "may not invite");
        const int32_t target = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        const auto member = state->members.find(target);
        const auto has = [](const std::vector<int32_t>& ids, int32_t id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        // The text recorded for an invitation, for example "g-1 42" for group "g-1" and profile
        // 42. It serves as the key for finding a repeated invitation and is what invitations()
        // returns.
        const std::string invitation = group->id + " " + std::to_string(target);
        // The order of these checks decides the fault when several apply: a target in a group is
        // reported before a full group, then a block, then a cool-down, and a repeated invitation
        // last. A refused invitation is not recorded, so it can be tried again once the cause is
        // gone.
        if (member != state->members.end() && !member->second.groupId.empty())
            return WorldReply::failure("IllegalArgument.AlreadyInGroup", "already in a group");
        // Full means that the members have reached the current slots: with 10 slots the tenth
        // member still fits and an invitation after that is refused. Open invitations take up no
        // slot.
        if (static_cast<int32_t>(group->members.size()) >= group->numberOfCurrentSlots)
            return WorldReply::failure("IllegalArgument.GroupHasNoAvailableSlot", "the group is full");
        if (has(state->blocked, target))
            return WorldReply::failure("IllegalArgument.GroupInvitationDisabledException", "invitations blocked");
        if (has(state->coolingDown, target))
            return WorldReply::failure("IllegalArgument.GroupInvitationCooldownException", "cooling down");
        if (std::find(state->invitations.begin(), state->invitations.end(), invitation) != state->invitations.end())
            return WorldReply::failure("IllegalArgument.AlreadyInvitedToGroup", "invited already");
        state->invitations.push_back(invitation);
        return WorldReply::ok(Value::null());
    });
    world.setHandler(destination, "leave", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        // Taken out of both the list and the index, so that the caller counts as groupless and may
        // be invited or create a group again.
        std::erase_if(group->members, [&](const Member& m) { return m.profileId == call.caller(); });
        state->members.erase(call.caller());
        return WorldReply::ok(Value::null());
    });
    world.setHandler(destination, "deleteGroup", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        if (state->members[call.caller()].role != "LEADER")
            return WorldReply::failure("IllegalArgument.RoleNotAllowed", "only the leader deletes");
        // The group stays in the map, marked as deleted, so getGroup can still answer it.
        // createGroup passes over this status when it compares names, which frees the name for a
        // new group.
        group->status = "DELETED";
        // The index entries have to go before the list is cleared, because the list is what tells
        // whose entries they are.
        for (const auto& m : group->members) state->members.erase(m.profileId);
        group->members.clear();
        return WorldReply::ok(Value::null());
    });
    world.setHandler(destination, "deletePicture", [state = state_, ownGroup](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Group* group = ownGroup(*state, call.caller());
        if (!group) return WorldReply::failure("IllegalState.NoGroup", "not in a group");
        // An empty image is sent as null by groupValue. The sizes recorded in pictures stay as
        // they are.
        group->image.clear();
        return WorldReply::ok(Value::null());
    });
}

// Enters the listed members into the index as well, so a test doesn't need setMember for them. A
// group with the same id is replaced.
void GroupService::addGroup(Group group) {
    std::lock_guard lock(state_->mutex);
    for (const auto& m : group.members) state_->members[m.profileId] = {group.id, m.role};
    const std::string id = group.id;
    state_->groups[id] = std::move(group);
}

// Puts a profile into a group, or changes its role when it is already listed there. The index
// entry is written even for a group that was not added: the member info then names the group,
// while getOwnGroup fails with "IllegalState.NoGroup".
void GroupService::setMember(int32_t profileId, const std::string& groupId, const std::string& role) {
    std::lock_guard lock(state_->mutex);
    state_->members[profileId] = {groupId, role};
    const auto group = state_->groups.find(groupId);
    if (group == state_->groups.end()) return;
    auto& members = group->second.members;
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.profileId == profileId; });
    // A new list entry gets just the id and the role; its name and other fields keep their
    // defaults. A test that needs them passes the member in addGroup.
    if (found == members.end())
        members.push_back({.profileId = profileId, .role = role});
    else
        found->role = role;
}

void GroupService::setChallengeOverview(const std::string& groupId, Value overview) {
    std::lock_guard lock(state_->mutex);
    state_->overviews[groupId] = std::move(overview);
}

void GroupService::setHistory(const std::string& groupId, std::vector<Value> records) {
    std::lock_guard lock(state_->mutex);
    state_->histories[groupId] = std::move(records);
}

void GroupService::setLeagueHighscores(Value highscores) {
    std::lock_guard lock(state_->mutex);
    state_->league = std::move(highscores);
}

void GroupService::setGlobalHighscores(Value highscores) {
    std::lock_guard lock(state_->mutex);
    state_->global = std::move(highscores);
}

// Returns a copy, so changing it doesn't affect the service. An unknown id gives a default Group,
// to be told apart by its empty id.
GroupService::Group GroupService::group(const std::string& id) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->groups.find(id);
    return found == state_->groups.end() ? Group{} : found->second;
}

// Creates a group with the caller as its leader and returns an empty string, or returns the fault
// code that stopped it. The lock is held throughout, also while pay runs, so pay must not call a
// locking method of this class.
std::string GroupService::createGroup(int32_t caller, const std::string& callerName, const std::string& name,
                                      const std::function<std::string()>& pay) {
    std::lock_guard lock(state_->mutex);
    const auto member = state_->members.find(caller);
    if (member != state_->members.end() && !member->second.groupId.empty()) return "IllegalArgument.AlreadyInGroup";
    // Letters, digits, spaces, "-" and "_" are allowed, so "Red-Foxes 2" passes and "Foxes!"
    // doesn't; an empty name is refused too. Bytes from 0x80 up are let through, which admits the
    // non-ASCII letters of UTF-8 names.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is defined only for values of unsigned char, so a negative char has to be
        // converted first.
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == ' ' || c == '-' || c == '_' || u >= 0x80;
    });
    if (!plain) return "IllegalArgument.GroupNameInvalidChars";
    // Names are compared exactly, so "Foxes" and "foxes" can exist side by side.
    for (const auto& [id, other] : state_->groups)
        if (other.name == name && other.status != "DELETED") return "IllegalArgument.GroupAlreadyExists";
    // Payment comes after the other checks, so a refused name or an existing membership costs
    // nothing. A fault from pay is passed on before any group is made; without a pay function the
    // creation is free.
    if (const std::string fault = pay ? pay() : std::string(); !fault.empty()) return fault;
    // The counter moves on with every group created, so the ids made here differ from one another
    // even after a deletion.
    Group group{.id = "g-" + std::to_string(state_->nextGroup++), .name = name};
    group.members.push_back({.profileId = caller, .name = callerName, .role = "LEADER"});
    state_->members[caller] = {group.id, "LEADER"};
    const std::string id = group.id;
    state_->groups[id] = std::move(group);
    return {};
}

// Empty both for a profile without an entry and for one entered with an empty group id.
std::string GroupService::groupOf(int32_t profileId) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->members.find(profileId);
    return found == state_->members.end() ? std::string() : found->second.groupId;
}

// Takes effect in invite, where the block is tested before the cool-down: a profile with both gets
// the fault for blocked invitations.
void GroupService::blockInvitations(int32_t profileId) {
    std::lock_guard lock(state_->mutex);
    state_->blocked.push_back(profileId);
}

void GroupService::setInvitationCooldown(int32_t profileId) {
    std::lock_guard lock(state_->mutex);
    state_->coolingDown.push_back(profileId);
}

// Holds the accepted invitations in order, as group id, space and profile id. Joining, leaving or
// being kicked removes none of them.
std::vector<std::string> GroupService::invitations() const {
    std::lock_guard lock(state_->mutex);
    return state_->invitations;
}

std::vector<std::string> GroupService::pictures() const {
    std::lock_guard lock(state_->mutex);
    return state_->pictures;
}

}  // namespace kalvo::testing

namespace kalvo::testing {

namespace {

// This unnamed namespace is the same one as at the top of the source, so enumValue and textOrNull
// can be used here directly.
Value summaryValue(const GroupService::Side& s) {
    return typedObject("com.kalvo.domain.GroupChallengeSummary",
                       {{"id", textOrNull(s.id)},
                        {"name", textOrNull(s.name)},
                        {"image", textOrNull(s.image)},
                        {"rankingCategory", enumValue("com.kalvo.domain.GroupRankingCategory", s.rankingCategory)},
                        {"score", Value(s.score)},
                        {"groupChallengeResult", enumValue("com.kalvo.domain.GroupChallengeResult", s.result)},
                        {"reward", Value(s.reward)}});
}

Value topMembersList(const std::vector<GroupService::TopMember>& top) {
    auto list = std::make_shared<platform::ArrayCollection>();
    for (const auto& m : top) {
        // Negative fame points mean that the member has no top challenger data, which is sent as
        // null. With 0 points the object is still sent, with a null badge title when that is
        // empty.
        Value challenger = Value::null();
        if (m.famepoints >= 0)
            challenger = typedObject("com.kalvo.domain.TopChallenger",
                                     {{"famepoints", Value(m.famepoints)}, {"badgeTitle", textOrNull(m.badgeTitle)}});
        list->addItem(typedObject("com.kalvo.domain.GroupChallengeMember", {{"profileId", Value(m.profileId)},
                                                                            {"contribution", Value(m.contribution)},
                                                                            {"topChallenger", challenger}}));
    }
    return Value(std::static_pointer_cast<Object>(list));
}

}  // namespace

// Turns the flat struct into the nested answer. Optional parts become null rather than empty
// objects: the rewards when the map is empty, the next challenge when its start is negative, and
// the last one unless withLast is set.
Value GroupService::overviewValue(const Overview& o) {
    Value rewards = Value::null();
    if (!o.rewards.empty()) {
        auto map = makeObject();
        // The three amounts are taken by position as win, draw and loss: {30, 10, 5} gives WIN 30,
        // DRAW 10 and LOOSE 5 for that category.
        for (const auto& [category, coins] : o.rewards) {
            auto amounts = makeObject();
            amounts->set(Text("WIN"), Value(coins[0]));
            amounts->set(Text("DRAW"), Value(coins[1]));
            amounts->set(Text("LOOSE"), Value(coins[2]));
            map->set(Text(category), Value(std::static_pointer_cast<Object>(amounts)));
        }
        rewards = Value(std::static_pointer_cast<Object>(map));
    }
    // Below 0 means that no challenge is planned, so a start of 0 is still sent as a value.
    const Value next = o.nextBeginsMs < 0 ? Value::null()
                                          : typedObject("com.kalvo.domain.GroupNextChallengeOverview",
                                                        {{"timeChallengeBegin", Value(o.nextBeginsMs)}});
    const Value last =
        !o.withLast ? Value::null()
                    : typedObject("com.kalvo.domain.GroupLastChallengeOverview",
                                  {{"challengeStatus", enumValue("com.kalvo.domain.ChallengeStatus", o.lastStatus)},
                                   {"ownSummary", summaryValue(o.own)},
                                   {"competitorSummary", summaryValue(o.competitor)}});
    return typedObject(
        "com.kalvo.domain.GroupChallengeOverview",
        {{"challengeStatus", enumValue("com.kalvo.domain.ChallengeStatus", o.status)},
         {"name", Value(Text(o.name))},
         {"timeUntilTheChallengeEnd", Value(o.timeLeftMs)},
         {"challengeBegin", Value(o.beginMs)},
         {"challengeEnd", Value(o.endMs)},
         {"challengeObjectiveType", enumValue("com.kalvo.domain.GroupChallengeObjectiveType", o.objectiveType)},
         {"challengeObjectiveId", textOrNull(o.objectiveId)},
         {"challengePossibleWonGroupCoins", Value(o.coins)},
         {"groupScore", Value(o.groupScore)},
         {"competitorGroupScore", Value(o.competitorScore)},
         {"groupImage", textOrNull(o.groupImage)},
         {"competitorGroupId", textOrNull(o.competitorId)},
         {"competitorGroupName", textOrNull(o.competitorName)},
         {"competitorGroupImage", textOrNull(o.competitorImage)},
         {"competitorRankingCategory", enumValue("com.kalvo.domain.GroupRankingCategory", o.competitorCategory)},
         {"rewardsByRatingCategory", rewards},
         {"chestSku", textOrNull(o.chestSku)},
         {"nextChallenge", next},
         {"lastChallenge", last}});
}

// Builds a ready overview from a short name: the first letter chooses the status and the digit
// after it the variant. Coins and both scores are the same for all names; whatever a variant
// doesn't set keeps the default of Overview, and so does everything else for an unknown letter.
GroupService::Overview GroupService::overviewCase(const std::string& name) {
    Overview o;
    o.coins = 50;
    o.groupScore = 1200;
    o.competitorScore = 900;
    // Milliseconds, 3,600,000 to the hour, so "R4" has 7,200,000 left.
    const double hour = 3600 * 1000.0;
    // Adds a finished challenge, with fixed scores of 300 to 200. The flag is what makes
    // overviewValue send it; dummy swaps the competitor's id "g-last" for "DUMMY-1" and changes
    // nothing else.
    const auto lastOne = [&](bool dummy, const char* ownResult, const char* theirResult, int32_t reward) {
        o.withLast = true;
        o.own = {.id = "g-own",
                 .name = "Own",
                 .rankingCategory = "GOLD_2",
                 .result = ownResult,
                 .score = 300,
                 .reward = reward};
        o.competitor = {.id = dummy ? "DUMMY-1" : "g-last",
                        .name = "Last rivals",
                        .rankingCategory = "BRONZE_0",
                        .result = theirResult,
                        .score = 200};
    };
    const char first = name.empty() ? '?' : name[0];
    // The second character as a number: "R4" gives 4, and a name of one letter gives 0. Further
    // characters are not read, so "R12" is the same as "R1".
    const int n = name.size() > 1 ? name[1] - '0' : 0;
    if (first == 'R') {
        o.status = "RUNNING";
        // R0 to R3 have the competitor id "DUMMY", and from R4 on it keeps its default. R1 and R5
        // also have a next challenge in the overview, and R2 has a last one against a dummy.
        if (n <= 3) o.competitorId = "DUMMY";
        if (n == 1 || n == 5) o.nextBeginsMs = hour;
        if (n == 2) lastOne(true, "WIN", "LOOSE", 40);
        if (n == 4) o.timeLeftMs = 2 * hour;
    } else if (first == 'C') {
        o.status = "CANCELED";
        if (n == 1) o.competitorId = "DUMMY";
        // C1 and C2 both announce a next challenge, C1 with the dummy competitor as well; C3 has
        // neither.
        if (n != 3) o.nextBeginsMs = hour;
    } else if (first == 'X') {
        o.status = "FINISHED";
    } else if (first == 'P') {
        // P leaves the status at its default and varies what surrounds it. P1 has a next challenge
        // and a last one against "g-last", P2 just the next, P3 the next and a last one against a
        // dummy, P4 just that last one, and P5 and above neither.
        if (n <= 3) o.nextBeginsMs = hour;
        if (n == 1) lastOne(false, "WIN", "LOOSE", 40);
        if (n == 3 || n == 4) lastOne(true, "WIN", "LOOSE", 40);
    }
    return o;
}

// One record for setHistory. The end of the challenge goes out under the key "to", and the members
// carry their id, contribution and role but no name.
Value GroupService::historyValue(const History& h) {
    auto members = std::make_shared<platform::ArrayCollection>();
    for (const auto& m : h.members)
        members->addItem(typedObject("com.kalvo.domain.ChallengeHistoryGroupMember",
                                     {{"profileId", Value(m.profileId)},
                                      {"contribution", Value(m.contribution)},
                                      {"role", enumValue("com.kalvo.domain.GroupRole", m.role)}}));
    return withMembers(
        typedObject(
            "com.kalvo.domain.GroupChallengeHistory",
            {{"name", Value(Text(h.name))},
             {"challengeStatus", enumValue("com.kalvo.domain.ChallengeStatus", h.status)},
             {"to", Value(h.endMs)},
             {"groupScore", Value(h.score)},
             {"competitorScore", Value(h.competitorScore)},
             {"competitorName", Value(Text(h.competitorName))},
             {"challengeContrahentStatus", enumValue("com.kalvo.domain.ChallengeContrahentStatus", h.ownStatus)},
             {"competitorChallengeContrahentStatus",
              enumValue("com.kalvo.domain.ChallengeContrahentStatus", h.competitorStatus)},
             {"challengeObjectiveType", enumValue("com.kalvo.domain.GroupChallengeObjectiveType", h.objectiveType)},
             {"challengeObjectiveId", textOrNull(h.objectiveId)}}),
        {{"members", Value(std::static_pointer_cast<Object>(members))}});
}

// For each league the pair holds the ranking rows first and the top members second. The rows are
// sent in the order given, without sorting, so the test decides the places; the result is meant
// for setLeagueHighscores.
Value GroupService::leagueHighscoresValue(
    const std::map<std::string, std::pair<std::vector<Value>, std::vector<TopMember>>>& byLeague,
    const std::string& objectiveType) {
    auto map = makeObject();
    for (const auto& [league, lists] : byLeague) {
        auto rows = std::make_shared<platform::ArrayCollection>();
        for (const auto& row : lists.first) rows->addItem(row);
        map->set(Text(league), typedObject("com.kalvo.domain.HighscoresWithTopMembers",
                                           {{"groupHighscores", Value(std::static_pointer_cast<Object>(rows))},
                                            {"topMembers", topMembersList(lists.second)}}));
    }
    return typedObject(
        "com.kalvo.domain.GroupLeagueHighscoresWithTopMembers",
        {{"highscoresByLeague", Value(std::static_pointer_cast<Object>(map))},
         {"groupChallengeObjectiveType", enumValue("com.kalvo.domain.GroupChallengeObjectiveType", objectiveType)}});
}

// The same shape as one league's entry above, but with the objective type beside the lists. The
// rows are taken by value and moved into the list, so a caller that still needs its vector passes
// a copy.
Value GroupService::globalHighscoresValue(std::vector<Value> rows, const std::vector<TopMember>& top,
                                          const std::string& objectiveType) {
    auto list = std::make_shared<platform::ArrayCollection>();
    for (auto& row : rows) list->addItem(std::move(row));
    return typedObject(
        "com.kalvo.domain.GroupHighscoresWithTopMembers",
        {{"groupHighscores", Value(std::static_pointer_cast<Object>(list))},
         {"topMembers", topMembersList(top)},
         {"groupChallengeObjectiveType", enumValue("com.kalvo.domain.GroupChallengeObjectiveType", objectiveType)}});
}

}  // namespace kalvo::testing
