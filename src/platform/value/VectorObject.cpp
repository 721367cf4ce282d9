#include "platform/value/VectorObject.h"

namespace kalvo::platform {}  // namespace kalvo::platform
