/*
 * Holds one gift category's tag filter, label key and page source, and repeats the resource
 * manager's locale change as its own "change" event. Instances that should follow the locale come
 * from create(); the constructor alone subscribes to nothing.
 */
#include "module/giftShop/model/GiftShopCategoryData.h"

#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::giftShop {

std::shared_ptr<GiftShopCategoryData> GiftShopCategoryData::create(std::shared_ptr<ArrayCollection> productTags,
                                                                   Text label, Text petType) {
    auto data = std::make_shared<GiftShopCategoryData>(std::move(productTags), std::move(label), std::move(petType));
    // The subscription is stored in data, so a strong pointer in its handler would make data own
    // itself and never be freed.
    std::weak_ptr<GiftShopCategoryData> weak = data;
    data->localeChanges_ = texts::resources().addEventListener(
        Text(platform::ResourceManager::CHANGE), weakly(weak, [](GiftShopCategoryData* self) {
            self->dispatchEvent(std::make_shared<platform::Event>(Text("change")));
        }));
    return data;
}

GiftShopCategoryData::GiftShopCategoryData(std::shared_ptr<ArrayCollection> productTags, Text label, Text petType)
    : productTags_(std::move(productTags)), label_(std::move(label)), petType_(std::move(petType)) {}

Text GiftShopCategoryData::label() const {
    // A missing key is returned as it is, with no lookup.
    if (label_.isNull() || label_.empty()) return label_;
    return localeText(texts::shop::BUNDLE, label_.view());
}

void GiftShopCategoryData::dispose() {
    localeChanges_.reset();
    productTags_.reset();
    label_ = Text();
    pageableGiftData_.reset();
}

}  // namespace kalvo::giftShop
