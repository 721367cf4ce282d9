#pragma once

#include <array>
#include <memory>
#include <vector>

#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {
class ComboBox;
class Label;
}  // namespace kalvo::platform

namespace kalvo::uikit {
class Button;
}

namespace kalvo::snapshot {

class CurtainImageComponent;

// The editor of one chosen curtain: a headline, a preview that draws the same curtain object as
// the photo (dragged there in mode "none"), and a bar with the scale-mode combo box and a back
// button ("back").
class EditCurtainImageComponent : public platform::UIComponent {
public:
    static constexpr double BAR_HEIGHT = 34;
    static constexpr double HEADLINE_HEIGHT = 24;
    static constexpr double COMBO_WIDTH = 150;
    // The modes in the order the combo box lists them.
    static constexpr std::array<const char*, 5> MODES{CurtainImage::SCALE_MODE_LETTERBOX, CurtainImage::SCALE_MODE_ZOOM,
                                                      CurtainImage::SCALE_MODE_STRETCH, CurtainImage::SCALE_MODE_TILED,
                                                      CurtainImage::SCALE_MODE_NONE};

    EditCurtainImageComponent();
    ~EditCurtainImageComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& type() const { return type_; }
    void setType(const Text& type);
    const CurtainImagePtr& img() const { return img_; }
    void setImg(CurtainImagePtr img);

    const std::shared_ptr<platform::ComboBox>& scaleModeCombo() const { return combo_; }
    const std::shared_ptr<CurtainImageComponent>& preview() const { return preview_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return back_; }
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }

    // What a choice of the combo box does: the photo is told it changed, then the mode is set.
    void chooseMode(int index);

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void modeChanged();
    void goBack();
    Text type_{rows::BKG};
    CurtainImagePtr img_;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<platform::UIComponent> previewArea_;
    std::shared_ptr<CurtainImageComponent> preview_;
    std::shared_ptr<platform::Label> modeLabel_;
    std::shared_ptr<platform::ComboBox> combo_;
    std::shared_ptr<uikit::Button> back_;
    std::vector<Subscription> partListeners_;
};

}  // namespace kalvo::snapshot
