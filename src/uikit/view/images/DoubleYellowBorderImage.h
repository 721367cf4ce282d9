#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/value/Value.h"

namespace kalvo {
namespace platform {
class Image;
}

// A picture framed twice in yellow: an outer light frame and an inner dark one, the picture
// inset within both.
class DoubleYellowBorderImage : public platform::UIComponent {
public:
    static constexpr double OUTER = 2;
    static constexpr double INNER = 2;
    static constexpr uint32_t OUTER_COLOR = 0xFFE45C;
    static constexpr uint32_t INNER_COLOR = 0xC99400;

    DoubleYellowBorderImage();
    ~DoubleYellowBorderImage() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& source() const { return source_; }
    void setSource(const Value& source);
    const std::shared_ptr<platform::Image>& image() const { return image_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::Image> image_;
    Value source_;
};

}  // namespace kalvo
