/*
 * Carries a remote call from callRemoteMethod to its responder. invoke queues the call until the
 * lookup has a remote object for the destination, then has the session gate hold it while its host
 * has no session. send copies the arguments, makes the call and ties a CallRecord to its token;
 * watch leads the answer to the responder or to the fault interceptor. Lookup, gate, fault
 * handling and replay are helper objects that the manager connects. Pause and logout stop calls at
 * different points of this path. startLookup has to follow construction, since the constructor
 * starts no lookup.
 */
#include "core/rpc/RPCManagerBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "callproxy/Contexts.gen.h"
#include "core/rpc/CallReplay.h"
#include "core/rpc/ChannelUtil.h"
#include "core/rpc/ContextAwareAsyncResponder.h"
#include "core/rpc/ContextAwareResponder.h"
#include "core/rpc/FaultInterception.h"
#include "core/rpc/HostSessionGate.h"
#include "core/rpc/IMessagingManagerControl.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/NetworkAvailability.h"
#include "core/rpc/ServiceLookup.h"
#include "core/rpc/Services.h"
#include "core/utils/TimeUtils.h"
#include "domain/Core.gen.h"
#include "domain/Shared.gen.h"
#include "domain/log/EmailLogService.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/AsyncResponder.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/GreyLoggingTarget.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

using platform::AsyncTokenPtr;
using platform::ChannelSet;
using platform::FaultEvent;
using platform::FaultEventPtr;
using platform::RemoteObject;
using platform::RemoteObjectPtr;
using platform::ResultEvent;
using platform::ResultEventPtr;

namespace {

constexpr int32_t kFatal = 100;  // ErrorLevel FATAL
// dispatchLookupFault sends this event and startLookup listens for it on the same dispatcher, so
// both must use the one name.
constexpr const char* kLookupFault = "serviceLookupFault";
constexpr const char* kDomainChanged = "currentDomainChanged";

// Wraps code and text in an ErrorMessage, so that a responder meets a fault raised here in the
// same FaultEvent form as one from a server.
FaultEventPtr localFault(const char* code, std::string string) {
    auto message = platform::ErrorMessage::make(Text(code), Text(std::move(string)));
    return FaultEvent::fromErrorMessage(message, nullptr);
}

}  // namespace

// The lookup, fault and replay helpers are handed *this before the constructor has finished, so
// their own constructors must not call back into the manager or ask for a shared_ptr to it.
RPCManagerBase::RPCManagerBase(Text urls, std::shared_ptr<IUserData> userData,
                               std::shared_ptr<GreyLoggingTarget> logTarget)
    : log_(LogUtil::getLogger("com.kalvo.core.rpc::RPCManagerBase")),
      dispatcher_(std::make_shared<platform::EventDispatcher>()),
      urls_(std::move(urls)),
      userData_(std::move(userData)),
      logTarget_(std::move(logTarget)),
      lookup_(std::make_unique<ServiceLookup>(*this)),
      gate_(std::make_shared<HostSessionGate>()),
      faults_(std::make_unique<FaultInterceptor>(*this)),
      replayer_(std::make_unique<CallReplayer>(*this)) {
    // Done at construction, so that the classes are registered with the runtime before startLookup
    // can send the first request.
    platform::registerMessagingClasses(runtime().classes());
}

// Defined here, where the helper types behind the unique_ptr members are complete, as their
// deletion requires.
RPCManagerBase::~RPCManagerBase() = default;

std::shared_ptr<RPCManagerBase> RPCManagerBase::create(Text urls, std::shared_ptr<IUserData> userData,
                                                       std::shared_ptr<GreyLoggingTarget> logTarget) {
    auto manager = std::make_shared<RPCManagerBase>(std::move(urls), std::move(userData), std::move(logTarget));
    manager->startLookup();
    return manager;
}

std::vector<const InterfaceDesc*> RPCManagerBase::listNotificationInterests() const {
    return {&IRPCManager::desc, &IServerRemovalListener::desc};
}

void RPCManagerBase::startLookup() {
    // Without user data there is no domain to follow: no listener is added, and domainId answers
    // 1.
    if (userData_)
        domainSubscription_ =
            userData_->addEventListener(Text(kDomainChanged), weakly(&RPCManagerBase::onDomainChanged));
    // The listeners are in place before the lookup starts, so a fault dispatched while it starts
    // already reaches showErrorCode, with code 7 and null data.
    lookupFaultSubscription_ =
        dispatcher_->addEventListener(Text(kLookupFault), weakly(&RPCManagerBase::showErrorCode, 7, Value::null()));
    lookup_->start(urls_.view());
}

std::shared_ptr<IControllerMediator> RPCManagerBase::createMessagingManager() {
    const RemoteObjectPtr& repository = lookup_->serviceRepository();
    // The repository is chosen once, at creation: the real one if the lookup already has it,
    // otherwise the temporary one.
    return std::make_shared<MessagingManager>(repository ? repository : lookup_->tempServiceRepository(), userData_);
}

void RPCManagerBase::setChannelInfoClientType(ChannelInfo& channelInfo, std::string_view url) {
    channelInfo.setClientType(Text(url.find("amf-https") != std::string_view::npos
                                       ? "com.kalvo.core.rpc.channels.AMFSecureChannelBase"
                                       : "com.kalvo.core.rpc.channels.AMFChannelBase"));
}

std::shared_ptr<platform::Channel> RPCManagerBase::createChannel(const Text& serverId, ChannelInfo& channelInfo,
                                                                 ChannelSet& channelSet, bool isMessaging,
                                                                 const Text& destination) {
    return ChannelUtil::addChannelFromChannelInfo(serverId, channelInfo, channelSet, isMessaging, destination, true);
}

// Before "//" stands "http:", "https:" or nothing. The id is the first host label when ".", the
// domain word (or ".dev." and the word) follows it; failing that the second label under the same
// condition, when the first holds only letters, digits and underscores.
Text RPCManagerBase::serverIdOfUrl(std::string_view url, std::string_view domainWord) {
    std::string_view rest = url;
    if (rest.substr(0, 5) == "http:")
        rest.remove_prefix(5);
    else if (rest.substr(0, 6) == "https:")
        rest.remove_prefix(6);
    // Any other scheme ends here too: its name was not removed, so the rest does not begin with
    // "//" and the id is empty.
    if (rest.substr(0, 2) != "//") return Text("");
    rest.remove_prefix(2);
    auto isLabel = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
    auto labelAt = [&](std::size_t from) {
        std::size_t end = from;
        while (end < rest.size() && isLabel(rest[end])) ++end;
        return end;
    };
    auto followedByWord = [&](std::size_t end) {
        std::string_view after = rest.substr(end);
        auto wordAt = [&](std::size_t at) {
            if (after.substr(at, domainWord.size()) != domainWord) return false;
            // The word must end where the label ends: for "acme", "a1.acme:80" matches, but
            // "a1.acmefoo" does not, because "f" continues the label.
            const std::size_t next = at + domainWord.size();
            return next >= after.size() || !isLabel(after[next]);
        };
        if (after.substr(0, 1) != ".") return false;
        if (wordAt(1)) return true;
        return after.substr(0, 5) == ".dev." && wordAt(5);
    };
    const std::size_t firstEnd = labelAt(0);
    if (firstEnd == 0) return Text("");
    if (followedByWord(firstEnd)) return Text(rest.substr(0, firstEnd));
    const std::string_view first = rest.substr(0, firstEnd);
    // A hyphen is allowed in a label but not in a first label that is to be skipped: "my-x.acme"
    // gives "my-x", while "my-x.b2.acme" gives an empty id.
    const bool plainFirst = std::all_of(first.begin(), first.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    if (!plainFirst || firstEnd >= rest.size() || rest[firstEnd] != '.') return Text("");
    const std::size_t secondEnd = labelAt(firstEnd + 1);
    if (secondEnd == firstEnd + 1 || !followedByWord(secondEnd)) return Text("");
    return Text(rest.substr(firstEnd + 1, secondEnd - firstEnd - 1));
}

// Draws entries without putting them back. With four entries left and a draw of 0.6, floor(2.4)
// picks index 2, which moves to the result and leaves the copy. The draw must be at least 0 and
// below 1, or the index would fall outside the copy. The caller's list keeps its order, and an
// empty list gives an empty one.
ValueList RPCManagerBase::randomizeArray(const ValueList& list, platform::Random& random) {
    ValueList copy = list, out;
    out.reserve(copy.size());
    while (!copy.empty()) {
        auto at = static_cast<std::size_t>(std::floor(random.next() * static_cast<double>(copy.size())));
        out.push_back(std::move(copy[at]));
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

int32_t RPCManagerBase::domainId() const {
    return userData_ ? userData_->currentDomain() : 1;
}

void RPCManagerBase::coreServicesFound() {
    // Can run again: a messaging manager is created only while none is found, but the log service
    // is fetched anew on each run.
    if (!messagingManager()) {
        messagingMember_ = createMessagingManager();
        if (messagingMember_ && facade()) facade()->registerMediator(messagingMember_);
        // Hands over credentials that were set while there was no messaging manager to receive
        // them.
        if (auto* m = messagingManager(); m && hasCredentials_) m->setCredentials(user_, password_);
    }
    if (logTarget_)
        if (auto service = EmailLogService::forStub(getRemoteService(Text(Services::EMAIL))))
            logTarget_->setLogService(std::move(service));
}

void RPCManagerBase::onDomainChanged() {
    lookup_->onDomainChanged();
}

void RPCManagerBase::lookupDestination(const Text& destination, bool putQueue) {
    lookup_->lookupDestination(destination, putQueue);
}

void RPCManagerBase::callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) {
    // Once disableRPC has run, further calls through this entry are turned away, a second logout
    // included. The caller's responder still gets a fault.
    if (isDisabledDueToLogout_) {
        dropCall(service, method, responder, "remote calls are disabled");
        return;
    }
    if (method == "logoutUser") {
        // The logout goes out whatever happens while the manager disables itself.
        try {
            // Messaging is disconnected before the logout is sent. The logout then passes although
            // the flag is set, because invoke does not test it and send exempts this method by
            // name.
            disableRPC();
        } catch (...) {
            log().warn("disableRPC before logoutUser failed: {0}",
                       {Value(platform::errorMessage(std::current_exception()))});
        }
    }
    invoke(service, method, true, responder, ValueList(args.begin(), args.end()));
}

void RPCManagerBase::callRemoteMethodUninterceptable(Text service, Text method, std::shared_ptr<IResponder> responder,
                                                     Args args) {
    // The false makes the difference: send does not hold the call back after a logout, and its
    // fault goes to interceptingUninterceptableFault. A pause still drops it in invoke.
    invoke(service, method, false, responder, ValueList(args.begin(), args.end()));
}

void RPCManagerBase::dropCall(const Text& destination, const Text& method, const std::shared_ptr<IResponder>& responder,
                              const char* why) {
    log().debug("call of {0} on {1} dropped: {2}", {Value(method), Value(destination), Value(why)});
    if (!responder) return;
    auto event = localFault("Client.Error.CallDropped", std::string("the call was not sent: ") + why);
    // The fault is posted to the event loop, so the responder does not run inside the very call
    // that was dropped. The lambda shares ownership of responder and event until then.
    EventLoop::current().later([responder, event] { responder->fault(Value(event)); });
}

std::shared_ptr<DelayedCommand> RPCManagerBase::deferredInvoke(const Text& destination, const Text& method,
                                                               bool interceptable,
                                                               const std::shared_ptr<IResponder>& responder,
                                                               const ValueList& args) {
    auto argList = makeArray(args);
    ValueList arguments{Value(destination), Value(method), Value(interceptable),
                        responder ? Value(std::dynamic_pointer_cast<Object>(responder)) : Value::null(),
                        Value(argList)};
    // The command goes back to invoke and not to send, so that pause, lookup entry and session are
    // checked again when the queue is run. It holds the manager weakly, so a waiting call does not
    // keep it alive. It has no token to return, because the call may have to wait once more at the
    // gate.
    return std::make_shared<DelayedCommand>(
        [call = weakly(&RPCManagerBase::invoke, destination, method, interceptable, responder, args)](
            const ValueList&) mutable -> AsyncTokenPtr {
            call();
            return nullptr;
        },
        std::move(arguments));
}

void RPCManagerBase::invoke(const Text& destination, const Text& method, bool interceptable,
                            const std::shared_ptr<IResponder>& responder, const ValueList& args) {
    // A pause does not hold calls for resume: they are dropped, and their responders get a fault.
    if (paused_) {
        dropCall(destination, method, responder, "remote calls are paused");
        return;
    }
    const std::string key = destination.str();
    ServiceLookup::Entry* entry = lookup_->entry(key);
    // First use of a destination. lookupDestination has to leave an entry, either a queue or a
    // remote object, because the code below dereferences the pointer; that is why the entry is
    // fetched again.
    if (!entry) {
        lookup_->lookupDestination(destination);
        entry = lookup_->entry(key);
    }
    if (auto* queue = std::get_if<std::shared_ptr<CallbackQueue>>(entry)) {
        (*queue)->commands.push_back(deferredInvoke(destination, method, interceptable, responder, args));
        return;
    }
    // The pointer is copied out of the entry, so a call held at the gate keeps its remote object
    // even if the lookup replaces the entry meanwhile.
    RemoteObjectPtr remoteObject = std::get<RemoteObjectPtr>(*entry);
    const std::string host = hostOf(*remoteObject);
    // Sessions are counted by host and not by destination: once a host has one, calls to its other
    // destinations go out at once too.
    if (gate_->hasSession(host)) {
        send(destination, method, interceptable, responder, args, remoteObject);
        return;
    }
    auto weak = weakSelf<RPCManagerBase>();
    auto command = std::make_shared<DelayedCommand>(
        platform::weakly(weak,
                         [destination, method, interceptable, responder, args, remoteObject](
                             RPCManagerBase* self, const ValueList&) -> AsyncTokenPtr {
                             // Unlike the command for the lookup queue, this one goes straight to
                             // send, because the remote object is already known, and it gives the
                             // gate the call's token.
                             return self->send(destination, method, interceptable, responder, args, remoteObject);
                         }),
        ValueList{Value(destination), Value(method), Value(interceptable),
                  responder ? Value(std::dynamic_pointer_cast<Object>(responder)) : Value::null(),
                  Value(makeArray(args))});
    gate_->pass(host, std::move(command));
}

bool RPCManagerBase::hasSession(const std::string& host) const {
    return gate_->hasSession(host);
}

AsyncTokenPtr RPCManagerBase::send(const Text& destination, const Text& method, bool interceptable,
                                   const std::shared_ptr<IResponder>& responder, const ValueList& args,
                                   const RemoteObjectPtr& remoteObject) {
    // A call held for a session or a lookup may come due after the client was shut down; only
    // the logout itself still goes out then.
    if (interceptable && isDisabledDueToLogout_ && method != "logoutUser") {
        dropCall(destination, method, responder, "remote calls are disabled");
        return nullptr;
    }
    // The call and its record share this copy, so changes the caller makes to its own argument
    // objects after the call do not alter what the record holds.
    Value body = ObjectUtil::getInstance().copyObject(Value(makeArray(args)));
    auto token = remoteObject->callWithBody(method, body);
    // The record keeps responder, target and body together, because the answer arrives long after
    // this method has returned and its handlers get nothing else about the call.
    auto record = std::make_shared<CallRecord>();
    record->responder = responder;
    record->method = method;
    record->destination = destination;
    record->remoteObject = remoteObject;
    record->asyncToken = token;
    record->body = body;
    record->interceptable = interceptable;
    try {
        // The stub is fetched after the call was made, so a failure here cannot stop it. The
        // record then has no facade, and interceptingResult logs the destination in place of the
        // service name.
        record->serviceFacade = getRemoteService(destination);
    } catch (...) {
        // The call goes out without a stub: its faults are handled with the default strategy.
        log().warn("no stub for {0}: {1}",
                   {Value(destination), Value(platform::errorMessage(std::current_exception()))});
        record->serviceFacade = nullptr;
    }
    // Attached last, so that the record is complete when interceptingResult or a fault handler
    // receives it.
    watch(token, record);
    return token;
}

void RPCManagerBase::watch(const AsyncTokenPtr& token, const CallRecordPtr& record) {
    auto weak = weakSelf<RPCManagerBase>();
    const bool interceptable = record->interceptable;
    // The record is passed as the responder's token and comes back as the second argument of
    // either callback. Both callbacks hold the manager weakly, so a call still under way does not
    // keep it alive.
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        platform::weakly(weak,
                         [](RPCManagerBase* self, const Value& data, const Value& token) {
                             auto event = data.as<ResultEvent>();
                             auto record = token.as<CallRecord>();
                             if (event && record) self->interceptingResult(event, record);
                         }),
        platform::weakly(weak,
                         [interceptable](RPCManagerBase* self, const Value& info, const Value& token) {
                             auto event = info.as<FaultEvent>();
                             auto record = token.as<CallRecord>();
                             if (!event || !record) return;
                             // The flag chosen by the entry method decides here between the two
                             // fault paths; results take the same path for both kinds of call.
                             if (interceptable)
                                 self->interceptingFault(event, record);
                             else
                                 self->interceptingUninterceptableFault(event, record);
                         }),
        Value(record)));
}

void RPCManagerBase::interceptingResult(const ResultEventPtr& event, const CallRecordPtr& record) {
    // The gate hears of the reply before the responder runs, so that it is up to date if the
    // responder makes another call to the same host.
    gate_->noteReply(hostOf(*record->remoteObject));
    // The broker stamps every answer with its own clock: the client's one clock follows it, and
    // does so before the responder reads the time (the sign-on's answer is the first).
    if (event->message) TimeUtils::applyServerTime(event->message->timestamp);
    const Text service = record->serviceFacade ? record->serviceFacade->name() : record->destination;
    log().debug("Servicemethod {0} of service {1} returns result.", {Value(record->method), Value(service)});
    NetworkAvailability::getInstance().checkNetwork(false);
    if (record->responder) record->responder->result(Value(event));
    // Comes last, so the responder has its result before messages that travelled with the answer
    // are dispatched. They are handled even when the call had no responder.
    processPiggybackHeader(event->message);
}

void RPCManagerBase::interceptingFault(const FaultEventPtr& event, const CallRecordPtr& record) {
    faults_->interceptingFault(event, record);
}

void RPCManagerBase::interceptingUninterceptableFault(const FaultEventPtr& event, const CallRecordPtr& record) {
    faults_->interceptingUninterceptableFault(event, record);
}

void RPCManagerBase::informFaultResponder(const std::shared_ptr<IResponder>& responder, const FaultEventPtr& event,
                                          const Text& service, const Text& method, bool interceptable) {
    faults_->informFaultResponder(responder, event, service, method, interceptable);
}

void RPCManagerBase::serviceLookupFailed(const FaultEventPtr& event, const Text& destination) {
    lookup_->lookupFailed(event, destination);
}

void RPCManagerBase::dispatchLookupFault() {
    // Reaches showErrorCode through the listener that startLookup added; there is no direct call.
    dispatcher_->dispatchEvent(std::make_shared<platform::Event>(Text(kLookupFault)));
}

uint32_t RPCManagerBase::globalReplayCountForErrorLogging() const {
    return replayer_->globalReplayCountForErrorLogging();
}

void RPCManagerBase::showErrorCode(int32_t code, const Value& data) {
    auto proxy = Contexts::available(contexts::ErrorManager);
    // Without an error manager the code goes to the log and nothing is shown, so a failure early
    // in the start leaves at least a trace.
    if (!proxy) {
        log().error("error code {0} while the error manager is not available", {Value(code)});
        return;
    }
    IErrorManager::Stub(proxy).showErrorCode(kFatal, code, data, true);
}

// A mediator registered with the facade takes precedence; the member serves while there is no
// facade or it has none by that name. The result is null if the one chosen lacks the control
// interface, so callers must test it. The pointer owns nothing: use it at once and do not store
// it.
IMessagingManagerControl* RPCManagerBase::messagingManager() const {
    if (auto f = facade())
        if (auto member = f->retrieveMediator(Text("MessagingManager")))
            return dynamic_cast<IMessagingManagerControl*>(member.get());
    return dynamic_cast<IMessagingManagerControl*>(messagingMember_.get());
}

void RPCManagerBase::processPiggybackHeader(std::shared_ptr<platform::AbstractMessage> message) {
    if (!message || !message->hasHeader(Services::piggybackHeader)) return;
    auto list = message->header(Services::piggybackHeader).as<Array>();
    auto* messaging = messagingManager();
    // A header that is not an array, or one that arrives before there is a messaging manager, is
    // passed over.
    if (!list || !messaging) return;
    try {
        messaging->addPiggyBackedMessages(list);
    } catch (...) {
        // The call itself has succeeded and its responder was told, so a failure in these extra
        // messages is only logged.
        log().debug("piggy-backed messages failed: {0}", {Value(platform::errorStackTrace(std::current_exception()))});
    }
}

std::shared_ptr<IKalvoService> RPCManagerBase::getRemoteService(Text serviceName) {
    // The stubs get a shared_ptr to the manager, so it must itself be owned by one, as it is after
    // create.
    return stubs_.getRemoteService(serviceName.view(), std::static_pointer_cast<RPCManagerBase>(shared_from_this()));
}

void RPCManagerBase::invalidateRoomDependendChannels(Text roomId) {
    lookup_->invalidateRoom(roomId.str());
}

void RPCManagerBase::disconnectMessagingForRoom(Text roomId) {
    if (auto* m = messagingManager()) m->disconnectRoom(roomId);
}

// Ends messaging for good and then blocks interceptable calls. Neither resume nor setCredentials
// clears the flag. Calls already waiting for a lookup or a session are turned away later, in send.
void RPCManagerBase::disableRPC() {
    log().info("disableRPC");
    if (auto* m = messagingManager()) m->disconnectMessaging(true);
    isDisabledDueToLogout_ = true;
}

void RPCManagerBase::pause() {
    // A repeated pause changes nothing, so messaging is told once per change; resume does the
    // same.
    if (paused_) return;
    paused_ = true;
    if (auto* m = messagingManager()) m->setPaused(true);
    log().info("pause");
}

void RPCManagerBase::resume() {
    if (!paused_) return;
    // Cleared before messaging resumes: the messages held during the pause are dispatched then,
    // and calls made by their handlers would otherwise still be dropped in invoke.
    paused_ = false;
    if (auto* m = messagingManager()) m->setPaused(false);
    log().info("resume");
}

void RPCManagerBase::removeServer(Text serverId) {
    log().info("remove server: {0}", {Value(serverId)});
    ChannelUtil::removeServer(serverId);
}

void RPCManagerBase::setCredentials(Text user, Text password) {
    // A second set is refused before anything has changed; logout must clear the first one.
    if (hasCredentials_) throw Error(Text("credentials already set"));
    user_ = std::move(user);
    password_ = std::move(password);
    hasCredentials_ = true;
    lookup_->forEachRemoteObject([&](const RemoteObjectPtr& ro) {
        // The logout comes first, so that the new credentials do not meet an earlier sign-on of
        // the same remote object.
        ro->logout();
        ro->setCredentials(user_, password_, Text("UTF-8"));
    });
    // If there is no messaging manager yet, the stored credentials reach it through
    // coreServicesFound.
    if (auto* m = messagingManager()) m->setCredentials(user_, password_);
}

void RPCManagerBase::logout() {
    user_ = Text();
    password_ = Text();
    // Allows setCredentials to be called again. The flag that disableRPC sets is a separate one
    // and stays as it is.
    hasCredentials_ = false;
    lookup_->forEachRemoteObject([](const RemoteObjectPtr& ro) {
        // Remote objects without a channel set, or whose channel set never signed on, have nothing
        // to end and are skipped.
        if (ro->channelSet() && ro->channelSet()->authenticated()) ro->logout();
    });
}

RemoteObjectPtr RPCManagerBase::remoteObjectFor(const std::string& destination) const {
    return lookup_->remoteObjectFor(destination);
}

bool RPCManagerBase::isWaitingForLookup(const std::string& destination) const {
    return lookup_->isWaiting(destination);
}

const RemoteObjectPtr& RPCManagerBase::tempServiceRepository() const {
    return lookup_->tempServiceRepository();
}

const RemoteObjectPtr& RPCManagerBase::serviceRepository() const {
    return lookup_->serviceRepository();
}

const std::map<std::string, std::vector<std::string>>& RPCManagerBase::remoteObjectsByRoom() const {
    return lookup_->remoteObjectsByRoom();
}

std::string RPCManagerBase::endpointOf(const RemoteObject& remoteObject) {
    auto& set = remoteObject.channelSet();
    if (!set) return {};
    auto channel = set->currentChannel();
    // Before the first connection no channel is current, so the first of the set stands in and the
    // host is known for the gate. Without a channel set or channels the endpoint is empty.
    if (!channel && !set->channels().empty()) channel = set->channels().front();
    return channel ? channel->endpoint().str() : std::string();
}

std::string RPCManagerBase::hostOf(const RemoteObject& remoteObject) {
    // invoke and interceptingResult both take the gate's key from here. They must agree, or a
    // reply would be noted for another host than the one its calls wait for.
    return std::string(hostOfUrl(endpointOf(remoteObject)));
}

void RPCManagerBase::initialize() {
    log().info("initialize");
    auto proxy = Contexts::available(contexts::GenericFactory);
    // The registration serves only creation by name, so without the factory it is left out and
    // remote calls are not affected.
    if (!proxy) return;
    // So that declaration scripts can create them by name.
    IGenericFactory::Stub factory(proxy);
    for (const ClassInfo* cls : {&Responder::classInfoStatic(), &platform::AsyncResponder::classInfoStatic(),
                                 &platform::AsyncMessage::classInfoStatic(), &ContextAwareResponder::classInfoStatic(),
                                 &ContextAwareAsyncResponder::classInfoStatic(),
                                 &PublicChatEmoteMessage::classInfoStatic(), &PublicChatMessage::classInfoStatic(),
                                 &PublicChatObjectMessage::classInfoStatic(), &PetSoundMessage::classInfoStatic()})
        factory.registerPrototype(std::make_shared<ClassObject>(*cls));
}

void RPCManagerBase::dispose() {
    // Releases nothing: the helpers and the listener subscriptions last as long as the manager
    // itself.
    log().info("dispose");
}

}  // namespace kalvo
