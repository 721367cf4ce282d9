/*
 * Adapts the world's effect loader and manipulation containers to the interfaces that the creator
 * view works with. The installed host acts as a factory: each call makes a new loader or
 * container, and the adapters forward to the world classes without keeping state of their own
 * beyond the wrapped loader.
 */
#include "module/world2/avatar/ShopAppearanceEffectHost.h"

#include "module/world2/avatar/AppearanceEffectLoader.h"
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"

namespace kalvo {

namespace {

// Each instance owns its loader, so stopping or restarting one preview leaves the others alone.
class ShopEffectLoading final : public IAppearanceEffectLoading {
public:
    Subscription addEventListener(Text type, platform::EventHandler handler) override {
        return loader_->addEventListener(std::move(type), std::move(handler));
    }
    void load(const Text& sku) override { loader_->load(sku, AppearanceEffectType::SHOP_PREVIEW); }
    void stop() override { loader_->stop(); }
    std::shared_ptr<Object> loadedContent() const override { return loader_->loadedContent(); }

private:
    std::shared_ptr<AppearanceEffectLoader> loader_ = AppearanceEffectLoader::getLoader();
};

// Both bases declare dispose and setAvatarDirection, so the overrides here join them. The
// qualified calls are needed, since an unqualified one would call itself without end.
class ShopProxyContainer final : public AvatarManipulationProxyContainer, public IAvatarProxyContainer {
public:
    // The returned pointer shares ownership with the container, which therefore has to be held by
    // a shared pointer already, as the factory methods below ensure.
    SpritePtr display() override { return std::static_pointer_cast<Sprite>(shared_from_this()); }
    void dispose() override { AvatarManipulationProxyContainer::dispose(); }
    void setAvatarDirection(const Text& direction) override {
        AvatarManipulationProxyContainer::setAvatarDirection(direction);
    }
    Subscription onDirectionChanged(std::function<void()> handler) override {
        // The handler takes no event, so the lambda drops it. The caller holds the returned
        // subscription, and with it the listening.
        return addEventListener(Text(AVATAR_DIRECTION_CHANGED), [handler = std::move(handler)](Event&) { handler(); });
    }
};

class ShopEventContainer final : public AvatarManipulationEventContainer, public IAvatarManipulationContainer {
public:
    using AvatarManipulationEventContainer::AvatarManipulationEventContainer;
    SpritePtr display() override { return std::static_pointer_cast<Sprite>(shared_from_this()); }
    void dispose() override { AvatarManipulationEventContainer::dispose(); }
};

}  // namespace

void ShopAppearanceEffectHost::install() {
    IAppearanceEffectHost::install(std::make_shared<ShopAppearanceEffectHost>());
}

std::shared_ptr<IAppearanceEffectLoading> ShopAppearanceEffectHost::getLoader() {
    return std::make_shared<ShopEffectLoading>();
}

std::shared_ptr<IAvatarProxyContainer> ShopAppearanceEffectHost::createProxyContainer() {
    return std::make_shared<ShopProxyContainer>();
}

std::shared_ptr<IAvatarManipulationContainer> ShopAppearanceEffectHost::createEventContainer(
    const DisplayObjectPtr& clip, const std::vector<Text>& eventTypes) {
    return std::make_shared<ShopEventContainer>(clip, eventTypes);
}

}  // namespace kalvo
