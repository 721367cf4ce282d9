/*
 * Restarts a failed sign-on once, first replacing the sign-on token if a token request has been
 * set. The request lives in per-runtime state, outside the mediator.
 */
#include "module/logindialog/DesktopLoginMediator.h"

#include "core/logging/LogUtil.h"
#include "core/mapping/Mapping.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

struct TokenState {
    DesktopLoginMediator::TokenRequest request;
};

TokenState& tokenState() {
    return Runtime::current().lazy<TokenState>([] { return std::make_shared<TokenState>(); });
}

}  // namespace

void DesktopLoginMediator::setTokenRequest(TokenRequest request) { tokenState().request = std::move(request); }

void DesktopLoginMediator::restartSignOn() {
    // Once: a start whose fresh token fails as well stays where it is.
    if (restarted_) {
        LogUtil::getLogger(classInfoStatic())->warn("the sign-on failed again after its restart");
        return;
    }
    // Set before signOn(), so a failure reported from inside that call already counts as the
    // second.
    restarted_ = true;
    if (const auto& request = tokenState().request) Mapping::getInstance().setSignOnToken(request());
    signOn();
}

}  // namespace kalvo
