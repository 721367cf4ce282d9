#pragma once

#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/value/ByteArray.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class LoginForm;
class Sex;
class UserImportDescription;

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
// nickname and birthday in STATE_NICKNAME_BIRTHDAY).
class SSOView : public KalvoWindow {
public:
    static constexpr const char* STATE_NICKNAME_BIRTHDAY = "nicknameBirthday";

    SSOView();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<UserImportDescription> userImportDescription;
    bool isMocked = false;
    bool isMobile = false;
    bool portrait = false;
    std::shared_ptr<Sex> sex;
    std::shared_ptr<ByteArray> encryptedUserData;
    bool tosEmailEnabled = false;
    bool discarded = false;

    // Sends the login form of the login pop-up; its answer finishes the login step, its fault
    // reports LOGIN_FAILED.
    void sendForm(const std::shared_ptr<LoginForm>& loginForm);
    void discard();

private:
    std::vector<Subscription> forms_;
};

// Login with an existing account, inside the registration.
class SSOLoginPopup : public KalvoWindow {
public:
    SSOLoginPopup();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<UserImportDescription> userImportDescription;
    bool isSomeFormCommitting = false;
    const std::shared_ptr<KalvoTextInputMX>& field_email() const { return email_; }
    const std::shared_ptr<KalvoTextInputMX>& field_password() const { return password_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<KalvoTextInputMX> email_, password_;
};

// The terms of use, to accept.
class SSOTosPopup : public KalvoWindow {
public:
    SSOTosPopup();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<UserImportDescription> userImportDescription;
};

// Picks an offer on the test path.
class UserImportDescriptionTestTool : public KalvoWindow {
public:
    UserImportDescriptionTestTool();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
