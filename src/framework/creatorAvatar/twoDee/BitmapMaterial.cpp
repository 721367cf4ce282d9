/*
 * Disposes the shared picture itself, so its other holders lose it.
 */
#include "framework/creatorAvatar/twoDee/BitmapMaterial.h"

namespace kalvo {

void BitmapMaterial::destroy() {
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
}

}  // namespace kalvo
