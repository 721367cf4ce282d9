#include "core/rpc/FaultInterception.h"

#include "core/features/FeatureHost.h"
#include "core/rpc/CallReplay.h"
#include "core/rpc/ErrorCheckUtil.h"
#include "core/rpc/FaultTable.h"
#include "core/rpc/KalvoSecurityUtil.h"
#include "core/rpc/NetworkAvailability.h"
#include "core/rpc/RPCManagerBase.h"
#include "core/rpc/ServerLogReport.h"
#include "core/rpc/ServiceLookup.h"
#include "core/rpc/channels/AMFChannelBase.h"
#include "domain/forms/FormCommitResponder.h"
#include "platform/remoting/Channel.h"
#include "platform/value/Error.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

using platform::FaultEventPtr;

namespace {

constexpr int32_t kStrategyLogout = 1;    // ServiceFaultStrategy LOGOUT
constexpr int32_t kStrategyIgnore = 2;    // ServiceFaultStrategy IGNORE
constexpr int32_t kStrategyNoReplay = 5;  // ServiceFaultStrategy NO_REPLAY
// A destination no server knows would otherwise be looked up and called again for ever: the
// third "No destination" fault of one call goes to its responder.
constexpr uint32_t kNoDestinationSendings = 3;

// The caller's responder of a call sent again after a "No destination" fault, with the number of
// times the call has been sent.
class ResentCallResponder : public Responder {
public:
    ResentCallResponder(std::shared_ptr<IResponder> inner, uint32_t sendings)
        : Responder(
              [inner](const Value& data) {
                  if (inner) inner->result(data);
              },
              [inner](const Value& info) {
                  if (inner) inner->fault(info);
              }),
          inner_(std::move(inner)),
          sendings_(sendings) {}
    const std::shared_ptr<IResponder>& inner() const { return inner_; }
    uint32_t sendings() const { return sendings_; }

private:
    std::shared_ptr<IResponder> inner_;
    uint32_t sendings_;
};

Text serviceNameOf(const CallRecord& record) {
    return record.serviceFacade ? record.serviceFacade->name() : Text("???");
}

std::string_view schemeOf(std::string_view url) {
    const auto end = url.find("://");
    return end == std::string_view::npos ? std::string_view() : url.substr(0, end);
}

// The host name of an address, without its port.
std::string_view hostNameOf(std::string_view url) {
    std::string_view host = hostOfUrl(url);
    return host.substr(0, host.find(':'));
}

}  // namespace

void FaultInterceptor::interceptingFault(const FaultEventPtr& event, const CallRecordPtr& record) {
    const Text service = serviceNameOf(*record);
    const platform::Fault& fault = *event->fault;
    manager_.log().debug("Servicemethod {0} of service {1} returns interceptable fault. \n {2}",
                         {Value(record->method), Value(service), Value(fault.faultCode)});
    NetworkAvailability::getInstance().checkNetwork(true);
    manager_.processPiggybackHeader(event->message);

    auto responder = [&] { informFaultResponder(record->responder, event, service, record->method, true); };
    // An operation that spends or moves money or items may have run although its answer is a
    // fault: sending it again could charge twice, so the caller hears every such fault. The money
    // calls that log out where the server could not be reached are not sent again either, and
    // their callers hear every fault that does not end the session: each holds its item or its
    // pending flag until it hears.
    const int32_t strategy = strategyOf(*record);
    const bool logsOut = strategy == kStrategyLogout;
    const bool neverReplayed = strategy == kStrategyNoReplay || logsOut;

    if (ErrorCheckUtil::isDuplicateSessionFault(fault)) {
        manager_.log().warn("duplicate session detected [26863] calling '" + record->method.str() + "' on '" +
                            service.str() + "'");
        // The broker's own refusal comes before any service ran; a duplicate session reported
        // from further in (in the detail, or as the root cause of another fault) may not have.
        // The calls that log out are sent again here, as every call is.
        if (strategy == kStrategyNoReplay && fault.faultCode != "Server.Processing.DuplicateSessionDetected")
            responder();
        else
            manager_.replayer_->replayCall(record, false);
        return;
    }

    const FaultTable::Row& row = FaultTable::find(fault);
    auto codeData = [&] {
        auto message = event->errorMessage();
        return row.extendedDataAsData && message ? message->extendedData : Value::null();
    };
    using Action = FaultTable::Action;
    switch (row.action) {
        case Action::DeliveryInDoubt:
            // A money call's caller hears it everywhere: the charge itself is in doubt.
            if (!features::on(features::mobile)) {
                if (neverReplayed) responder();
                return;
            }
            [[fallthrough]];
        case Action::TemporarilyUnavailable:
            if (logsOut)
                applyFaultStrategy(record, false);
            else if (neverReplayed || ++record->temporaryUnavailableReplay >= 3)
                responder();
            else
                applyFaultStrategy(record, false);
            return;
        case Action::StrategyWithFailOver:
            if (logsOut) {
                applyFaultStrategy(record, true);
            } else if (neverReplayed) {
                // The next call still goes to another server, as a replay's would.
                failOver(*record);
                responder();
            } else {
                applyFaultStrategy(record, true);
            }
            return;
        case Action::MessageSend: {
            const std::string labels = FaultTable::securityErrorHost(fault.faultDetail.view());
            if (!labels.empty()) loadPolicyFile(record, labels + ".com");
            channelCallFailed(event, record, service);
            return;
        }
        case Action::ChannelCallFailed:
            channelCallFailed(event, record, service);
            return;
        case Action::NoDestination: {
            // Only a remote object is forgotten: calls waiting for a lookup already under way stay.
            manager_.lookup_->forget(record->destination.str());
            auto resent = std::dynamic_pointer_cast<ResentCallResponder>(record->responder);
            const uint32_t sendings = resent ? resent->sendings() + 1 : 2;
            if (sendings > kNoDestinationSendings) {
                responder();
                return;
            }
            ValueList args;
            if (auto list = record->body.as<Array>()) args = list->items();
            manager_.callRemoteMethod(
                record->destination, record->method,
                std::make_shared<ResentCallResponder>(resent ? resent->inner() : record->responder, sendings),
                Args(args.data(), args.size()));
            return;
        }
        case Action::ResponderThenFatal:
            responder();
            if (!event->isDefaultPrevented()) manager_.showErrorCode(row.errorCode, codeData());
            return;
        case Action::FatalThenResponder:
            manager_.showErrorCode(row.errorCode, codeData());
            responder();
            return;
        case Action::FatalOnly:
            manager_.showErrorCode(row.errorCode);
            // The caller of a call that is never sent again holds a lock or a pending flag that
            // only its answer releases.
            if (neverReplayed) responder();
            return;
        case Action::Responder:
            responder();
            return;
        case Action::Nothing:
            if (neverReplayed) responder();
            return;
    }
}

void FaultInterceptor::channelCallFailed(const FaultEventPtr& event, const CallRecordPtr& record, const Text& service) {
    ServerLogReporter reporter(manager_);
    if (record->hasBeenReplayed) {
        if (manager_.replayer_->globalReplayCountForErrorLogging() < 4)
            reporter.send(ServerLogReporter::Kind::FailsAfterReplay, event, record);
        informFaultResponder(record->responder, event, service, record->method, true);
        return;
    }
    informFaultResponder(record->responder, event, service, record->method, true);
    const auto& userData = manager_.userData_;
    if (userData && userData->hasProfileData() && userData->profileId() % 1000 == 0)
        reporter.send(ServerLogReporter::Kind::ChannelCallFailed, event, record);
}

int32_t FaultInterceptor::strategyOf(const CallRecord& record) {
    // A form's commit carries its own: the stub may not know the operation.
    if (auto commit = std::dynamic_pointer_cast<FormCommitResponder>(record.responder))
        if (commit->faultStrategy()) return *commit->faultStrategy();
    return record.serviceFacade ? record.serviceFacade->getFaultStrategyIdForMethod(record.method.view()) : 0;
}

void FaultInterceptor::failOver(const CallRecord& record) {
    if (record.remoteObject && record.remoteObject->channelSet())
        if (auto amf = std::dynamic_pointer_cast<AMFChannelBase>(record.remoteObject->channelSet()->currentChannel()))
            amf->forceFailOver();
}

void FaultInterceptor::applyFaultStrategy(const CallRecordPtr& record, bool forced) {
    const int32_t strategy = strategyOf(*record);
    const int32_t errorCode =
        record->serviceFacade ? record->serviceFacade->getErrorCodeForMethod(record->method.view()) : 0;
    switch (strategy) {
        case kStrategyIgnore:
            return;
        case kStrategyLogout:
            manager_.showErrorCode(errorCode);
            return;
        default:
            manager_.replayer_->replayCall(record, forced);
            return;
    }
}

std::string FaultInterceptor::policyFileFor(std::string_view host, std::string_view scheme,
                                            const std::vector<std::string>& addresses) {
    if (host.empty() || (scheme != "http" && scheme != "https")) return {};
    for (const std::string& address : addresses)
        if (schemeOf(address) == scheme && hostNameOf(address) == host)
            return std::string(scheme) + "://" + std::string(hostOfUrl(address)) + "/crossdomain.xml";
    return {};
}

void FaultInterceptor::loadPolicyFile(const CallRecordPtr& record, std::string_view host) {
    // A fault's text never sends the client to a server it was not given, nor over plain HTTP
    // where the channel that failed was secure.
    std::string_view scheme;
    std::string endpoint;
    if (record->remoteObject) {
        endpoint = RPCManagerBase::endpointOf(*record->remoteObject);
        scheme = schemeOf(endpoint);
    }
    const std::string policy = policyFileFor(host, scheme, manager_.lookup_->knownAddresses());
    if (policy.empty()) {
        manager_.log().warn("policy file of {0} not loaded: not a configured server over {1}",
                            {Value(Text(host)), Value(Text(scheme))});
        return;
    }
    try {
        KalvoSecurityUtil::getInstance().loadPolicyFile(policy);
    } catch (...) {
        manager_.log().warn("policy file {0} not loaded: {1}",
                            {Value(Text(policy)), Value(platform::errorMessage(std::current_exception()))});
    }
}

void FaultInterceptor::interceptingUninterceptableFault(const FaultEventPtr& event, const CallRecordPtr& record) {
    const Text service = serviceNameOf(*record);
    manager_.log().debug("Servicemethod {0} of service {1} returns uninterceptable fault. \n {2}",
                         {Value(record->method), Value(service), Value(event->fault->faultCode)});
    NetworkAvailability::getInstance().checkNetwork(true);
    informFaultResponder(record->responder, event, service, record->method, false);
    manager_.processPiggybackHeader(event->message);
}

void FaultInterceptor::informFaultResponder(const std::shared_ptr<IResponder>& responder, const FaultEventPtr& event,
                                            const Text& service, const Text& method, bool interceptable) {
    if (!responder) return;
    try {
        responder->fault(Value(event));
    } catch (...) {
        auto error = std::current_exception();
        manager_.log().error(std::string("Servicemethod {0} of service {1} returns ") + (interceptable ? "" : "un") +
                                 "interceptable fault: {2}\nCalling responder.fault(...) threw error {3} | {4}",
                             {Value(method), Value(service), Value(event->fault->faultCode), Value(0),
                              Value(platform::errorMessage(error))});
    }
}

}  // namespace kalvo
