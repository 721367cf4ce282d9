#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/images/BillingPriceSticker.h"
#include "uikit/view/images/DiscountBanner.h"

namespace kalvo {
class CoinsBundleAbstract;
}

namespace kalvo::billing {

// One coin bundle of the payment window: its background (inactive, hovered or selected), its
// coins picture, the coin amount, the discount ribbon, the price sticker and, for SMS bundles
// with a hint, a hint line. A click selects it; turning selected fires "bundleSelected"
// (a PaymentEvent with the bundle and no method), and only then.
class PaymentTeaser : public platform::Canvas {
public:
    static constexpr double WIDTH = 109;
    static constexpr double HEIGHT = 220;
    // The sticker's centre sits this far above the background's bottom.
    static constexpr double STICKER_BOTTOM = 36;
    static constexpr double STICKER_ROTATION = -8;

    PaymentTeaser();
    ~PaymentTeaser() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<CoinsBundleAbstract>& data() const { return data_; }
    void setData(std::shared_ptr<CoinsBundleAbstract> bundle);
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);
    int32_t discountPercent() const { return discountPercent_; }
    void setDiscountPercent(int32_t percent);
    // A picture class, or none.
    const ClassInfo* coinsPicture() const { return coinsPicture_; }
    void setCoinsPicture(const ClassInfo* picture);
    // An element laid over the teaser (the best-deal badge), or none.
    const DisplayObjectPtr& extraTeaser() const { return extraTeaser_; }
    void setExtraTeaser(DisplayObjectPtr element);

    // The picture class of the background shown now.
    const ClassInfo& backgroundClass() const { return *backgroundClass_; }

    // The parts; null until the children exist (the hint line while no SMS hint needs it).
    const DisplayObjectPtr& background() const { return background_; }
    const std::shared_ptr<DiscountBanner>& discountBanner() const { return banner_; }
    const std::shared_ptr<BillingPriceSticker>& priceSticker() const { return sticker_; }
    const std::shared_ptr<platform::Label>& coinsLabel() const { return coinsLabel_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void showBackground(const ClassInfo& picture);
    void showContents();
    void removeHintLine();

    std::shared_ptr<CoinsBundleAbstract> data_;
    bool dataChanged_ = false;
    bool isSelected_ = false;
    bool hovered_ = false;
    int32_t discountPercent_ = 0;
    const ClassInfo* coinsPicture_ = nullptr;
    bool coinsPictureChanged_ = false;
    DisplayObjectPtr extraTeaser_;
    DisplayObjectPtr shownExtra_;
    const ClassInfo* backgroundClass_;

    DisplayObjectPtr background_;
    DisplayObjectPtr coinsImage_;
    std::shared_ptr<DiscountBanner> banner_;
    std::shared_ptr<BillingPriceSticker> sticker_;
    std::shared_ptr<platform::Label> coinsLabel_;
    std::shared_ptr<platform::Label> hintLine_;
    std::vector<Subscription> listeners_;
};

using PaymentTeaserPtr = std::shared_ptr<PaymentTeaser>;

}  // namespace kalvo::billing
