#include "core/user/ViewPort.h"

namespace kalvo {}  // namespace kalvo
