#include "platform/value/XmlDocument.h"

namespace kalvo::platform {}  // namespace kalvo::platform
