#include "platform/value/VectorInt.h"

namespace kalvo::platform {}  // namespace kalvo::platform
