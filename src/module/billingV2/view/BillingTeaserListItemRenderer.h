#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class LazyImage;
}

namespace kalvo::billing {

// One method tab: the tab background (inactive, hovered or selected) and, 2 pixels lower, the
// method's tab picture; the method's title ("billingTitle_" and the method, bundle "toolbar") as
// its tooltip.
class BillingTeaserListItemRenderer : public platform::UIComponent, public platform::IListItemRenderer {
public:
    static constexpr double WIDTH = 137;
    static constexpr double HEIGHT = 68;

    BillingTeaserListItemRenderer();
    ~BillingTeaserListItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A PaymentTabData, or undefined.
    const Value& data() const override { return data_; }
    void setData(const Value& item) override;
    // The list whose selected row this may be.
    void setOwner(std::weak_ptr<platform::ListBase> owner) { owner_ = std::move(owner); }
    // Whether the row shows its method as the list's selected one.
    bool selected() const;

    // The picture class of the background shown now.
    const ClassInfo& backgroundClass() const { return *backgroundClass_; }
    // The tab picture shown, or null.
    const std::shared_ptr<LazyImage>& icon() const { return icon_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void showBackground(const ClassInfo& picture);

    Value data_;
    std::weak_ptr<platform::ListBase> owner_;
    bool hovered_ = false;
    const ClassInfo* backgroundClass_;
    DisplayObjectPtr background_;
    std::shared_ptr<LazyImage> icon_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::billing
