/*
 * Feeds one page of functional items to the tiles and has their products fetched. A change
 * reported by the pageable data leads to pageChanged(), which gathers the skus of the current page
 * and hands them to the product cache of the host. The host is held weakly and is also given to
 * the tile factory, so the browser and its tiles ask the same object.
 */
#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowser.h"

#include "callproxy/CallProxy.h"
#include "module/shopFurniture/ShopFurniture.texts.h"
#include "module/shopFurniture/functional/FunctionalItemData.h"
#include "module/shopFurniture/functional/FunctionalItemProductItemRenderer.h"
#include "module/shopFurniture/functional/IFunctionalItemTileHost.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/model/ArrayCollectionPageableData.h"

namespace kalvo {

ShopFurnitureFunctionalItemsBrowser::ShopFurnitureFunctionalItemsBrowser() = default;
ShopFurnitureFunctionalItemsBrowser::~ShopFurnitureFunctionalItemsBrowser() = default;

void ShopFurnitureFunctionalItemsBrowser::setPageableData(IPageableDataPtr data) {
    // The former list is let go first, so its later changes no longer start requests here; with
    // null data no subscription remains.
    pageChanges_.reset();
    InventoryBaseBrowser::setPageableData(data);
    if (!data) return;
    pageChanges_ =
        data->addEventListener(Text(IPageableData::CHANGE),
                               weakly(this, &ShopFurnitureFunctionalItemsBrowser::pageChanged), platform::weakOf(this));
}

void ShopFurnitureFunctionalItemsBrowser::pageChanged() {
    if (!pageableData_) return;
    auto skus = std::make_shared<ArrayCollection>();
    for (const Value& item : pageableData_->data()->items())
        if (auto entry = item.as<FunctionalItemData>()) skus->addItem(Value(entry->sku()));
    if (skus->length() == 0) return;
    // The cache fetches, in one request, only what it neither holds nor is fetching.
    auto host = host_.lock();
    // Without a living host or a product cache the page's request is skipped, and the next page
    // change tries again.
    if (auto cache = host ? host->products() : std::nullopt) cache->setProductSkus(skus);
}

// An empty page does not count as an empty list here: the answer comes from allItems(), and a list
// whose allItems() is still null is not yet called empty. Other kinds of pageable data get the
// base class's answer.
bool ShopFurnitureFunctionalItemsBrowser::hasNoItems(const IPageableDataPtr& data) const {
    auto paged = std::dynamic_pointer_cast<ArrayCollectionPageableData>(data);
    if (!paged) return InventoryBaseBrowser::hasNoItems(data);
    return paged->allItems() && paged->allItems()->length() == 0;
}

ItemRendererFactoryPtr ShopFurnitureFunctionalItemsBrowser::getItemRendererClass() const {
    return FunctionalItemProductItemRenderer::factory(host_);
}

void ShopFurnitureFunctionalItemsBrowser::setHost(std::weak_ptr<IFunctionalItemTileHost> host) {
    host_ = std::move(host);
    // Tiles made before take the new host with the list's next tiles.
    if (tiles_) tiles_->setItemRenderer(getItemRendererClass());
}

Text ShopFurnitureFunctionalItemsBrowser::getBreadCrumbStartLabel() const {
    return texts::shopFurniture::functionalItemsLabel();
}

}  // namespace kalvo
