#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo {

// Binds the wire aliases of avatar components, avatar meshes and pet configurations to their
// client classes, so that what is decoded from then on is of the client class.
class CatalogueClientClasses {
public:
    CatalogueClientClasses() = delete;
    static void registerAll(ClassRegistry& registry);
};

}  // namespace kalvo
