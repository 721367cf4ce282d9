#include "module/world2/avatar/events/World2ActionEvent.h"

namespace kalvo {}  // namespace kalvo
