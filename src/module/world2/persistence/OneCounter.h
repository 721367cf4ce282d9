/*
 * Declares the strategy for objects of type OneCounter; only the attribute copy is its own, so the
 * base's empty answer about missing state stands.
 */
#pragma once

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// A counter with an action text.
class OneCounter : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "OneCounter";
    Text type() const override { return Text(TYPE); }
    void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                const std::shared_ptr<Object>& attributes) override;
};

}  // namespace kalvo
