#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {
class ResourceRef;
namespace platform {
class Image;
}
}  // namespace kalvo

namespace kalvo::groups {

// A badge's picture, 50 x 50, on the background of its kind (bronze for a progressable badge,
// the one-off one otherwise), whose size the display takes.
class BadgeDisplay : public platform::UIComponent {
public:
    static constexpr double IMAGE_SIZE = 50;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ResourceRef>& badgeImage() const { return badgeImage_; }
    void setBadgeImage(std::shared_ptr<ResourceRef> ref);
    bool isProgressable() const { return isProgressable_; }
    void setIsProgressable(bool v);

    const std::shared_ptr<platform::DisplayObject>& background() const { return background_; }
    const std::shared_ptr<platform::Image>& image() const { return image_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void makeBackground();

    std::shared_ptr<ResourceRef> badgeImage_;
    bool isProgressable_ = false;
    bool backgroundChanged_ = true;
    bool imageChanged_ = false;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::Image> image_;
};

}  // namespace kalvo::groups
