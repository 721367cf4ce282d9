#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo {

// The class of the log manager, for registering it by name without its window's headers (which
// clash with the image cache's Image that start-up also sees).
const ClassInfo& logManagerClassInfo();

}  // namespace kalvo
