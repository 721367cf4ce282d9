#include "creatorAvatar/swfGenerator/SWFGeneratorEvent.h"

namespace kalvo {}  // namespace kalvo
