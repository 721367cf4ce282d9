#include "module/world2/avatar/events/AvatarMouseEvent.h"

namespace kalvo {}  // namespace kalvo
