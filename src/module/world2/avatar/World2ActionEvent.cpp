#include "module/world2/avatar/World2ActionEvent.h"

namespace kalvo {}  // namespace kalvo
