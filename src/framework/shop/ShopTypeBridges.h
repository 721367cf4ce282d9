#pragma once

namespace kalvo {

class TypeBridges;

// The shop framework's classes that cross call interfaces: product tile lists and paged data.
void registerShopTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
