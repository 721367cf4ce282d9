#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class IKalvoRPCManager;
class IRPCManager;

// The interface of every service stub, as the remote-call manager uses it: it binds the stub
// once, and asks it how to treat a failed call of one of its operations.
class IKalvoService {
public:
    virtual ~IKalvoService() = default;
    // The service name, without any room id ("ProfileService").
    virtual Text name() const = 0;
    // The manager that carries the stub's calls. The manager keeps its stubs for its whole
    // life, so a stub holds it weakly.
    virtual void setRPCManager(std::weak_ptr<IKalvoRPCManager> manager) = 0;
    // The same for the manager seen as the context's member: its two call operations are the
    // stub's view of it.
    virtual void setRPCManager(std::weak_ptr<IRPCManager> manager) = 0;
    // Binds the stub to a room: its calls then go to "Name(roomId)".
    virtual void setServiceIsrn(Text roomId) = 0;
    // The ServiceFaultStrategy id of the operation named exactly so; 0 (REPLAY) for any other.
    virtual int32_t getFaultStrategyIdForMethod(std::string_view method) const = 0;
    // The client error code of the operation named exactly so; 0 (none) for any other.
    virtual int32_t getErrorCodeForMethod(std::string_view method) const = 0;
};

}  // namespace kalvo
