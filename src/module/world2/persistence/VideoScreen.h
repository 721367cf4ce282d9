#pragma once

#include "module/world2/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The shared video screen: its server property names the screen to the room's video service.
class VideoScreen : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "VideoScreen";
    Text type() const override { return Text(TYPE); }
    // Its object takes nothing from the product.
    void applyProductAttributes(const std::shared_ptr<Object>&, const std::shared_ptr<Object>&) override {}
};

}  // namespace kalvo
