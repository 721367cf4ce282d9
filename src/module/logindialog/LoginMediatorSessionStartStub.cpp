// Stands in for the session start until it is built: it records the profile handed on, and the
// Dorvas check never takes over.
#include "module/logindialog/LoginMediatorSessionStartStub.h"

#include "module/logindialog/LoginMediator.h"
#include "platform/value/Runtime.h"

namespace kalvo {

SessionStartRecord& sessionStartRecord() {
    return Runtime::current().lazy<SessionStartRecord>([] { return std::make_shared<SessionStartRecord>(); });
}

void LoginMediator::handleLoggedInUser(std::shared_ptr<IMyProfileInfo> profile) {
    sessionStartRecord().handled.push_back(std::move(profile));
    closeLoginScreen();
}

void LoginMediator::startAppWithLoggedInUser(std::shared_ptr<IMyProfileInfo> profile) {
    handleLoggedInUser(std::move(profile));
}

void LoginMediator::initializeStuffIfFirstSession() { ++sessionStartRecord().firstSessionCalls; }

bool LoginMediator::checkDorvasUser(std::shared_ptr<IMyProfileInfo>) { return false; }

void LoginMediator::onDorvasClose(const EventPtr&) {}

void LoginMediator::receivedDynamicLink(Text) {}

}  // namespace kalvo
