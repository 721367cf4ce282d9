#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Date.h"
#include "platform/value/Value.h"

namespace kalvo {

class IProduct;
class LineItemId;
class ObjectRef;

// An entry of a shop or inventory list that refers to a product.
class IProductItem {
public:
    virtual const std::shared_ptr<IProduct>& product() const = 0;
    virtual void setProduct(std::shared_ptr<IProduct> value) = 0;
    virtual const Text& markSource() const = 0;
    virtual void setMarkSource(Text value) = 0;

protected:
    ~IProductItem() = default;
};

// An owned item (or one packaged for a purchase), keyed by its LineItemId.
class ILineItem : public virtual IProductItem {
public:
    // The key's id; -1 without a key.
    virtual int32_t id() const = 0;
    virtual void setId(int32_t value) = 0;
    // The key's tag; null without a key.
    virtual Text tag() const = 0;
    virtual void setTag(Text value) = 0;
    virtual const std::shared_ptr<LineItemId>& itemId() const = 0;
    virtual void setItemId(std::shared_ptr<LineItemId> value) = 0;
    virtual const std::shared_ptr<ObjectRef>& config() const = 0;
    virtual void setConfig(std::shared_ptr<ObjectRef> value) = 0;
    virtual const std::shared_ptr<Date>& ctime() const = 0;
    virtual void setCtime(std::shared_ptr<Date> value) = 0;
    virtual bool inPossession() const = 0;
    virtual void setInPossession(bool value) = 0;
    virtual bool configChanged() const = 0;
    virtual void setConfigChanged(bool value) = 0;
    virtual bool locked() const = 0;
    virtual void setLocked(bool value) = 0;

protected:
    ~ILineItem() = default;
};

// The id and tag of a line item, which hold no field of their own: they read and write the key in
// itemId. Without a key, id reads -1 and tag null, and writing either gives the item a new key
// first, so nothing written is lost.
class LineItemIdAccessors : public virtual ILineItem {
public:
    int32_t id() const override;
    void setId(int32_t value) override;
    Text tag() const override;
    void setTag(Text value) override;

protected:
    ~LineItemIdAccessors() = default;
};

}  // namespace kalvo
