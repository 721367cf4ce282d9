#include "core/rpc/RPCManagerBase.h"
#include "core/vm/StartupPhases.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {

namespace {

// The login dialog sends through bootstrap's remote-call manager and facade.
void wireLoginDialog(const BootstrapServices& services) {
    LoginMediator::setRpcManager(services.rpcManager);
    LoginMediator::setMainFacade(services.facade);
}

}  // namespace

// Called by the library's register function (declared there).
void installLoginServices(Runtime& runtime) {
    StartupPhases::of(runtime).onBootstrap(&wireLoginDialog);
}

}  // namespace kalvo
