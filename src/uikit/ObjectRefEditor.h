#pragma once

#include <memory>

#include "callproxy/interfaces/core/Core.gen.h"

namespace kalvo {

// The repository-reference editor of the kit. Start-up hands it the remote-call manager,
// through which the editor reads and stores the objects that references point at.
class ObjectRefEditor {
public:
    // Class-wide, one per runtime; null until start-up sets it,
    // and once its owner is gone.
    static void setRpcManager(std::shared_ptr<IRPCManager> manager);
    static std::shared_ptr<IRPCManager> rpcManager();
};

}  // namespace kalvo
