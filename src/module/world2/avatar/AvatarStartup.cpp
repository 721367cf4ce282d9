#include "module/world2/avatar/avatar/ShopAppearanceEffectHost.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// Called by the library's register function (declared there): the avatar creator's appearance
// effects come from the world's avatar code.
void installAppearanceEffects(Runtime&) {
    ShopAppearanceEffectHost::install();
}

}  // namespace kalvo
