#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/shop/controller/ShopController.h"

namespace kalvo {

class CallProxy;
class IProduct;
class ShopProxy;
struct ShopViewMediatorClassDefinitions;

// The controller of the furniture shop: the owned room items it lists (with the own room's edit
// tags), the fame points shown for a selected product, and what follows a purchase. In the own
// room the bought item goes onto the cursor near the own avatar (or onto the queue bar while that
// is in use); anywhere else a notice goes to the alert stack.
class ShopFurnitureController : public ShopController {
public:
    static constexpr const char* MISSING_FACADE = "missing facade";
    static constexpr std::string_view ROOM_MODEL = "Model";
    static constexpr std::string_view ROOM_EDITOR = "RoomEditorMediator";

    ShopFurnitureController();
    ~ShopFurnitureController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    void productSelected(std::shared_ptr<IProduct> product,
                         std::shared_ptr<platform::UIComponent> renderer = nullptr) override;
    // lineItem is the bought (or chosen owned) item; without one the shop's current line item.
    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag = false,
                                 std::shared_ptr<ArrayCollection> lineItems = nullptr,
                                 std::shared_ptr<ILineItem> lineItem = nullptr) override;
    void lineItemRemoved(std::shared_ptr<ILineItem> lineItem) override;
    void productIdWithCountRemoved(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                   std::vector<int32_t> lineItemIds) override;

    bool itemQueueIsUsed() const { return itemQueueIsUsed_; }

    // The furniture shop's views, its preview and its home value panel.
    static void useFurnitureSubviews(ShopViewMediatorClassDefinitions& classes);
    // Whether the room id ("0-<owner>-<slot>") is the own room of the profile.
    static bool isOwnRoom(std::string_view roomId, int32_t profileId);
    // Whether a bought item shows the home-value reward: bought now, no pet, a home value or price.
    static bool throwsHomeValue(bool flag, const ILineItem* item);

private:
    // With the resolved factory context.
    void placeOrQueue(const std::shared_ptr<ILineItem>& item, bool throwHomeValue, const std::vector<Value>& proxies);
    // With the resolved alert context.
    void sendBoughtNotice(const std::shared_ptr<ILineItem>& item, const std::vector<Value>& proxies);
    void removeFromTrash(int32_t lineItemId) const;

    bool itemQueueIsUsed_ = false;
    std::shared_ptr<CallProxy> factory_;
};

}  // namespace kalvo
