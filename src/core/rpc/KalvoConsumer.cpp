#include "core/rpc/KalvoConsumer.h"

namespace kalvo {}  // namespace kalvo
