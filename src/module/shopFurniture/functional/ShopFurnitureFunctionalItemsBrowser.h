#pragma once

#include <memory>

#include "framework/shop/view/ShopBrowsers.h"

namespace kalvo {

class IFunctionalItemTileHost;

// The functional items' browse view: their tiles, 25 a page. Each new page asks the product
// cache for the products of its skus in one request; the empty notice follows the whole list.
class ShopFurnitureFunctionalItemsBrowser : public InventoryBaseBrowser {
public:
    ShopFurnitureFunctionalItemsBrowser();
    ~ShopFurnitureFunctionalItemsBrowser() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setPageableData(IPageableDataPtr data) override;
    bool hasNoItems(const IPageableDataPtr& data) const override;
    ItemRendererFactoryPtr getItemRendererClass() const override;
    Text getBreadCrumbStartLabel() const override;

    // Where the browser and its tiles find the products and the bubbles (the browse mediator).
    void setHost(std::weak_ptr<IFunctionalItemTileHost> host);

private:
    void pageChanged();

    std::weak_ptr<IFunctionalItemTileHost> host_;
    Subscription pageChanges_;
};

}  // namespace kalvo
