#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "module/logindialog/Auth.texts.h"
#include "platform/events/Event.h"
#include "platform/value/ByteArray.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class LoginForm;
class Sex;
class UserdataUpdateForm;
class UserImportDescription;

namespace platform {
class Button;
class Label;
}  // namespace platform

// A step of the registration view is done (with the step's result), or the view asks to end.
class SSOEvent : public Event {
public:
    static constexpr const char* FINISHED_AVATARS = "ssoFinishedAvatars";
    static constexpr const char* FINISHED_BIRTHDAY = "ssoFinishedBirthday";
    static constexpr const char* FINISHED_LOGIN = "ssoFinishedLogin";
    static constexpr const char* REQUEST_KILL = "ssoRequestKill";
    explicit SSOEvent(Text type, Value result = Value::null()) : Event(std::move(type)), result(std::move(result)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<SSOEvent>(type(), result); }
    Value result;
};

// The login with an existing account: asked for, refused, closed, or its form to send.
class SSOLoginEvent : public Event {
public:
    static constexpr const char* LOGIN_OPEN = "ssoLoginOpen";
    static constexpr const char* LOGIN_FAILED = "ssoLoginFailed";
    static constexpr const char* LOGIN_CLOSE = "ssoLoginClose";
    static constexpr const char* DO_LOGIN = "ssoDoLogin";
    explicit SSOLoginEvent(Text type, std::shared_ptr<LoginForm> loginForm = nullptr)
        : Event(std::move(type)), loginForm(std::move(loginForm)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<SSOLoginEvent>(type(), loginForm); }
    std::shared_ptr<LoginForm> loginForm;
};

// The terms were accepted in the terms pop-up.
class SSOTosEvent : public Event {
public:
    static constexpr const char* ACCEPTED_TOS = "ssoAcceptedTos";
    SSOTosEvent(Text type, Value result, bool tosEmailEnabled)
        : Event(std::move(type)), result(std::move(result)), tosEmailEnabled(tosEmailEnabled) {}
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<SSOTosEvent>(type(), result, tosEmailEnabled);
    }
    Value result;
    bool tosEmailEnabled;
};

// The test tool chose an offer.
class SSOMockEvent : public Event {
public:
    static constexpr const char* MOCK_SELECTED = "ssoMockSelected";
    SSOMockEvent(Text type, std::shared_ptr<UserImportDescription> offer)
        : Event(std::move(type)), userImportDescription(std::move(offer)) {}
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<SSOMockEvent>(type(), userImportDescription);
    }
    std::shared_ptr<UserImportDescription> userImportDescription;
};

// The registration view: its steps follow the offer (avatar, sex and e-mail in the base state;
// nickname and birthday in STATE_NICKNAME_BIRTHDAY). Each step sends its values as a user data
// update form and raises its FINISHED event with the server's answer; a link asks for the login
// with an existing account (LOGIN_OPEN). It has no close button: leaving the registration
// without an account would leave the client with no one to start for.
class SSOView : public KalvoWindow {
public:
    static constexpr const char* STATE_NICKNAME_BIRTHDAY = "nicknameBirthday";
    static constexpr const char* TEMPLATES_URI = "object:/Shared/AvatarTemplates/SelectedTemplates";
    static constexpr double WIDTH = 460;
    // Room for the longest step, so that the avatars arriving later never push it out of the window.
    static constexpr double HEIGHT = 400;

    SSOView();
    ~SSOView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<UserImportDescription> userImportDescription;
    bool isMocked = false;
    bool isMobile = false;
    bool portrait = false;
    // The preset sex; the user's choice replaces it when the offer asks for one.
    std::shared_ptr<Sex> sex;
    std::shared_ptr<ByteArray> encryptedUserData;
    bool tosEmailEnabled = false;
    bool discarded = false;

    // Sends the login form of the login pop-up; its answer finishes the login step, its fault
    // reports LOGIN_FAILED.
    void sendForm(const std::shared_ptr<LoginForm>& loginForm);
    void discard();

    // What the controls do.
    void chooseSex(bool female);
    void chooseAvatar(std::size_t index);
    void finishAvatars();
    void finishBirthday();
    void openLogin();

    // The avatar templates offered for the sex shown, in order, and the index chosen.
    const std::vector<Text>& templateNames() const { return shownTemplates_; }
    std::size_t chosenAvatar() const { return chosenAvatar_; }
    // Why the last step was not sent or was refused; empty when it was not.
    Text stepError() const;
    // "DD.MM.YYYY" as milliseconds since 1970 at midnight UTC of that day; NaN for anything that
    // is no date between 1900 and today.
    static double parseBirthday(std::string_view text, double nowMs);

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    bool asksForSex() const;
    void showTemplates(const Value& pool);
    void buildAvatarButtons();
    void showStepError(const Text& text);
    // A value of the view's own checks is missing or wrong: the field and the step say so.
    void refuse(KalvoTextInputMX& field, const Text& message);
    std::shared_ptr<UserdataUpdateForm> stepForm() const;
    void sendStep(const std::shared_ptr<UserdataUpdateForm>& form, const char* finished);

    std::vector<Subscription> forms_;
    std::vector<Subscription> clicks_;
    std::vector<Subscription> avatarClicks_;
    Subscription stateChange_;
    std::shared_ptr<UserdataUpdateForm> stepForm_;
    bool stepSending_ = false;
    std::vector<Text> femaleTemplates_, maleTemplates_, shownTemplates_;
    std::size_t chosenAvatar_ = 0;
    std::shared_ptr<platform::UIComponent> avatarStep_, birthdayStep_, sexRow_, avatarRow_, emailRow_, nickRow_,
        birthdayRow_;
    std::shared_ptr<platform::Button> female_, male_;
    std::vector<std::shared_ptr<platform::Button>> avatarButtons_;
    std::shared_ptr<KalvoTextInputMX> email_, nickName_, dateOfBirth_;
    std::shared_ptr<platform::Label> error_;
};

// Login with an existing account, inside the registration: e-mail and password, a login button
// (DO_LOGIN with the login form) and a way back (LOGIN_CLOSE).
class SSOLoginPopup : public KalvoWindow {
public:
    static constexpr double WIDTH = 360;

    SSOLoginPopup();
    ~SSOLoginPopup() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<UserImportDescription> userImportDescription;
    bool isSomeFormCommitting = false;
    const std::shared_ptr<KalvoTextInputMX>& field_email() const { return email_; }
    const std::shared_ptr<KalvoTextInputMX>& field_password() const { return password_; }

    // What the controls do.
    void login();
    void back();

protected:
    void createChildren() override;

private:
    std::shared_ptr<KalvoTextInputMX> email_, password_;
    std::vector<Subscription> clicks_;
};

// The terms of use, to accept: the acceptance (with the e-mail consent of its toggle) goes to
// the server as a user data update form, and the server's answer comes with ACCEPTED_TOS.
class SSOTosPopup : public KalvoWindow {
public:
    static constexpr double WIDTH = 420;

    SSOTosPopup();
    ~SSOTosPopup() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<UserImportDescription> userImportDescription;

    void accept();
    bool tosEmailEnabled() const;

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Button> emailToggle_, acceptButton_;
    std::shared_ptr<platform::Label> error_;
    std::shared_ptr<UserdataUpdateForm> form_;
    std::vector<Subscription> clicks_, formListeners_;
};

// Picks an offer on the test path: one button per kind of offer.
class UserImportDescriptionTestTool : public KalvoWindow {
public:
    struct Preset {
        const char* name;
        texts::TextRef<0> label;
        bool mustAcceptTos, chooseSex, changeEmail, chooseNickName, chooseBirthday;
    };
    static constexpr Preset PRESETS[] = {
        {"mockAllSteps", texts::auth::ssoMockAllSteps, true, true, true, true, true},
        {"mockNicknameBirthday", texts::auth::ssoMockNicknameBirthday, false, false, false, true, true},
        {"mockTermsOnly", texts::auth::ssoMockTermsOnly, true, false, false, false, false},
    };

    UserImportDescriptionTestTool();
    ~UserImportDescriptionTestTool() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void select(const Preset& preset);

protected:
    void createChildren() override;

private:
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
