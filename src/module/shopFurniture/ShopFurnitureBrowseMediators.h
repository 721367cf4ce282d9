#pragma once

#include <memory>
#include <vector>

#include "framework/shop/controller/ShopBrowseMediators.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class KalvoWindow;
class TileBubbles;

// The furniture shop's views: the interactive-object bubble on their tiles, their interactive
// objects fetched ahead page by page, and the buying or inserting text on the purchase button.
class ShopFurnitureIntroBrowseMediator : public ShopIntroBrowseMediator {
public:
    ShopFurnitureIntroBrowseMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;

private:
    // Only the first hot-items container of the intro page is fetched ahead.
    void prefetchHotItems();
    std::shared_ptr<TileBubbles> bubbles_;
};

class ShopFurnitureCatalogBrowseMediator : public ShopCatalogBrowseMediator {
public:
    ShopFurnitureCatalogBrowseMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;
    UIFactory UIClass() const override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    const std::shared_ptr<TileBubbles>& bubbles() const { return bubbles_; }

private:
    std::shared_ptr<TileBubbles> bubbles_;
};

class ShopFurnitureInventoryBrowseMediator : public ShopInventoryBrowseMediator {
public:
    ShopFurnitureInventoryBrowseMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;
    UIFactory UIClass() const override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    // The moved items that the answers of the aggregated deletion running now reported so far.
    const ValueList& lineItemMoveInfos() const { return lineItemMoveInfos_; }
    // The move dialogs shown now, oldest first.
    std::vector<std::shared_ptr<KalvoWindow>> moveInfoWindows() const;

protected:
    void onLineItemRemove(InventoryItemEvent& event) override;
    void lineItemRemoveResult(std::shared_ptr<ILineItem> lineItem, const Value& result) override;
    void deleteInventoryItemsByProductIdWithCount(KalvoVMDataEvent& event) override;
    void lineItemProductIdWithCountRemoveResult(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                                const Value& result) override;
    void finishDeleteAggregation() override;

private:
    struct MoveDialog {
        std::shared_ptr<KalvoWindow> window;
        std::vector<Subscription> events;
    };
    // Lists the moved items in the room's modal dialog of moved items, until it is closed.
    void showMoveInfos(ValueList infos);
    void moveDialogClosed(const KalvoWindow* window);

    std::shared_ptr<TileBubbles> bubbles_;
    ValueList lineItemMoveInfos_;
    std::vector<MoveDialog> moveDialogs_;
};

class ShopFurnitureDirectPurchaseBrowseMediator : public ShopDirectPurchaseBrowseMediator {
public:
    ShopFurnitureDirectPurchaseBrowseMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;
    UIFactory UIClass() const override;

private:
    std::shared_ptr<TileBubbles> bubbles_;
};

class ShopAdminFurnitureBrowseMediator : public ShopAdminBrowseMediator {
public:
    ShopAdminFurnitureBrowseMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

private:
    std::shared_ptr<TileBubbles> bubbles_;
};

// The owned items' menu: its functional-items entry switches the shop to the functional items.
class ShopFurnitureInventoryMenuMediator : public ShopInventoryMenuMediator {
public:
    static constexpr std::string_view FUNCTIONAL_ITEMS_TAG = "virtual:functionalitems";
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

protected:
    void rootTagSelectedHandler(ShopTagEvent& event) override;
};

}  // namespace kalvo
