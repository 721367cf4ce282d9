#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowser.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/shopFurniture/ShopFurniture.texts.h"
#include "module/shopFurniture/functional/FunctionalItemData.h"
#include "module/shopFurniture/functional/FunctionalItemProductItemRenderer.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "runtime/context/Contexts.h"
#include "uikit/model/ArrayCollectionPageableData.h"

namespace kalvo {

ShopFurnitureFunctionalItemsBrowser::ShopFurnitureFunctionalItemsBrowser() = default;
ShopFurnitureFunctionalItemsBrowser::~ShopFurnitureFunctionalItemsBrowser() = default;

void ShopFurnitureFunctionalItemsBrowser::setPageableData(IPageableDataPtr data) {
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
    if (auto cache = Contexts::available(contexts::HLOFIProductCache))
        cache->as<IProductCacheController>().setProductSkus(skus);
}

bool ShopFurnitureFunctionalItemsBrowser::hasNoItems(const IPageableDataPtr& data) const {
    auto paged = std::dynamic_pointer_cast<ArrayCollectionPageableData>(data);
    if (!paged) return InventoryBaseBrowser::hasNoItems(data);
    return paged->allItems() && paged->allItems()->length() == 0;
}

ItemRendererFactoryPtr ShopFurnitureFunctionalItemsBrowser::getItemRendererClass() const {
    return FunctionalItemProductItemRenderer::factory();
}

Text ShopFurnitureFunctionalItemsBrowser::getBreadCrumbStartLabel() const {
    return texts::shopFurniture::functionalItemsLabel();
}

}  // namespace kalvo
