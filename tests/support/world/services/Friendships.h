#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The friendship operations of "ProfileService" (answered through ProfileService::friendships())
// over a table of users: a session's login name is its user's profile id in decimal. Until the
// first user is added here, "requestFriendship" answers null, as the session start expects.
//
// "requestFriendship" (profile id, text) offers the friendship, or accepts the other user's
// open offer; its answer is a FriendshipOfferedResult (APPLIED_BY_ME and level 0 for an offer,
// FRIENDS and the other user's level once friends). The other user hears of it on its user
// channel (subtopic "user." and its id): a notification envelope, under
// "com.kalvo.service.notification.UserNotificationMessage", whose content is a
// FriendshipOfferMessage {profileId, message} or a FriendshipOfferAcceptanceMessage
// {profileId, friendshipAcceptorId, level} naming the caller (who accepted), keyed "FRIENDSHIP_"
// and the caller's id.
// "cancelFriendShip" (profile id) ends the friendship and any offer either way and sends a
// FriendshipCanceledMessage {profileId}.
//
// Faults: "IllegalState.ClosedDomain" for a user in a closed domain, "IllegalState.UnknownUser"
// for an id without a user, "Client.Authentication" for a session without a login.
class Friendships {
public:
    static constexpr const char* userDestination = "userMessagingDestination";
    static constexpr const char* notificationType = "com.kalvo.service.notification.UserNotificationMessage";

    explicit Friendships(TestWorld& world);

    void addUser(int32_t profileId, int32_t level, bool closedDomain = false);
    bool areFriends(int32_t a, int32_t b) const;
    // Makes two users friends at once, as a test's starting point.
    void befriend(int32_t a, int32_t b);
    // Ends their friendship at once, without a word to either.
    void unfriend(int32_t a, int32_t b);
    bool hasOffer(int32_t from, int32_t to) const;
    // The other side of every open offer the user made or was made, by id.
    std::vector<int32_t> openRequests(int32_t profileId) const;

    // The handlers of "requestFriendship" and "cancelFriendShip".
    WorldReply request(const WorldCall& call);
    WorldReply cancel(const WorldCall& call);

private:
    // The caller's id, or a fault when the session has none or it is no user here.
    bool caller(const WorldCall& call, int32_t& id, WorldReply& fault) const;
    void notify(int32_t recipient, Value content, int32_t about);

    TestWorld& world_;
    mutable std::mutex mutex_;
    struct User {
        int32_t level = 0;
        bool closedDomain = false;
    };
    std::map<int32_t, User> users_;
    std::set<std::pair<int32_t, int32_t>> offers_;   // from, to
    std::set<std::pair<int32_t, int32_t>> friends_;  // smaller id first
};

}  // namespace kalvo::testing
