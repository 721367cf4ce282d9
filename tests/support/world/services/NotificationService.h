#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// "NotificationService" as the notification centre uses it: the stored envelopes of each user
// and the read marks. The caller is the session's signed-on profile, or its login read as a
// profile id. "getNotifications" answers the caller's stored envelopes in the order stored;
// "markEventNotificationAsRead" (invitation id), "markGenericNotificationAsRead" (number),
// "markFriendshipNotificationAsRead" (profile id) and "deletePrivateChatNotification" (profile
// id, last read id) answer null and are recorded per caller as lines "<operation> <arguments>".
// A read mark of a generic notification marks the stored envelope "GN_<number>" read, and the
// deletion drops the stored "CONVERSATION_<profile id>", so a later load sees them so.
// "postDualPlayerGameActivity" (game, opponent, result) answers null and is recorded with the
// result's name ("WIN", "LOSE", "DRAW"). "postHighscoreActivity" (game id, room id) answers null and
// is recorded the same way.
class NotificationService {
public:
    static constexpr const char* destination = "NotificationService";

    explicit NotificationService(TestWorld& world);

    // An envelope as the server keeps it: timestamp (ms since 1970), content, read mark and key.
    static Value envelope(const std::string& key, Value content, double timestamp, bool read = false);
    // Stores an envelope for the user, after those stored before.
    void store(int32_t userId, const std::string& key, Value content, double timestamp, bool read = false);
    // The user's stored envelopes, in order.
    ValueList stored(int32_t userId) const;
    // The operation fails with the code for every caller from now on (an empty code: answers again).
    void fail(const std::string& operation, const std::string& code);
    // Call `number` (1 the first) of the operation is answered once key is released.
    void hold(const std::string& operation, int number, const std::string& key);
    // What the user asked, in order, as "<operation> <arguments>" (getNotifications included).
    std::vector<std::string> calls(int32_t userId) const;

private:
    struct State {
        mutable std::mutex mutex;
        std::map<int32_t, ValueList> stored;
        std::map<int32_t, std::vector<std::string>> calls;
        std::map<std::string, std::string> faults;
        std::map<std::pair<std::string, int>, std::string> holds;
    };
    // Records the call and gives the fault or the hold that applies to it.
    static WorldReply answer(State& state, const WorldCall& call, Value result = Value::null());
    std::shared_ptr<State> state_ = std::make_shared<State>();

public:
    // The server pushes a new notice: the envelope goes to the user's channel ("user.<id>" of
    // "userMessagingDestination"), unread; nothing is stored.
    void push(int32_t userId, const std::string& key, Value content, double timestamp);

private:
    TestWorld* world_ = nullptr;
};

}  // namespace kalvo::testing
