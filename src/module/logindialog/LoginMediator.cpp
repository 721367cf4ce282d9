/*
 * Keeps the login settings that mediators of one runtime share, and the small amount of state one
 * mediator holds itself. The shared part is created on first access and read and written through
 * the class's accessors. The mediator's own part records a pending reconnect, the web flag and the
 * retry count, and disposal lets go of the login dialog.
 */
#include "module/logindialog/LoginMediator.h"

#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Held weakly: start-up owns both for the whole run, and the runtime never keeps them alive.
struct LoginState {
    std::weak_ptr<IRPCManager> rpcManager;
    std::weak_ptr<IFacade> mainFacade;
    bool enforceSso = false;
    double dialogOffsetY = 0;
};

// Created on first use, so the setters work before a mediator exists. A new runtime starts with
// enforceSso off and an offset of 0.
LoginState& state() {
    return Runtime::current().lazy<LoginState>([] { return std::make_shared<LoginState>(); });
}

}  // namespace

// Defined ahead of the constructor and destructor, which need the complete type to create and
// delete it.
struct LoginMediator::Impl {};

LoginMediator::LoginMediator() : impl_(std::make_unique<Impl>()) {}
LoginMediator::~LoginMediator() = default;

const ClassInfo& LoginMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.logindialog::LoginMediator",
                                 .base = &Object::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<LoginMediator>()); }});
    return info;
}

// Storing adds no owner: the caller has to keep the manager alive for as long as the getter should
// return it.
void LoginMediator::setRpcManager(std::shared_ptr<IRPCManager> manager) { state().rpcManager = std::move(manager); }
std::shared_ptr<IRPCManager> LoginMediator::rpcManager() { return state().rpcManager.lock(); }
void LoginMediator::setMainFacade(std::shared_ptr<IFacade> facade) { state().mainFacade = std::move(facade); }
std::shared_ptr<IFacade> LoginMediator::mainFacade() { return state().mainFacade.lock(); }
bool LoginMediator::enforceSso() { return state().enforceSso; }
void LoginMediator::setEnforceSso(bool value) { state().enforceSso = value; }
double LoginMediator::DIALOG_OFFSET_Y() { return state().dialogOffsetY; }
void LoginMediator::setDIALOG_OFFSET_Y(double value) { state().dialogOffsetY = value; }

void LoginMediator::initialize() {}
void LoginMediator::dispose() { closeLoginScreen(); }
void LoginMediator::loginUser(Text, Text, bool informWeb) { informWebAfterLogin = informWeb; }
// A second call replaces both the room and the callback; the earlier callback is let go without
// being called here.
void LoginMediator::reconnect(Text roomId, std::shared_ptr<Function> callback) {
    reconnecting = std::move(roomId);
    onReconnected = std::move(callback);
}
void LoginMediator::ssoSignOn(bool) {}
void LoginMediator::signonLinkAccount() {}
void LoginMediator::logoutUser(bool, bool) {}
void LoginMediator::ssoFailedRedoSignOn() { ++ssoRetryCount; }
void LoginMediator::setAccessCode(const Text&) {}
void LoginMediator::setChannelCredentials() {}
// Runs from dispose() as well as after a login, so it may come twice; resetting an empty pointer
// does nothing.
void LoginMediator::closeLoginScreen() { loginDialog.reset(); }
void LoginMediator::signOn() {}
void LoginMediator::setDomainIdByAffiliate() {}
void LoginMediator::signOnWithToken(Text, Text, Text, Text) {}
void LoginMediator::openLoginDialog() {}
void LoginMediator::loginResult(const Value&, const Text&) {}
void LoginMediator::authenticateLogin(const EventPtr&) {}

}  // namespace kalvo
