/*
 * Ties the prefetch of interactive objects to the paged data of each browser. setPageableData
 * drops the subscription to the old data, lets the base class take the new data and then
 * subscribes to their changes, so only the current data trigger a prefetch.
 */
#include "module/shopFurniture/ShopFurnitureBrowsers.h"

#include "module/shopFurniture/InteractiveObjectPrefetch.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

void prefetchPage(const IPageableData& data) {
    // Data without a page yet are skipped.
    if (const auto& page = data.data()) prefetchInteractiveObjects(page->items());
}

// The page's prefetch on every change of the paged data.
Subscription prefetchOnChange(const IPageableDataPtr& data) {
    // Null data give an empty subscription, so setting null ends the prefetching.
    if (!data) return {};
    // A strong pointer in a listener that the data themselves hold would keep them alive.
    std::weak_ptr<IPageableData> weak = data;
    return data->addEventListener(Text(IPageableData::CHANGE),
                                  platform::weakly(weak, [](IPageableData* held) { prefetchPage(*held); }));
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
    // Covers a page that the data already hold, for which no change event may follow.
    if (data) prefetchPage(*data);
}

void ShopFurnitureDirectPurchaseBrowser::setPageableData(IPageableDataPtr data) {
    prefetch_.reset();
    DirectPurchaseBrowser::setPageableData(data);
    prefetch_ = prefetchOnChange(data);
}

}  // namespace kalvo
