#include "module/giftShop/view/GiftShopProducts.h"

#include <algorithm>

#include "framework/shop/view/IShopProductsTile.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo::giftShop {

namespace {
constexpr double PAGER_HEIGHT = 26;
}

GiftShopProducts::GiftShopProducts() {
    setName(Text("giftShopProducts"));
    // The tiles and the pager are laid out to the page's size: the page itself never scrolls.
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    tile_ = IShopProductsTile::create();
    tile_->component().setName(Text("productsTile"));
    tile_->setScrollBarsEnabled(false);
    pager_ = std::make_shared<PageableDataPager>();
    pager_->setName(Text("pager"));
    pager_->setHasNumbersToPage(true);
    pager_->setHasFirstAndLastPageLink(true);
}

GiftShopProducts::~GiftShopProducts() = default;

void GiftShopProducts::createChildren() {
    platform::Canvas::createChildren();
    addChild(std::dynamic_pointer_cast<platform::DisplayObject>(tile_->component().shared_from_this()));
    addChild(pager_);
}

void GiftShopProducts::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // The pager is as tall as its links, so that it never scrolls them.
    const double pagerHeight = std::max(PAGER_HEIGHT, pager_->getExplicitOrMeasuredHeight());
    tile_->component().move(0, 0);
    tile_->component().setActualSize(w, h - pagerHeight);
    pager_->move(0, h - pagerHeight);
    pager_->setActualSize(w, pagerHeight);
}

void GiftShopProducts::setPageableGiftData(PageableGiftDataPtr data) {
    dataChanges_.reset();
    data_ = std::move(data);
    pager_->setPageableData(data_);
    if (data_) dataChanges_ = data_->addEventListener(Text("change"), weakly(this, &GiftShopProducts::pageChanged));
    pageChanged();
}

void GiftShopProducts::pageChanged() {
    // The tiles show the page's current items; a new page gives a new list.
    tile_->setItemList(data_ && data_->data() ? data_->data() : std::make_shared<ArrayCollection>());
}

}  // namespace kalvo::giftShop
