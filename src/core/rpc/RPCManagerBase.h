#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/CallRecord.h"
#include "core/rpc/DelayedCommand.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/ServiceStubCache.h"
#include "platform/events/EventDispatcher.h"
#include "platform/remoting/ChannelSet.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/RemoteObject.h"
#include "platform/remoting/ResultEvent.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallReplayer;
class ChannelInfo;
class FaultInterceptor;
class GreyLoggingTarget;
class HostSessionGate;
class IKalvoLogger;
class IMessagingManagerControl;
class ServerLogReporter;
class ServiceInfo;
class ServiceLookup;

// The one way to the servers: finds through the lookup destination "ServiceRepository" which
// servers offer a destination, keeps one remote object per destination over a channel set of
// those servers, lets the first call to a host run alone until it has a session there, sends
// each call with a deep copy of its arguments, and hands the reply to the caller's responder and
// then the messages piggy-backed on it to the messaging manager.
//
// Made with create(): construction keeps the broker URLs, and startLookup() (which create runs)
// listens to the user data, builds the temporary lookup object and starts the lookup of the core
// services.
//
// The manager is the facade of its parts: ServiceLookup (which servers offer a destination, and
// the waiting calls), HostSessionGate (the first call to a host alone), FaultInterceptor (the
// fault table), CallReplayer (replays) and ServerLogReporter (the server log entries).
class RPCManagerBase : public ControllerMediator,
                       public IRPCManager,
                       public IServerRemovalListener,
                       public IKalvoRPCManager {
public:
    RPCManagerBase(Text urls, std::shared_ptr<IUserData> userData, std::shared_ptr<GreyLoggingTarget> logTarget);
    ~RPCManagerBase() override;
    static std::shared_ptr<RPCManagerBase> create(Text urls, std::shared_ptr<IUserData> userData,
                                                  std::shared_ptr<GreyLoggingTarget> logTarget);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- the member "RPCManager"
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override;

    // --- IRPCManager (the two call operations are also the stubs' IKalvoRPCManager)
    void callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args = {}) override;
    void callRemoteMethodUninterceptable(Text service, Text method, std::shared_ptr<IResponder> responder,
                                         Args args = {}) override;
    std::shared_ptr<IKalvoService> getRemoteService(Text serviceName) override;
    void invalidateRoomDependendChannels(Text roomId) override;
    Text mediaServerUrl() override { return mediaServerUrl_; }
    void disconnectMessagingForRoom(Text roomId) override;
    void disableRPC() override;
    void processPiggybackHeader(std::shared_ptr<platform::AbstractMessage> message) override;
    void pause() override;
    void resume() override;
    bool isPaused() override { return paused_; }
    Text toString() override { return Text("object RPCManagerBase"); }
    Text toString() const override { return const_cast<RPCManagerBase*>(this)->toString(); }

    // --- IServerRemovalListener
    void removeServer(Text serverId) override;

    // --- further operations
    void setCredentials(Text user, Text password);
    void logout();
    void setMediaServerUrl(Text url) { mediaServerUrl_ = std::move(url); }
    platform::EventDispatcher& dispatcher() { return *dispatcher_; }
    bool isDisabledDueToLogout() const { return isDisabledDueToLogout_; }
    // The messaging manager member, once the first lookup result made it.
    const std::shared_ptr<IControllerMediator>& messagingMember() const { return messagingMember_; }
    uint32_t globalReplayCountForErrorLogging() const;

    // A shuffled copy: each element taken out at floor(random * remaining) in turn.
    static ValueList randomizeArray(const ValueList& list, platform::Random& random);
    // The server id of a broker URL, or empty when it has none (see the rule in the .cpp); the
    // domain word is the setting RPCSettings::operatorDomainWord.
    static Text serverIdOfUrl(std::string_view url, std::string_view domainWord);

    // --- state, for the member's owners and for tests
    platform::RemoteObjectPtr remoteObjectFor(const std::string& destination) const;
    bool isWaitingForLookup(const std::string& destination) const;
    const platform::RemoteObjectPtr& tempServiceRepository() const;
    const platform::RemoteObjectPtr& serviceRepository() const;
    const std::map<std::string, std::vector<std::string>>& remoteObjectsByRoom() const;
    // True when host has a live session record (its calls go out without the gate).
    bool hasSession(const std::string& host) const;

    // The host (name and port) whose session a remote object's calls use.
    static std::string hostOf(const platform::RemoteObject& remoteObject);

protected:
    // Hooks of the two variants.
    virtual void setChannelInfoClientType(ChannelInfo& channelInfo, std::string_view url);
    virtual std::shared_ptr<platform::Channel> createChannel(const Text& serverId, ChannelInfo& channelInfo,
                                                             platform::ChannelSet& channelSet, bool isMessaging,
                                                             const Text& destination);
    // The messaging manager member, made at the first lookup result over the lookup object.
    virtual std::shared_ptr<IControllerMediator> createMessagingManager();

    // The fault side: an interceptable call's fault, an uninterceptable one's, and a failed lookup.
    virtual void interceptingFault(const platform::FaultEventPtr& event, const CallRecordPtr& record);
    virtual void interceptingUninterceptableFault(const platform::FaultEventPtr& event, const CallRecordPtr& record);
    virtual void serviceLookupFailed(const platform::FaultEventPtr& event, const Text& destination);
    // Calls the responder's fault callback; an error there is logged and goes no further.
    void informFaultResponder(const std::shared_ptr<IResponder>& responder, const platform::FaultEventPtr& event,
                              const Text& service, const Text& method, bool interceptable);
    // Shows an error code through the error manager, when that context is available.
    void showErrorCode(int32_t code, const Value& data = Value::null());
    // The messaging manager member, when there is one.
    IMessagingManagerControl* messagingManager() const;
    // Starts the lookup of one destination; with putQueue, its calls wait from now on.
    void lookupDestination(const Text& destination, bool putQueue = true);
    const IKalvoLogger& log() const { return *log_; }

    // Listens to the user data and starts the lookup of the core services (create runs it once
    // the object is whole, so the hooks of a subclass are in effect).
    void startLookup();

private:
    friend class CallReplayer;
    friend class FaultInterceptor;
    friend class ServerLogReporter;
    friend class ServiceLookup;

    int32_t domainId() const;
    void onDomainChanged();
    // The first result of the core lookup: the messaging manager and the server log's service.
    void coreServicesFound();
    void dispatchLookupFault();
    // Steps 3 and 4 of a call: the pause, then by the destination's entry.
    void invoke(const Text& destination, const Text& method, bool interceptable,
                const std::shared_ptr<IResponder>& responder, const ValueList& args);
    std::shared_ptr<DelayedCommand> deferredInvoke(const Text& destination, const Text& method, bool interceptable,
                                                   const std::shared_ptr<IResponder>& responder, const ValueList& args);
    platform::AsyncTokenPtr send(const Text& destination, const Text& method, bool interceptable,
                                 const std::shared_ptr<IResponder>& responder, const ValueList& args,
                                 const platform::RemoteObjectPtr& remoteObject);
    void interceptingResult(const platform::ResultEventPtr& event, const CallRecordPtr& record);
    // Gives a sent call's token the manager's responder pair over record.
    void watch(const platform::AsyncTokenPtr& token, const CallRecordPtr& record);
    // A call the manager drops answers its responder with a local fault in a later turn.
    void dropCall(const Text& destination, const Text& method, const std::shared_ptr<IResponder>& responder,
                  const char* why);
    // The endpoint a remote object's calls use: of the current channel, else of the first.
    static std::string endpointOf(const platform::RemoteObject& remoteObject);

    std::shared_ptr<IKalvoLogger> log_;
    std::shared_ptr<platform::EventDispatcher> dispatcher_;
    Text urls_;
    std::shared_ptr<IUserData> userData_;
    std::shared_ptr<GreyLoggingTarget> logTarget_;
    Subscription domainSubscription_;
    Subscription lookupFaultSubscription_;
    std::unique_ptr<ServiceLookup> lookup_;
    std::shared_ptr<HostSessionGate> gate_;
    std::unique_ptr<FaultInterceptor> faults_;
    std::unique_ptr<CallReplayer> replayer_;
    ServiceStubCache stubs_;
    std::shared_ptr<IControllerMediator> messagingMember_;
    Text user_, password_;
    bool hasCredentials_ = false;
    bool isDisabledDueToLogout_ = false;
    bool paused_ = false;
    Text mediaServerUrl_;  // a setting: start-up gives the operator's media server
};

}  // namespace kalvo
