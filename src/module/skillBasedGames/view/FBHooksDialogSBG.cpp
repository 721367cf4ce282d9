/*
 * Builds a fixed-size dialog whose content stays hidden until setConfig() receives a share
 * configuration. The constructor makes and styles the parts, createChildren() attaches them and
 * applies whatever configuration is already set, and updateDisplayList() places them by hand.
 * Clicks are not acted on here: they leave as a VIRAL or a close event, and the owner decides what
 * follows.
 */
#include "module/skillBasedGames/view/FBHooksDialogSBG.h"

#include "domain/Shared.gen.h"
#include "module/skillBasedGames/Share.texts.h"
#include "module/skillBasedGames/controller/SkillBasedGamesMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/DoubleYellowBorderImage.h"

namespace kalvo {

FBHooksDialogSBG::FBHooksDialogSBG()
    : image_(std::make_shared<DoubleYellowBorderImage>()),
      foTitle_(std::make_shared<platform::Label>()),
      foDescription_(std::make_shared<platform::Label>()),
      button_(std::make_shared<uikit::Button>()),
      closeButton_(std::make_shared<uikit::CloseButton>()) {
    setStyleName(Text("modalDialogGradient01"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // With absolute layout the panel arranges nothing itself, so a part added later also needs its
    // place in updateDisplayList().
    setLayout(platform::PanelLayout::Absolute);
    addState({Text(LOADING_STATE), Text(), {}});
    setCurrentState(Text(LOADING_STATE));
    auto& resources = texts::resources();
    foTitle_->setName(Text("foTitle"));
    foTitle_->setStyleName(Text("yellowFont24Bold"));
    foTitle_->setStyle(Text("textAlign"), Value(Text("center")));
    foTitle_->setText(texts::share::incentivationWindowTitleHighScore(resources));
    foDescription_->setName(Text("foDescription"));
    foDescription_->setStyle(Text("textAlign"), Value(Text("center")));
    foDescription_->setText(texts::share::TeaserHighScore(resources));
    button_->setName(Text("button"));
    button_->setStyleName(Text("buttonRound"));
    button_->setLabel(texts::share::incentivationWindowTitleHighScore(resources));
    closeButton_->setName(Text("closeButton"));
    // Asked once, here; a hook that becomes available later does not change the stored answer.
    hookAvailable_ = SkillBasedGamesMediator::facebookHookAvailable();
}

FBHooksDialogSBG::~FBHooksDialogSBG() = default;

// May be called before or after the children exist, and a null configuration brings the loading
// state back. The close button is not among the parts switched here, so the dialog can be closed
// while it is still loading.
void FBHooksDialogSBG::setConfig(std::shared_ptr<ShareRlpObjectConfig> config) {
    config_ = std::move(config);
    setCurrentState(config_ ? Text() : Text(LOADING_STATE));
    // The content shows once there is something to share.
    for (const auto& part :
         std::vector<std::shared_ptr<platform::UIComponent>>{image_, foTitle_, foDescription_, button_})
        part->setVisible(config_ != nullptr);
}

void FBHooksDialogSBG::listen() {
    // createChildren() calls this on every run; the check keeps one click from raising its event
    // twice.
    if (!listening_.empty()) return;
    // The buttons belong to the dialog and hold these handlers, so a strong pointer in them would
    // form a cycle and keep the dialog alive.
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        button_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](FBHooksDialogSBG* self) {
                                      self->dispatchEvent(std::make_shared<platform::Event>(Text(VIRAL)));
                                  })));
    listening_.push_back(closeButton_->addEventListener(
        Text(platform::MouseEvent::CLICK), weakly(weak, [](FBHooksDialogSBG* self) {
            self->dispatchEvent(std::make_shared<platform::Event>(Text(platform::CloseEvent::CLOSE)));
        })));
}

void FBHooksDialogSBG::createChildren() {
    Panel::createChildren();
    listen();
    // The picture's parent shows whether the parts were attached by an earlier run.
    if (image_->parent()) return;
    for (const auto& part :
         std::vector<std::shared_ptr<platform::UIComponent>>{image_, foTitle_, foDescription_, button_, closeButton_})
        addChild(part);
    // Applied again now because the parts start out visible: without this call, a dialog that
    // never got a configuration would show its content while loading.
    setConfig(config_);
}

// Places the parts from fixed offsets. At the dialog's own width of 360 the picture sits at x =
// (360 - 64) / 2 = 148 and spans y 16 to 80, the title 90 to 120 and the description 124 to 164.
// The button follows the bottom edge instead, starting at 210 for a height of 260.
void FBHooksDialogSBG::updateDisplayList(double w, double h) {
    Panel::updateDisplayList(w, h);
    image_->setActualSize(64, 64);
    image_->move((w - 64) / 2, 16);
    foTitle_->setActualSize(w - 20, 30);
    foTitle_->move(10, 90);
    foDescription_->setActualSize(w - 20, 40);
    foDescription_->move(10, 124);
    const double bw = button_->getExplicitOrMeasuredWidth();
    button_->setActualSize(bw, button_->getExplicitOrMeasuredHeight());
    button_->move((w - bw) / 2, h - 50);
    closeButton_->setActualSize(closeButton_->getExplicitOrMeasuredWidth(),
                                closeButton_->getExplicitOrMeasuredHeight());
    closeButton_->move(w - closeButton_->getExplicitOrMeasuredWidth() - 6, 6);
}

}  // namespace kalvo
