#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/containers/Container.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class LazyImage;
namespace platform {
class HBox;
class Label;
}  // namespace platform

// An entry of a list of avatar animations: the animation's icon and its name in the user's
// language ("animation_" + name in the bundle "shopAvatar"), side by side.
class AnimationItemRenderer : public platform::Container {
public:
    AnimationItemRenderer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& data() const { return data_; }
    // The text form of value; null for null or undefined. A change fires "propertyChange".
    void setData(const Value& value);

    const std::shared_ptr<LazyImage>& img() const { return img_; }
    const std::shared_ptr<platform::Label>& lbl() const { return lbl_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::shared_ptr<platform::HBox> row_;
    std::shared_ptr<LazyImage> img_;
    std::shared_ptr<platform::Label> lbl_;
    Text data_;
    bool dataChanged_ = false;
};

}  // namespace kalvo
