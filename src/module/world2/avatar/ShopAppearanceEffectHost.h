#pragma once

#include "framework/creatorAvatar/view/IAppearanceEffectHost.h"

namespace kalvo {

// The world's appearance effects as the creator view needs them: the effect loader, loading for
// the shop preview, and the manipulation containers of the room avatars.
class ShopAppearanceEffectHost : public IAppearanceEffectHost {
public:
    // Makes this runtime's creator views show effects.
    static void install();

    std::shared_ptr<IAppearanceEffectLoading> getLoader() override;
    std::shared_ptr<IAvatarProxyContainer> createProxyContainer() override;
    std::shared_ptr<IAvatarManipulationContainer> createEventContainer(const DisplayObjectPtr& clip,
                                                                       const std::vector<Text>& eventTypes) override;
};

}  // namespace kalvo
