/*
 * Declares the strategy for objects of type TwoCounters; like OneCounter it overrides only the
 * type and the attribute copy, keeping no state.
 */
#pragma once

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// Two counters with an action text.
class TwoCounters : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "TwoCounters";
    Text type() const override { return Text(TYPE); }
    void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                const std::shared_ptr<Object>& attributes) override;
};

}  // namespace kalvo
