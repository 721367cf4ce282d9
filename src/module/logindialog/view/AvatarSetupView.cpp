#include "module/logindialog/view/AvatarSetupView.h"

#include "module/logindialog/Auth.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

AvatarSetupView::AvatarSetupView() {
    setAutomationName(Text("avatarSetupView"));
    setShowCloseButton(false);
    setIsMoveable(false);
    setWidth(WIDTH);
    setTitle(texts::auth::avatarSetup_headline);
}

AvatarSetupView::~AvatarSetupView() = default;

void AvatarSetupView::setTemplateNames(std::vector<Text> names) {
    templateNames_ = std::move(names);
    if (column_) buildButtons();
}

void AvatarSetupView::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column_ = column;
    error_ = std::make_shared<platform::Label>();
    error_->setText(errorText_);
    error_->setVisible(!errorText_.isNull() && !errorText_.empty());
    column->addChild(error_);
    addChild(column);
    buildButtons();
}

void AvatarSetupView::buildButtons() {
    for (auto& button : buttons_) column_->removeChild(button);
    buttons_.clear();
    clicks_.clear();
    for (const Text& name : templateNames_) {
        auto button = std::make_shared<uikit::Button>();
        button->setLabel(name);
        clicks_.push_back(
            button->addEventListener(Text(MouseEvent::CLICK), weakly(this, &AvatarSetupView::choose, name)));
        buttons_.push_back(button);
        column_->addChild(button);
    }
}

void AvatarSetupView::displayError(const Text& text) {
    errorText_ = text;
    if (!error_) return;
    error_->setText(text);
    error_->setVisible(!text.isNull() && !text.empty());
}

void AvatarSetupView::choose(const Text& templateName) {
    displayError(Text());
    dispatchEvent(std::make_shared<AvatarSetupEvent>(templateName));
}

}  // namespace kalvo
