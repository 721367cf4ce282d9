#include "platform/value/VectorUint.h"

namespace kalvo::platform {}  // namespace kalvo::platform
