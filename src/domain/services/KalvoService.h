#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/IKalvoService.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo {

class KalvoService;

// One remote operation of a stub, as its declaration states it.
struct ServiceOperation {
    std::string_view name;
    bool interceptable = true;
    int32_t errorCode = 0;
    int32_t faultStrategy = 0;
    // The declared type of each argument after the responder, in order ("text", "int", ...,
    // or a wire class's qualified name).
    std::span<const std::string_view> parameterTypes;
    // Calls the stub's method with arguments given as values, each converted to its type.
    void (*invoke)(KalvoService& stub, std::shared_ptr<IResponder> responder, Args args) = nullptr;
};

// The stub template: every generated stub derives from it. A stub only names calls: it hands
// destination, operation name, responder and arguments unchanged to its manager and keeps
// nothing of a call once it is sent.
class KalvoService : public Object, public IKalvoService {
public:
    Text name() const override { return Text(serviceName()); }
    void setServiceIsrn(Text isrn) override;
    void setRPCManager(std::weak_ptr<IKalvoRPCManager> manager) override;
    void setRPCManager(std::weak_ptr<IRPCManager> manager) override;
    int32_t getErrorCodeForMethod(std::string_view operation) const override;
    int32_t getFaultStrategyIdForMethod(std::string_view operation) const override;

    // The room id the stub is bound to; null for an unbound stub.
    const Text& serviceIsrn() const { return serviceIsrn_; }
    // The name, or "Name(roomId)" for a stub bound to a room.
    Text destination() const;

    virtual std::string_view serviceName() const = 0;
    // Every remote operation, in the stub's order.
    virtual std::span<const ServiceOperation> operations() const = 0;
    const ServiceOperation* findOperation(std::string_view operation) const;
    // Calls an operation by name with its arguments as values (scripts, tools). An unknown
    // operation or a wrong number of arguments throws Error.
    void invoke(std::string_view operation, std::shared_ptr<IResponder> responder, Args args);

protected:
    // What every generated method does: forms the destination and hands the call on.
    void forward(const ServiceOperation& operation, std::shared_ptr<IResponder> responder,
                 std::initializer_list<Value> args);

private:
    std::weak_ptr<IKalvoRPCManager> rpcManager_;
    // The view of a manager given as the context's member; it holds that manager weakly.
    std::shared_ptr<IKalvoRPCManager> memberView_;
    Text serviceIsrn_;
};

}  // namespace kalvo
