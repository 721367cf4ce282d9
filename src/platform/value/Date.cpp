#include "platform/value/Date.h"

namespace kalvo::platform {}  // namespace kalvo::platform
