#include "module/world2/avatar/AvatarMouseEvent.h"

namespace kalvo {}  // namespace kalvo
