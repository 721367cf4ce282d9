#include "platform/display/TextEvent.h"

namespace kalvo::platform {}  // namespace kalvo::platform
