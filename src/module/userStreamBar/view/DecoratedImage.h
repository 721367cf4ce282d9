#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Sprite;
}
class ActionBubbleDescription;
class LazyVIPImage;
class LevelStar;
class PrestigeUI;
class ProfileImage;

// The bubble's picture: the user's profile picture with the social-network icon, the level star,
// the prestige badge and the VIP sign, as the description says. It follows every change of it.
class DecoratedImage : public platform::Canvas {
public:
    static constexpr double SIZE = 100;

    DecoratedImage();
    ~DecoratedImage() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ActionBubbleDescription>& userStreamBarBubbleDescription() const { return description_; }
    void setUserStreamBarBubbleDescription(std::shared_ptr<ActionBubbleDescription> description);

    const std::shared_ptr<ProfileImage>& picture() const { return picture_; }
    const std::shared_ptr<platform::Sprite>& socialNetworkIcon() const { return socialNetworkIcon_; }
    const std::shared_ptr<LevelStar>& levelStar() const { return levelStar_; }
    const std::shared_ptr<PrestigeUI>& prestigeBadge() const { return prestige_; }
    const std::shared_ptr<LazyVIPImage>& vipSign() const { return vip_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void update();

    std::shared_ptr<ActionBubbleDescription> description_;
    std::shared_ptr<ProfileImage> picture_;
    std::shared_ptr<platform::Sprite> socialNetworkIcon_;
    std::shared_ptr<LevelStar> levelStar_;
    std::shared_ptr<PrestigeUI> prestige_;
    std::shared_ptr<LazyVIPImage> vip_;
    Subscription descriptionListener_;
    bool changed_ = false;
};

}  // namespace kalvo
