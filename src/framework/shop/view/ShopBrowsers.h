/*
 * Declares browse views in which data flows one way: setPageableData hands the data to the page
 * bar and marks the tiles as stale, and the next properties pass puts the current page into them.
 * Subclasses steer this by overriding refreshProducts, and the inventory views also through the
 * renderer they return. The tile list and the page bar exist only after createChildren, while data
 * may be set before that.
 */
#pragma once

#include <memory>

#include "framework/shop/view/ShopProductsTile.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/model/IPageableData.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo {

class ILineItem;

// Lets a caller set and read the flag without knowing the browser class; CatalogBrowser merely
// stores it and starts no update.
class ICatalogBrowser {
public:
    virtual ~ICatalogBrowser() = default;
    virtual bool displayCoinsDimesSelector() const = 0;
    virtual void setDisplayCoinsDimesSelector(bool v) = 0;
};

// The base of the browse views: a tile list of the current page of its pageable data with the
// page bar below; it shows each new page when the data signal a change.
class ShopBrowser : public platform::VBox {
public:
    ShopBrowser();
    ~ShopBrowser() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const IPageableDataPtr& pageableData() const { return pageableData_; }
    virtual void setPageableData(IPageableDataPtr data);
    // Null until createChildren has run, as is the pager.
    const ShopProductsTilePtr& tileList() const { return tiles_; }
    const PageableDataPagerPtr& pager() const { return pager_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    // Shows the data's current page.
    virtual void refreshProducts();
    // The data changed: its page is shown again.
    void productsChanged();

    ShopProductsTilePtr tiles_;
    PageableDataPagerPtr pager_;
    IPageableDataPtr pageableData_;
    // True from a change until the next commitProperties. Code that sets it must also call
    // invalidateProperties, as the flag alone asks for no pass.
    bool refreshProductsChanged_ = false;

private:
    Subscription changes_;
};

class CatalogBrowser : public ShopBrowser, public ICatalogBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    bool refreshProductsChanged() const { return refreshProductsChanged_; }
    // The shown page is taken again at the next validation.
    void invalidateProducts();
    bool displayCoinsDimesSelector() const override { return displayCoinsDimesSelector_; }
    void setDisplayCoinsDimesSelector(bool v) override { displayCoinsDimesSelector_ = v; }

private:
    bool displayCoinsDimesSelector_ = false;
};

// Behaves exactly as its base; only its class info differs.
class DirectPurchaseBrowser : public CatalogBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Owned items, with a notice while there are none.
class InventoryBaseBrowser : public ShopBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Null data count as having no items, just as an empty page does.
    virtual bool hasNoItems(const IPageableDataPtr& data) const;
    // Asked once, while the children are created, so a different answer later has no effect; null
    // keeps the renderer the tile list already has.
    virtual ItemRendererFactoryPtr getItemRendererClass() const;
    virtual Text getBreadCrumbStartLabel() const;
    const std::shared_ptr<ArrayCollection>& filteredSelectedTags() const { return filteredSelectedTags_; }
    // Keeps the tags only: neither the shown page nor the data is touched.
    void setFilteredSelectedTags(std::shared_ptr<ArrayCollection> tags) { filteredSelectedTags_ = std::move(tags); }
    const std::shared_ptr<platform::Label>& noItemsLabel() const { return noItems_; }

protected:
    void createChildren() override;
    void refreshProducts() override;

private:
    std::shared_ptr<ArrayCollection> filteredSelectedTags_;
    std::shared_ptr<platform::Label> noItems_;
};

class InventoryBrowser : public InventoryBaseBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<ILineItem>& currentMarkedLineItem() const { return currentMarkedLineItem_; }
    // Shares ownership, so the item stays alive while it is marked; null clears the mark. The
    // tiles are not refreshed.
    void setCurrentMarkedLineItem(std::shared_ptr<ILineItem> item) { currentMarkedLineItem_ = std::move(item); }

private:
    std::shared_ptr<ILineItem> currentMarkedLineItem_;
};

}  // namespace kalvo
