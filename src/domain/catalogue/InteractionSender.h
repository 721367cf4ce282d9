#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/loop/Clock.h"
#include "platform/value/Value.h"

namespace kalvo {

class ClientInteractionProduct;
class ClientInteractionSendResult;
class P2D;

// What sending an interaction reads about the sender and the room, and the shop call it makes.
class InteractionSendContext {
public:
    virtual ~InteractionSendContext() = default;

    virtual bool senderHasPrivilege(std::string_view privilege) = 0;
    // The sender's VipStatus text ("NONE", "VIP", ...); null while unknown.
    virtual Text senderVipStatus() = 0;
    virtual void openVipMembershipDialog() = 0;
    virtual bool hasRoomContext() = 0;
    // The position of a user's avatar in the sender's current room; null without one.
    virtual std::shared_ptr<P2D> avatarPosition(int32_t profileId) = 0;
    // The shop service's "buyAndSendInteraction"; onFault runs (later, on the loop) when the
    // service answers with a fault.
    virtual void buyAndSendInteraction(const Text& sku, int32_t recipientId, std::shared_ptr<P2D> senderPosition,
                                       std::shared_ptr<P2D> recipientPosition, std::function<void()> onFault) = 0;
};

// Buys an interaction and sends it to another user's avatar in the same room. The result comes at
// once: SUCCESS means the call was made, not that the purchase succeeded. One sender may send to
// one recipient once per 15 s; a call that fails clears the wait it set, so the user can try again.
class InteractionSender {
public:
    static constexpr int64_t COOLDOWN_MS = 15000;
    static constexpr std::string_view EDIT_OBJECTS = "EDIT_OBJECTS";

    InteractionSender(const Clock& clock, InteractionSendContext& context);

    // A null product (an unknown sku) gives FAULT.
    std::shared_ptr<ClientInteractionSendResult> send(const ClientInteractionProduct* product, int32_t senderId,
                                                      int32_t recipientId);

    // Whether the VipStatus text is one of a VIP member: an unknown or unset status is none.
    static bool isVipStatus(const Text& vipStatus);

private:
    using Pair = std::pair<int32_t, int32_t>;
    struct Cooldowns {
        std::map<Pair, int64_t> sentAt;
    };

    void prune(int64_t now);

    const Clock& clock_;
    InteractionSendContext& context_;
    // Shared with the fault callbacks, which may run after the sender is gone.
    std::shared_ptr<Cooldowns> cooldowns_ = std::make_shared<Cooldowns>();
};

}  // namespace kalvo
