#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IMyProfileInfo;
class PersonalInfoForm;

// One password rule as shown to the user: whether the typed password meets it. A change of
// `confirmed` raises "confirmedChanged".
class PasswordCheck : public HBox {
public:
    static constexpr const char* CONFIRMED_CHANGED = "confirmedChanged";
    using Rule = std::function<bool(const std::string& password, const std::string& repetition)>;

    PasswordCheck() = default;
    PasswordCheck(Text label, Rule rule);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool confirmed() const { return confirmed_; }
    void setConfirmed(bool value);
    // Checks the texts against the rule.
    void check(const std::string& password, const std::string& repetition);
    const Text& label() const { return label_; }

protected:
    void createChildren() override;

private:
    Text label_;
    Rule rule_;
    bool confirmed_ = false;
};

// Only the characters a password may hold.
class PasswordDiver : public PasswordCheck {
public:
    PasswordDiver();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The repetition equals the password.
class PasswordConfirmation : public PasswordCheck {
public:
    PasswordConfirmation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The change of password that the login demands before the session starts: the new password
// twice, the rules it meets, and the change sent through the personal-info form once all rules
// are met. An accepted change empties the inputs and raises "change" once.
class ChangePasswordDialog : public KalvoWindow {
public:
    static constexpr double WIDTH = 400;
    static constexpr double HEIGHT = 440;
    static constexpr std::size_t MIN_LENGTH = 5;
    static constexpr std::size_t MAX_LENGTH = 20;
    static constexpr const char* STYLE_OK = "formTextInput18";
    static constexpr const char* STYLE_ERROR = "formTextInput18RedBorder";

    ChangePasswordDialog();
    ~ChangePasswordDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& oldPwd() const { return oldPwd_; }
    void setOldPwd(Text value) { oldPwd_ = std::move(value); }
    const std::shared_ptr<IMyProfileInfo>& myProfileInfo() const { return myProfileInfo_; }
    // A profile makes a new personal-info form over it; none only clears the property.
    void setMyProfileInfo(std::shared_ptr<IMyProfileInfo> profile);
    bool showInfo() const { return showInfo_; }
    void setShowInfo(bool value);

    void submit();

    const std::shared_ptr<KalvoTextInputMX>& field_password() const { return password_; }
    const std::shared_ptr<VBox>& pwdChecks() const { return pwdChecks_; }
    const std::shared_ptr<PasswordCheck>& lowercase() const { return lowercase_; }
    const std::shared_ptr<PasswordCheck>& uppercase() const { return uppercase_; }
    const std::shared_ptr<PasswordCheck>& digit() const { return digit_; }
    const std::shared_ptr<PasswordCheck>& charLength() const { return charLength_; }
    const std::shared_ptr<PasswordDiver>& diver() const { return diver_; }
    const std::shared_ptr<PasswordConfirmation>& confirmation() const { return confirmation_; }
    const std::shared_ptr<uikit::Button>& submitButton() const { return submit_; }
    const std::shared_ptr<PersonalInfoForm>& form() const { return form_; }

protected:
    void createChildren() override;

private:
    void textsChanged();
    void updatePasswordStyle();
    void updateConfirmStyle();
    void committed();
    void commitFailed();
    void stopListening();

    Text oldPwd_;
    std::shared_ptr<IMyProfileInfo> myProfileInfo_;
    std::shared_ptr<PersonalInfoForm> form_;
    bool showInfo_ = false;
    std::shared_ptr<VBox> body_;
    std::shared_ptr<KalvoTextInputMX> password_, confirm_;
    std::shared_ptr<VBox> pwdChecks_;
    std::shared_ptr<PasswordCheck> lowercase_, uppercase_, digit_, charLength_;
    std::shared_ptr<PasswordDiver> diver_;
    std::shared_ptr<PasswordConfirmation> confirmation_;
    std::shared_ptr<uikit::Button> submit_;
    std::shared_ptr<VBox> infoPanel_;
    std::vector<Subscription> subscriptions_;
    std::vector<Subscription> formListeners_;
};

}  // namespace kalvo
