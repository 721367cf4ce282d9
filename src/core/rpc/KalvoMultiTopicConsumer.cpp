#include "core/rpc/KalvoMultiTopicConsumer.h"

namespace kalvo {}  // namespace kalvo
