#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// The small ribbon of a teaser that tells the discount in whole percent ("-18%"). A discount of
// 0 or below is no offer, so the ribbon is then not drawn at all.
class DiscountBanner : public platform::UIComponent {
public:
    static constexpr double WIDTH = 48;
    static constexpr double HEIGHT = 22;
    static constexpr uint32_t COLOR = 0xD7263D;

    DiscountBanner();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t discountPercent() const { return discountPercent_; }
    void setDiscountPercent(int32_t percent);
    // Null until the children exist.
    const std::shared_ptr<platform::Label>& label() const { return label_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    int32_t discountPercent_ = 0;
    std::shared_ptr<platform::Label> label_;
};

using DiscountBannerPtr = std::shared_ptr<DiscountBanner>;

}  // namespace kalvo
