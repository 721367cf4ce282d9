#include "module/world2/room/events/TileEvent.h"

namespace kalvo {}  // namespace kalvo
