/*
 * Turns a stub's method call into a remote call. The derived stub supplies a table of operations;
 * forward forms the destination from the service name and room id and picks the manager's call by
 * the operation's interceptable flag. invoke starts from a name instead: it selects a table entry,
 * whose function calls the typed stub method. A manager must be set before the first call, and
 * since it is held weakly it must still be alive at each one.
 */
#include "domain/services/KalvoService.h"

#include <string>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/DomainTypeBridges.h"
#include "platform/value/Error.h"

namespace kalvo {

// A null id unbinds the stub, after which destination() gives the plain name again.
void KalvoService::setServiceIsrn(Text isrn) {
    if (isrn == serviceIsrn_ || (isrn.isNull() && serviceIsrn_.isNull())) return;
    serviceIsrn_ = std::move(isrn);
}

namespace {

// The stub's view of the context member: its two call operations, nothing else.
class MemberManagerView final : public IKalvoRPCManager {
public:
    explicit MemberManagerView(std::weak_ptr<IRPCManager> manager) : manager_(std::move(manager)) {}
    void callRemoteMethod(Text destination, Text operation, std::shared_ptr<IResponder> responder, Args args) override {
        // member() is evaluated before the arguments are moved from, and the pointer it returns
        // lives until the end of the statement, which keeps the manager alive through the call.
        member()->callRemoteMethod(std::move(destination), std::move(operation), std::move(responder), args);
    }
    void callRemoteMethodUninterceptable(Text destination, Text operation, std::shared_ptr<IResponder> responder,
                                         Args args) override {
        member()->callRemoteMethodUninterceptable(std::move(destination), std::move(operation), std::move(responder),
                                                  args);
    }

private:
    // Held for the call: a responder may end the manager's context while it runs.
    std::shared_ptr<IRPCManager> member() const {
        auto manager = manager_.lock();
        // The failure reaches the caller as an exception; the responder is not told.
        if (!manager) throw Error("the remote-call manager of this service stub is gone");
        return manager;
    }
    std::weak_ptr<IRPCManager> manager_;
};

}  // namespace

void KalvoService::setRPCManager(std::weak_ptr<IKalvoRPCManager> manager) {
    // Drops the view left by an earlier binding to a context member, since rpcManager_ is about to
    // point elsewhere.
    memberView_.reset();
    rpcManager_ = std::move(manager);
}

void KalvoService::setRPCManager(std::weak_ptr<IRPCManager> manager) {
    // rpcManager_ is weak, so memberView_ has to own the view. Held by rpcManager_ alone, it would
    // be destroyed at once and forward would find no manager.
    memberView_ = std::make_shared<MemberManagerView>(std::move(manager));
    rpcManager_ = memberView_;
}

const ServiceOperation* KalvoService::findOperation(std::string_view operation) const {
    // The first entry with the name wins. For an operation declared in two forms, the error code
    // and fault strategy therefore come from the first form, whichever one was called.
    for (const ServiceOperation& op : operations())
        if (op.name == operation) return &op;
    return nullptr;
}

int32_t KalvoService::getErrorCodeForMethod(std::string_view operation) const {
    const ServiceOperation* op = findOperation(operation);
    return op ? op->errorCode : 0;
}

int32_t KalvoService::getFaultStrategyIdForMethod(std::string_view operation) const {
    const ServiceOperation* op = findOperation(operation);
    return op ? op->faultStrategy : 0;
}

// A stub named "RoomService" bound to "1-3029-0" gives "RoomService(1-3029-0)". It is formed anew
// for each call, so a changed room id takes effect on the next one.
Text KalvoService::destination() const {
    if (serviceIsrn_.empty()) return name();
    return Text(std::string(serviceName()) + "(" + serviceIsrn_.str() + ")");
}

void KalvoService::invoke(std::string_view operation, std::shared_ptr<IResponder> responder, Args args) {
    // The name is checked first so that an unknown operation and a wrong argument count give
    // different errors. The entry found here also stays in place when no form fits the count.
    const ServiceOperation* op = findOperation(operation);
    if (!op) throw Error("Service " + std::string(serviceName()) + " has no operation " + std::string(operation));
    // An operation declared in two forms ("purchase" by bundle and by request) goes by the form
    // whose arguments were given.
    for (const ServiceOperation& form : operations())
        if (form.name == operation && form.parameterTypes.size() == args.size()) op = &form;
    // With forms of one and three arguments, in that order, and two given, op is still the first
    // form, so the message reports 1 expected and 2 got.
    if (args.size() != op->parameterTypes.size())
        throw Error("Argument count mismatch on " + std::string(serviceName()) + "." + std::string(operation) +
                    "(). Expected " + std::to_string(op->parameterTypes.size()) + ", got " +
                    std::to_string(args.size()) + ".");
    op->invoke(*this, std::move(responder), args);
}

void KalvoService::forward(const ServiceOperation& operation, std::shared_ptr<IResponder> responder,
                           std::initializer_list<Value> args) {
    // The locked pointer keeps the manager alive until the call has been handed over.
    auto manager = rpcManager_.lock();
    // Only a stub whose manager is gone gets here: the call would vanish without a trace.
    if (!manager)
        throw Error("Service " + std::string(serviceName()) + " has no remote-call manager for " +
                    std::string(operation.name));
    // The values belong to the caller's initializer list, which lasts until forward returns.
    const Args list(args.begin(), args.size());
    if (operation.interceptable)
        manager->callRemoteMethod(destination(), Text(operation.name), std::move(responder), list);
    else
        manager->callRemoteMethodUninterceptable(destination(), Text(operation.name), std::move(responder), list);
}

// The call interfaces name the stub interface by forward declaration only.
void registerServiceTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IKalvoService>("kalvo::IKalvoService");
}

}  // namespace kalvo
