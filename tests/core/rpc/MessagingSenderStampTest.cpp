/*
 * Runs a table of messages through MessagingManager::forgeryOf and checks which ones it reports as
 * forged. Each row picks a type, a body, whether the sender header is present and an optional
 * srcProfileId; the loop builds a fresh message from these and compares the answer with the row.
 * The table expects a message without the stamp to pass, whatever sender its body names. With the
 * stamp, it passes only for a type a client may publish, and only if the ids inside agree with the
 * stamp.
 */
#include <gtest/gtest.h>

#include "core/rpc/MessagingManager.h"
#include "domain/Messages.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/remoting/AsyncMessage.h"

namespace kalvo {
namespace {

// The id every stamped row carries. Bodies and srcProfileId values built from it agree with the
// stamp, while 1234 stands for a mismatch.
constexpr int32_t kPublisher = 7654321;

// The sender is a parameter because the body's claim is set apart from the stamp:
// blacklistNotice(1234) in a stamped row gives a body that contradicts its header.
std::shared_ptr<Object> blacklistNotice(int32_t sender) {
    auto body = std::make_shared<BlackListedByUserMessage>();
    body->setSenderId(sender);
    return body;
}

std::shared_ptr<Object> roomEntered(int32_t sender) {
    auto body = std::make_shared<UserRoomEnteredMessage>();
    body->setSenderId(sender);
    return body;
}

TEST(MessagingSenderStampTest, AStampedMessageCountsOnlyAsWhatItsPublisherMaySend) {
    // An undefined srcProfileId means the header is left out, and a null body means none is set.
    // The text in what identifies the row when a check fails.
    struct Case {
        const char* what;
        const char* type;
        std::shared_ptr<Object> body;
        bool stamped;
        Value srcProfileId;
        bool forged;
    };
    // Several types appear both with and without the stamp, so the stamp alone decides the result:
    // roomEntered(1234) is forged when stamped and accepted when not.
    const Case cases[] = {
        {"a server message without the stamp", "com.kalvo.auth.AuthCookieChangedMessage", nullptr, false, Value(),
         false},
        {"a server-only type from a client", "com.kalvo.auth.AuthCookieChangedMessage", nullptr, true, Value(), true},
        {"a contest result from a client", "com.kalvo.service.usrmsg.AvatarContestResultMessage", nullptr, true,
         Value(kPublisher), true},
        {"a contest result from the server", "com.kalvo.service.usrmsg.AvatarContestResultMessage", nullptr, false,
         Value(), false},
        {"a server-made body from a client", "com.kalvo.service.notification.UserNotificationMessage",
         std::make_shared<NotificationEnvelope>(), true, Value(), true},
        {"a notice type from a client, with any body", "com.kalvo.service.notification.UserNotificationMessage",
         roomEntered(kPublisher), true, Value(kPublisher), true},
        {"an activity type from a client, with any body", "com.kalvo.activity.ActivityEnvelopeMessage",
         roomEntered(kPublisher), true, Value(kPublisher), true},
        {"a video screen message from a client", "com.kalvo.service.videoroom.VideoRoomMessage", nullptr, true,
         Value(kPublisher), true},
        {"a video screen message from the server", "com.kalvo.service.videoroom.VideoRoomMessage", nullptr, false,
         Value(), false},
        {"a roulette result from a client", "com.kalvo.service.room.message.RouletteWinMessage", nullptr, true,
         Value(kPublisher), true},
        {"a close of bets from a client", "com.kalvo.service.room.message.RienNeVaPlusMessage", nullptr, true,
         Value(kPublisher), true},
        {"a roulette result from the server", "com.kalvo.service.room.message.RouletteWinMessage", nullptr, false,
         Value(), false},
        {"a notice from the server", "com.kalvo.service.notification.UserNotificationMessage",
         std::make_shared<NotificationEnvelope>(), false, Value(), false},
        {"a peer notice from its sender", "com.kalvo.service.usrmsg.BlackListedByUserMessage",
         blacklistNotice(kPublisher), true, Value(kPublisher), false},
        {"a peer notice claiming another sender", "com.kalvo.service.usrmsg.BlackListedByUserMessage",
         blacklistNotice(1234), true, Value(kPublisher), true},
        {"a room notice claiming another sender", "com.kalvo.service.notification.UserRoomEnteredMessage",
         roomEntered(1234), true, Value(), true},
        {"a srcProfileId that is not the publisher", "com.kalvo.service.notification.UserRoomEnteredMessage",
         roomEntered(kPublisher), true, Value(1234), true},
        {"a peer notice without the stamp", "com.kalvo.service.notification.UserRoomEnteredMessage", roomEntered(1234),
         false, Value(), false},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so no header or body from an earlier row can leak into the
        // next.
        platform::AsyncMessage message;
        message.setHeader("KalvoType", Value(Text(c.type)));
        if (c.body) message.body = Value(c.body);
        if (c.stamped) message.setHeader(MessagingManager::SENDER_HEADER, Value(kPublisher));
        if (!c.srcProfileId.isUndefined()) message.setHeader("srcProfileId", c.srcProfileId);
        // Only null or non-null is compared, so the table does not pin which reason is given for a
        // forgery.
        EXPECT_EQ(MessagingManager::forgeryOf(message) != nullptr, c.forged) << c.what;
    }
}

}  // namespace
}  // namespace kalvo
