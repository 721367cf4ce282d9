#include "module/world2/avatar/avatar/World2PetActionEvent.h"

namespace kalvo {}  // namespace kalvo
