#include "platform/value/VectorDouble.h"

namespace kalvo::platform {}  // namespace kalvo::platform
