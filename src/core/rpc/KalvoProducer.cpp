#include "core/rpc/KalvoProducer.h"

namespace kalvo {}  // namespace kalvo
