#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ClientInteractionProduct;
class ShopService;

// The member "UserInteractionController" of "com.kalvo::UserInteraction": every interaction a
// user sends to another (a cake thrown, roses, a party) goes through it. It keeps the list of
// interaction products, decides here whether a send may go out (the product, VIP, both avatars in
// the room, 15 s per sender and recipient) and asks the shop to buy and send it in one call.
class UserInteractionController : public ControllerMediator, public IUserInteraction {
public:
    static constexpr std::string_view NAME = "UserInteractionController";
    static constexpr int64_t COOLDOWN_MS = 15000;
    static constexpr std::string_view PENDING_MESSAGE = "InteractionProducts pending!";
    static constexpr std::string_view VIP_OFFER_PAGE = "/Client/topToolbar/VIP/Open";

    UserInteractionController();
    ~UserInteractionController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserInteraction::desc}; }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<DictionaryCollection> getInteractionProducts() override;
    bool interactionIsBuyAndSendable(Text interactionId) override;
    std::shared_ptr<ClientInteractionSendResult> buyAndSendInteraction(Text interactionId,
                                                                       int32_t recipientProfileId) override;

    // The client clock of the last send per "sender-recipient".
    const std::map<std::string, int64_t>& proceededInteractions() const { return proceededInteractions_; }

private:
    bool isSendable(const std::shared_ptr<DictionaryCollection>& products, const Text& id);
    bool hasPrivilege(std::string_view privilege);
    void productsArrived(const Value& answer);
    void productsFailed(const Value& fault);
    void sendArrived(const Value& answer);
    void sendFailed(const Value& fault);
    void openVipOffer();

    std::shared_ptr<DictionaryCollection> products_;
    std::optional<ItemPendingError> pending_;
    std::map<std::string, int64_t> proceededInteractions_;
    std::shared_ptr<ShopService> shopService_;
};

}  // namespace kalvo
