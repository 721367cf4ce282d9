#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/snapshot/ISnapshotBoothHost.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {
class ColorPicker;
class Label;
}  // namespace kalvo::platform

namespace kalvo::uikit {
class Button;
}

namespace kalvo::snapshot {

class EditCurtainImageComponent;
class ManageCurtainComponent;

// The curtain panel of the booth: the background colour, the background and foreground lists
// and, in its view state "edit", the editor of one chosen curtain. It owns the given lists,
// which its host fills from the catalogue and the own VIP background picture once, when it is
// created. The window hands it its chosen lists and colour, and hears "colorSelected",
// "add"/"remove" + type (bubbling from the lists) and "back".
class ChangeCurtainsComponent : public platform::UIComponent {
public:
    static constexpr const char* EDIT = "edit";
    static constexpr const char* COLOR_SELECTED = "colorSelected";
    static constexpr double COLOR_ROW_HEIGHT = 30;
    static constexpr double BAR_HEIGHT = 34;

    ChangeCurtainsComponent();
    ~ChangeCurtainsComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& backgrounds() const { return backgrounds_; }
    void setBackgrounds(std::shared_ptr<ArrayCollection> rows);
    const std::shared_ptr<ArrayCollection>& foregrounds() const { return foregrounds_; }
    void setForegrounds(std::shared_ptr<ArrayCollection> rows);
    uint32_t currentColor() const { return currentColor_; }
    void setCurrentColor(uint32_t rgb);
    // Handed on to both lists (the booth's panels).
    void setHost(std::weak_ptr<ISnapshotBoothHost> host) { host_ = std::move(host); }

    const std::shared_ptr<ArrayCollection>& givenBackgrounds() const { return givenBackgrounds_; }
    const std::shared_ptr<ArrayCollection>& givenForegrounds() const { return givenForegrounds_; }
    const std::shared_ptr<ManageCurtainComponent>& bkgs() const { return bkgs_; }
    const std::shared_ptr<ManageCurtainComponent>& frgs() const { return frgs_; }
    const std::shared_ptr<platform::ColorPicker>& colorPicker() const { return colorPicker_; }
    const std::shared_ptr<EditCurtainImageComponent>& editor() const { return editor_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return back_; }
    const CurtainImagePtr& curtainToEdit() const { return curtainToEdit_; }
    const Text& editType() const { return editType_; }
    // Empty (the lists) or "edit".
    const Text& viewState() const { return viewState_; }

    // The colour picker's choice: "colorSelected" with the colour.
    void colorPicked(uint32_t rgb);
    // The panel's back button: "back", then both lists show the chosen pictures again.
    void goBack();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    // Has its host start the loads of the catalogue and the own VIP background picture into the
    // given lists (none without a host).
    virtual void startLoads();
    // The list of one layer; a subclass may give its own.
    virtual std::shared_ptr<ManageCurtainComponent> makeList(const Text& type);

private:
    void edit(const Value& row);
    void colorChanged();
    void editRequested(platform::Event& e);
    void closeEditor();

    std::shared_ptr<ArrayCollection> backgrounds_;
    std::shared_ptr<ArrayCollection> foregrounds_;
    uint32_t currentColor_ = 0;
    std::shared_ptr<ArrayCollection> givenBackgrounds_;
    std::shared_ptr<ArrayCollection> givenForegrounds_;
    std::shared_ptr<platform::Label> colorLabel_;
    std::shared_ptr<platform::ColorPicker> colorPicker_;
    std::shared_ptr<ManageCurtainComponent> bkgs_;
    std::shared_ptr<ManageCurtainComponent> frgs_;
    std::shared_ptr<uikit::Button> back_;
    std::shared_ptr<EditCurtainImageComponent> editor_;
    CurtainImagePtr curtainToEdit_;
    Text editType_;
    std::weak_ptr<ISnapshotBoothHost> host_;
    Text viewState_{""};
    std::vector<Subscription> partListeners_;
};

}  // namespace kalvo::snapshot
