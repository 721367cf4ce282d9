#include "module/world2/view/AutomationEvent.h"

namespace kalvo {}  // namespace kalvo
