#include "module/logindialog/view/ChangePasswordDialog.h"

#include <algorithm>
#include <cctype>

#include "core/features/FeatureHost.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/FormValidationUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/view/RememberedLogin.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Error.h"
#include "runtime/logging/LogUtil.h"
#include "texts/Shared.texts.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {

namespace {

bool any(const std::string& s, int (*test)(int)) {
    return std::any_of(s.begin(), s.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::string textOf(const KalvoTextInputMX& input) {
    const Text t = input.TextInput::text();
    return t.isNull() ? std::string() : t.str();
}

constexpr std::string_view kSpecials = "!@#$%^&*()_+";

}  // namespace

PasswordCheck::PasswordCheck(Text label, Rule rule) : label_(std::move(label)), rule_(std::move(rule)) {}

void PasswordCheck::createChildren() {
    HBox::createChildren();
    auto text = std::make_shared<platform::Label>();
    text->setText(label_);
    addChild(text);
}

void PasswordCheck::setConfirmed(bool value) {
    if (confirmed_ == value) return;
    confirmed_ = value;
    setAlpha(confirmed_ ? 1.0 : 0.5);
    dispatchEvent(std::make_shared<Event>(Text(CONFIRMED_CHANGED)));
}

void PasswordCheck::check(const std::string& password, const std::string& repetition) {
    if (rule_) setConfirmed(rule_(password, repetition));
}

PasswordDiver::PasswordDiver()
    : PasswordCheck(texts::auth::changePassword_specialCharacters(), [](const std::string& p, const std::string&) {
          return !p.empty() && std::all_of(p.begin(), p.end(), [](char c) {
              return std::isalnum(static_cast<unsigned char>(c)) != 0 || kSpecials.find(c) != std::string_view::npos;
          });
      }) {}

PasswordConfirmation::PasswordConfirmation()
    : PasswordCheck(texts::auth::changePassword_confirmation(),
                    [](const std::string& p, const std::string& r) { return !p.empty() && p == r; }) {}

ChangePasswordDialog::ChangePasswordDialog() {
    setAutomationName(Text("passwordChangeCanvas"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setShowCloseButton(false);
    body_ = std::make_shared<VBox>();
    password_ = std::make_shared<KalvoTextInputMX>();
    password_->setName(Text("field_password"));
    password_->setDisplayAsPassword(true);
    confirm_ = std::make_shared<KalvoTextInputMX>();
    confirm_->setName(Text("field_passwordConfirm"));
    confirm_->setDisplayAsPassword(true);
    lowercase_ =
        std::make_shared<PasswordCheck>(texts::auth::changePassword_smallLetter(),
                                        [](const std::string& p, const std::string&) { return any(p, std::islower); });
    uppercase_ =
        std::make_shared<PasswordCheck>(texts::auth::changePassword_capitalLetter(),
                                        [](const std::string& p, const std::string&) { return any(p, std::isupper); });
    digit_ =
        std::make_shared<PasswordCheck>(texts::auth::changePassword_digit(),
                                        [](const std::string& p, const std::string&) { return any(p, std::isdigit); });
    charLength_ = std::make_shared<PasswordCheck>(
        texts::auth::changePassword_length(),
        [](const std::string& p, const std::string&) { return p.size() >= MIN_LENGTH && p.size() <= MAX_LENGTH; });
    diver_ = std::make_shared<PasswordDiver>();
    confirmation_ = std::make_shared<PasswordConfirmation>();
    pwdChecks_ = std::make_shared<VBox>();
    for (const std::shared_ptr<PasswordCheck>& c :
         {lowercase_, uppercase_, digit_, charLength_, std::static_pointer_cast<PasswordCheck>(diver_),
          std::static_pointer_cast<PasswordCheck>(confirmation_)})
        pwdChecks_->addChild(c);
    submit_ = std::make_shared<uikit::Button>();
    submit_->setLabel(texts::toolbar::generalOkayButtonLabel());
    infoPanel_ = std::make_shared<VBox>();
    infoPanel_->setVisible(false);
    auto closeInfo = std::make_shared<uikit::Button>();
    closeInfo->setLabel(texts::toolbar::generalOkayButtonLabel());
    infoPanel_->addChild(closeInfo);
    for (const DisplayObjectPtr& child :
         {DisplayObjectPtr(password_), DisplayObjectPtr(confirm_), DisplayObjectPtr(pwdChecks_),
          DisplayObjectPtr(submit_), DisplayObjectPtr(infoPanel_)})
        body_->addChild(child);

    subscriptions_.push_back(password_->addEventListener(Text(Event::CHANGE), [this](Event&) { textsChanged(); }));
    subscriptions_.push_back(confirm_->addEventListener(Text(Event::CHANGE), [this](Event&) { textsChanged(); }));
    subscriptions_.push_back(submit_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { submit(); }));
    subscriptions_.push_back(
        closeInfo->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { setShowInfo(false); }));
    for (const std::shared_ptr<PasswordCheck>& c :
         {lowercase_, uppercase_, digit_, charLength_, std::static_pointer_cast<PasswordCheck>(diver_)})
        subscriptions_.push_back(
            c->addEventListener(Text(PasswordCheck::CONFIRMED_CHANGED), [this](Event&) { updatePasswordStyle(); }));
    subscriptions_.push_back(confirmation_->addEventListener(Text(PasswordCheck::CONFIRMED_CHANGED), [this](Event&) {
        updatePasswordStyle();
        updateConfirmStyle();
    }));
    updatePasswordStyle();
    updateConfirmStyle();
}

ChangePasswordDialog::~ChangePasswordDialog() = default;

void ChangePasswordDialog::createChildren() {
    KalvoWindow::createChildren();
    addChild(body_);
}

void ChangePasswordDialog::setShowInfo(bool value) {
    showInfo_ = value;
    infoPanel_->setVisible(value);
}

void ChangePasswordDialog::setMyProfileInfo(std::shared_ptr<IMyProfileInfo> profile) {
    myProfileInfo_ = std::move(profile);
    if (!myProfileInfo_) return;
    stopListening();
    if (form_) FormValidationUtil::removeFormValidators(*form_);
    form_ = std::make_shared<PersonalInfoForm>();
    form_->initForm(std::dynamic_pointer_cast<MyProfileInfo>(myProfileInfo_), Text());
    // The form keeps the screen it marks: the body with the inputs, not the dialog that keeps the form.
    FormValidationUtil::createFormValidators(*form_, body_);
}

void ChangePasswordDialog::textsChanged() {
    const std::string p = textOf(*password_), r = textOf(*confirm_);
    for (const std::shared_ptr<PasswordCheck>& c :
         {lowercase_, uppercase_, digit_, charLength_, std::static_pointer_cast<PasswordCheck>(diver_),
          std::static_pointer_cast<PasswordCheck>(confirmation_)})
        c->check(p, r);
}

void ChangePasswordDialog::updatePasswordStyle() {
    const bool ok = lowercase_->confirmed() && uppercase_->confirmed() && digit_->confirmed() &&
                    charLength_->confirmed() && diver_->confirmed();
    password_->setStyleName(Text(ok ? STYLE_OK : STYLE_ERROR));
}

void ChangePasswordDialog::updateConfirmStyle() {
    confirm_->setStyleName(Text(confirmation_->confirmed() ? STYLE_OK : STYLE_ERROR));
}

void ChangePasswordDialog::stopListening() {
    formListeners_.clear();
}

void ChangePasswordDialog::submit() {
    const bool all = lowercase_->confirmed() && uppercase_->confirmed() && digit_->confirmed() &&
                     charLength_->confirmed() && diver_->confirmed() && confirmation_->confirmed();
    if (!all || !form_) return;
    form_->setPassword(password_->TextInput::text());
    // One set of listeners, whatever the number of sends.
    stopListening();
    formListeners_.push_back(form_->addEventListener(Text(FormEvent::COMMITED), [this](Event&) { committed(); }));
    formListeners_.push_back(form_->addEventListener(Text(FormEvent::COMMITFAULT), [this](Event&) { commitFailed(); }));
    form_->commitForm();
}

void ChangePasswordDialog::committed() {
    stopListening();
    auto form = std::move(form_);
    form_.reset();
    if (form) FormValidationUtil::removeFormValidators(*form);
    const Text newPassword = password_->TextInput::text();
    if (features::on(features::isAir)) {
        try {
            RememberedLogin::replacePassword(newPassword);
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const Error*>(&e);
            LogUtil::getLogger(classInfoStatic())
                ->debug("error while flushing shared object: {0}\n{1}",
                        {Value(Text(e.what())), Value(Text(error ? error->stackTrace() : std::string()))});
        }
    }
    password_->setText(Text(""));
    confirm_->setText(Text(""));
    password_->applyValidationResults(Text("password"), {});
    SoftKeyboardUtil::unwatch(*password_);
    SoftKeyboardUtil::unwatch(*confirm_);
    dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
}

void ChangePasswordDialog::commitFailed() {
    stopListening();
}

}  // namespace kalvo
