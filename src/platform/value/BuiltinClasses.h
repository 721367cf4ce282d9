#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo::platform {

// Registers the platform's own classes by name, and the aliases of the two externalizable
// collections, which every peer of the wire knows without a table.
void registerBuiltinClasses(ClassRegistry& registry);

}  // namespace kalvo::platform

namespace kalvo {
using platform::registerBuiltinClasses;
}  // namespace kalvo
