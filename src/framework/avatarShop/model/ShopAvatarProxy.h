#pragma once

#include <map>
#include <memory>

#include "framework/avatarShop/model/BaseShopAvatarProxy.h"
#include "framework/creatorAvatar/threeDee/DanceMove.h"

namespace kalvo {

class AvatarSelectedTemplates;
class AvatarSex;
class AvatarStyle;
class ProductTag;

// The model of the avatar shop "com.kalvo::AvatarShop": beside the shared fields, the saved style
// being edited, the sex and its catalogue tag, the requested style slot, the sex change of a
// direct purchase, the special dance move and the creation templates.
class ShopAvatarProxy : public BaseShopAvatarProxy {
public:
    ShopAvatarProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The base's setting, then the shop version becomes the configuration's sex.
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config) override;

    const std::shared_ptr<ProductTag>& avatarSexTag() const { return avatarSexTag_; }
    void setAvatarSexTag(std::shared_ptr<ProductTag> tag) { avatarSexTag_ = std::move(tag); }
    const std::shared_ptr<AvatarStyle>& avatarStyle() const { return avatarStyle_; }
    void setAvatarStyle(std::shared_ptr<AvatarStyle> style);
    bool isUpdatingStyleName() const { return isUpdatingStyleName_; }
    void setIsUpdatingStyleName(bool v);
    // -1: none asked for.
    int32_t styleSlotIndex() const { return styleSlotIndex_; }
    void setStyleSlotIndex(int32_t index) { styleSlotIndex_ = index; }
    const std::shared_ptr<AvatarSex>& otherSex() const { return otherSex_; }
    void setOtherSex(std::shared_ptr<AvatarSex> sex) { otherSex_ = std::move(sex); }
    const std::shared_ptr<AvatarSex>& avatarSex() const { return avatarSex_; }
    void setAvatarSex(std::shared_ptr<AvatarSex> sex) { avatarSex_ = std::move(sex); }
    bool changeSex() const { return changeSex_; }
    void setChangeSex(bool v) { changeSex_ = v; }
    const DanceMovePtr& specialDanceMove() const { return specialDanceMove_; }
    void setSpecialDanceMove(DanceMovePtr move);
    const std::shared_ptr<AvatarSelectedTemplates>& avatarSelectedTemplates() const { return avatarSelectedTemplates_; }
    void setAvatarSelectedTemplates(std::shared_ptr<AvatarSelectedTemplates> t) {
        avatarSelectedTemplates_ = std::move(t);
    }
    bool hasChangedAvatarStyle() const { return hasChangedAvatarStyle_; }
    void setHasChangedAvatarStyle(bool v);

    bool isPurchaseEnabled() const override;

    // The complete child lists of menu nodes whose shown children are filtered by sex, so a later
    // filter for the other sex still finds every node. Keyed by node.
    struct MenuChildren {
        std::weak_ptr<Object> node;
        std::shared_ptr<ArrayCollection> complete;
    };
    std::map<const Object*, MenuChildren>& completeMenuChildren() { return completeMenuChildren_; }

protected:
    bool hasAnyChanges() const override;

private:
    std::shared_ptr<ProductTag> avatarSexTag_;
    std::shared_ptr<AvatarStyle> avatarStyle_;
    bool isUpdatingStyleName_ = false;
    int32_t styleSlotIndex_ = -1;
    std::shared_ptr<AvatarSex> otherSex_;
    std::shared_ptr<AvatarSex> avatarSex_;
    bool changeSex_ = false;
    DanceMovePtr specialDanceMove_;
    std::shared_ptr<AvatarSelectedTemplates> avatarSelectedTemplates_;
    bool hasChangedAvatarStyle_ = false;
    std::map<const Object*, MenuChildren> completeMenuChildren_;
};

}  // namespace kalvo
