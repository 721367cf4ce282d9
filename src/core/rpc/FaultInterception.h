#pragma once

#include <string>

#include "core/rpc/CallRecord.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Responder.h"

namespace kalvo {

class RPCManagerBase;

// The fault side of the manager's calls. An interceptable call's fault goes through the
// FaultTable, whose row decides: a replay (through the fault strategy of the stub's operation),
// the caller's responder, an error code through the error manager, a server log entry, or
// nothing. An uninterceptable call's fault goes straight to the responder.
class FaultInterceptor {
public:
    explicit FaultInterceptor(RPCManagerBase& manager) : manager_(manager) {}

    void interceptingFault(const platform::FaultEventPtr& event, const CallRecordPtr& record);
    void interceptingUninterceptableFault(const platform::FaultEventPtr& event, const CallRecordPtr& record);
    // Calls the responder's fault callback; an error there is logged and goes no further.
    void informFaultResponder(const std::shared_ptr<IResponder>& responder, const platform::FaultEventPtr& event,
                              const Text& service, const Text& method, bool interceptable);

    // The policy file address for a channel security error naming host (a host name without
    // port): only a host among addresses (the configured servers' ones), reached over scheme
    // (that of the channel that failed), at the port that server is configured with; empty
    // when no configured server matches.
    static std::string policyFileFor(std::string_view host, std::string_view scheme,
                                     const std::vector<std::string>& addresses);

    // The ServiceFaultStrategy of the record's operation (REPLAY without a stub).
    static int32_t strategyOf(const CallRecord& record);
    // Moves the record's channel to its next server, where it has one.
    static void failOver(const CallRecord& record);

private:
    void channelCallFailed(const platform::FaultEventPtr& event, const CallRecordPtr& record, const Text& service);
    // The fault strategy of the record's operation: nothing, a fatal code, or a replay.
    void applyFaultStrategy(const CallRecordPtr& record, bool forced);
    // The policy file of the broker host that a channel security error names.
    void loadPolicyFile(const CallRecordPtr& record, std::string_view host);

    RPCManagerBase& manager_;
};

}  // namespace kalvo
