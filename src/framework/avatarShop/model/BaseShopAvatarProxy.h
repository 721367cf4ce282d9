#pragma once

#include <memory>
#include <optional>

#include "framework/shop/model/ShopProxy.h"

namespace kalvo {

class IAvatarRenderer;
class IPostPurchaseAction;
class IRenderConfig;

// The model the avatar and the pet shop share: the configuration being tried on, the change flags,
// the preview's renderer, the rendering after a purchase and the running post-purchase action. It
// decides whether the purchase button is on and what it says.
class BaseShopAvatarProxy : public ShopProxy {
public:
    BaseShopAvatarProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IRenderConfig>& avatarConfig() const { return avatarConfig_; }
    // Clears hasChanges and sends "avatarConfigChanged", also for the object already held.
    virtual void setAvatarConfig(std::shared_ptr<IRenderConfig> config);
    bool hasChanges() const { return hasChanges_; }
    void setHasChanges(bool v);
    bool hasChangedAppearance() const { return hasChangedAppearance_; }
    void setHasChangedAppearance(bool v);
    const std::shared_ptr<IAvatarRenderer>& avatarRenderer() const { return avatarRenderer_; }
    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer> renderer) { avatarRenderer_ = std::move(renderer); }
    bool avatarIsRendering() const { return avatarIsRendering_; }
    void setAvatarIsRendering(bool v);
    // Buying stays off on runtime version 10.2 for users without EDIT_OBJECTS; read once.
    bool squareStatus() const;
    const Value& previewThumb() const { return previewThumb_; }
    void setPreviewThumb(Value v);
    const std::shared_ptr<IPostPurchaseAction>& postPurchaseAction() const { return postPurchaseAction_; }
    // Disposes the action held so far.
    void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction> action);

    bool isPurchaseEnabled() const override;
    // The unowned items of every slot list, then those of the appearance effects.
    std::vector<std::shared_ptr<ILineItem>> getPurchaseableLineItems() const override;
    // Sets the purchase button's text for the current coin total.
    void refreshPurchaseButtonLabel();
    // The runtime version the restriction reads; the host's unless a test sets one.
    void setRuntimeVersion(Text version) { runtimeVersion_ = std::move(version); }

protected:
    virtual bool hasAnyChanges() const;
    void updatePurchseButtonLabel() override;
    void dispatchAvatarConfigChanged();

private:
    std::shared_ptr<IRenderConfig> avatarConfig_;
    bool hasChanges_ = false;
    bool hasChangedAppearance_ = false;
    std::shared_ptr<IAvatarRenderer> avatarRenderer_;
    bool avatarIsRendering_ = false;
    mutable std::optional<bool> squareStatus_;
    Text runtimeVersion_;
    Value previewThumb_;
    std::shared_ptr<IPostPurchaseAction> postPurchaseAction_;
};

}  // namespace kalvo
