#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "framework/avatarShop/view/IAvatarPreviewCanvas.h"
#include "framework/shop/model/IShopClients.h"
#include "platform/display/BitmapFilter.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/StagePointer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Button;
class ComboBox;
class Image;
class TextInput;
}  // namespace platform

// Raised (bubbling) when the style name editor commits a new name.
class AvatarStyleNameChangeEvent : public platform::Event {
public:
    static constexpr const char* STYLE_NAME_CHANGE = "styleNameChange";
    AvatarStyleNameChangeEvent(Text type, Text styleName, bool bubbles = true)
        : Event(std::move(type), bubbles), styleName(std::move(styleName)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<AvatarStyleNameChangeEvent>(type(), styleName, bubbles());
    }
    Text styleName;
};

// The live preview of the avatar and pet shops: the style name with its editor and the gender
// button, and below them the renderer's view between the appearance effect's layers, the two
// rotation arrows, the undress button and the animation chooser. Dragging on the main area turns
// the model: the whole degrees since the press go to the view as "applyManualRotation".
class AvatarPreviewCanvas : public platform::Canvas, public IAvatarPreviewCanvas, public IShopResourceBundleDriven {
public:
    static constexpr const char* OPEN_SHOP_UNDRESS = "openShopUndress";
    static constexpr double DEGREES_PER_HALF_WIDTH = 60;
    static constexpr double PREVIEW_SCALE = 0.75;
    static constexpr double PREVIEW_OFFSET_X = -162, PREVIEW_OFFSET_Y = -200;
    static constexpr double MAIN_TOP = 41;
    // The animations the chooser offers, each a play request of that name.
    static constexpr std::array<const char*, 9> ANIMATIONS = {"still", "dance", "walk", "sit",   "lie",
                                                              "idle1", "idle2", "wave", "appear"};

    AvatarPreviewCanvas();
    ~AvatarPreviewCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool avatarIsRendering() const override { return avatarIsRendering_; }
    void setAvatarIsRendering(bool value) override;
    const Value& previewThumb() const override { return previewThumb_; }
    void setPreviewThumb(Value source) override;
    const DisplayObjectPtr& avatarPreview() const override { return avatarPreview_; }
    void setAvatarPreview(DisplayObjectPtr view) override;
    const DisplayObjectPtr& appearanceBackground() const { return appearanceBackground_; }
    void setAppearanceBackground(DisplayObjectPtr layer);
    const DisplayObjectPtr& appearanceForeground() const { return appearanceForeground_; }
    void setAppearanceForeground(DisplayObjectPtr layer);

    bool isNameEditable() const override { return isNameEditable_; }
    void setIsNameEditable(bool value) override;
    bool displayGenderChangeButton() const { return displayGenderChangeButton_; }
    void setDisplayGenderChangeButton(bool value) override;
    const Text& avatarName() const override { return avatarName_; }
    void setAvatarName(Text name) override;
    const Text& bundle() const override { return bundle_; }
    void setBundle(Text bundle) override;
    bool canInteract() const { return canInteract_; }
    void setCanInteract(bool value) { canInteract_ = value; }
    bool squareStatus() const { return squareStatus_; }
    void setSquareStatus(bool value) { squareStatus_ = value; }
    // True from the second pointer move of a drag until its end.
    bool turning() const { return turning_; }
    // Whether the animation chooser shows, as its mediator decides; it may say so after the
    // children were made.
    void setAnimationPreviewEnabled(bool value);
    bool animationPreviewEnabled() const { return animationPreviewEnabled_; }

    // The name editor stops watching its field.
    void close();
    // A choice of the animation chooser: the view plays that animation.
    void playAnimation(const Text& name);

    // The parts, for the mediators and tests.
    const std::shared_ptr<platform::Canvas>& main() const { return main_; }
    const std::shared_ptr<platform::Canvas>& previewHolder() const { return previewHolder_; }
    const std::shared_ptr<platform::TextInput>& nameField() const { return nameField_; }
    const std::shared_ptr<platform::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<platform::Button>& sexChangeButton() const { return sexChangeButton_; }
    const std::shared_ptr<platform::Button>& leftArrow() const { return leftArrow_; }
    const std::shared_ptr<platform::Button>& rightArrow() const { return rightArrow_; }
    const std::shared_ptr<platform::Button>& undressButton() const { return undressButton_; }
    // Null while animation preview is not enabled for the user.
    const std::shared_ptr<platform::ComboBox>& animateComboBox() const { return animateComboBox_; }
    const std::shared_ptr<platform::Canvas>& squareWarning() const { return squareWarning_; }
    static platform::GlowFilter glow();

    // The drag as the pointer gives it; x relative to the main area.
    void pressAt(double x, const platform::Event& press);
    void moveTo(double x);
    void release();

protected:
    void createChildren() override;

private:
    bool mayTurn() const;
    bool isButtonHit(const platform::Event& press) const;
    void request(const char* type, Value data = Value());
    void onCreationComplete();
    void commitName();
    void addAnimationChooser();
    void animationChosen();

    DisplayObjectPtr avatarPreview_, appearanceBackground_, appearanceForeground_;
    bool avatarIsRendering_ = false;
    bool animationPreviewEnabled_ = false;
    Value previewThumb_;
    bool isNameEditable_ = false;
    bool displayGenderChangeButton_ = false;
    Text avatarName_;
    Text bundle_;
    bool canInteract_ = true;
    bool squareStatus_ = false;
    double dragStartX_ = std::numeric_limits<double>::quiet_NaN();
    uint32_t moves_ = 0;
    bool turning_ = false;
    bool editing_ = false;

    std::shared_ptr<platform::Canvas> nameBar_, main_, previewHolder_, squareWarning_;
    std::shared_ptr<platform::TextInput> nameField_;
    std::shared_ptr<platform::Button> editButton_, sexChangeButton_, leftArrow_, rightArrow_, undressButton_;
    std::shared_ptr<platform::Image> thumbnail_;
    std::shared_ptr<platform::ComboBox> animateComboBox_;
    std::vector<Subscription> listeners_;
    platform::StagePointerFollower dragMoves_, dragRelease_;
};

}  // namespace kalvo
