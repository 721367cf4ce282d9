#include "module/world2/room/events/AutomationEvent.h"

namespace kalvo {}  // namespace kalvo
