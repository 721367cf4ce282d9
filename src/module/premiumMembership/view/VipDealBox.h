#pragma once

#include <memory>
#include <vector>

#include "module/premiumMembership/view/VipArt.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/BillingPriceSticker.h"

namespace kalvo::premiumMembership {

// One deal box of the VIP panel. It reacts as a whole (hand cursor; its parts take no pointer
// events); rolling over it swaps its border skin (the style "borderSkin") to the hover asset and
// back. It shows the deal's sign, a price sticker with coins information and the month label.
class VipDealBox : public platform::Canvas {
public:
    struct Look {
        const char* name;
        const char* monthLabelName;
        int months;
        texts::TextRef<0> monthsText;
        const char* skin;
        const char* hoverSkin;
        bool gold;
        double width;
    };

    explicit VipDealBox(const Look& look);
    ~VipDealBox() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The price shown on the sticker; empty until the deals arrived.
    void setPrice(const Text& price);
    bool hovered() const { return hovered_; }

    // Null until the children exist.
    const std::shared_ptr<BillingPriceSticker>& priceSticker() const { return sticker_; }
    const std::shared_ptr<platform::Label>& monthLabel() const { return monthLabel_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void hover(bool over);

    Look look_;
    bool hovered_ = false;
    Text price_;
    DisplayObjectPtr sign_;
    std::shared_ptr<BillingPriceSticker> sticker_;
    std::shared_ptr<platform::Label> monthLabel_;
    std::shared_ptr<PatchedText> goldText_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::premiumMembership
