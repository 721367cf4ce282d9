#include "callproxy/GeneratedCallProxy.h"

namespace kalvo {}  // namespace kalvo
