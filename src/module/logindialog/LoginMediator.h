#pragma once

#include <memory>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mvc/IFacade.h"

namespace kalvo {

// The member "LoginManager" of the main context. Start-up hands it, class-wide, the
// remote-call manager and the client facade before any context starts; the login itself
// builds on these two.
class LoginMediator {
public:
    // Class-wide, one per runtime; null until start-up sets them,
    // and once their owner is gone.
    static void setRpcManager(std::shared_ptr<IRPCManager> manager);
    static std::shared_ptr<IRPCManager> rpcManager();
    // Framework-internal.
    static void setMainFacade(std::shared_ptr<IFacade> facade);
    static std::shared_ptr<IFacade> mainFacade();
};

}  // namespace kalvo
