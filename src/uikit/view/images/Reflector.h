#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// The fading mirror image of another display object, drawn under it: the target upside down,
// opaque at its top edge (`alpha`) and fading out over `falloff` of its height. It is redrawn
// on refresh() and on every layout pass, so a picture that arrives later shows in it too.
class Reflector : public platform::UIComponent {
public:
    Reflector();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<platform::DisplayObject> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<platform::DisplayObject>& target);
    double reflectionAlpha() const { return alpha_; }
    void setReflectionAlpha(double a);
    // The share of the target's height (0 to 1) over which the mirror image fades out.
    double falloff() const { return falloff_; }
    void setFalloff(double f);

    // Draws the mirror image of the target as it is now; nothing without a target or size.
    void refresh();
    const platform::BitmapDataPtr& reflection() const { return data_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::weak_ptr<platform::DisplayObject> target_;
    double alpha_ = 0.4;
    double falloff_ = 0.5;
    std::shared_ptr<platform::Bitmap> bitmap_ = std::make_shared<platform::Bitmap>();
    platform::BitmapDataPtr data_;
};

}  // namespace kalvo
