#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The activity stream operations of "NotificationService" over one stream per user, newest first:
// a session's user is the profile it signed on as, or its login name read as a profile id.
//
// "getOwnActivityStream" (anchor id, count, comments only) and "getActivityStream" (owner, anchor
// id, count, comments only) answer at most count envelopes older than the anchor (from the newest
// without one); comments only keeps CommentActivity and HelpCompletedActivity entries.
// "postComment" (owner, message, emotigram sku) puts a published CommentActivity {user: the caller,
// activityId, message, emotigramSku} on top of the owner's stream, answers a PostCommentResult
// and pushes the envelope to the owner's user channel as
// "com.kalvo.activity.ActivityEnvelopeMessage". "publishActivity" (id) publishes an entry under
// the new id "published-" + id and answers that id; "deleteActivity" (id) removes it;
// "markActivityStreamRead" answers readTime() and counts the calls.
//
// Faults a test arms: failComments makes every later postComment answer that code (for
// "IllegalState.InsufficientCredit" and "IllegalState.UserInCooldown" as the server sends them),
// failMarkRead every later markActivityStreamRead. Unknown ids answer "IllegalState.UnknownActivity".
class ActivityStreams {
public:
    static constexpr const char* destination = "NotificationService";
    static constexpr const char* userDestination = "userMessagingDestination";
    static constexpr const char* envelopeType = "com.kalvo.activity.ActivityEnvelopeMessage";
    static constexpr const char* commentAlias = "com.kalvo.domain.CommentActivity";
    static constexpr double readTime = 1767225600000;  // 2026-01-01T00:00:00Z

    // One entry of a stream; content is the activity as the world sends it (typedObject).
    struct Entry {
        std::string id;
        double timestamp = 0;
        Value content;
        bool published = true;
    };
    struct Comment {
        int32_t author = 0, owner = 0;
        std::string message, sku;
    };

    explicit ActivityStreams(TestWorld& world);

    // Adds an entry to owner's stream (kept newest first).
    void add(int32_t owner, Entry entry);
    // n comments by author in owner's stream, ids "<prefix>1" ... "<prefix>n", the first the newest.
    void addComments(int32_t owner, int32_t author, int n, const std::string& prefix = "a");
    std::vector<Entry> stream(int32_t owner) const;
    std::vector<Comment> comments() const;
    void failComments(std::string code);
    void failMarkRead(bool fail);
    int markReadCount() const;

    static Value commentActivity(const std::string& id, int32_t author, const std::string& message = {});

private:
    // What the handlers share with the test, alive as long as either needs it.
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kalvo::testing
