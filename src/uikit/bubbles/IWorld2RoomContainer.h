#pragma once

#include "uikit/view/controls/IBubbleContainer.h"

namespace kalvo {

// The room's layered view as bubbles see it: a bubble container whose scaleX and scaleY are the
// room's zoom. Bubbles placed inside it undo that scale, so they keep their screen size.
class IWorld2RoomContainer : public IBubbleContainer {};

}  // namespace kalvo
