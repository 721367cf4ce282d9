/*
 * Turns a server log record into one remote call through the manager and leaves out the fault
 * interception, so that a failing log call is not treated like a failing feature call.
 */
#include "core/rpc/RPCLogService.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"

namespace kalvo {

void RPCLogService::log(const ServerLogRecord& record) {
    auto manager = manager_.lock();
    // The manager is held weakly: once it is gone, the record is dropped without a call.
    if (!manager) return;
    try {
        auto message = std::make_shared<LogMessage>();
        message->setShortMessage(record.shortMessage);
        message->setMessage(record.message);
        message->setFaultCode(record.faultCode);
        message->setLogSeverity(std::make_shared<LogSeverity>(record.logSeverity));
        const Value args[] = {Value(message)};
        manager->callRemoteMethodUninterceptable(Text(Services::EMAIL), Text("log"),
                                                 std::make_shared<FireAndForgetResponder>(), Args(args, 1));
    } catch (...) {
        // A server log record that cannot go is dropped: logging never fails its caller.
    }
}

}  // namespace kalvo
