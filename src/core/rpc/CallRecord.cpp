#include "core/rpc/CallRecord.h"

namespace kalvo {}  // namespace kalvo
