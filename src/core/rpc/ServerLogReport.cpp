#include "core/rpc/ServerLogReport.h"

#include <sys/utsname.h>

#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/RPCManagerBase.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/services/Services.gen.h"
#include "platform/value/Error.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

namespace {

// The fault message as the server log shows it: what it is and where it failed, never its body
// or headers (they may carry credentials and the user's data).
std::string faultMessageText(const platform::FaultEvent& event) {
    std::string out = "(ErrorMessage) faultCode='" + event.fault->faultCode.str() + "' faultString='" +
                      event.fault->faultString.str() + "' faultDetail='" + event.fault->faultDetail.str() + "'";
    if (event.message) out += " destination='" + event.message->destination.str() + "'";
    return out;
}

}  // namespace

std::string ServerLogReporter::capabilityString() {
    utsname name{};
    if (uname(&name) != 0) return "OS=unknown";
    return std::string("OS=") + name.sysname + " " + name.release + "&ARCH=" + name.machine;
}

void ServerLogReporter::send(Kind kind, const platform::FaultEventPtr& event, const CallRecordPtr& record) {
    try {
        const auto& userData = manager_.userData_;
        const bool afterReplay = kind == Kind::FailsAfterReplay;
        const std::string shortMessage = afterReplay ? "HTTP Error fails after replay" : "Channel call failed";
        std::string message = shortMessage + "\nclass: " + manager_.toString().str();
        const Text version = Mapping::getInstance().runtimeVersion;
        if (!version.isNull() && !version.empty() && version != "unset") message += "\n" + version.str();
        std::string endpoint;
        if (record->remoteObject && record->remoteObject->channelSet() &&
            !record->remoteObject->channelSet()->channels().empty())
            endpoint = record->remoteObject->channelSet()->channels().front()->endpoint().str();
        const std::string capabilities = capabilityString();
        const bool profile = userData && userData->hasProfileData();
        auto who = [&] { return " " + userData->name().str() + " (" + std::to_string(userData->profileId()) + ")\n"; };
        if (!afterReplay) {
            message += "MODMARK " + event->fault->faultCode.str() +
                       " HTTP Error fails without replay \nRPCManager::interceptingFault for '" + record->method.str() +
                       " " + endpoint + who() + capabilities + "\n" + faultMessageText(*event);
        } else if (profile) {
            message += "\nRPCManager::interceptingFault for '" + record->method.str() + " " + endpoint + who() +
                       capabilities + "\n" + faultMessageText(*event);
        } else {
            message += "\nRPCManager::interceptingFault for '" + record->method.str() + " " + endpoint + " " +
                       "\nUser not authenticated )\n" + capabilities + "' " + faultMessageText(*event);
        }
        auto entry = std::make_shared<LogMessage>();
        entry->setShortMessage(Text(shortMessage));
        entry->setMessage(Text(message));
        entry->setFaultCode(
            Text(afterReplay ? "IllegalState.HTTPFailesAfterReplay" : "IllegalStage.ChannelCallFailed"));
        entry->setLogSeverity(std::make_shared<LogSeverity>(Text("Warning")));
        auto email = std::dynamic_pointer_cast<EmailService>(manager_.getRemoteService(Text(Services::EMAIL)));
        if (email) email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (...) {
        manager_.log().warn("server log entry for {0} left out: {1}",
                            {Value(record->method), Value(platform::errorMessage(std::current_exception()))});
    }
}

}  // namespace kalvo
