#include "module/world2/room/view/AutomationEvent.h"

namespace kalvo {}  // namespace kalvo
