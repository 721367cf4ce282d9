/*
 * Keeps a picture source, skipping the layout pass when strict equality finds it unchanged, and
 * refuses disposal at this level.
 */
#include "module/world2/avatar/overlay/BasicOverlayContainer.h"

#include "platform/value/Error.h"

namespace kalvo {

void BasicOverlayContainer::setImageSource(const Value& source) {
    if (strictEquals(source, imageSource_)) return;
    imageSource_ = source;
    imageSourceChanged = true;
    invalidateDisplayList();
}

void BasicOverlayContainer::dispose() {
    throw Error(kDisposeNotOverridden);
}

}  // namespace kalvo
