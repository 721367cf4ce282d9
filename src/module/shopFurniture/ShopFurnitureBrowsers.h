#pragma once

#include "framework/shop/view/ShopBrowsers.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The furniture shop's browsers: each page shown has its interactive objects fetched ahead,
// when the paged data signal a change (the owned items' browser also at once).
class ShopFurnitureCatalogBrowser : public CatalogBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPageableData(IPageableDataPtr data) override;

private:
    Subscription prefetch_;
};

class ShopFurnitureInventoryBrowser : public InventoryBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPageableData(IPageableDataPtr data) override;

private:
    Subscription prefetch_;
};

class ShopFurnitureDirectPurchaseBrowser : public DirectPurchaseBrowser {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setPageableData(IPageableDataPtr data) override;

private:
    Subscription prefetch_;
};

}  // namespace kalvo
