#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/value/Responder.h"
#include "platform/value/Value.h"

namespace kalvo {

class AvatarStyle;
class IAvatarRenderer;
class IRenderConfig;
class IShopAvatarController;

// What follows a purchase in the avatar and pet shops: render the bought look, upload it and store
// it. The shop model holds the running action and disposes it when it is replaced or cleared.
class IPostPurchaseAction {
public:
    virtual ~IPostPurchaseAction() = default;
    // Starts render and upload; called once the render screen lies over the shop.
    virtual void startRendering() = 0;
    // The screen the shop lays over itself while rendering; it raises "cancelRendering".
    virtual DisplayObjectPtr getRenderScreen() = 0;
    // Stores a new look given as "s3:" and its directory.
    virtual void storeNewAvatar(Text baseUri) = 0;
    virtual void dispose() = 0;
};

// What the avatar shop controller hands its post-purchase action (the quality controller it reaches
// through "com.kalvo::GuiManager" itself).
struct AvatarPostPurchaseSetup {
    std::shared_ptr<IRenderConfig> avatarConfig;
    std::shared_ptr<IAvatarRenderer> renderer;
    std::shared_ptr<AvatarStyle> avatarStyle;
    std::weak_ptr<IShopAvatarController> controller;
    Text resourceBundle;
    std::shared_ptr<IResponder> responder;
};

// The avatar shop's action is made by name (the class "com.kalvo.module.shopAvatar::
// AvatarPostPurchaseAction") and then set up with this.
class IAvatarPostPurchaseActionSetup {
public:
    virtual ~IAvatarPostPurchaseActionSetup() = default;
    virtual void setUp(AvatarPostPurchaseSetup setup) = 0;
};

}  // namespace kalvo
