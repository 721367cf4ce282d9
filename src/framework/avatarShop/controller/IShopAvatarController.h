#pragma once

#include <functional>
#include <memory>

#include "framework/creatorAvatar/threeDee/DanceMove.h"
#include "platform/value/Value.h"

namespace kalvo {

class AvatarSex;
class AvatarStyle;
class IAvatarRenderer;
class IPostPurchaseAction;
class IProduct;
class IRenderConfig;

// What the mediators, the preview, the undress panel and the post-purchase actions ask of the
// avatar and pet shop controllers.
class IBaseShopAvatarController {
public:
    virtual ~IBaseShopAvatarController() = default;
    // Shows a configuration once it has resolved its items.
    virtual void setAvatarConfig(std::shared_ptr<IRenderConfig> config) = 0;
    // Fetches a configuration from the repository and shows it.
    virtual void loadAvatarConfigByUri(Text uri) = 0;
    virtual void setAvatarRenderer(std::shared_ptr<IAvatarRenderer> renderer) = 0;
    virtual void deleteLineItemFromConfig(int32_t lineItemId, std::shared_ptr<IProduct> product) = 0;
    virtual void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction> action) = 0;
    virtual void setHasChanges(bool value) = 0;
    virtual void previewAppearanceOrAnimation(std::shared_ptr<IProduct> product) = 0;
    virtual void stopPreviewAppearanceOrAnimation() = 0;
    // Feeds the framework's term of the purchase button only; the model's conditions still hold.
    virtual void setIsPurchaseEnabled(bool enabled) = 0;
    virtual void setCurrentPurchaseButtonLabel(Text label) = 0;
};

// The avatar shop's own: sex, templates, saved styles and their names, the special dance move.
class IShopAvatarController : public virtual IBaseShopAvatarController {
public:
    using TemplatesLoaded = std::function<void()>;

    virtual void setSpecialDanceMove(DanceMovePtr move) = 0;
    virtual void setAvatarStyle(std::shared_ptr<AvatarStyle> style, bool changed) = 0;
    virtual void setAvatarSex(std::shared_ptr<AvatarSex> sex) = 0;
    virtual void updateStyleName(Text name) = 0;
    virtual void loadDefaultAvatarConfig(std::shared_ptr<AvatarSex> sex = nullptr) = 0;
    virtual void loadNakedAvatarConfig(std::shared_ptr<AvatarSex> sex = nullptr) = 0;
    virtual void loadSelectedTemplates(TemplatesLoaded callback = nullptr) = 0;
    virtual void setChangeSex(bool value) = 0;
    virtual void deleteDirectPurchaseData() = 0;
};

}  // namespace kalvo
