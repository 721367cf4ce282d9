/*
 * Decides whether a user may send an interaction and, if so, makes the shop call. The checks go
 * from product to membership to room to cooldown, and the first that fails sets the result. The
 * send time is written before the call, and two paths take it back: the catch block when the call
 * throws, and the fault callback when the service refuses later. That callback gets the cooldown
 * map as a weak pointer, so it does not keep it alive.
 */
#include "domain/catalogue/InteractionSender.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "platform/log/Swallow.h"

namespace kalvo {

InteractionSender::InteractionSender(const Clock& clock, InteractionSendContext& context)
    : clock_(clock), context_(context) {}

bool InteractionSender::isVipStatus(const Text& vipStatus) {
    // The two HIDDEN values count as membership too, so such a sender passes the VIP check in
    // send.
    return vipStatus == "VIP" || vipStatus == "GOLD_VIP" || vipStatus == "HIDDEN" || vipStatus == "HIDDEN_GOLD";
}

void InteractionSender::prune(int64_t now) {
    auto& sent = cooldowns_->sentAt;
    // An entry goes once its age reaches COOLDOWN_MS: one sent at 1000 stays at 15999 and is
    // erased at 16000. erase hands back the next iterator, so the loop never steps from a removed
    // entry.
    for (auto it = sent.begin(); it != sent.end();) {
        it = now - it->second >= COOLDOWN_MS ? sent.erase(it) : std::next(it);
    }
}

std::shared_ptr<ClientInteractionSendResult> InteractionSender::send(const ClientInteractionProduct* product,
                                                                     int32_t senderId, int32_t recipientId) {
    if (!product) return ClientInteractionSendResult::FAULT;
    // 1. Trashed, or hidden from those who may not edit objects.
    if (product->trash() || (product->hidden() && !context_.senderHasPrivilege(EDIT_OBJECTS)))
        return ClientInteractionSendResult::FAULT_PRODUCT_IS_HIDDEN_OR_TRASH;
    // 2. For VIP members only.
    if (product->isVip() && !isVipStatus(context_.senderVipStatus()) && !context_.senderHasPrivilege(EDIT_OBJECTS)) {
        context_.openVipMembershipDialog();
        return ClientInteractionSendResult::FAULT_SENDER_NEEDS_VIP;
    }
    const Pair pair{senderId, recipientId};
    // Lives outside the try so that the catch block can tell whether this call wrote the entry. A
    // throw before that point must leave the wait of an earlier send alone.
    bool recorded = false;
    int64_t now = 0;
    try {
        // 3. Both avatars must stand in the sender's room.
        if (!context_.hasRoomContext()) return ClientInteractionSendResult::FAULT;
        auto senderPosition = context_.avatarPosition(senderId);
        auto recipientPosition = context_.avatarPosition(recipientId);
        if (!senderPosition || !recipientPosition) return ClientInteractionSendResult::FAULT;
        // 4. Once per 15 s for one sender and one recipient.
        now = clock_.nowMs();
        prune(now);
        auto& sent = cooldowns_->sentAt;
        if (auto it = sent.find(pair); it != sent.end() && now - it->second < COOLDOWN_MS)
            return ClientInteractionSendResult::FAULT_RECEIVER_IN_COOLDOWN;
        // 5. Record the time, then call.
        sent[pair] = now;
        recorded = true;
        std::weak_ptr<Cooldowns> weak = cooldowns_;
        context_.buyAndSendInteraction(product->sku(), recipientId, std::move(senderPosition),
                                       std::move(recipientPosition), weakly(weak, [pair, now](Cooldowns* cooldowns) {
                                           // Only the wait this send set: a later send keeps its own.
                                           auto it = cooldowns->sentAt.find(pair);
                                           // With a send at 1000 and another at 16000, a fault for
                                           // the first finds 16000 under the pair and leaves it.
                                           if (it != cooldowns->sentAt.end() && it->second == now)
                                               cooldowns->sentAt.erase(it);
                                       }));
        return ClientInteractionSendResult::SUCCESS;
    } catch (...) {
        // 6. The call was not made: nothing to wait for.
        swallow("com.kalvo.domain.catalogue.InteractionSender",
                "the interaction was not sent, the caller gets a fault");
        if (recorded) cooldowns_->sentAt.erase(pair);
        return ClientInteractionSendResult::FAULT_EXCEPTION;
    }
}

}  // namespace kalvo
