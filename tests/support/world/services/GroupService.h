#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/value/Value.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "GroupService": a small group store. Groups have their members with roles,
// contributions and joining dates; each group may have a challenge overview and a history; the
// league and global high-score lists are set whole. Every operation can be scripted through the
// world (TestWorld::script) like any other.
//
// "getMyGroupMemberInfo" answers the caller's MyGroupMemberInfo (groupId, groupRole, groupStatus,
// allowedToCreate, groupElo: the group's rating, groupCoins), "getGroupMemberInfo" (profile id)
// that user's GroupMemberInfo; groupId is null for a user in no group. "getOwnGroup" answers the
// caller's Group (a fault "IllegalState.NoGroup" without one), "getGroup" (id) that Group or null,
// "getGroupChallengeOverview" (id) the overview set for it or null, "getGroupChallengeHistory"
// (id) its list, "getLeagueHighscores" and "getGlobalHighscores" what is set. "setPicture" (three
// JPEGs) gives the caller's group the picture address "<picture base><id>.jpg" and keeps the
// sizes; "deletePicture" clears it. "promote" and "demote" (profile id, GroupRole) move a lower
// member of the caller's group one role up or down as the caller's role allows (a new leader
// makes the caller co-leader), "kick" (profile id) removes a lower member, "updateGroupName"
// (name) renames the leader's group; a refused change is the fault "IllegalArgument.RoleNotAllowed",
// a name another group has "IllegalArgument.GroupAlreadyExists".
class GroupService {
public:
    static constexpr const char* destination = "GroupService";
    static constexpr const char* kPictureBase = "https://media.kalvo.test/groups/";

    struct Member {
        int32_t profileId = 0;
        std::string name = {};
        std::string role = "MEMBER";  // a GroupRole value
        double contribution = 0;
        double joiningDate = 0;
    };
    struct Group {
        std::string id = {};
        std::string name = {};
        std::string image = {};                  // empty: none sent
        std::string rankingCategory = "WOOD_0";  // a GroupRankingCategory value
        int32_t globalRanking = -1;
        int32_t rating = 0;
        int32_t numberOfCurrentSlots = 10;
        std::string status = {};  // a GroupStatus value; empty: none sent
        std::vector<Member> members = {};
        int32_t coins = 0;
    };

    explicit GroupService(TestWorld& world);

    void addGroup(Group group);
    // Puts the user into the group with the role (a GroupRole value), a member of it when the
    // group is in the store.
    void setMember(int32_t profileId, const std::string& groupId, const std::string& role = "MEMBER");
    void setChallengeOverview(const std::string& groupId, Value overview);
    void setHistory(const std::string& groupId, std::vector<Value> records);
    void setLeagueHighscores(Value highscores);
    void setGlobalHighscores(Value highscores);

    Group group(const std::string& id) const;
    // The sides of the pictures of every setPicture, "40x30 110x82 150x112" each.
    std::vector<std::string> pictures() const;

    // A member record, a Group and a GroupHighscore as the server sends them.
    static Value memberValue(const Member& member);
    static Value groupValue(const Group& group);
    static Value highscoreValue(const Group& group, int32_t ranking, int32_t rankingDifference, int32_t maxMembers);

private:
    struct Membership {
        std::string groupId;
        std::string role;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<int32_t, Membership> members;
        std::map<std::string, Group> groups;
        std::map<std::string, Value> overviews;
        std::map<std::string, std::vector<Value>> histories;
        Value league = Value::null(), global = Value::null();
        std::vector<std::string> pictures;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
