#pragma once

#include <vector>

#include "platform/value/ClassInfo.h"

namespace kalvo {

// The member classes of the room chat that declaration scripts may name.
std::vector<const ClassInfo*> chatMemberClasses();

}  // namespace kalvo
