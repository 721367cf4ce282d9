#include "module/world2/view/TileEvent.h"

namespace kalvo {}  // namespace kalvo
