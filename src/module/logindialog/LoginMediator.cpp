#include "module/logindialog/LoginMediator.h"

#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// Held weakly: start-up owns both for the whole run, and the runtime never keeps them alive.
struct LoginState {
    std::weak_ptr<IRPCManager> rpcManager;
    std::weak_ptr<IFacade> mainFacade;
};

LoginState& state() {
    return Runtime::current().lazy<LoginState>([] { return std::make_shared<LoginState>(); });
}

}  // namespace

void LoginMediator::setRpcManager(std::shared_ptr<IRPCManager> manager) {
    state().rpcManager = std::move(manager);
}

std::shared_ptr<IRPCManager> LoginMediator::rpcManager() {
    return state().rpcManager.lock();
}

void LoginMediator::setMainFacade(std::shared_ptr<IFacade> facade) {
    state().mainFacade = std::move(facade);
}

std::shared_ptr<IFacade> LoginMediator::mainFacade() {
    return state().mainFacade.lock();
}

}  // namespace kalvo
