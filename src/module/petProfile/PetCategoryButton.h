#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {

class LazyImage;
namespace platform {
class Label;
}
namespace uikit {
class Button;
}

// One of the pet card's category buttons, 43 high: a round push button with the icon, and a
// small badge with a number in its lower right corner. Disabled, it lays no grey veil over its
// content and passes no click on.
class PetCategoryButton : public platform::UIComponent {
public:
    static constexpr double HEIGHT = 43;
    static constexpr double BADGE = 16;

    PetCategoryButton();
    ~PetCategoryButton() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& iconClass() const { return iconClass_; }
    void setIconClass(Value icon);
    double greenBoxContent() const { return greenBoxContent_; }
    void setGreenBoxContent(double v);
    bool isOwnPetProfile = true;

    void setEnabled(bool v) override;
    void setToolTip(const Text& t);
    const std::shared_ptr<uikit::Button>& button() const { return button_; }
    const std::shared_ptr<platform::Label>& badgeLabel() const { return badgeLabel_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Value iconClass_;
    double greenBoxContent_ = 0;
    std::shared_ptr<uikit::Button> button_;
    std::shared_ptr<LazyImage> badge_;
    std::shared_ptr<platform::Label> badgeLabel_;
};

}  // namespace kalvo
