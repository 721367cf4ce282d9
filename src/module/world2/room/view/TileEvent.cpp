#include "module/world2/room/view/TileEvent.h"

namespace kalvo {}  // namespace kalvo
