#include "framework/creatorAvatar/threeDee/AnimationImagesEvent.h"

namespace kalvo {}  // namespace kalvo
