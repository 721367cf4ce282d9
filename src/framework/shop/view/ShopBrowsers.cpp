/*
 * Fills a tile list and a page bar from pageable data. New data or a change signal only sets a
 * flag and asks for a properties pass; commitProperties then calls the virtual refreshProducts
 * once, however many changes came before it. The inventory variant extends that refresh to show or
 * hide its notice.
 */
#include "framework/shop/view/ShopBrowsers.h"

#include "framework/shop/Shop.texts.h"
#include "framework/shop/view/ShopItemRenderers.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

ShopBrowser::ShopBrowser() = default;
ShopBrowser::~ShopBrowser() = default;

void ShopBrowser::createChildren() {
    VBox::createChildren();
    tiles_ = std::make_shared<ShopProductsTile>();
    tiles_->setPercentWidth(100);
    tiles_->setPercentHeight(100);
    pager_ = std::make_shared<PageableDataPager>();
    addChild(tiles_);
    addChild(pager_);
    // Data set before the children existed could not reach the page bar, so it gets them here; the
    // flag below does the same for the tiles.
    if (pageableData_) pager_->setPageableData(pageableData_);
    refreshProductsChanged_ = true;
    invalidateProperties();
}

void ShopBrowser::productsChanged() {
    refreshProductsChanged_ = true;
    invalidateProperties();
}

void ShopBrowser::setPageableData(IPageableDataPtr data) {
    // The old data's subscription goes first, so a null argument leaves none behind.
    changes_.reset();
    pageableData_ = std::move(data);
    if (pageableData_) {
        std::weak_ptr<ShopBrowser> weak = std::static_pointer_cast<ShopBrowser>(shared_from_this());
        changes_ =
            pageableData_->addEventListener(Text(IPageableData::CHANGE), weakly(weak, &ShopBrowser::productsChanged));
    }
    if (pager_) pager_->setPageableData(pageableData_);
    refreshProductsChanged_ = true;
    invalidateProperties();
}

void ShopBrowser::commitProperties() {
    VBox::commitProperties();
    if (!refreshProductsChanged_) return;
    // Cleared before the refresh, so a change signalled while it runs stays marked for a further
    // pass.
    refreshProductsChanged_ = false;
    refreshProducts();
}

void ShopBrowser::refreshProducts() {
    if (tiles_) tiles_->setItemList(pageableData_ ? pageableData_->data() : nullptr);
}

void CatalogBrowser::invalidateProducts() {
    refreshProductsChanged_ = true;
    invalidateProperties();
}

void InventoryBaseBrowser::createChildren() {
    ShopBrowser::createChildren();
    noItems_ = std::make_shared<platform::Label>();
    noItems_->setText(texts::shop::noOwnedItems());
    noItems_->setVisible(false);
    // Index 0 puts the notice above the tiles; it stays hidden until the first refresh decides.
    addChildAt(noItems_, 0);
    if (auto renderer = getItemRendererClass()) tiles_->setItemRenderer(renderer);
}

Text InventoryBaseBrowser::getBreadCrumbStartLabel() const {
    return texts::shop::allItems();
}

bool InventoryBaseBrowser::hasNoItems(const IPageableDataPtr& data) const {
    return !data || data->data()->length() == 0;
}

ItemRendererFactoryPtr InventoryBaseBrowser::getItemRendererClass() const {
    return ShopItemRenderers::productItemRenderer();
}

void InventoryBaseBrowser::refreshProducts() {
    ShopBrowser::refreshProducts();
    if (noItems_) noItems_->setVisible(hasNoItems(pageableData_));
}

}  // namespace kalvo
