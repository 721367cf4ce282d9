#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {}  // namespace kalvo
