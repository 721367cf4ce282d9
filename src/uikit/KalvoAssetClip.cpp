#include "uikit/KalvoAssetClip.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {}  // namespace kalvo
