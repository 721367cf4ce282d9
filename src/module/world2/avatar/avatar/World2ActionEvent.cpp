#include "module/world2/avatar/avatar/World2ActionEvent.h"

namespace kalvo {}  // namespace kalvo
