#pragma once

namespace kalvo {

class TypeBridges;

// The inventory's classes that cross call interfaces: the shop state.
void registerInventoryTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
