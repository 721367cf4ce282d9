#pragma once

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The click counter whose goal, acceleration and rewards come from the product.
class MAVOneCounter : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "MAVOneCounter";
    Text type() const override { return Text(TYPE); }
    void applyProductAttributes(const std::shared_ptr<Object>& persistable,
                                const std::shared_ptr<Object>& attributes) override;
};

}  // namespace kalvo
