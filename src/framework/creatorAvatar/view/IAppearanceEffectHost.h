#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

// One load of an appearance effect for the shop preview.
class IAppearanceEffectLoading {
public:
    static constexpr const char* CANCEL = "cancel";

    virtual ~IAppearanceEffectLoading() = default;
    // Event::COMPLETE once loadedContent is there, or "cancel"; both after load has returned.
    [[nodiscard]] virtual Subscription addEventListener(Text type, platform::EventHandler handler) = 0;
    virtual void load(const Text& sku) = 0;
    // Nothing is dispatched afterwards.
    virtual void stop() = 0;
    virtual std::shared_ptr<Object> loadedContent() const = 0;
};

// A display container an effect reaches the avatar's picture through.
class IAvatarManipulationContainer {
public:
    virtual ~IAvatarManipulationContainer() = default;
    virtual SpritePtr display() = 0;
    // Lets go of what it holds and of the effect.
    virtual void dispose() = 0;
};

// The container of an advanced effect: it follows the direction the effect gives the avatar
// proxy and tells of each change ("avatarDirectionChanged").
class IAvatarProxyContainer : public IAvatarManipulationContainer {
public:
    virtual void setAvatarDirection(const Text& direction) = 0;
    [[nodiscard]] virtual Subscription onDirectionChanged(std::function<void()> handler) = 0;
};

// What the creator view needs of the world's appearance effects: their loader and the
// manipulation containers. The world's avatar code installs it at start-up; without one the
// view shows no effects.
class IAppearanceEffectHost {
public:
    virtual ~IAppearanceEffectHost() = default;

    virtual std::shared_ptr<IAppearanceEffectLoading> getLoader() = 0;
    virtual std::shared_ptr<IAvatarProxyContainer> createProxyContainer() = 0;
    // Applies the listed events of a simple effect's clip (the alpha event) to its content.
    virtual std::shared_ptr<IAvatarManipulationContainer> createEventContainer(const DisplayObjectPtr& clip,
                                                                               const std::vector<Text>& eventTypes) = 0;

    // The host of the current runtime; null for none.
    static void install(std::shared_ptr<IAppearanceEffectHost> host);
    static std::shared_ptr<IAppearanceEffectHost> installed();
};

}  // namespace kalvo
