#include "core/events/KalvoVMEvent.h"

namespace kalvo {}  // namespace kalvo
