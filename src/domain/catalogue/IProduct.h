#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class ObjectRef;
class ProductPrice;
class ProductType2;

// Marker of a product's implementation object: what a product's productImpl refers to (a room, an
// object component, a background tile, an avatar component, a pet configuration, pet food).
class IProductImpl {
public:
    virtual ~IProductImpl() = default;
};

// Marker of a product that has no implementation object (the typed client products).
class IProductWithoutImpl {
public:
    virtual ~IProductWithoutImpl() = default;
};

// A catalogue product. Its picture, image, comes from each product class's own fields (the teaser
// base of Product, the own field of the typed products): read it with ProductRules::image.
class IProduct {
public:
    virtual int32_t id() const = 0;
    virtual void setId(int32_t value) = 0;
    virtual const Text& sku() const = 0;
    virtual void setSku(Text value) = 0;
    virtual const std::shared_ptr<ProductType2>& type2() const = 0;
    virtual void setType2(std::shared_ptr<ProductType2> value) = 0;
    virtual const std::shared_ptr<ObjectRef>& productImpl() const = 0;
    virtual void setProductImpl(std::shared_ptr<ObjectRef> value) = 0;
    virtual const std::shared_ptr<Object>& attributes() const = 0;
    virtual void setAttributes(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& subProducts() const = 0;
    virtual void setSubProducts(std::shared_ptr<ArrayCollection> value) = 0;
    virtual int32_t sortPriority() const = 0;
    virtual void setSortPriority(int32_t value) = 0;
    virtual int32_t sold() const = 0;
    virtual void setSold(int32_t value) = 0;
    virtual int32_t limit() const = 0;
    virtual void setLimit(int32_t value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& productTags() const = 0;
    virtual void setProductTags(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<Object>& productTagsMap() const = 0;
    virtual void setProductTagsMap(std::shared_ptr<Object> value) = 0;
    virtual int32_t boughtCount() const = 0;
    virtual void setBoughtCount(int32_t value) = 0;

    virtual std::shared_ptr<ProductPrice> getProductprice() = 0;

protected:
    ~IProduct() = default;
};

// The shop settings of a product without implementation object, held as fields.
class IClientTypedProduct : public virtual IProduct {
public:
    virtual bool inSale() const = 0;
    virtual void setInSale(bool value) = 0;
    virtual bool winnable() const = 0;
    virtual void setWinnable(bool value) = 0;
    virtual int32_t reqLevel() const = 0;
    virtual void setReqLevel(int32_t value) = 0;
    virtual bool isVip() const = 0;
    virtual void setIsVip(bool value) = 0;
    virtual const Text& promotionName() const = 0;
    virtual void setPromotionName(Text value) = 0;
    virtual const Text& description() const = 0;
    virtual void setDescription(Text value) = 0;
    virtual const Text& title() const = 0;
    virtual void setTitle(Text value) = 0;
    virtual int32_t price() const = 0;
    virtual void setPrice(int32_t value) = 0;
    virtual int32_t dimesPrice() const = 0;
    virtual void setDimesPrice(int32_t value) = 0;
    virtual int32_t groupCoinsPrice() const = 0;
    virtual void setGroupCoinsPrice(int32_t value) = 0;

protected:
    ~IClientTypedProduct() = default;
};

}  // namespace kalvo
