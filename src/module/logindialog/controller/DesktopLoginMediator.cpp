/*
 * Extends the shared login flow with a single restart on a fresh launch token, and with a login
 * for users who already have an account.
 */
#include "module/logindialog/controller/DesktopLoginMediator.h"

#include "core/mapping/Mapping.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

struct TokenState {
    DesktopLoginMediator::TokenRequest request;
};

TokenState& tokenState() {
    return platform::perRuntime<TokenState>();
}

}  // namespace

void DesktopLoginMediator::setTokenRequest(TokenRequest request) {
    tokenState().request = std::move(request);
}

void DesktopLoginMediator::ssoSignOn(bool existingAccount) {
    if (existingAccount) loginUser();
}

void DesktopLoginMediator::restartSignOn() {
    // Once: a start whose fresh token fails as well stays where it is.
    if (restarted_) {
        LogUtil::getLogger(classInfoStatic())->warn("the sign-on failed again after its restart");
        return;
    }
    // Set before signOn(), so a failure cannot start another restart. ssoRetryCount keeps its
    // value here, so the next counted failure returns straight to the warning above.
    restarted_ = true;
    if (const auto& request = tokenState().request) Mapping::getInstance().setSignOnToken(request());
    signOn();
}

}  // namespace kalvo
