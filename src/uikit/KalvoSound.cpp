#include "uikit/KalvoSound.h"

namespace kalvo {}  // namespace kalvo
