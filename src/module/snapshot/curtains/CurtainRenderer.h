#pragma once

#include <memory>
#include <vector>

#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/display/Sprite.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::uikit {
class CloseButtonRed;
}

namespace kalvo::snapshot {

// The tile of one picture in a curtain list: its thumbnail (a click picks it, "selectCurtain"),
// a red close button when it is removable ("remove" + type), a VIP badge on VIP-only pictures
// and an own-picture badge on pictures that do not come from the catalogue.
class CurtainRenderer : public platform::UIComponent {
public:
    static constexpr double SIZE = 60;
    static constexpr const char* SELECT_CURTAIN = "selectCurtain";

    CurtainRenderer();
    ~CurtainRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const { return data_; }
    void setData(const Value& row);
    const CurtainImagePtr& img() const { return img_; }
    const Text& type() const { return type_; }
    const std::shared_ptr<uikit::CloseButtonRed>& closeButton() const { return close_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Value data_;
    CurtainImagePtr img_;
    Text type_;
    std::shared_ptr<platform::Sprite> thumbnail_;
    std::shared_ptr<uikit::CloseButtonRed> close_;
    std::shared_ptr<platform::UIComponent> vipBadge_;
    std::shared_ptr<platform::UIComponent> ownBadge_;
    std::vector<Subscription> partListeners_;
};

}  // namespace kalvo::snapshot
