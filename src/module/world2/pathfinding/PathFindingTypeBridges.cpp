/*
 * Registers PathFinderResult with the given bridges under its qualified name, so path answers can
 * cross call interfaces.
 */
#include "module/world2/pathfinding/PathFindingTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "module/world2/pathfinding/PathFinderResult.h"

namespace kalvo {

void registerPathFindingTypeBridges(TypeBridges& bridges) {
    bridges.registerType<PathFinderResult>("kalvo::PathFinderResult");
}

}  // namespace kalvo
