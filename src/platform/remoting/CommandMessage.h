/*
 * Defines a command to the broker as a number plus optional headers, on top of what AsyncMessage
 * carries. The operation picks the command and the header names qualify it: Consumer::subscribe
 * sends operation 0 and adds DSSelector when a selector is set.
 */
#pragma once

#include "platform/remoting/AsyncMessage.h"

namespace kalvo::platform {

// A message to the broker itself: connect (ping), log in and out, subscribe, poll.
class CommandMessage : public AsyncMessage {
public:
    static constexpr std::string_view kAlias = "flex.messaging.messages.CommandMessage";

    // These numbers go onto the wire as they stand, so renumbering one would change the command
    // the other side reads.
    enum Operation : int32_t {
        SUBSCRIBE_OPERATION = 0,
        UNSUBSCRIBE_OPERATION = 1,
        POLL_OPERATION = 2,
        CLIENT_SYNC_OPERATION = 4,
        CLIENT_PING_OPERATION = 5,
        CLUSTER_REQUEST_OPERATION = 7,
        LOGIN_OPERATION = 8,
        LOGOUT_OPERATION = 9,
        SUBSCRIPTION_INVALIDATE_OPERATION = 10,
        MULTI_SUBSCRIBE_OPERATION = 11,
        DISCONNECT_OPERATION = 12,
        TRIGGER_CONNECT_OPERATION = 13,
        UNKNOWN_OPERATION = 10000,
    };

    static constexpr std::string_view SELECTOR_HEADER = "DSSelector";
    static constexpr std::string_view CREDENTIALS_CHARSET_HEADER = "DSCredentialsCharset";
    static constexpr std::string_view MESSAGING_VERSION = "DSMessagingVersion";
    static constexpr std::string_view ADD_SUBSCRIPTIONS = "DSAddSub";
    static constexpr std::string_view REMOVE_SUBSCRIPTIONS = "DSRemSub";
    static constexpr std::string_view SUBTOPIC_SEPARATOR = "_;_";
    static constexpr std::string_view NEEDS_CONFIG_HEADER = "DSNeedsConfig";

    CommandMessage() = default;
    explicit CommandMessage(int32_t op) : operation(op) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A plain int32_t rather than Operation, so a number read from the wire that has no enumerator
    // is still kept unchanged.
    int32_t operation = UNKNOWN_OPERATION;
};

using CommandMessagePtr = std::shared_ptr<CommandMessage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::CommandMessage;
using platform::CommandMessagePtr;
}  // namespace kalvo
