#pragma once

#include <memory>
#include <vector>

#include "framework/shop/controller/ShopSubviewMediator.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarSex;
class ChestChooserCanvas;
class ConfirmInfoLayer;
class FigureChooserCanvas;
class GenderChooser;
class IAvatarConfig;
class IRenderConfig;
namespace platform {
class Button;
class Label;
class UIMovieClip;
}  // namespace platform

// The gender chooser view: the gender clip with the figure of the configuration's sex in front
// (hidden until a configuration is there), the figure and chest choosers and a cancel button.
// A click on the figure at the back asks "sexChangeRequest"; once the turn has reached the other
// still frame it tells "sexChanged" (both KalvoVMDataEvent with the AvatarSex).
class AvatarGenderChooser : public platform::Canvas {
public:
    static constexpr const char* SEX_CHANGE_REQUEST = "sexChangeRequest";
    static constexpr const char* SEX_CHANGED = "sexChanged";
    static constexpr const char* CANCEL = "cancelGenderChooser";
    static constexpr const char* AVATAR_CONFIG_CHANGED = "avatarConfigChanged";

    AvatarGenderChooser();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IRenderConfig>& avatarConfig() const { return avatarConfig_; }
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config);
    // The configuration's sizes changed in place.
    void configurationEdited();

    // The clip plays on from where it is.
    void playAnimation();
    // The clip goes back one frame and stops there (2 to 1, 26 to 25).
    void dontPlayAnimation();

    const std::shared_ptr<GenderChooser>& genderClip() const { return clip_; }
    const std::shared_ptr<platform::UIMovieClip>& clipHolder() const { return clipHolder_; }
    const std::shared_ptr<FigureChooserCanvas>& figureChooser() const { return figureChooser_; }
    const std::shared_ptr<ChestChooserCanvas>& chestChooser() const { return chestChooser_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void showStill();
    void showSizes();
    void requestSex(const std::shared_ptr<AvatarSex>& sex, int stillFrame);
    void reached(int frame);

    std::shared_ptr<IRenderConfig> avatarConfig_;
    bool configChanged_ = false;
    bool waiting_ = false;
    int watchedFrame_ = 0;  // the still frame a confirmed turn ends on; 0: none
    std::shared_ptr<GenderChooser> clip_;
    std::shared_ptr<platform::UIMovieClip> clipHolder_;
    std::shared_ptr<FigureChooserCanvas> figureChooser_;
    std::shared_ptr<ChestChooserCanvas> chestChooser_;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::vector<Subscription> listeners_;
};

// The avatar shop's browse subview "ShopAvatarGenderChooserMediator": switches the sex after a
// confirmation and the clip's turn, and applies figure and chest sizes at once.
class ShopAvatarGenderChooserMediator : public ShopSubviewMediator {
public:
    static constexpr const char* NAME = "ShopAvatarGenderChooserMediator";

    ShopAvatarGenderChooserMediator();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    void initialize() override;
    void dispose() override;

    AvatarGenderChooser* chooser() const;
    const std::shared_ptr<ConfirmInfoLayer>& question() const { return question_; }

private:
    void onSexChangeRequest(platform::Event& event);
    void onSexChanged(platform::Event& event);
    void onFigureSize(platform::Event& event);
    void onChestSize(platform::Event& event);
    void onCancel(platform::Event& event);
    void closeQuestion(bool confirmed);
    std::shared_ptr<IAvatarConfig> avatarConfig() const;

    std::vector<Subscription> panelListeners_;
    std::shared_ptr<ConfirmInfoLayer> question_;
};

}  // namespace kalvo
