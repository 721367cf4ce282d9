#include "uikit/DataEvent.h"

namespace kalvo {}  // namespace kalvo
