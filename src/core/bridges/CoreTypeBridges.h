#pragma once

namespace kalvo {

class TypeBridges;

// Platform classes that call interfaces name only by forward declaration; the platform cannot
// see the bridge registry, so they are registered here, where both are linked.
void registerPlatformTypeBridges(TypeBridges& bridges);

// Everything up to the core: the platform classes above and the whole wire model.
void registerCoreTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
