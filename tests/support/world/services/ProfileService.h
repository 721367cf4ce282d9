#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"
#include "support/world/services/ActionTracking.h"
#include "support/world/services/BadWordLists.h"
#include "support/world/services/Friendships.h"

namespace kalvo::testing {

// The one service of the destination "ProfileService": the profile lookups over tables of users,
// pets and external ids, and the parts with tables of their own: the bad-word lists
// (badWords()), the friendships (friendships()) and the tracked user actions (tracking()).
//
// - "getBaseProfileInfos" and "getBasePetProfiles": an observable list with the compact profile
//   of each known id asked for; unknown ids and those left out (leaveOut) are not in it.
// - "getOnlineStates": a map from each known id asked for (decimal text) to its room, null while
//   offline; unknown ids and those left out are not in it.
// - "getProfileInfo": the full profile; "IllegalState.AccessDenied" for a user hidden from
//   others, "IllegalArgument.UnknownUser" for an unknown id. "getPetProfile" likewise.
// - "getBaseProfileInfos" carries each user's level and prestige; the fame and social totals
//   are in ownProfile(), which the sign-on answers.
// - "getLevels" (ids): a map from each known id asked for (decimal text) to its level.
// - "getUserIdsByExternalUserId" (affiliate, ids): a map from each known external id to its
//   profile id. "getExternalUserId" (profile id, affiliate): the external id, "" when none.
// - "postDorvasActivity" (title, text): recorded (requests gives the two texts) and answered
//   without a result.
//
// The session start's operations: "acceptTC" and "requestFriendship" /
// "requestFriendshipByInvitationCode" answer null (a "requestFriendship" answers from the
// friendships once a user was added there), "claimRewards" the rewards set here (none
// by default), "setAvatarBaseUri" (uri, directory changed, ...) the avatar directory of that base: for
// "s3:/Shared/AvatarTemplates/T" it is avatarHost + "/Shared/AvatarTemplates/T/swf"; with the
// directory flag set it becomes the calling user's avatarDir when that user is known here.
// "setPetBaseUri" (pet profile id, uri) is recorded (requests gives the two texts) and answers the
// pet's new avatarDir, avatarHost + the uri's path (no "/swf"), which the pet's compact profile
// carries from then on; a pet unknown here or not of the caller is refused with
// "IllegalArgument.UnknownPet" or "IllegalState.AccessDenied" and keeps its look.
//
// The pet windows: "updatePetProfile" (form {profileId, name}) renames the caller's own pet: a
// name of 3 to 20 characters (not blank) is stored and answered (the compact profile carries it
// from then on); another is refused with "IllegalArgument.ConstraintViolation" whose extended
// data map "name" to the MinLength-, MaxLength- or NotBlankConstraintViolation; a pet unknown here
// or not of the caller with "IllegalArgument.UnknownPet" or "IllegalState.AccessDenied".
// "getPetSkuByProfileId" (pet id) answers the pet's sku (null without one). Both are recorded.
//
// The world services: "getHappyHours" and "getPromotions" answer the records set here.
//
// The visitors: "getTraces" answers a Traces record with the visitors of the user's rooms
// (userRoomTraces) and of the user's profile (avatarContextTraces) set here, each a list of
// Trace records with the visitor's id (viewerId) and the time of the visit (timestamp), in the
// order given; both lists are empty by default. "getUserRoomTraces" answers the room visitors
// alone, as a list of Trace records that also carry the time as viewTime.
//
// The profile window: "getAchievedBadges" (profile id) answers the user's badges as
// DetailedBadge records (with their count and thresholds) in the order set here, "getBadges" the
// caller's own; "incrementBadge" (name), "traceAvatarContextView" (profile id),
// "deleteProfilePhoto" and "deleteBackground"
// are recorded (requests) and answer null. The full profile carries the user's age and the three
// texts (aboutMe, filmAndMusic, flirtInfo), the compact one the age; "updateProfile" (form)
// takes the texts the form names for the caller, and its activityStreamPrivacySetting, which the
// caller's own profile (ownProfile) carries from then on. "setBackground" (bytes) keeps the picture
// (background) and counts the caller's bgPictureVersion up. "addToBlackList" and
// "removeFromBlackList" (profile id) change the caller's blacklist (blacklist) and tell the
// caller on its user channel (subtopic "user." and its id) with a BlackListEntryAddedMessage or
// BlackListEntryRemovedMessage {profileId}; a user marked unblacklistable is refused with
// "IllegalState.NotBlacklistable".
//
// Replies come from the tables as they stand when a call arrives; the world's scripts hold or
// fail a call by number (TestWorld::script with WorldReply::asUsual().held(key)).
class ProfileService {
public:
    static constexpr const char* destination = "ProfileService";

    struct Badge {
        std::string name = {};
        std::string type = "MANUAL";  // a BadgeType value
        std::string status = {};      // a BadgeStatus value; empty: none sent
        std::string title = {};
        int32_t currentValue = 0;
        std::vector<int32_t> thresholds = {};  // bronze, silver, gold; empty: none sent
    };
    struct User {
        int32_t id = 0;
        std::string name = {};  // empty: the server's record of a deleted user
        int32_t level = 1;
        double pictureVersion = 1;
        std::string room = {};  // where the user is online; empty while offline
        bool hidden = false;    // the full profile is refused with "IllegalState.AccessDenied"
        // The address of the user's avatar files (AvatarFiles::directory); empty: none sent.
        std::string avatarDir = {};
        std::string appearanceEffectSku = {};  // empty: none
        // The progress totals: the compact profile carries level and prestige, the own profile
        // (ownProfile) the points.
        double famePoints = 0;
        int32_t socialPoints = 0;
        int32_t prestige = 0;
        std::string vipStatus = {};  // a VipStatus value ("VIP", ...); empty: none sent
        std::string sex = {};        // a Sex value ("MALE", "FEMALE"); empty: none sent
        uint32_t age = 0;
        std::string aboutMe = {}, filmAndMusic = {}, flirtInfo = {};
        std::vector<Badge> badges = {};
        bool blacklistable = true;
        double bgPictureVersion = 0;
        int32_t helps = 0;  // the Helps the user can give; "getHelpfulFriends" compares it
        // Who may see the user's activity stream (an ActivityStreamPrivacySetting value); empty: none sent.
        std::string activityStreamPrivacySetting = {};
    };
    struct Pet {
        std::string id = {};  // the owner's profile id, "-" and the line item id
        std::string name = {};
        int32_t level = 1;
        std::string room = {};
        std::string type = {};              // its kind (PetProfile petType); empty: none sent
        std::string avatarDir = {};         // the public address of its look's folder; empty: none sent
        std::string sku = {};               // the product it was bought as; empty: none
        int32_t energy = 0, happiness = 0;  // its care values, 0 to 100
    };

    explicit ProfileService(TestWorld& world);

    // Adds or replaces, for the calls that arrive from now on.
    void setUser(User user);
    void setPet(Pet pet);
    void setExternalId(const std::string& affiliate, const std::string& externalId, int32_t profileId);
    // The own profile that a user's sign-on answers: SignOnService::profile with the user's fame
    // and social totals and empty fame and social counters.
    Value ownProfile(int32_t profileId, const std::string& ac = "ac-of-the-session") const;
    // Sets a known user's level and totals, keeping the rest of the user.
    void setProgress(int32_t profileId, int32_t level, double famePoints, int32_t prestige = 0,
                     int32_t socialPoints = 0);
    // Sets a user's VIP status and sex (empty: none sent), keeping the rest of the user.
    void setStatus(int32_t profileId, const std::string& vipStatus, const std::string& sex);
    // Adds to the user's fame or social total and gives the new total (level and prestige stay
    // as set: the client works them out).
    double addFamePoints(int32_t profileId, double points);
    int32_t addSocialPoints(int32_t profileId, int32_t points);
    // Sets a known user's age and texts, keeping the rest of the user.
    void setAbout(int32_t profileId, uint32_t age, const std::string& aboutMe, const std::string& filmAndMusic,
                  const std::string& flirtInfo);
    void setBadges(int32_t profileId, std::vector<Badge> badges);
    // The user as the tables hold it now (a default user for an unknown id).
    User user(int32_t profileId) const;
    // The profile ids on the user's blacklist, in order; the user's stored background picture.
    std::vector<int32_t> blacklist(int32_t profileId) const;
    std::vector<uint8_t> background(int32_t profileId) const;
    // The pet as the tables hold it now (a default pet for an unknown id).
    Pet pet(const std::string& petProfileId) const;
    // Ids (profile ids in decimal, or pet ids) that every reply leaves out from now on.
    void leaveOut(const std::string& id);

    // --- session start
    static constexpr const char* avatarHost = "https://avatars.kalvo.test";
    // Where "setAvatarBaseUri" answers the new avatar directory from now on ("http://host:port",
    // no slash at the end); avatarHost by default.
    void setAvatarHost(std::string host);
    // What "claimRewards" answers from now on: a list of these reward texts.
    void setRewards(std::vector<std::string> rewards);

    // --- world services
    // "getHappyHours" answers these records; "getPromotions" these promotions (both empty by default).
    struct HappyHourRecord {
        double start = 0;
        double end = 0;
        std::string factors = {};
    };
    struct PromotionRecord {
        int32_t id = 0;
        double order = 0;
        std::vector<std::string> visibility = {};  // empty: no visibility sent
        int32_t startHour = 0, startMinute = 0, stopHour = 0, stopMinute = 0;
        std::vector<int32_t> activeWeekdays = {1, 2, 3, 4, 5, 6, 7};
    };
    void setHappyHours(std::vector<HappyHourRecord> records);
    void setPromotions(std::vector<PromotionRecord> promotions);

    // --- visitors
    struct Visit {
        int32_t viewerId = 0;
        double timestamp = 0;  // ms since 1970
    };
    // What "getTraces" answers from now on.
    void setTraces(std::vector<Visit> roomVisitors, std::vector<Visit> profileVisitors);

    // --- invitations
    // "sendExternalInvitationMail" (address, text) is recorded here; no mail leaves. While failing
    // it answers "Server.Error". "getOpenFriendshipRequests" answers the ids of the caller's open
    // friendship offers, made or received.
    struct Invitation {
        int32_t caller = 0;
        std::string address = {};
        std::string message = {};
    };
    std::vector<Invitation> invitations() const;
    void setInvitationMailFailing(bool failing);

    // --- cool-downs and asking friends for help
    // "getCooldownEntries" (type) answers the caller's entries of that type set here (user id to
    // seconds left; none by default), or "Server.Error" while failing. "getHelpfulFriends" (ids,
    // helps needed) answers the ids sent of the caller's friends whose helps reach the number;
    // "askFriendsForHelp" (ids, room id, room name, object key) answers the ids sent of the
    // caller's friends, or "Server.Error" while failing. Both record their ids (requests()).
    void setCooldownEntries(int32_t caller, const std::string& type, std::map<std::string, int32_t> entries);
    void setCooldownEntriesFailing(bool failing);
    void setAskForHelpFailing(bool failing);
    // The arguments of each "askFriendsForHelp": ids joined by ",", room id, room name, key.
    std::vector<std::vector<std::string>> helpRequests() const;

    // The ids of each call of operation, in order of arrival, as texts.
    std::vector<std::vector<std::string>> requests(const std::string& operation) const;

    BadWordLists& badWords() { return badWords_; }
    Friendships& friendships() { return friendships_; }
    ActionTracking& tracking() { return tracking_; }

private:
    WorldReply answer(const WorldCall& call);
    void addWorldServiceHandlers();
    void addHelpHandlers();
    void addProfileWindowHandlers();
    void record(const std::string& operation, std::vector<std::string> ids);
    WorldReply changeBlacklist(const WorldCall& call, bool add);
    WorldReply setPetBaseUri(const WorldCall& call);
    WorldReply updatePetProfile(const WorldCall& call);

    TestWorld& world_;
    mutable std::mutex mutex_;
    std::string avatarHost_ = avatarHost;
    std::map<int32_t, User> users_;
    std::map<std::string, Pet> pets_;
    std::map<std::string, std::map<std::string, int32_t>> external_;  // affiliate, external id
    std::set<std::string> leftOut_;
    std::vector<std::string> rewards_;
    std::map<std::string, std::vector<std::vector<std::string>>> requests_;
    std::vector<HappyHourRecord> happyHours_;
    std::vector<Invitation> invitations_;
    bool invitationMailFailing_ = false;
    std::vector<PromotionRecord> promotions_;
    std::vector<Visit> roomVisitors_;
    std::vector<Visit> profileVisitors_;
    std::map<std::pair<int32_t, std::string>, std::map<std::string, int32_t>> cooldowns_;
    bool cooldownsFailing_ = false;
    bool askForHelpFailing_ = false;
    std::vector<std::vector<std::string>> helpRequests_;
    std::map<int32_t, std::vector<int32_t>> blacklists_;
    std::map<int32_t, std::vector<uint8_t>> backgrounds_;
    BadWordLists badWords_;
    Friendships friendships_;
    ActionTracking tracking_;
};

}  // namespace kalvo::testing
