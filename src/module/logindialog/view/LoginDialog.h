#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Validator.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/images/Preloader.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// One row of the login form; a row whose field failed its check carries the required mark.
class LoginFormItem : public HBox {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    bool required() const { return required_; }
    void setRequired(bool value);

private:
    bool required_ = false;
};

// Shows the outcome of the form's checks: hidden until a check fails.
class DisplayErrorListener : public platform::Label {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The e-mail input: it asks the device for an e-mail keyboard.
class EmailTextInput : public KalvoTextInputMX {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text softKeyboardType() const override { return Text("email"); }
};

// The login dialog: e-mail, password, an error row and a login button. It checks that both
// fields are filled, remembers the login in the installed application, shows that a login is
// running ("pendingState") and hands the two texts over in a LoginEvent. Only the login manager
// removes it.
class LoginDialog : public KalvoWindow, public IOffsetPopup {
public:
    static constexpr double WIDTH = 550;
    // The labels before the e-mail and password fields.
    static constexpr double LABEL_WIDTH = 130;
    static constexpr const char* PENDING_STATE = "pendingState";

    LoginDialog();
    ~LoginDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // IOffsetPopup: centred this many pixels above the centre.
    double xOffset() const override { return 0; }
    double yOffset() const override;

    // Enter in the password field or a click on the login button.
    void send();

    const std::shared_ptr<LoginFormItem>& fiBtn() const { return fiBtn_; }
    const std::shared_ptr<uikit::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<Preloader>& pendingIndicator() const { return pending_; }
    const std::vector<ValidatorPtr>& validators() const { return validators_; }

protected:
    void createChildren() override;

private:
    void build();
    void fieldChanged();
    void stateChanged();
    void rememberLogin();

    std::shared_ptr<VBox> form_;
    std::shared_ptr<LoginFormItem> fiError_, fiNick_, fiPwd_, fiBtn_;
    std::shared_ptr<DisplayErrorListener> fError_;
    std::shared_ptr<EmailTextInput> fNick_;
    std::shared_ptr<KalvoTextInputMX> fPwd_;
    std::shared_ptr<uikit::Button> loginButton_;
    std::shared_ptr<Preloader> pending_;
    ValidatorPtr nickValidator_, passwordValidator_;
    std::vector<ValidatorPtr> validators_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace kalvo
