#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/value/Text.h"

namespace kalvo {

// A new queued picture of the shared image cache for an address. Its own unit: the cache's
// picture class and the framework's image control share a name, so no file sees both.
platform::DisplayObjectPtr makeQueuedPicture(const Text& url);

// Queued pictures of the current runtime that fail show the kit's BrokenImage.
void installBrokenImage();

}  // namespace kalvo
