#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"

namespace kalvo {}  // namespace kalvo
