#pragma once

#include <cstdint>

#include "domain/catalogue/Catalogue.api.h"

namespace kalvo {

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
