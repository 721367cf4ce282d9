/*
 * Makes PathFinderResult known to the type bridges under its qualified name, the string the
 * registration is keyed by.
 */
#include "module/world2/pathfinding/pathfinding/PathFindingTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "module/world2/pathfinding/pathfinding/PathFinderResult.h"

namespace kalvo {

void registerPathFindingTypeBridges(TypeBridges& bridges) {
    bridges.registerType<PathFinderResult>("kalvo::PathFinderResult");
}

}  // namespace kalvo
