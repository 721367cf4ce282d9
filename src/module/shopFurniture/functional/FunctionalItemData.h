#pragma once

#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// One entry of the functional items list: a sku with the amount the user owns. A new amount
// fires "amountChanged"; the same amount again fires nothing.
class FunctionalItemData : public platform::EventDispatcher {
public:
    static constexpr const char* AMOUNT_CHANGED = "amountChanged";

    FunctionalItemData(Text sku, uint32_t amount);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& sku() const { return sku_; }
    uint32_t amount() const { return amount_; }
    void setAmount(uint32_t amount);

private:
    Text sku_;
    uint32_t amount_;
};

}  // namespace kalvo
