#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

// The behaviours that the context declarations add to object contexts by class name: the areas,
// the mouse relay and billing opener, the clip helper, the context destroyer and the two
// resource resolvers.
const std::vector<const ClassInfo*>& objectBehaviourClasses();

}  // namespace kalvo
