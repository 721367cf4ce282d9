#include "module/world2/avatar/events/World2PetActionEvent.h"

namespace kalvo {}  // namespace kalvo
