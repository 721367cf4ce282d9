#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
//
// "invite" (profile id) invites a user into the caller's group (officers and above): refused with
// "IllegalArgument.AlreadyInGroup" (the user is in a group), "IllegalArgument.GroupHasNoAvailableSlot"
// (the group is full), "IllegalArgument.AlreadyInvitedToGroup" (the group invited the user already),
// "IllegalArgument.GroupInvitationCooldownException" (setInvitationCooldown) or
// "IllegalArgument.GroupInvitationDisabledException" (blockInvitations); accepted ones are kept.
// "leave" takes the caller out of the group; "deleteGroup" (the leader only) marks the group
// DELETED and ends every membership. createGroup founds a group for the shop's purchase.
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
    // The caller founds the group "name" as its leader, once pay() (the purchase) returned no
    // fault code: "IllegalArgument.AlreadyInGroup", "IllegalArgument.GroupNameInvalidChars" (a
    // character other than letters, digits, blanks, "-" and "_"), "IllegalArgument.GroupAlreadyExists"
    // or pay's code; empty when founded. The new group's id is "g-" and a number.
    std::string createGroup(int32_t caller, const std::string& callerName, const std::string& name,
                            const std::function<std::string()>& pay);
    // The id of the group the user is in; empty for none.
    std::string groupOf(int32_t profileId) const;
    void blockInvitations(int32_t profileId);
    void setInvitationCooldown(int32_t profileId);
    // Accepted invitations as "<group id> <profile id>", in order.
    std::vector<std::string> invitations() const;
    // The sides of the pictures of every setPicture, "40x30 110x82 150x112" each.
    std::vector<std::string> pictures() const;

    // The weekly challenge's overview as the server sends it (durations in milliseconds).
    struct Side {
        std::string id = {}, name = {}, image = {}, rankingCategory = {}, result = {};  // result: GroupChallengeResult
        int32_t score = 0, reward = 0;
    };
    struct Overview {
        std::string status = {};  // a ChallengeStatus value; empty: none sent
        std::string name = "Weekly challenge";
        double timeLeftMs = 0;
        double beginMs = 0, endMs = 0;
        std::string objectiveType = "FAMEPOINTS", objectiveId = {};
        int32_t coins = 0, groupScore = 0, competitorScore = 0;
        std::string groupImage = {};
        std::string competitorId = "g-rivals", competitorName = "Rivals", competitorImage = {};
        std::string competitorCategory = "SILVER_1";
        // A ranking category to the group coins of a win, a draw and a loss.
        std::map<std::string, std::array<int32_t, 3>> rewards = {};
        std::string chestSku = {};
        double nextBeginsMs = -1;  // below 0: no next challenge
        bool withLast = false;
        std::string lastStatus = "FINISHED";
        Side own = {}, competitor = {};
    };
    static Value overviewValue(const Overview& overview);
    // An overview of each state the client reduces overviews to: "R1" to "R6" (running), "C1" to
    // "C3" (cancelled), "X" (a status the client does not know) and "P1" to "P5" (no status).
    static Overview overviewCase(const std::string& name);

    // A past challenge with its members' contributions.
    struct HistoryMember {
        int32_t profileId = 0;
        double contribution = 0;
        std::string role = "MEMBER";
    };
    struct History {
        std::string name = "Weekly challenge";
        std::string status = "FINISHED";  // a ChallengeStatus value
        double endMs = 0;
        int32_t score = 0, competitorScore = 0;
        std::string competitorName = "Rivals";              // exactly "DUMMY": no opponent
        std::string ownStatus = {}, competitorStatus = {};  // ChallengeContrahentStatus values; empty: none
        std::string objectiveType = "FAMEPOINTS", objectiveId = {};
        std::vector<HistoryMember> members = {};
    };
    static Value historyValue(const History& history);

    // The best contributors of the last challenge; famepoints below 0 sends no top challenger.
    struct TopMember {
        int32_t profileId = 0;
        double contribution = 0;
        int32_t famepoints = -1;
        std::string badgeTitle = {};
    };
    // The league lists (a league's val to its rows and top members) and the global list.
    static Value leagueHighscoresValue(
        const std::map<std::string, std::pair<std::vector<Value>, std::vector<TopMember>>>& byLeague,
        const std::string& objectiveType);
    static Value globalHighscoresValue(std::vector<Value> rows, const std::vector<TopMember>& top,
                                       const std::string& objectiveType);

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
        std::vector<std::string> invitations;
        std::vector<int32_t> blocked, coolingDown;
        int nextGroup = 1;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
