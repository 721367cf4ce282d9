#include "module/world2/objects/PartDisplays.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartSprite.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// Called by the library's register function (declared there): a room shows its video screens'
// parts with the shared video display.
void installSharedVideoDisplay(Runtime&) {
    World2SharedVideoPartSprite::registerMaker(PartDisplays::getInstance());
}

}  // namespace kalvo
