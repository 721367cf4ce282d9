/*
 * Adds to the shared model what the avatar shop alone needs: the edited style, the sex and the
 * special dance move. Its change flag joins the base's through hasAnyChanges, which the base's
 * isPurchaseEnabled calls. The setters here that send notices skip equal values first.
 */
#include "framework/avatarShop/model/ShopAvatarProxy.h"

#include "domain/catalogue/Appearance.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "texts/Texts.gen.h"

namespace kalvo {

ShopAvatarProxy::ShopAvatarProxy() {
    setResourceBundle(Text(texts::shopAvatar::BUNDLE));
}

void ShopAvatarProxy::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    // Passed as a copy, since the configuration is read again below.
    BaseShopAvatarProxy::setAvatarConfig(config);
    // After the notices: a listener of "avatarConfigChanged" still sees the old version.
    setShopVersion(config && config->sex() ? config->sex()->val() : Text());
}

void ShopAvatarProxy::setAvatarStyle(std::shared_ptr<AvatarStyle> style) {
    if (style == avatarStyle_) return;
    Value old(avatarStyle_);
    avatarStyle_ = std::move(style);
    changed("avatarStyle", old, Value(avatarStyle_));
}

void ShopAvatarProxy::setIsUpdatingStyleName(bool v) {
    if (v == isUpdatingStyleName_) return;
    isUpdatingStyleName_ = v;
    // Buying is off while the style's name is being updated, so the condition changes with this
    // flag.
    purchaseConditionChanged();
    changed("isUpdatingStyleName", Value(!v), Value(v));
}

void ShopAvatarProxy::setSpecialDanceMove(DanceMovePtr move) {
    if (move == specialDanceMove_) return;
    specialDanceMove_ = std::move(move);
    // The move is no object of the value model: listeners read the new one from the model.
    changed("specialDanceMove", Value(), Value());
}

void ShopAvatarProxy::setHasChangedAvatarStyle(bool v) {
    if (v == hasChangedAvatarStyle_) return;
    hasChangedAvatarStyle_ = v;
    purchaseConditionChanged();
    changed("hasChangedAvatarStyle", Value(!v), Value(v));
}

bool ShopAvatarProxy::isPurchaseEnabled() const {
    return BaseShopAvatarProxy::isPurchaseEnabled() && !isUpdatingStyleName_;
}

bool ShopAvatarProxy::hasAnyChanges() const {
    // A changed style is enough to turn the button on, even with no item to buy.
    return BaseShopAvatarProxy::hasAnyChanges() || hasChangedAvatarStyle_;
}

}  // namespace kalvo
