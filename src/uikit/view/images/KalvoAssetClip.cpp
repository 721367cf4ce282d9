#include "uikit/view/images/KalvoAssetClip.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {}  // namespace kalvo
