/*
 * Releases a material's bitmap: destroy disposes it and then clears the pointer, so a second call
 * does nothing.
 */
#include "creatorAvatar/twoDee/BitmapMaterial.h"

namespace kalvo {

const ClassInfo& BitmapMaterial::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.avatarCreator.twoDee::BitmapMaterial",
                                 .base = &platform::EventDispatcher::classInfoStatic()});
    return info;
}

void BitmapMaterial::destroy() {
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
}

}  // namespace kalvo
