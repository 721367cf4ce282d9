#pragma once

#include <memory>

#include "module/world2/avatar/overlay/BasicOverlayContainer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class LazyImage;
class LazyQueuedImage;
class LevelStar;
class PrestigeUI;
namespace platform {
class Label;
}

// The panel shown above an avatar while the pointer is over it: the user's picture, name,
// level star and prestige badge, and an away animation while the user is away. 34 high, at
// y -25, transparent, without border.
//
// Layout: `canvas` frames the picture (34 x 34) at the left; `canv` stands right of it and
// holds the name on top, the level star and the prestige badge under it; the away animation
// sits on the picture's top right corner.
class AvatarInfoPanel : public BasicOverlayContainer {
public:
    static constexpr double HEIGHT = 34;
    static constexpr double Y = -25;
    static constexpr double PICTURE_SIZE = 30;
    static constexpr double BADGE_WIDTH = 18;

    AvatarInfoPanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Each announced as a property change of its name.
    int level() const { return level_; }
    void setLevel(int level);
    int prestige() const { return prestige_; }
    void setPrestige(int prestige);
    bool isAFK() const { return isAFK_; }
    void setIsAFK(bool afk);

    // The name. Before the label is made, it is tried again on each frame until the label exists.
    void setText(const Text& text) override;
    void dispose() override;

    // The parts, for the owner's tests; null before they are made and after dispose.
    const std::shared_ptr<LazyQueuedImage>& image() const { return image_; }
    const std::shared_ptr<platform::Label>& text() const { return text_; }
    const std::shared_ptr<LevelStar>& levelStar() const { return levelStar_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyBindings();

    std::shared_ptr<uikit::Canvas> canvas_;
    std::shared_ptr<uikit::Canvas> canv_;
    std::shared_ptr<LazyQueuedImage> image_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<LevelStar> levelStar_;
    std::shared_ptr<PrestigeUI> prestigeUI_;
    std::shared_ptr<LazyImage> zzzAnimation_;
    int level_ = 0;
    int prestige_ = 0;
    bool isAFK_ = false;
    Subscription pictureLoad_;
};

}  // namespace kalvo
