#include "module/world2/avatar/avatar/AvatarMouseEvent.h"

namespace kalvo {}  // namespace kalvo
