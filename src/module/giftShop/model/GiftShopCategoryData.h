#pragma once

#include <memory>

#include "module/giftShop/model/PageableGiftData.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo::giftShop {

// One gift category as the shop opened it: its tag filter, its tab label (a key of the bundle
// "shop", looked up on every read), the pet type of the pet shop and its page source. A change
// of locale raises "change", so a label shown elsewhere can be read again.
class GiftShopCategoryData : public platform::EventDispatcher,
                             public std::enable_shared_from_this<GiftShopCategoryData> {
public:
    static std::shared_ptr<GiftShopCategoryData> create(std::shared_ptr<ArrayCollection> productTags, Text label,
                                                        Text petType = {});
    GiftShopCategoryData(std::shared_ptr<ArrayCollection> productTags, Text label, Text petType);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& productTags() const { return productTags_; }
    Text label() const;
    const Text& labelKey() const { return label_; }
    const Text& petType() const { return petType_; }
    const PageableGiftDataPtr& pageableGiftData() const { return pageableGiftData_; }
    void setPageableGiftData(PageableGiftDataPtr data) { pageableGiftData_ = std::move(data); }

    void dispose();

private:
    std::shared_ptr<ArrayCollection> productTags_;
    Text label_;
    Text petType_;
    PageableGiftDataPtr pageableGiftData_;
    Subscription localeChanges_;
};

}  // namespace kalvo::giftShop
