#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo {

// The class of the GUI manager, for registering it by name without its view headers (the
// start-up code also sees the image cache's Image, which the kit's headers would clash with).
const ClassInfo& guiManagerClassInfo();
// The same for the render quality controller beside it.
const ClassInfo& qualityControllerClassInfo();
// The same for the snapshot controller.
const ClassInfo& snapShotControllerClassInfo();

}  // namespace kalvo
