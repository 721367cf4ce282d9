#pragma once

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The picture frame: its server property names the picture the owner chose.
class UserImage : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "UserImage";
    Text type() const override { return Text(TYPE); }
    // Its object takes nothing from the product.
    void applyProductAttributes(const std::shared_ptr<Object>&, const std::shared_ptr<Object>&) override {}
};

}  // namespace kalvo
