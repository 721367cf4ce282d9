#include "module/world2/avatar/overlay/BasicOverlayContainer.h"

#include "platform/value/Error.h"

namespace kalvo {

const ClassInfo& BasicOverlayContainer::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2.avatar.overlay::BasicOverlayContainer",
                                 .base = &uikit::Canvas::classInfoStatic()});
    return info;
}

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
