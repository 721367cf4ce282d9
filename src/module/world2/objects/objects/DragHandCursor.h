#pragma once

#include "platform/display/DisplayObject.h"

namespace kalvo {

// The cursor of everything dragged in a room (the view itself, items in edit mode): an open hand,
// the palm and four fingers, outlined so it shows on any room.
platform::DisplayObjectPtr dragHandCursor();

}  // namespace kalvo
