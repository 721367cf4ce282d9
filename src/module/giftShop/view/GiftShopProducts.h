#pragma once

#include <memory>

#include "module/giftShop/model/PageableGiftData.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class PageableDataPager;
class IShopProductsTile;
}  // namespace kalvo

namespace kalvo::giftShop {

// The products page of the gift shop: the product tiles of the current page and, under them,
// the pager with page numbers and links to the first and the last page.
class GiftShopProducts : public platform::Canvas {
public:
    GiftShopProducts();
    ~GiftShopProducts() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const PageableGiftDataPtr& pageableGiftData() const { return data_; }
    void setPageableGiftData(PageableGiftDataPtr data);

    const std::shared_ptr<IShopProductsTile>& productsTile() const { return tile_; }
    const std::shared_ptr<PageableDataPager>& pager() const { return pager_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void pageChanged();

    PageableGiftDataPtr data_;
    std::shared_ptr<IShopProductsTile> tile_;
    std::shared_ptr<PageableDataPager> pager_;
    Subscription dataChanges_;
};

}  // namespace kalvo::giftShop
