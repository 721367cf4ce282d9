#include "platform/value/Xml.h"

namespace kalvo::platform {}  // namespace kalvo::platform
