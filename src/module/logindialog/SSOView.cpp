/*
 * Builds the sign-on windows and turns the outcome of a login form into the view's own events.
 * Sending a form subscribes to its success and fault events and then commits it; whichever arrives
 * ends both subscriptions and leads to one event from the view. Discarding the view ends them too,
 * so a form still under way is no longer passed on.
 */
#include "module/logindialog/SSOView.h"

#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/SocialNetwork.gen.h"

namespace kalvo {

namespace {

// Each T gets its own static info. The name is read only on the first call for that T, so a class
// has to pass the same name each time.
template <class T>
const ClassInfo& infoOf(const char* name) {
    static const ClassInfo info({.qualifiedName = name, .base = &KalvoWindow::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<T>());
                                 }});
    return info;
}

}  // namespace

SSOView::SSOView() {
    setAutomationName(Text("SSOView"));
    setShowCloseButton(false);
    addState(platform::State{Text(STATE_NICKNAME_BIRTHDAY), Text(), {}});
}

const ClassInfo& SSOView::classInfoStatic() { return infoOf<SSOView>("com.kalvo.module.logindialog::SSOView"); }

void SSOView::sendForm(const std::shared_ptr<LoginForm>& loginForm) {
    if (!loginForm) return;
    // Sending again drops the listeners on the previous form, whose late answer then no longer
    // reaches this view.
    forms_.clear();
    forms_.push_back(loginForm->addEventListener(Text(FormEvent::COMMITED), [this](Event& e) {
        forms_.clear();
        // The cast is unchecked: whatever dispatches COMMITED must send a FormEvent, whose result
        // travels on in the new event.
        dispatchEvent(std::make_shared<SSOEvent>(Text(SSOEvent::FINISHED_LOGIN), static_cast<FormEvent&>(e).result));
    }));
    forms_.push_back(loginForm->addEventListener(Text(FormEvent::COMMITFAULT), [this](Event&) {
        forms_.clear();
        dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_FAILED)));
    }));
    // Committed last, so a form that answers within this call finds both listeners in place.
    loginForm->commitForm();
}

void SSOView::discard() {
    forms_.clear();
    discarded = true;
}

// The inputs are made here rather than in createChildren(), so they can be named and set up before
// the window takes them in.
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

// Class info written by hand: it has no base class info, and a declaration line always names a base.
const ClassInfo& SSOLoginPopup::classInfoStatic() {
    return infoOf<SSOLoginPopup>("com.kalvo.module.logindialog::SSOLoginPopup");
}

SSOTosPopup::SSOTosPopup() { setAutomationName(Text("SSOTosPopup")); }

const ClassInfo& SSOTosPopup::classInfoStatic() { return infoOf<SSOTosPopup>("com.kalvo.module.logindialog::SSOTosPopup"); }

UserImportDescriptionTestTool::UserImportDescriptionTestTool() {
    setAutomationName(Text("UserImportDescriptionTestTool"));
}

// Class info written by hand: it has no base class info, and a declaration line always names a base.
const ClassInfo& UserImportDescriptionTestTool::classInfoStatic() {
    return infoOf<UserImportDescriptionTestTool>("com.kalvo.module.logindialog::UserImportDescriptionTestTool");
}

}  // namespace kalvo
