#include "module/logindialog/view/SSOView.h"

#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/SocialNetwork.gen.h"

namespace kalvo {

SSOView::SSOView() {
    setAutomationName(Text("SSOView"));
    setShowCloseButton(false);
    addState(platform::State{Text(STATE_NICKNAME_BIRTHDAY), Text(), {}});
}

void SSOView::sendForm(const std::shared_ptr<LoginForm>& loginForm) {
    if (!loginForm) return;
    forms_.clear();
    forms_.push_back(loginForm->addEventListener(Text(FormEvent::COMMITED), [this](Event& e) {
        forms_.clear();
        dispatchEvent(std::make_shared<SSOEvent>(Text(SSOEvent::FINISHED_LOGIN), static_cast<FormEvent&>(e).result));
    }));
    forms_.push_back(loginForm->addEventListener(Text(FormEvent::COMMITFAULT), [this](Event&) {
        forms_.clear();
        dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_FAILED)));
    }));
    loginForm->commitForm();
}

void SSOView::discard() {
    forms_.clear();
    discarded = true;
}

SSOLoginPopup::SSOLoginPopup()
    : email_(std::make_shared<KalvoTextInputMX>()), password_(std::make_shared<KalvoTextInputMX>()) {
    setAutomationName(Text("SSOLoginPopup"));
    email_->setName(Text("field_email"));
    password_->setName(Text("field_password"));
    password_->setDisplayAsPassword(true);
}

void SSOLoginPopup::createChildren() {
    KalvoWindow::createChildren();
    addChild(email_);
    addChild(password_);
}

SSOTosPopup::SSOTosPopup() {
    setAutomationName(Text("SSOTosPopup"));
}

UserImportDescriptionTestTool::UserImportDescriptionTestTool() {
    setAutomationName(Text("UserImportDescriptionTestTool"));
}

}  // namespace kalvo
