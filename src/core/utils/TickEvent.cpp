#include "core/utils/TickEvent.h"

namespace kalvo {}  // namespace kalvo
