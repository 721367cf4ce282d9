#include "module/shopFurniture/ShopFurnitureBrowsers.h"

#include "module/shopFurniture/InteractiveObjectPrefetch.h"

namespace kalvo {

namespace {

void prefetchPage(const IPageableData& data) {
    if (const auto& page = data.data()) prefetchInteractiveObjects(page->items());
}

// The page's prefetch on every change of the paged data.
Subscription prefetchOnChange(const IPageableDataPtr& data) {
    if (!data) return {};
    std::weak_ptr<IPageableData> weak = data;
    return data->addEventListener(Text(IPageableData::CHANGE), [weak](platform::Event&) {
        if (auto held = weak.lock()) prefetchPage(*held);
    });
}

}  // namespace

void ShopFurnitureCatalogBrowser::setPageableData(IPageableDataPtr data) {
    prefetch_.reset();
    CatalogBrowser::setPageableData(data);
    prefetch_ = prefetchOnChange(data);
}

void ShopFurnitureInventoryBrowser::setPageableData(IPageableDataPtr data) {
    prefetch_.reset();
    InventoryBrowser::setPageableData(data);
    prefetch_ = prefetchOnChange(data);
    if (data) prefetchPage(*data);
}

void ShopFurnitureDirectPurchaseBrowser::setPageableData(IPageableDataPtr data) {
    prefetch_.reset();
    DirectPurchaseBrowser::setPageableData(data);
    prefetch_ = prefetchOnChange(data);
}

}  // namespace kalvo
