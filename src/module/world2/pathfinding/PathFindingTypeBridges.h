#pragma once

namespace kalvo {

class TypeBridges;

// The path finder's classes that cross call interfaces.
void registerPathFindingTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
