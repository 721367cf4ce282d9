#pragma once

#include "domain/catalogue/Catalogue.gen.h"

namespace kalvo {

// Which catalogue item and which owned item a room, a tile or a placed container is.
class InventoryInfoImpl : public InventoryInfo {
public:
    InventoryInfoImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
