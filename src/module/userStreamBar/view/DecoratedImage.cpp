/*
 * Composes a square picture from a profile image and four badges laid over it. The badges are
 * created once and afterwards only shown, hidden or given new values, while the profile image is
 * replaced on each update. Setting a description, or a property change raised by the current one,
 * merely sets a flag and requests a property pass. commitProperties() then does the work through
 * update(), so several changes before that pass cost one rebuild.
 */
#include "module/userStreamBar/view/DecoratedImage.h"

#include "domain/profile/BaseProfile.gen.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "platform/display/Sprite.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/images/LevelBadges.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {

DecoratedImage::DecoratedImage()
    : socialNetworkIcon_(std::make_shared<platform::Sprite>()),
      levelStar_(std::make_shared<LevelStar>()),
      prestige_(std::make_shared<PrestigeUI>()),
      vip_(std::make_shared<LazyVIPImage>()) {
    setName(Text("decoratedProfileImage"));
    setWidth(SIZE);
    setHeight(SIZE);
    socialNetworkIcon_->setName(Text("socialNetworkIcon"));
    socialNetworkIcon_->setVisible(false);
    levelStar_->setWidth(26);
    levelStar_->setVisible(false);
    prestige_->setWidth(20);
    prestige_->setVisible(false);
    vip_->setVipSize(Text("small"));
    vip_->setVisible(false);
}

DecoratedImage::~DecoratedImage() = default;

void DecoratedImage::createChildren() {
    platform::Canvas::createChildren();
    socialNetworkIcon_->setX(8);
    socialNetworkIcon_->setY(9);
    levelStar_->move(8, 72);
    // The badge is 20 wide, so x = 100 - 35 - 20 = 45 leaves 35 pixels free to its right.
    prestige_->move(SIZE - 35 - 20, 74);
    vip_->move(68, 10);
    addChild(socialNetworkIcon_);
    addChild(levelStar_);
    addChild(prestige_);
    addChild(vip_);
    changed_ = true;
    invalidateProperties();
}

void DecoratedImage::setUserStreamBarBubbleDescription(std::shared_ptr<ActionBubbleDescription> description) {
    // The old subscription goes first, so a replaced description no longer marks this picture as
    // changed; a null description leaves no listener at all.
    descriptionListener_.reset();
    description_ = std::move(description);
    if (description_) {
        auto self = platform::weakOf(this);
        descriptionListener_ = description_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                              platform::weakly(self, [](DecoratedImage* me) {
                                                                  me->changed_ = true;
                                                                  me->invalidateProperties();
                                                              }));
    }
    changed_ = true;
    invalidateProperties();
}

void DecoratedImage::commitProperties() {
    platform::Canvas::commitProperties();
    if (!changed_) return;
    // Cleared before update() runs, so a change flagged during the update is kept for the next
    // pass.
    changed_ = false;
    update();
}

void DecoratedImage::update() {
    // The picture is made anew for every change, below the decorations.
    if (picture_) {
        if (picture_->parentRaw()) removeChild(picture_);
        picture_.reset();
    }
    if (!description_) {
        vip_->setVisible(false);
        levelStar_->setVisible(false);
        // The levels are reset as well as hidden, so no value of the former user stays in the
        // badges.
        levelStar_->setLevel(0);
        prestige_->setVisible(false);
        prestige_->setLevel(0);
        socialNetworkIcon_->setVisible(false);
        return;
    }
    const auto& status = description_->vipStatus();
    vip_->setVipStatus(status ? status->val() : Text(""));
    vip_->setVisible(status != nullptr);
    // -1 means no level: 0 still shows the star. The prestige badge follows the same rule.
    levelStar_->setVisible(description_->level() > -1);
    levelStar_->setLevel(description_->level());
    prestige_->setVisible(description_->prestige() > -1);
    prestige_->setLevel(description_->prestige());
    socialNetworkIcon_->setVisible(description_->isSocialNetworkFriend());
    picture_ = std::make_shared<ProfileImage>();
    picture_->setName(Text("picture"));
    picture_->move(13, 16);
    picture_->setWidth(75);
    picture_->setHeight(75);
    picture_->setMouseEnabled(false);
    const auto& params = description_->imageParams();
    // The parameters are read as profile id, picture version and size. With fewer than three the
    // picture is still added, but without a profile id; a size that is not text becomes "S".
    if (params.size() >= 3) {
        picture_->size = params[2].isText() ? params[2].asText() : Text("S");
        picture_->setPictureVersion(platform::toNumber(params[1]));
        picture_->setProfileId(platform::toUint32(params[0]));
    }
    // The badges are already children, so appending would draw the picture over them.
    addChildAt(picture_, 0);
}

}  // namespace kalvo
