#pragma once

#include <memory>

#include "core/external/IAppearanceAvatarProxy.h"
#include "core/external/IExternalAppearanceEffect.h"
#include "platform/display/MovieClip.h"

namespace kalvo {

// An appearance effect that makes its own clips around an avatar proxy; a host that finds it
// calls these two and not the class properties.
class IExternalAppearanceEffectAdvanced : public virtual IExternalAppearanceEffect {
public:
    virtual MovieClipPtr createForeground(const AppearanceAvatarProxyPtr& avatar) = 0;
    // Null for none.
    virtual MovieClipPtr createBackground(const AppearanceAvatarProxyPtr& avatar) = 0;
};

}  // namespace kalvo
