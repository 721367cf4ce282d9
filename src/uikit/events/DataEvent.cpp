#include "uikit/events/DataEvent.h"

namespace kalvo {}  // namespace kalvo
