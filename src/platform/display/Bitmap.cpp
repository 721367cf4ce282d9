#include "platform/display/Bitmap.h"

namespace kalvo::platform {}  // namespace kalvo::platform
