#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImplUtil.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ProductTextSource.h"
#include "domain/content/HashCollection.h"
#include "domain/support/BaseInterfaces.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// What every client product class adds to its wire record: the tags keyed by identifier, built
// on first read; the price worked out from those tags and three amounts the class chooses; and
// the unset type of a new product.
// The two help kinds set their unset type all the same, without declaring themselves initialisers.
class UndeclaredDefaults {
public:
    virtual ~UndeclaredDefaults() = default;
    virtual void initDefaults() = 0;
};

template <class Record, class Defaults = IDefaultInitializer>
class ProductFamily : public Record, public Defaults {
public:
    // Listens to the runtime's text host from construction (the decoder's too) to its end: the
    // registration is the product's own, so the host never keeps it alive nor calls an ended one.
    ProductFamily() {
        if (ProductTextSource* host = ProductTextSource::current())
            languageChanged_ = host->addEventListener(Text(ProductTextSource::LANGUAGE_CHANGED), [this, host](Event&) {
                if (auto self = std::dynamic_pointer_cast<IProduct>(this->weak_from_this().lock()))
                    host->registerForTranslation(self);
            });
    }

    // Built on the first read over the tags as they are then (a later change of the tag list does
    // not reach it) and held; null without a tag list. Two tags of one identifier throw the keyed
    // list's duplicate error and nothing is held, so the next read tries again.
    const std::shared_ptr<Object>& productTagsMap() const override {
        if (!tagsMap_ && this->productTags()) tagsMap_ = ProductRules::buildTagsMap(*this->productTags());
        return tagsMap_;
    }
    // The map as held, never built here (nor throwing): what walkers, deep copies and the codec
    // read through the class's entry for the tag map, which replaces the record's.
    const std::shared_ptr<Object>& heldProductTagsMap() const { return tagsMap_; }
    // Null makes the next read build it anew.
    void setProductTagsMap(std::shared_ptr<Object> value) override { tagsMap_ = std::move(value); }

    void initDefaults() override { this->setType2(std::make_shared<ProductType2>()); }

protected:
    // A new price on every call, from the tag map (built if need be) and the three amounts.
    std::shared_ptr<ProductPrice> priceFor(int32_t coins, int32_t dimes, int32_t groupCoins) const {
        return ProductImplUtil::getInstance().createProductPrice(productTagsMap().get(), coins, dimes, groupCoins);
    }

private:
    mutable std::shared_ptr<Object> tagsMap_;
    Subscription languageChanged_;
};

// A typed product: the amounts of its price are its record's own fields as sent.
template <class Record, class Defaults = IDefaultInitializer>
class TypedProductFamily : public ProductFamily<Record, Defaults> {
public:
    // A new price on every call; the product keeps none.
    std::shared_ptr<ProductPrice> getProductprice() override {
        return this->priceFor(this->price(), this->dimesPrice(), this->groupCoinsPrice());
    }
};

}  // namespace kalvo
