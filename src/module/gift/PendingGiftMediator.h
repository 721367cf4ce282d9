#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class UserToUserGiftModal;

// The member "PendingGiftManager" of "com.kalvo::GiftManager": accepts received gifts at the gift
// service, one acceptance per gift at a time, and has the inventory mark the item made from an
// accepted gift (which opens the shop that shows it), then tidies the gift's notification.
class PendingGiftMediator : public ControllerMediator, public IPendingGiftMediator {
public:
    static constexpr std::string_view NAME = "PendingGiftManager";
    static constexpr std::string_view NULL_INVENTORY_TAG = "IllegalState.nullInventoryTag";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IPendingGiftMediator::desc};
    }
    void initialize() override;
    void dispose() override {}

    void acceptGift(std::shared_ptr<Gift> gift, bool hideGiftFlow) override;

    // The gift ids whose acceptance is at the server, oldest first.
    const std::vector<int32_t>& pendingGiftAccepts() const { return pendingGiftAccepts_; }

    // Marks the gift's item and updates its notification; the dialog of a user's gift calls it.
    void giftDialogClosed(const std::shared_ptr<UserToUserGiftModal>& dialog);
    void finishAcceptance(const std::shared_ptr<ILineItem>& lineItem, const std::shared_ptr<Gift>& gift);

private:
    void accepted(const std::shared_ptr<Gift>& gift, bool hideGiftFlow, const Value& answer);
    void refused(const std::shared_ptr<Gift>& gift, const Value& fault);
    void forget(int32_t giftProjectId);
    void logMissingTag(const std::shared_ptr<Gift>& gift);
    bool socialDialogAvailable() const;

    std::vector<int32_t> pendingGiftAccepts_;
    std::shared_ptr<CallProxy> inventory_;
};

}  // namespace kalvo
