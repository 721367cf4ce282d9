#include "creatorAvatar/threeDee/AnimationImagesEvent.h"

namespace kalvo {}  // namespace kalvo
