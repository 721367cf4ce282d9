#pragma once

namespace kalvo {

// Where an appearance effect is shown: an avatar entering or changing its look in a room, or the
// preview of the avatar shop.
enum class AppearanceEffectType { APPEARANCE, SHOP_PREVIEW };

}  // namespace kalvo
