/*
 * Builds one warning record and hands it to the email service without waiting for an answer. The
 * text is put together first; finding the service and sending sit inside the try block, so an
 * exception there becomes a local warning and a caller such as the bundle loader carries on.
 */
#include "module/tasks/controller/TaskLog.h"

#include <exception>
#include <memory>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/Services.h"
#include "core/user/UserHost.h"
#include "domain/Log.gen.h"
#include "domain/services/Services.gen.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

void TaskLog::send(std::string_view shortMessage, std::string_view className, const std::string& lines,
                   std::string_view faultCode) {
    // The order is short message, class, profile id, version if known, then the caller's own
    // lines.
    std::string message = std::string(shortMessage) + "\nclass: " + std::string(className);
    message += "\nprofileId: " + std::to_string(signedOnProfileId());
    const Text& version = Mapping::getInstance().runtimeVersion;
    // Without a real version the line is left out entirely, so no blank line or "unset" appears in
    // the message.
    if (!version.isNull() && !version.empty() && version != "unset") message += "\n" + version.str();
    message += "\n" + lines;
    try {
        auto record = std::make_shared<LogMessage>();
        record->setShortMessage(Text(shortMessage));
        record->setMessage(Text(message));
        record->setFaultCode(Text(faultCode));
        record->setLogSeverity(std::make_shared<LogSeverity>(Text(LogSeverity::Warning_VALUE)));
        auto rpc = Contexts::get(contexts::RPCManager)->as<IRPCManager>();
        // The cast gives null when the service is absent or of another type. Throwing then sends
        // this case down the same path as a failed call, into the local warning below.
        auto email = std::dynamic_pointer_cast<EmailService>(rpc.getRemoteService(Text(Services::EMAIL)));
        if (!email) throw Error(Text("no log service"));
        email->log(std::make_shared<FireAndForgetResponder>(), record);
    } catch (const std::exception& e) {
        // What failed goes on all the same; only the server's record is lost.
        LogUtil::getLogger("com.kalvo.module.tasks.TaskLog")
            ->warn("the log record {0} was not sent: {1}", {Value(Text(faultCode)), Value(Text(e.what()))});
    }
}

}  // namespace kalvo
