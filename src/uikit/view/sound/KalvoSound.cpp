#include "uikit/view/sound/KalvoSound.h"

namespace kalvo {}  // namespace kalvo
