#pragma once

#include <functional>

#include "module/logindialog/controller/LoginMediator.h"

namespace kalvo {

// The login manager of the installed desktop application: when the sign-on has failed its
// tries, it asks the host once for a fresh launch token and signs on again with it. A user in
// the registration who already has an account logs in with it here (the remembered login, or
// the login dialog).
class DesktopLoginMediator : public LoginMediator {
public:
    // How the host hands out a launch token, per runtime; none keeps the token there is.
    using TokenRequest = std::function<Text()>;
    static void setTokenRequest(TokenRequest request);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool restarted() const { return restarted_; }

    void ssoSignOn(bool existingAccount) override;

protected:
    void restartSignOn() override;

private:
    bool restarted_ = false;
};

}  // namespace kalvo
