#include "framework/shop/model/ShopPageableData.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/model/ShopAnswers.h"
#include "platform/remoting/ResultEvent.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo {

namespace {

std::shared_ptr<ArrayCollection> copyOf(const std::shared_ptr<ArrayCollection>& tags) {
    return tags ? std::make_shared<ArrayCollection>(ValueList(tags->items())) : std::make_shared<ArrayCollection>();
}

std::shared_ptr<Array> arrayOf(const std::shared_ptr<ArrayCollection>& items) {
    return makeArray(items ? ValueList(items->items()) : ValueList());
}

std::shared_ptr<Array> textList(const Text& text) {
    return text.empty() ? makeArray() : makeArray({Value(text)});
}

}  // namespace

ProductPageableData::ProductPageableData(int32_t itemsPerPage, std::shared_ptr<ArrayCollection> tags,
                                         std::shared_ptr<SortCriteria> sort, std::shared_ptr<AdminType> adminType,
                                         bool loadFirstPage)
    : AbstractPageableData(itemsPerPage, loadFirstPage),
      tags_(copyOf(tags)),
      sort_(std::move(sort)),
      adminType_(adminType ? std::move(adminType) : AdminType::NONE) {
    if (!sort_) {
        sort_ = std::make_shared<SortCriteria>();
        sort_->setType(SortType::DATE);
        sort_->setOrder(SortOrder::DESCENDING);
    }
}

void ProductPageableData::setTags(std::shared_ptr<ArrayCollection> tags) {
    tags_ = copyOf(tags);
    pageTo(0);
}

void ProductPageableData::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    auto service = remoteService<ShopService>(ShopService::NAME);
    if (!service) return pageFault(Value(), Value());
    auto params = std::make_shared<ProductPageParams>();
    params->setPageNumber(page);
    params->setPageSize(itemsPerPage());
    service->selectShopFilteredProducts(pageResponder(), adminType_, arrayOf(tags_), sort_, params);
}

InventoryPageableData::InventoryPageableData(int32_t itemsPerPage, Text inventoryTag, Text includedEditTag,
                                             Text excludedEditTag, std::shared_ptr<ArrayCollection> tags,
                                             bool loadFirstPage)
    : AbstractPageableData(itemsPerPage, loadFirstPage),
      inventoryTag_(std::move(inventoryTag)),
      includedEditTag_(std::move(includedEditTag)),
      excludedEditTag_(std::move(excludedEditTag)),
      tags_(copyOf(tags)) {}

void InventoryPageableData::setTags(std::shared_ptr<ArrayCollection> tags) {
    tags_ = copyOf(tags);
    pageTo(0);
}

void InventoryPageableData::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    auto service = remoteService<ShopService>(ShopService::NAME);
    if (!service) return pageFault(Value(), Value());
    const Text& taken = includedEditTag_.empty() ? inventoryTag_ : includedEditTag_;
    service->getPagedLineItems(pageResponder(), textList(taken), arrayOf(tags_), inventoryTag_,
                               textList(excludedEditTag_), page * itemsPerPage(), itemsPerPage());
}

void InventoryPageableData::pageResult(const Value& event, const Value& token) {
    auto page = platform::resultOf(event).as<Page>();
    // The flag is the client's own and never comes over the wire: the items of these pages are
    // owned, and a shop must not buy them again when they are tried on or chosen.
    if (page && page->items())
        for (const Value& item : page->items()->items())
            if (auto owned = std::dynamic_pointer_cast<ILineItem>(item.asObject())) owned->setInPossession(true);
    if (page && page->items() && !excludedEditTag_.empty()) {
        auto kept = std::make_shared<ArrayCollection>();
        for (const Value& item : page->items()->items()) {
            auto owned = std::dynamic_pointer_cast<ILineItem>(item.asObject());
            if (owned && owned->tag() == excludedEditTag_) continue;
            kept->addItem(item);
        }
        page->setItems(kept);
    }
    AbstractPageableData::pageResult(event, token);
}

void InventoryPageableData::removeItem(const Value& item) {
    auto& shown = *data();
    for (std::size_t i = 0; i < shown.length(); ++i) {
        if (shown.getItemAt(i).identity() != item.identity()) continue;
        shown.removeItemAt(i);
        break;
    }
}

}  // namespace kalvo
