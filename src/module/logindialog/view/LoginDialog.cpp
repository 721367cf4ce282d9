/*
 * Builds the login form in the constructor, attaches it when the children are created, and runs
 * each login attempt through send(). An attempt checks the fields in order, enters the pending
 * state, stores the login where that feature is on, and dispatches the two texts. The change of
 * state, not send() itself, swaps the button for the preloader. The code here enters the pending
 * state but does not leave it, so the receiver of the event has to reset it.
 */
#include "module/logindialog/view/LoginDialog.h"

#include "core/features/FeatureHost.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "module/logindialog/events/LoginEvent.h"
#include "module/logindialog/view/RememberedLogin.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/value/Error.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

// A filled text input; the e-mail one also needs a name before and a domain after one "@".
class FilledTextValidator : public Validator {
public:
    // The base gets a copy of `input` before the member takes it by move, since bases are
    // initialised before members.
    FilledTextValidator(std::shared_ptr<TextInput> input, bool email)
        : Validator(input, Text("text")), input_(std::move(input)), email_(email) {}

protected:
    std::vector<ValidationResult> doValidation(const Value&) const override {
        // The value passed in is ignored and the input is read directly; a null text counts as
        // empty.
        const std::string text = input_->text().isNull() ? std::string() : input_->text().str();
        if (text.empty()) return {{true, Text(), Text("requiredField"), Text("This field is required.")}};
        if (email_) {
            const auto at = text.find('@');
            // "a@b" passes: the "@" is at 1 and 2 is below the size 3. "@b", "a@" and "a@b@c"
            // fail. The npos test has to come before `at + 1`, which would wrap to 0. Dots and
            // spaces are not looked at.
            if (at == 0 || at == std::string::npos || at + 1 >= text.size() ||
                text.find('@', at + 1) != std::string::npos)
                return {{true, Text(), Text("invalidEmail"), Text("Please enter a valid e-mail address.")}};
        }
        // An empty list means valid; send() looks for a result with isError.
        return {};
    }

private:
    std::shared_ptr<TextInput> input_;
    bool email_;
};

}  // namespace

void LoginFormItem::setRequired(bool value) {
    // fieldChanged() calls this on every edit, so an unchanged mark costs no restyling.
    if (required_ == value) return;
    required_ = value;
    setStyle(Text("borderColor"), required_ ? Value(0xCC0000) : Value());
    invalidateDisplayList();
}

LoginDialog::LoginDialog() {
    setAutomationName(Text("LoginWindow"));
    setTitle(texts::auth::ssoLoginHeadline);
    setWidth(WIDTH);
    setShowCloseButton(false);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    // The state is declared here so that send() can enter it by name; stateChanged() does the
    // visible part.
    addState(platform::State{Text(PENDING_STATE), Text(), {}});
    // Fields, validators and listeners exist once the constructor ends, before createChildren()
    // attaches the form.
    build();
}

LoginDialog::~LoginDialog() = default;

double LoginDialog::yOffset() const {
    return -LoginMediator::DIALOG_OFFSET_Y();
}

void LoginDialog::build() {
    form_ = std::make_shared<VBox>();
    form_->setPercentWidth(100);

    fiError_ = std::make_shared<LoginFormItem>();
    fiError_->setName(Text("fiError"));
    // The row has a minimum height of its own, whether or not its message is visible.
    fiError_->setMinHeight(22);
    fError_ = std::make_shared<DisplayErrorListener>();
    fError_->setName(Text("fError"));
    fError_->setText(texts::auth::loginDialog_fillIn());
    fError_->setVisible(false);
    fiError_->addChild(fError_);

    // Both fields are empty when the user meets the dialog: each row says what its field takes.
    const auto rowLabel = [](texts::TextRef<0> text) {
        auto label = std::make_shared<platform::Label>();
        label->setText(text);
        label->setWidth(LABEL_WIDTH);
        return label;
    };
    fiNick_ = std::make_shared<LoginFormItem>();
    fiNick_->setName(Text("fiNick"));
    fiNick_->addChild(rowLabel(texts::auth::ssoLoginEmail));
    fNick_ = std::make_shared<EmailTextInput>();
    fNick_->setName(Text("loginNick"));
    fNick_->setText(Text(""));
    fiNick_->addChild(fNick_);

    fiPwd_ = std::make_shared<LoginFormItem>();
    fiPwd_->setName(Text("fiPwd"));
    fiPwd_->addChild(rowLabel(texts::auth::ssoLoginPassword));
    fPwd_ = std::make_shared<KalvoTextInputMX>();
    fPwd_->setName(Text("loginPwd"));
    fPwd_->setText(Text(""));
    fPwd_->setDisplayAsPassword(true);
    fiPwd_->addChild(fPwd_);

    fiBtn_ = std::make_shared<LoginFormItem>();
    fiBtn_->setStyle(Text("horizontalAlign"), Value(Text("right")));
    loginButton_ = std::make_shared<uikit::Button>();
    loginButton_->setName(Text("loginButton"));
    loginButton_->setLabel(texts::auth::loginDialog_loginButton());
    loginButton_->setScaleX(1.5);
    loginButton_->setScaleY(1.5);
    pending_ = std::make_shared<Preloader>();
    pending_->setVisible(false);
    // Hiding alone would leave a gap beside the button, so the preloader is taken out of the
    // layout as well.
    pending_->setIncludeInLayout(false);
    fiBtn_->addChild(pending_);
    fiBtn_->addChild(loginButton_);

    for (const auto& row : {fiError_, fiNick_, fiPwd_, fiBtn_}) form_->addChild(row);

    nickValidator_ = std::make_shared<FilledTextValidator>(fNick_, true);
    passwordValidator_ = std::make_shared<FilledTextValidator>(fPwd_, false);
    // The order must match `rows` in send(), which pairs validator and row by index.
    validators_ = {nickValidator_, passwordValidator_};

    subscriptions_.push_back(fNick_->addEventListener(Text(Event::CHANGE), [this](Event&) { fieldChanged(); }));
    subscriptions_.push_back(fPwd_->addEventListener(Text(Event::CHANGE), [this](Event&) { fieldChanged(); }));
    subscriptions_.push_back(fPwd_->addEventListener(Text(TextInput::ENTER), [this](Event&) { send(); }));
    subscriptions_.push_back(loginButton_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { send(); }));
    // The dialog listens to its own state, so a change made from outside swaps the controls too.
    subscriptions_.push_back(
        addEventListener(Text(platform::StateChangeEvent::CURRENT_STATE_CHANGE), [this](Event&) { stateChanged(); }));
}

void LoginDialog::createChildren() {
    KalvoWindow::createChildren();
    addChild(form_);
    // The remembered login fills the fields, each entry only when it is there.
    if (features::on(features::isAir)) {
        // When the store cannot be opened both entries are null, and the fields keep their empty
        // texts.
        const auto remembered = RememberedLogin::read();
        if (!remembered.email.isNull()) fNick_->setText(remembered.email);
        if (!remembered.password.isNull()) fPwd_->setText(remembered.password);
    }
}

void LoginDialog::fieldChanged() {
    // An edit in either field clears the marks of both rows; the next send() sets them again where
    // needed.
    fError_->setVisible(false);
    fiNick_->setRequired(false);
    fiPwd_->setRequired(false);
}

void LoginDialog::stateChanged() {
    // Any state other than the pending one brings the button back.
    const bool pending = currentState() == PENDING_STATE;
    pending_->setVisible(pending);
    pending_->setIncludeInLayout(pending);
    loginButton_->setVisible(!pending);
    loginButton_->setIncludeInLayout(!pending);
}

void LoginDialog::send() {
    fError_->setVisible(false);
    // The dialog may not be on a stage, so the pointer is tested before the focus is dropped.
    if (auto* s = stage()) s->setFocus(nullptr);
    const std::shared_ptr<LoginFormItem> rows[] = {fiNick_, fiPwd_};
    // The loop stops at the first failure, so one attempt reports one row. With both fields empty
    // only the e-mail row is marked; once that is filled, the next attempt marks the password row.
    for (std::size_t i = 0; i < validators_.size(); ++i) {
        const auto results = validators_[i]->validate();
        const bool failed = std::any_of(results.begin(), results.end(), [](const auto& r) { return r.isError; });
        rows[i]->setRequired(failed);
        if (failed) {
            fError_->setVisible(true);
            return;
        }
    }
    // The state is set before the dispatch: a listener that answers at once and resets it would
    // otherwise be overruled, leaving the dialog pending.
    setCurrentState(Text(PENDING_STATE));
    // The login is stored before its outcome is known, so a rejected one is remembered too.
    if (features::on(features::isAir)) rememberLogin();
    dispatchEvent(std::make_shared<LoginEvent>(Text(LoginEvent::LOGINEVENT), fNick_->text(), fPwd_->text()));
}

void LoginDialog::rememberLogin() {
    // write() throws when there is no store. The failure is caught and logged here so that send()
    // still goes on to dispatch the login.
    try {
        RememberedLogin::write(fNick_->text(), fPwd_->text());
    } catch (const std::exception& e) {
        // Only the platform's Error carries a stack trace; other exceptions log an empty one.
        const auto* error = dynamic_cast<const Error*>(&e);
        LogUtil::getLogger(classInfoStatic())
            ->debug("error while flushing shared object: {0}\n{1}",
                    {Value(Text(e.what())), Value(Text(error ? error->stackTrace() : std::string()))});
    }
}

}  // namespace kalvo
