#pragma once

#include <cstdint>

#include "platform/value/Value.h"

namespace kalvo {

// The id and tag of an owned item, which read and write its LineItemId key.
class ILineItemKey {
public:
    virtual ~ILineItemKey() = default;
    // The key's id; -1 without a key.
    virtual int32_t id() const = 0;
    virtual void setId(int32_t value) = 0;
    // The key's tag; null without a key.
    virtual Text tag() const = 0;
    virtual void setTag(Text value) = 0;
};

}  // namespace kalvo
