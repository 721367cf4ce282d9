/*
 * Keeps the users, friendships and open offers of the world and turns friendship calls into
 * changes of them, with a push message to the other side. A request becomes an open offer, and a
 * request in the opposite direction turns that offer into a friendship. Public methods take the
 * mutex once and keep it to the end; caller and notify run under the lock their callers hold and
 * must not take it again.
 */
#include "support/world/services/Friendships.h"

#include <algorithm>
#include <charconv>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Friendship has no direction, so the smaller id goes first: (7, 3) and (3, 7) both become (3, 7).
// Offers don't use this, since who asked matters there.
std::pair<int32_t, int32_t> pairOf(int32_t a, int32_t b) {
    return {std::min(a, b), std::max(a, b)};
}

Value status(const char* value) {
    return typedObject("com.kalvo.domain.FriendshipStatus", {{"val", Value(value)}});
}

Value offeredResult(const char* value, int32_t level) {
    return typedObject("com.kalvo.domain.FriendshipOfferedResult",
                       {{"friendshipStatus", status(value)}, {"level", Value(level)}});
}

}  // namespace

Friendships::Friendships(TestWorld& world) : world_(world) {}

void Friendships::addUser(int32_t profileId, int32_t level, bool closedDomain) {
    std::lock_guard lock(mutex_);
    users_[profileId] = {level, closedDomain};
}

void Friendships::befriend(int32_t a, int32_t b) {
    std::lock_guard lock(mutex_);
    friends_.insert(pairOf(a, b));
}

void Friendships::unfriend(int32_t a, int32_t b) {
    std::lock_guard lock(mutex_);
    friends_.erase(pairOf(a, b));
}

bool Friendships::areFriends(int32_t a, int32_t b) const {
    std::lock_guard lock(mutex_);
    return friends_.count(pairOf(a, b)) > 0;
}

bool Friendships::hasOffer(int32_t from, int32_t to) const {
    std::lock_guard lock(mutex_);
    return offers_.count({from, to}) > 0;
}

// Answers true with the id set, or false with the fault to return. The mutex must be held, as it
// reads the users.
bool Friendships::caller(const WorldCall& call, int32_t& id, WorldReply& fault) const {
    if (call.loggedInUser.empty() && call.profileId == 0) {
        fault = WorldReply::failure("Client.Authentication", "no user signed on");
        return false;
    }
    // The profile the session signed on as, else its login read as a profile id.
    id = call.caller();
    if (id == 0 || !users_.count(id)) {
        fault = WorldReply::failure("IllegalState.UnknownUser", "no user " + call.loggedInUser);
        return false;
    }
    return true;
}

WorldReply Friendships::request(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    // With no users set up, requests are accepted without an effect, so a test that doesn't care
    // about friendships need not add any.
    if (users_.empty()) return WorldReply::ok();
    int32_t me = 0;
    WorldReply fault;
    if (!caller(call, me, fault)) return fault;
    const int32_t other = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
    auto found = users_.find(other);
    if (found == users_.end() || other == me)
        return WorldReply::failure("IllegalState.UnknownUser", "no user " + std::to_string(other));
    // Tested before existing friendships, so a user of a closed domain is refused even to a
    // friend.
    if (found->second.closedDomain) return WorldReply::failure("IllegalState.ClosedDomain", "closed domain");
    if (friends_.count(pairOf(me, other))) return WorldReply::ok(offeredResult("FRIENDS", found->second.level));
    // The erase both tests for and removes the other side's offer. If 3 has asked 7 and 7 now asks
    // 3, the pair (3, 7) becomes friends and no offer stays open. The message carries the caller's
    // level, the answer the other user's.
    if (offers_.erase({other, me})) {
        friends_.insert(pairOf(me, other));
        notify(other,
               typedObject(
                   "com.kalvo.domain.FriendshipOfferAcceptanceMessage",
                   {{"profileId", Value(me)}, {"friendshipAcceptorId", Value(me)}, {"level", Value(users_[me].level)}}),
               me);
        return WorldReply::ok(offeredResult("FRIENDS", found->second.level));
    }
    offers_.insert({me, other});
    const Value message = call.arguments.size() > 1 ? call.arguments[1] : Value::null();
    notify(other,
           typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(me)}, {"message", message}}),
           me);
    return WorldReply::ok(offeredResult("APPLIED_BY_ME", 0));
}

WorldReply Friendships::cancel(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    int32_t me = 0;
    WorldReply fault;
    if (!caller(call, me, fault)) return fault;
    const int32_t other = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
    if (!users_.count(other))
        return WorldReply::failure("IllegalState.UnknownUser", "no user " + std::to_string(other));
    // One call ends a friendship, withdraws the caller's offer and declines the other's. Erasing
    // what is absent does nothing, and the other user is notified either way.
    friends_.erase(pairOf(me, other));
    offers_.erase({me, other});
    offers_.erase({other, me});
    notify(other, typedObject("com.kalvo.domain.FriendshipCanceledMessage", {{"profileId", Value(me)}}), me);
    return WorldReply::ok();
}

// The key names the user who acted, not the recipient: when 7 asks 3, the message goes to "user.3"
// with the key "FRIENDSHIP_7".
void Friendships::notify(int32_t recipient, Value content, int32_t about) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(notificationType));
    message->body = typedObject("com.kalvo.domain.NotificationEnvelope",
                                {{"timestamp", Value(0.0)},
                                 {"content", std::move(content)},
                                 {"isRead", Value(false)},
                                 {"key", Value(Text("FRIENDSHIP_" + std::to_string(about)))}});
    world_.push(userDestination, "user." + std::to_string(recipient), Value(std::move(message)));
}

std::vector<int32_t> Friendships::openRequests(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    // Offers in both directions are merged, and the set sorts the ids and drops repeats: offers 9
    // to 3 and 3 to 7 give 7 and 9 for user 3.
    std::set<int32_t> ids;
    for (const auto& [from, to] : offers_) {
        if (from == profileId) ids.insert(to);
        if (to == profileId) ids.insert(from);
    }
    return {ids.begin(), ids.end()};
}

}  // namespace kalvo::testing
