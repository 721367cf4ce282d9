#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

// The member classes of the stage view that declaration scripts may name.
std::vector<const ClassInfo*> stageViewMemberClasses();

}  // namespace kalvo
