#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

class TypeBridges;

// The functional-item members that declarations name by class: the utilities, the descriptor
// pool, the two product caches, the inventory, the help deltas, the scripts' count watcher, the
// item manager, the items' pointer handling and the home value a placed purchase throws (which
// the room makes by name).
std::vector<const ClassInfo*> hloMemberClasses();
// The listener kinds that cross the inventory's and the help deltas' call interfaces.
void registerHloTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
