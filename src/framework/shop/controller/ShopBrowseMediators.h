#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/shop/controller/ShopSubviewMediator.h"
#include "platform/value/Responder.h"

namespace kalvo {

class AbstractPageableData;
class CatalogBrowser;
class ILineItem;
class InventoryBrowser;
class InventoryItemEvent;
class KalvoVMDataEvent;
class ProductIdWithCount;
class ShopItemEvent;
namespace platform {
class Event;
}

// The base of the browse views: a press on a tile of its panel picks the tile's data (a product
// goes to productSelected, an owned item to lineItemSelected), except while a purchase runs.
class ShopBrowseMediator : public ShopSubviewMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    // The label from the shop's bundle: "purchaseButton".
    void updatePurchaseButtonLabel() override;
    // Fetches the first page again.
    virtual void reload();
    const std::shared_ptr<AbstractPageableData>& pageableData() const { return pageableData_; }

protected:
    virtual void itemPressed(ShopItemEvent& event);
    // The data the panel pages; made once the shop's configuration is in.
    virtual std::shared_ptr<AbstractPageableData> createPageableData() { return nullptr; }
    std::shared_ptr<AbstractPageableData> pageableData_;

private:
    // Makes the pages and hands them to the panel: at initialize, or once the shop is ready.
    void showPages();
    std::vector<Subscription> panelEvents_;
};

// Pages of the catalogue filtered by the catalogue tags.
class ShopCatalogBrowseMediator : public ShopBrowseMediator {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 25;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    UIFactory UIClass() const override;

protected:
    std::shared_ptr<AbstractPageableData> createPageableData() override;
    void tagsChanged();
};

// The intro page: the start page's containers of the shop version.
class ShopIntroBrowseMediator : public ShopBrowseMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    UIFactory UIClass() const override;
    // Fetches the intro items when the model holds none.
    void loadIntroItems();
    void reload() override;

private:
    void introAnswered(const Value& answer);
    void introFaulted();
    void showIntroItems();
    bool loading_ = false;
};

// The products of a direct purchase.
class ShopDirectPurchaseBrowseMediator : public ShopBrowseMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void initialize() override;
    UIFactory UIClass() const override;

private:
    void productsAnswered(const Value& answer);
    void showProducts();
    std::shared_ptr<ArrayCollection> products_;
};

// Search results for administrators.
class ShopAdminBrowseMediator : public ShopCatalogBrowseMediator {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The owned items of the shop's inventory tag filtered by the inventory tags, the marked items
// and the deletions.
class ShopInventoryBrowseMediator : public ShopBrowseMediator {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 25;
    // The two texts of an aggregated deletion that the server takes as they are.
    static constexpr const char* DELETE_FIRST = "all";
    static constexpr const char* DELETE_SECOND = "inventory";
    // A KalvoVMDataEvent of this type (data: one ProductIdWithCount or a list of them), bubbling
    // to the panel, deletes those aggregated entries.
    static constexpr const char* DELETE_AGGREGATION = "deleteInventoryItemsByProductIdWithCount";
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    // The label from the shop's bundle: "insertButton".
    void updatePurchaseButtonLabel() override;

    // Shows the marked items of the shop's tag one by one.
    void checkMarkedLineItems();

protected:
    std::shared_ptr<AbstractPageableData> createPageableData() override;
    virtual void applyMarkedLineItem(std::shared_ptr<ILineItem> lineItem);
    virtual void onLineItemRemove(InventoryItemEvent& event);
    // The line item is bound first, the answer follows.
    virtual void lineItemRemoveResult(std::shared_ptr<ILineItem> lineItem, const Value& result);
    virtual void deleteInventoryItemsByProductIdWithCount(KalvoVMDataEvent& event);
    virtual void lineItemProductIdWithCountRemoveResult(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                                        const Value& result);
    virtual void finishDeleteAggregation();

private:
    void tagsChanged();
    void removeFaulted(const Value& fault);
    std::vector<Subscription> removeEvents_;
    int pendingAggregatedDeletions_ = 0;
};

}  // namespace kalvo
