#include "module/world2/avatar/World2PetActionEvent.h"

namespace kalvo {}  // namespace kalvo
