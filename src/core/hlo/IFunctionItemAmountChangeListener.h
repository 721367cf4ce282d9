#pragma once

#include <cstdint>

#include "platform/value/Value.h"

namespace kalvo {

// Told by the functional item inventory about a count: the sku and the amount held now.
class IFunctionItemAmountChangeListener {
public:
    virtual ~IFunctionItemAmountChangeListener() = default;
    virtual void functionalItemAmountChanged(Text sku, int32_t amount) = 0;
};

}  // namespace kalvo
