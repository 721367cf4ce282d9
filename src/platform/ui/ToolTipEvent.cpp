#include "platform/ui/ToolTipEvent.h"

namespace kalvo::platform {}  // namespace kalvo::platform
