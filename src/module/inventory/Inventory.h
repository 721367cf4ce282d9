#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "domain/catalogue/TemporaryLineItemIds.h"
#include "platform/loop/EventLoop.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AvatarConfigImpl;
class CallProxy;
class IUserData;
class InventoryShopState;
class PurchaseOperationData;
class ShopService;

// The member "Inventory" of "com.kalvo::Inventory": the client's one buyer of owned items. At most
// one purchase is at the server at a time; purchases asked for meanwhile wait, first in first out,
// and run with their arguments as given once the one before has answered its caller. It also maps
// product types to inventory tags, packages products as items not yet owned, deletes owned items,
// tells the room's other users what was bought, keeps one shop state per tag, marks owned items
// and opens the shop that shows them.
class Inventory : public ControllerMediator, public IInventory {
public:
    static constexpr std::string_view NAME = "Inventory";
    static constexpr std::string_view LINE_ITEM_ALIAS = "com.kalvo.domain.LineItem";
    static constexpr std::string_view INSUFFICIENT_CREDIT = "IllegalState.InsufficientCredit";
    static constexpr std::string_view UNIQUE_PRODUCT_BOUGHT =
        "IllegalArgument.Product count for unique product is reached";
    static constexpr std::string_view ILLEGAL_ARGUMENT = "IllegalArgument";
    static constexpr std::string_view UPDATE_FAULT = "IllegalState.LineItemUpdateFault";
    static constexpr std::string_view PURCHASE_MESSAGE_TYPE = "com.kalvo.service.chat.PurchaseNotificationMessage";
    static constexpr int32_t PURCHASE_FAILED = 29;
    static constexpr int32_t EMPTY_ANSWER_DELAY = 50;
    static constexpr std::string_view WORLD_SHOP = "WorldShop";

    // The own avatar's configuration as the worn-items check reads it: the configuration, or a
    // pending-data error while it loads; any other error counts as a failed load. firstRead is
    // true on the first read of a check, which fetches the configuration afresh.
    using WornConfigurationSource = std::function<std::shared_ptr<AvatarConfigImpl>(bool firstRead)>;

    Inventory();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IInventory::desc}; }
    void initialize() override;
    void dispose() override;

    void removeLineItem(std::shared_ptr<IResponder> responder, std::shared_ptr<ILineItem> item) override;
    void removeLineItemsByProductIdWithCount(std::shared_ptr<IResponder> responder,
                                             std::shared_ptr<ProductIdWithCount> items, Text first,
                                             Text second) override;
    void purchase(Text tag, std::shared_ptr<ArrayCollection> items, std::shared_ptr<IResponder> responder,
                  std::shared_ptr<PurchaseType> type) override;
    void purchaseBundle(Text tag, std::shared_ptr<ILineItem> bundleItem, std::shared_ptr<ArrayCollection> subItems,
                        std::shared_ptr<IResponder> responder, std::shared_ptr<PurchaseType> type) override;
    void purchaseByRequest(Text tag, std::shared_ptr<ArrayCollection> requests, std::shared_ptr<IResponder> responder,
                           std::shared_ptr<PurchaseType> type) override;
    void buyFunctionalItem(Text sku, int32_t count, std::shared_ptr<IResponder> responder,
                           std::shared_ptr<PurchaseType> type, std::shared_ptr<ProductCurrency> currency) override;
    std::shared_ptr<LineItemId> getTemporaryLineItemId() override;
    std::shared_ptr<ILineItem> packageLineItem(std::shared_ptr<IProduct> product) override;
    Text getInventoryTag(std::shared_ptr<ProductType2> type) override;
    std::shared_ptr<IInventoryShopState> getShopState(Text tag) override;
    void markLineItem(std::shared_ptr<ILineItem> item, Text markSource, Text petId, bool flag) override;
    void getFunctionalItemCount(Text sku, std::shared_ptr<IResponder> responder) override;
    void incrementFunctionalItemCount(Text sku, int32_t amount, std::shared_ptr<IResponder> responder) override;
    void avatarCurrentlyWears(Text maleSkuList, Text femaleSkuList, std::shared_ptr<Function> yes,
                              std::shared_ptr<Function> no) override;

    // The inventory tag of a product type's name: "avatar", "pet" or "room" (also for none).
    static std::string_view inventoryTagOf(std::string_view type2);
    // Whether a configuration holds, for every ","-separated group of the list, one of the group's
    // "|"-separated skus.
    static bool wearsAll(AvatarConfigImpl& config, std::string_view skuList);

    void setWornConfigurationSource(WornConfigurationSource source) { wornConfiguration_ = std::move(source); }
    bool purchasePending() const { return purchasePending_; }

private:
    using Entry = std::function<void()>;
    // Queues the call when a purchase is at the server; true when it was queued.
    bool queued(Entry entry);
    // Takes the remote-call manager and the shop's stub when they are not there yet.
    bool connected();
    void setPurchasePending(bool pending);
    void sendPurchase(const std::shared_ptr<PurchaseOperationData>& record, const std::function<void()>& send);
    // The shop's "purchase" of a list of requests, answered to the record.
    void sendRequests(const std::shared_ptr<PurchaseOperationData>& record, Text tag, std::shared_ptr<Array> requests,
                      std::shared_ptr<PurchaseType> type);
    void answerEmptyLater(const std::shared_ptr<IResponder>& responder);

    void purchaseResult(const std::shared_ptr<PurchaseOperationData>& record, const Value& answer);
    void purchaseFault(const std::shared_ptr<PurchaseOperationData>& record, const Value& fault);
    void updateResult(const std::shared_ptr<PurchaseOperationData>& record, const Value& answer);
    void updateFault(const std::shared_ptr<PurchaseOperationData>& record, const Value& fault);
    void answerCaller(const std::shared_ptr<PurchaseOperationData>& record);
    void broadcast(const std::vector<std::shared_ptr<Object>>& notifications);
    void stopWithFatalError();

    std::shared_ptr<IUserData> authUser();
    int32_t ownProfileId();
    void openLastOwnRoom();
    void lastOwnRoomListed(const Value& answer);
    void roomsNotListed(const Value& fault);
    void changeToOwnRoom(uint32_t slot);
    void openShopContext(const Text& contextName, const Text& petId);
    void openRoomShop();
    void roomShopFactoryReady(const std::vector<Value>& proxies);

    void checkWorn(const Text& maleSkuList, const Text& femaleSkuList, const std::shared_ptr<Function>& yes,
                   const std::shared_ptr<Function>& no);
    void wornAnswer(const std::shared_ptr<Function>& callback);

    TemporaryLineItemIds temporaryLineItemIds_;
    bool purchasePending_ = false;
    bool draining_ = false;
    bool stopped_ = false;
    bool disposed_ = false;
    std::deque<Entry> queuedPurchases_;
    std::map<std::string, std::shared_ptr<InventoryShopState>> inventoryShopStates_;
    bool isLoadingAvatarConfig_ = false;
    bool configAsked_ = false;
    std::shared_ptr<CallProxy> rpc_;
    std::shared_ptr<ShopService> shop_;
    std::shared_ptr<IUserData> user_;
    WornConfigurationSource wornConfiguration_;
    std::vector<PendingTimer> timers_;
};

}  // namespace kalvo
