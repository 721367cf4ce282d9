#include "core/rpc/RPCManagerBase.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/context/Contexts.h"
#include "core/features/FeatureHost.h"
#include "core/logging/GreyLoggingTarget.h"
#include "core/logging/LogUtil.h"
#include "core/mapping/Mapping.h"
#include "core/mvc/IContextFacade.h"
#include "core/proxy/ObjectUtil.h"
#include "core/rpc/ChannelUtil.h"
#include "core/rpc/ContextAwareAsyncResponder.h"
#include "core/rpc/ContextAwareResponder.h"
#include "core/rpc/ErrorCheckUtil.h"
#include "core/rpc/FaultTable.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/IMessagingManagerControl.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/NetworkAvailability.h"
#include "core/rpc/RPCSettings.h"
#include "core/rpc/Services.h"
#include "core/rpc/channels/AMFChannelBase.h"
#include "domain/Core.gen.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/log/EmailLogService.h"
#include "domain/services/Services.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/AsyncResponder.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/remoting/RemotingMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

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

constexpr int32_t kFatal = 100;         // ErrorLevel FATAL
constexpr int32_t kStrategyLogout = 1;  // ServiceFaultStrategy LOGOUT
constexpr int32_t kStrategyIgnore = 2;  // ServiceFaultStrategy IGNORE
constexpr const char* kLookupFault = "serviceLookupFault";
constexpr const char* kDomainChanged = "currentDomainChanged";

// A room-bound destination: the service name, "(", the room id (digits and hyphens), ")".
bool splitRoomBound(std::string_view destination, std::string& service, std::string& roomId) {
    for (std::size_t open = destination.find('('); open != std::string_view::npos;
         open = destination.find('(', open + 1)) {
        std::size_t end = open + 1;
        while (end < destination.size() &&
               (std::isdigit(static_cast<unsigned char>(destination[end])) || destination[end] == '-'))
            ++end;
        if (end == open + 1 || end >= destination.size() || destination[end] != ')') continue;
        roomId = std::string(destination.substr(open + 1, end - open - 1));
        service = std::string(destination.substr(0, open)) + std::string(destination.substr(end + 1));
        return true;
    }
    return false;
}

std::vector<std::shared_ptr<ServiceInfo>> infosOf(const Value& result) {
    std::vector<std::shared_ptr<ServiceInfo>> out;
    auto add = [&](const Value& v) {
        if (auto info = v.as<ServiceInfo>()) out.push_back(std::move(info));
    };
    if (auto list = result.as<Array>())
        for (const Value& v : list->items()) add(v);
    else if (auto collection = result.as<ArrayCollection>())
        for (const Value& v : collection->items()) add(v);
    else
        add(result);
    return out;
}

FaultEventPtr localFault(const char* code, std::string string, const AsyncTokenPtr& token = nullptr) {
    auto message = platform::ErrorMessage::make(Text(code), Text(std::move(string)));
    return FaultEvent::fromErrorMessage(message, token);
}

}  // namespace

RPCManagerBase::RPCManagerBase(Text urls, std::shared_ptr<IUserData> userData,
                               std::shared_ptr<GreyLoggingTarget> logTarget)
    : log_(LogUtil::getLogger("com.kalvo.core.rpc::RPCManagerBase")),
      dispatcher_(std::make_shared<platform::EventDispatcher>()),
      urls_(std::move(urls)),
      userData_(std::move(userData)),
      logTarget_(std::move(logTarget)) {
    platform::registerMessagingClasses(Runtime::current().classes());
}

RPCManagerBase::~RPCManagerBase() = default;

std::shared_ptr<RPCManagerBase> RPCManagerBase::create(Text urls, std::shared_ptr<IUserData> userData,
                                                       std::shared_ptr<GreyLoggingTarget> logTarget) {
    auto manager = std::make_shared<RPCManagerBase>(std::move(urls), std::move(userData), std::move(logTarget));
    manager->startLookup();
    return manager;
}

const ClassInfo& RPCManagerBase::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.rpc::RPCManagerBase", .base = &ControllerMediator::classInfoStatic()});
    return info;
}

std::weak_ptr<RPCManagerBase> RPCManagerBase::weakSelf() {
    return std::static_pointer_cast<RPCManagerBase>(shared_from_this());
}

std::vector<const InterfaceDesc*> RPCManagerBase::listNotificationInterests() const {
    return {&IRPCManager::desc, &IServerRemovalListener::desc};
}

void RPCManagerBase::startLookup() {
    auto weak = weakSelf();
    if (userData_)
        domainSubscription_ = userData_->addEventListener(Text(kDomainChanged), [weak](platform::Event&) {
            if (auto self = weak.lock()) self->onDomainChanged();
        });
    lookupFaultSubscription_ = dispatcher_->addEventListener(Text(kLookupFault), [weak](platform::Event&) {
        if (auto self = weak.lock()) self->showErrorCode(7);
    });

    tempServiceRepository_ = std::make_shared<RemoteObject>(Text(Services::SERVICE_REPOSITORY));
    auto tempSet = std::make_shared<ChannelSet>();
    tempServiceRepository_->setChannelSet(tempSet);

    ValueList urls;
    std::string_view all = urls_.view();
    while (!all.empty()) {
        auto comma = all.find(',');
        urls.emplace_back(Text(all.substr(0, comma)));
        all = comma == std::string_view::npos ? std::string_view() : all.substr(comma + 1);
    }
    urls = randomizeArray(urls, EventLoop::of(Runtime::current()).random());
    std::vector<std::shared_ptr<ServiceInfo>> infos;
    const Text domainWord = RPCSettings::getInstance().operatorDomainWord;
    for (const Value& v : urls) {
        const Text url = v.asText();
        const Text serverId = serverIdOfUrl(url.view(), domainWord.view());
        if (serverId.empty()) continue;
        auto info = std::make_shared<ServiceInfo>();
        info->setDestinationId(Text(Services::SERVICE_REPOSITORY));
        info->setServerUuid(serverId);
        auto channelInfo = std::make_shared<ChannelInfo>();
        channelInfo->setEndpointType(Text("flex.messaging.endpoints.AMFEndpoint"));
        channelInfo->setUri(url);
        if (url.view().find("secure-amf") != std::string_view::npos)
            channelInfo->setClientType(Text("com.kalvo.core.rpc.channels.SecureAdminAMFChannel"));
        else
            setChannelInfoClientType(*channelInfo, url.view());
        info->setChannelInfos(std::make_shared<ArrayCollection>(ValueList{Value(channelInfo)}));
        infos.push_back(std::move(info));
    }
    for (std::size_t i = 0; i < infos.size(); ++i) {
        auto channelInfo = infos[i]->channelInfos()->items()[0].as<ChannelInfo>();
        auto channel =
            createChannel(infos[i]->serverUuid(), *channelInfo, *tempSet, true, Text("TempServiceRepository"));
        if (channel) ChannelUtil::addFailOversFromServiceInfos(*channel, infos, i, true, Text("TempServiceRepository"));
    }
    lookupBundle();
    for (auto name : Services::bundleLookupServices)
        remoteObjectDictionary_[std::string(name)] = std::make_shared<CallbackQueue>();
}

std::shared_ptr<IControllerMediator> RPCManagerBase::createMessagingManager() {
    return std::make_shared<MessagingManager>(serviceRepository_ ? serviceRepository_ : tempServiceRepository_,
                                              userData_);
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
    const bool plainFirst = std::all_of(first.begin(), first.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    if (!plainFirst || firstEnd >= rest.size() || rest[firstEnd] != '.') return Text("");
    const std::size_t secondEnd = labelAt(firstEnd + 1);
    if (secondEnd == firstEnd + 1 || !followedByWord(secondEnd)) return Text("");
    return Text(rest.substr(firstEnd + 1, secondEnd - firstEnd - 1));
}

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

void RPCManagerBase::lookupBundle() {
    auto names = makeArray();
    for (auto name : Services::bundleLookupServices) names->push(Value(Text(name)));
    auto token = tempServiceRepository_->call(Text("getServiceInfosMap"), {Value(domainId()), Value(names)});
    auto weak = weakSelf();
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        [weak](const Value& data, const Value&) {
            auto self = weak.lock();
            auto event = data.as<ResultEvent>();
            if (!self || !event) return;
            if (auto map = event->result.asObject())
                for (const auto& [name, value] : map->members().entries()) self->serviceLookupResult(name, value);
            self->serviceRepository_ = self->remoteObjectFor(std::string(Services::SERVICE_REPOSITORY));
            if (!self->messagingManager()) {
                self->messagingMember_ = self->createMessagingManager();
                if (self->messagingMember_ && self->facade()) self->facade()->registerMediator(self->messagingMember_);
                if (auto* m = self->messagingManager(); m && self->hasCredentials_)
                    m->setCredentials(self->user_, self->password_);
            }
            if (self->logTarget_)
                if (auto service = EmailLogService::forStub(self->getRemoteService(Text(Services::EMAIL))))
                    self->logTarget_->setLogService(std::move(service));
        },
        [weak](const Value& info, const Value& names) {
            auto self = weak.lock();
            auto event = info.as<FaultEvent>();
            if (!self || !event) return;
            if (ErrorCheckUtil::isDuplicateSessionFault(*event->fault)) {
                self->lookupBundle();
                return;
            }
            if (auto list = names.as<Array>())
                for (const Value& name : list->items()) self->serviceLookupFailed(event, name.asText());
        },
        Value(names)));
}

void RPCManagerBase::onDomainChanged() {
    // Calls waiting for a core service move to the new queue: a second change loses none.
    for (auto name : Services::bundleLookupServices) {
        auto fresh = std::make_shared<CallbackQueue>();
        auto it = remoteObjectDictionary_.find(std::string(name));
        if (it != remoteObjectDictionary_.end())
            if (auto* old = std::get_if<std::shared_ptr<CallbackQueue>>(&it->second))
                fresh->commands = std::move((*old)->commands);
        remoteObjectDictionary_[std::string(name)] = fresh;
    }
    lookupBundle();
}

void RPCManagerBase::lookupDestination(const Text& destination, bool putQueue) {
    const RemoteObjectPtr& lookupObject = serviceRepository_ ? serviceRepository_ : tempServiceRepository_;
    std::string service, roomId;
    AsyncTokenPtr token;
    if (splitRoomBound(destination.view(), service, roomId))
        token =
            lookupObject->call(Text("getServiceInfo"), {Value(domainId()), Value(Text(service)), Value(Text(roomId))});
    else
        token = lookupObject->call(Text("getServiceInfos"), {Value(domainId()), Value(destination)});
    auto weak = weakSelf();
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        [weak](const Value& data, const Value& name) {
            auto self = weak.lock();
            auto event = data.as<ResultEvent>();
            if (self && event) self->serviceLookupResult(name.asText(), event->result);
        },
        [weak](const Value& info, const Value& name) {
            auto self = weak.lock();
            auto event = info.as<FaultEvent>();
            if (self && event) self->serviceLookupFailed(event, name.asText());
        },
        Value(destination)));
    if (putQueue) remoteObjectDictionary_[destination.str()] = std::make_shared<CallbackQueue>();
}

void RPCManagerBase::serviceLookupResult(const Text& destination, const Value& result) {
    auto infos = infosOf(result);
    const std::string key = destination.str();
    if (infos.empty()) {
        if (destination == Services::S3) {
            std::shared_ptr<CallbackQueue> queue;
            if (auto it = remoteObjectDictionary_.find(key); it != remoteObjectDictionary_.end())
                if (auto* q = std::get_if<std::shared_ptr<CallbackQueue>>(&it->second)) queue = *q;
            remoteObjectDictionary_.erase(key);
            if (queue)
                for (auto& command : queue->commands) {
                    auto event = localFault("Warning.ServiceUnavailable", "the service is unavailable right now");
                    event->message = std::make_shared<platform::RemotingMessage>();
                    if (auto responder = command->responder()) responder->fault(Value(event));
                }
            return;
        }
        showErrorCode(5, Value(destination));
        return;
    }
    std::string service, roomId;
    RemoteObjectPtr remoteObject;
    if (splitRoomBound(destination.view(), service, roomId)) {
        auto& list = remoteObjectsByRoom_[roomId];
        if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
        remoteObject = createRemoteObject(destination, Text(service), infos, true);
    } else {
        remoteObject = createRemoteObject(destination, destination, infos, false);
    }
    std::shared_ptr<CallbackQueue> waiting;
    if (auto it = remoteObjectDictionary_.find(key); it != remoteObjectDictionary_.end())
        if (auto* q = std::get_if<std::shared_ptr<CallbackQueue>>(&it->second)) waiting = *q;
    remoteObjectDictionary_[key] = remoteObject;
    if (waiting)
        for (auto& command : waiting->commands) command->execute();
}

RemoteObjectPtr RPCManagerBase::createRemoteObject(const Text& destination, const Text& serverDestination,
                                                   const std::vector<std::shared_ptr<ServiceInfo>>& infos,
                                                   bool isMessaging) {
    auto remoteObject = std::make_shared<RemoteObject>(serverDestination);
    remoteObject->logout();
    if (hasCredentials_)
        remoteObject->setCredentials(user_, password_, Text("UTF-8"));
    else
        log().debug("I will not authenticate!");
    auto channelSet = std::make_shared<ChannelSet>();
    remoteObject->setChannelSet(channelSet);
    ValueList boxed;
    for (auto& info : infos) boxed.emplace_back(info);
    boxed = randomizeArray(boxed, EventLoop::of(Runtime::current()).random());
    std::vector<std::shared_ptr<ServiceInfo>> shuffled;
    for (auto& v : boxed) shuffled.push_back(v.as<ServiceInfo>());
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        auto& list = shuffled[i]->channelInfos();
        if (!list || list->length() == 0) continue;
        auto channelInfo = list->items()[0].as<ChannelInfo>();
        if (!channelInfo) continue;
        auto channel = createChannel(shuffled[i]->serverUuid(), *channelInfo, *channelSet, isMessaging, destination);
        if (channel) ChannelUtil::addFailOversFromServiceInfos(*channel, shuffled, i, isMessaging, destination);
    }
    return remoteObject;
}

void RPCManagerBase::callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) {
    if (isDisabledDueToLogout_) {
        dropCall(service, method, responder, "remote calls are disabled");
        return;
    }
    if (method == "logoutUser") {
        try {
            disableRPC();
        } catch (...) {
        }
    }
    invoke(service, method, true, responder, ValueList(args.begin(), args.end()));
}

void RPCManagerBase::callRemoteMethodUninterceptable(Text service, Text method, std::shared_ptr<IResponder> responder,
                                                     Args args) {
    invoke(service, method, false, responder, ValueList(args.begin(), args.end()));
}

void RPCManagerBase::dropCall(const Text& destination, const Text& method, const std::shared_ptr<IResponder>& responder,
                              const char* why) {
    log().debug("call of {0} on {1} dropped: {2}", {Value(method), Value(destination), Value(why)});
    if (!responder) return;
    auto event = localFault("Client.Error.CallDropped", std::string("the call was not sent: ") + why);
    EventLoop::of(Runtime::current()).later([responder, event] { responder->fault(Value(event)); });
}

std::shared_ptr<DelayedCommand> RPCManagerBase::deferredInvoke(const Text& destination, const Text& method,
                                                               bool interceptable,
                                                               const std::shared_ptr<IResponder>& responder,
                                                               const ValueList& args) {
    auto weak = weakSelf();
    auto argList = makeArray(args);
    ValueList arguments{Value(destination), Value(method), Value(interceptable),
                        responder ? Value(std::dynamic_pointer_cast<Object>(responder)) : Value::null(),
                        Value(argList)};
    return std::make_shared<DelayedCommand>(
        [weak, destination, method, interceptable, responder, args](const ValueList&) -> AsyncTokenPtr {
            if (auto self = weak.lock()) self->invoke(destination, method, interceptable, responder, args);
            return nullptr;
        },
        std::move(arguments));
}

void RPCManagerBase::invoke(const Text& destination, const Text& method, bool interceptable,
                            const std::shared_ptr<IResponder>& responder, const ValueList& args) {
    if (paused_) {
        dropCall(destination, method, responder, "remote calls are paused");
        return;
    }
    const std::string key = destination.str();
    auto it = remoteObjectDictionary_.find(key);
    if (it == remoteObjectDictionary_.end()) {
        lookupDestination(destination);
        it = remoteObjectDictionary_.find(key);
    }
    if (auto* queue = std::get_if<std::shared_ptr<CallbackQueue>>(&it->second)) {
        (*queue)->commands.push_back(deferredInvoke(destination, method, interceptable, responder, args));
        return;
    }
    RemoteObjectPtr remoteObject = std::get<RemoteObjectPtr>(it->second);
    const std::string host = hostOf(*remoteObject);
    if (hasSession(host)) {
        send(destination, method, interceptable, responder, args, remoteObject);
        return;
    }
    auto weak = weakSelf();
    auto command = std::make_shared<DelayedCommand>(
        [weak, destination, method, interceptable, responder, args, remoteObject](const ValueList&) -> AsyncTokenPtr {
            auto self = weak.lock();
            return self ? self->send(destination, method, interceptable, responder, args, remoteObject) : nullptr;
        },
        ValueList{Value(destination), Value(method), Value(interceptable),
                  responder ? Value(std::dynamic_pointer_cast<Object>(responder)) : Value::null(),
                  Value(makeArray(args))});
    passToGate(host, std::move(command));
}

bool RPCManagerBase::hasSession(const std::string& host) const {
    auto it = serviceCallInfoByHost_.find(host);
    if (it == serviceCallInfoByHost_.end()) return false;
    auto* info = std::get_if<ServiceCallInfo>(&it->second);
    return info && !info->exceededSessionTimeout(EventLoop::of(Runtime::current()).clock().nowMs());
}

void RPCManagerBase::passToGate(const std::string& host, std::shared_ptr<DelayedCommand> command) {
    auto& entry = serviceCallInfoByHost_[host];
    auto* queue = std::get_if<std::shared_ptr<CallbackQueue>>(&entry);
    if (!queue) {
        entry = std::make_shared<CallbackQueue>();
        queue = std::get_if<std::shared_ptr<CallbackQueue>>(&entry);
        (*queue)->host = host;
    }
    auto gate = *queue;
    gate->commands.push_back(std::move(command));
    if (gate->commands.size() == 1) sendFirstOfGate(gate);
}

void RPCManagerBase::sendFirstOfGate(const std::shared_ptr<CallbackQueue>& gate) {
    if (gate->commands.empty()) return;
    auto weak = weakSelf();
    auto first = gate->commands.front();
    first->execute(std::make_shared<platform::AsyncResponder>(
        [weak, gate, first](const Value&, const Value&) {
            auto self = weak.lock();
            if (!self) return;
            auto& commands = gate->commands;
            if (!commands.empty() && commands.front() == first) commands.erase(commands.begin());
            auto rest = std::move(commands);
            commands.clear();
            self->serviceCallInfoByHost_[gate->host] =
                ServiceCallInfo{EventLoop::of(Runtime::current()).clock().nowMs()};
            for (auto& command : rest) command->execute();
        },
        [weak, gate, first](const Value&, const Value&) {
            auto self = weak.lock();
            if (!self) return;
            auto& commands = gate->commands;
            if (!commands.empty() && commands.front() == first) commands.erase(commands.begin());
            self->sendFirstOfGate(gate);
        }));
}

AsyncTokenPtr RPCManagerBase::send(const Text& destination, const Text& method, bool interceptable,
                                   const std::shared_ptr<IResponder>& responder, const ValueList& args,
                                   const RemoteObjectPtr& remoteObject) {
    Value body = ObjectUtil::getInstance().copyObject(Value(makeArray(args)));
    auto token = remoteObject->callWithBody(method, body);
    auto record = std::make_shared<CallRecord>();
    record->responder = responder;
    record->method = method;
    record->destination = destination;
    record->remoteObject = remoteObject;
    record->asyncToken = token;
    record->body = body;
    record->interceptable = interceptable;
    try {
        record->serviceFacade = getRemoteService(destination);
    } catch (...) {
        record->serviceFacade = nullptr;
    }
    watch(token, record);
    return token;
}

void RPCManagerBase::watch(const AsyncTokenPtr& token, const CallRecordPtr& record) {
    auto weak = weakSelf();
    const bool interceptable = record->interceptable;
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        [weak](const Value& data, const Value& token) {
            auto self = weak.lock();
            auto event = data.as<ResultEvent>();
            auto record = token.as<CallRecord>();
            if (self && event && record) self->interceptingResult(event, record);
        },
        [weak, interceptable](const Value& info, const Value& token) {
            auto self = weak.lock();
            auto event = info.as<FaultEvent>();
            auto record = token.as<CallRecord>();
            if (!self || !event || !record) return;
            if (interceptable)
                self->interceptingFault(event, record);
            else
                self->interceptingUninterceptableFault(event, record);
        },
        Value(record)));
}

void RPCManagerBase::interceptingResult(const ResultEventPtr& event, const CallRecordPtr& record) {
    serviceCallInfoByHost_[hostOf(*record->remoteObject)] =
        ServiceCallInfo{EventLoop::of(Runtime::current()).clock().nowMs()};
    const Text service = record->serviceFacade ? record->serviceFacade->name() : record->destination;
    log().debug("Servicemethod {0} of service {1} returns result.", {Value(record->method), Value(service)});
    NetworkAvailability::getInstance().checkNetwork(false);
    if (record->responder) record->responder->result(Value(event));
    processPiggybackHeader(event->message);
}

void RPCManagerBase::interceptingFault(const FaultEventPtr& event, const CallRecordPtr& record) {
    const Text service = record->serviceFacade ? record->serviceFacade->name() : Text("???");
    const platform::Fault& fault = *event->fault;
    log().debug("Servicemethod {0} of service {1} returns interceptable fault. \n {2}",
                {Value(record->method), Value(service), Value(fault.faultCode)});
    NetworkAvailability::getInstance().checkNetwork(true);
    processPiggybackHeader(event->message);

    if (ErrorCheckUtil::isDuplicateSessionFault(fault)) {
        replayCall(record, false);
        log().warn("duplicate session detected [26863] calling '" + record->method.str() + "' on '" + service.str() +
                   "'");
        return;
    }

    const FaultTable::Row& row = FaultTable::find(fault);
    auto responder = [&] { informFaultResponder(record->responder, event, service, record->method, true); };
    auto codeData = [&] {
        auto message = event->errorMessage();
        return row.extendedDataAsData && message ? message->extendedData : Value::null();
    };
    using Action = FaultTable::Action;
    switch (row.action) {
        case Action::DeliveryInDoubt:
            if (!FeatureHost::getInstance().haveFeature("mobile")) return;
            [[fallthrough]];
        case Action::TemporarilyUnavailable:
            if (++record->temporaryUnavailableReplay >= 3)
                responder();
            else
                applyFaultStrategy(event, record, false);
            return;
        case Action::StrategyWithFailOver:
            applyFaultStrategy(event, record, true);
            return;
        case Action::MessageSend: {
            const std::string host = FaultTable::securityErrorHost(fault.faultDetail.view());
            if (!host.empty()) loadPolicyFile("//" + host + ".com/crossdomain.xml");
            channelCallFailed(event, record, service);
            return;
        }
        case Action::ChannelCallFailed:
            channelCallFailed(event, record, service);
            return;
        case Action::NoDestination: {
            // Only a remote object is forgotten: calls waiting for a lookup already under way stay.
            if (auto it = remoteObjectDictionary_.find(record->destination.str());
                it != remoteObjectDictionary_.end() && std::holds_alternative<RemoteObjectPtr>(it->second))
                remoteObjectDictionary_.erase(it);
            ValueList args;
            if (auto list = record->body.as<Array>()) args = list->items();
            callRemoteMethod(record->destination, record->method, record->responder, Args(args.data(), args.size()));
            return;
        }
        case Action::ResponderThenFatal:
            responder();
            if (!event->isDefaultPrevented()) showErrorCode(row.errorCode, codeData());
            return;
        case Action::FatalThenResponder:
            showErrorCode(row.errorCode, codeData());
            responder();
            return;
        case Action::FatalOnly:
            showErrorCode(row.errorCode);
            return;
        case Action::Responder:
            responder();
            return;
        case Action::Nothing:
            return;
    }
}

void RPCManagerBase::channelCallFailed(const FaultEventPtr& event, const CallRecordPtr& record, const Text& service) {
    if (record->hasBeenReplayed) {
        if (globalReplayCountForErrorLogging_ < 4) sendServerLog(ServerLogKind::FailsAfterReplay, event, record);
        informFaultResponder(record->responder, event, service, record->method, true);
        return;
    }
    informFaultResponder(record->responder, event, service, record->method, true);
    if (userData_ && userData_->hasProfileData() && userData_->profileId() % 1000 == 0)
        sendServerLog(ServerLogKind::ChannelCallFailed, event, record);
}

void RPCManagerBase::applyFaultStrategy(const FaultEventPtr& event, const CallRecordPtr& record, bool forced) {
    int32_t strategy = 0, errorCode = 0;
    if (record->serviceFacade) {
        strategy = record->serviceFacade->getFaultStrategyIdForMethod(record->method.view());
        errorCode = record->serviceFacade->getErrorCodeForMethod(record->method.view());
    }
    (void)event;
    switch (strategy) {
        case kStrategyIgnore:
            return;
        case kStrategyLogout:
            showErrorCode(errorCode);
            return;
        default:
            replayCall(record, forced);
            return;
    }
}

void RPCManagerBase::replayCall(const CallRecordPtr& record, bool forced) {
    ++globalReplayCountForErrorLogging_;
    auto& loop = EventLoop::of(Runtime::current());
    const auto delay = static_cast<int64_t>(std::floor(loop.random().next() * 1500)) + 1000;
    auto weak = weakSelf();
    loop.setTimeout(delay, [weak, record, forced] {
        if (auto self = weak.lock()) self->replayCallImpl(record, forced);
    });
}

void RPCManagerBase::replayCallImpl(const CallRecordPtr& record, bool forced) {
    const RemoteObjectPtr& remoteObject = record->remoteObject;
    if (!remoteObject) return;
    if (forced && remoteObject->channelSet())
        if (auto amf = std::dynamic_pointer_cast<AMFChannelBase>(remoteObject->channelSet()->currentChannel()))
            amf->forceFailOver();
    // The body of the first sending: it was copied then, and goes out as it was.
    auto token = remoteObject->callWithBody(record->method, record->body);
    auto replay = std::make_shared<CallRecord>();
    replay->responder = record->responder;
    replay->method = record->method;
    replay->destination = record->destination;
    replay->remoteObject = remoteObject;
    // The stub stays with the replay, so an operation that logs out on failure is never sent again.
    replay->serviceFacade = record->serviceFacade;
    replay->asyncToken = token;
    replay->body = record->body;
    replay->interceptable = record->interceptable;
    replay->temporaryUnavailableReplay = record->temporaryUnavailableReplay;
    replay->hasBeenReplayed = true;
    watch(token, replay);
}

void RPCManagerBase::loadPolicyFile(const std::string& url) {
    platform::HttpRequest request;
    request.url = url.substr(0, 2) == "//" ? "http:" + url : url;
    try {
        // Only asked for: the file opens the host to the client; what it says does not matter here.
        HttpClient::of(Runtime::current()).start(std::move(request), {});
    } catch (...) {
    }
}

namespace {

// What the client runs on, as the server log's reader needs it to place a failure.
std::string capabilityString() {
    utsname name{};
    if (uname(&name) != 0) return "OS=unknown";
    return std::string("OS=") + name.sysname + " " + name.release + "&ARCH=" + name.machine;
}

// The fault message as the server log shows it: what it is and where it failed, never its body
// or headers (they may carry credentials and the user's data).
std::string faultMessageText(const FaultEvent& event) {
    std::string out = "(ErrorMessage) faultCode='" + event.fault->faultCode.str() + "' faultString='" +
                      event.fault->faultString.str() + "' faultDetail='" + event.fault->faultDetail.str() + "'";
    if (event.message) out += " destination='" + event.message->destination.str() + "'";
    return out;
}

}  // namespace

void RPCManagerBase::sendServerLog(ServerLogKind kind, const FaultEventPtr& event, const CallRecordPtr& record) {
    try {
        const bool afterReplay = kind == ServerLogKind::FailsAfterReplay;
        const std::string shortMessage = afterReplay ? "HTTP Error fails after replay" : "Channel call failed";
        std::string message = shortMessage + "\nclass: " + toString().str();
        const Text version = Mapping::getInstance().runtimeVersion;
        if (!version.isNull() && !version.empty() && version != "unset") message += "\n" + version.str();
        std::string endpoint;
        if (record->remoteObject && record->remoteObject->channelSet() &&
            !record->remoteObject->channelSet()->channels().empty())
            endpoint = record->remoteObject->channelSet()->channels().front()->endpoint().str();
        const std::string capabilities = capabilityString();
        const bool profile = userData_ && userData_->hasProfileData();
        auto who = [&] {
            return " " + userData_->name().str() + " (" + std::to_string(userData_->profileId()) + ")\n";
        };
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
        auto email = std::dynamic_pointer_cast<EmailService>(getRemoteService(Text(Services::EMAIL)));
        if (email) email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (...) {
        // A server log entry that cannot be built or sent is left out.
    }
}

void RPCManagerBase::interceptingUninterceptableFault(const FaultEventPtr& event, const CallRecordPtr& record) {
    const Text service = record->serviceFacade ? record->serviceFacade->name() : Text("???");
    log().debug("Servicemethod {0} of service {1} returns uninterceptable fault. \n {2}",
                {Value(record->method), Value(service), Value(event->fault->faultCode)});
    NetworkAvailability::getInstance().checkNetwork(true);
    informFaultResponder(record->responder, event, service, record->method, false);
    processPiggybackHeader(event->message);
}

void RPCManagerBase::informFaultResponder(const std::shared_ptr<IResponder>& responder, const FaultEventPtr& event,
                                          const Text& service, const Text& method, bool interceptable) {
    if (!responder) return;
    try {
        responder->fault(Value(event));
    } catch (...) {
        auto error = std::current_exception();
        log().error(std::string("Servicemethod {0} of service {1} returns ") + (interceptable ? "" : "un") +
                        "interceptable fault: {2}\nCalling responder.fault(...) threw error {3} | {4}",
                    {Value(method), Value(service), Value(event->fault->faultCode), Value(0),
                     Value(platform::errorMessage(error))});
    }
}

void RPCManagerBase::serviceLookupFailed(const FaultEventPtr& event, const Text& destination) {
    auto& loop = EventLoop::of(Runtime::current());
    auto weak = weakSelf();
    auto retry = [&] {
        const auto delay = static_cast<int64_t>(std::floor(loop.random().next() * 3000));
        loop.setTimeout(delay, [weak, destination] {
            // The calls waiting for the destination keep waiting for this lookup.
            if (auto self = weak.lock()) self->lookupDestination(destination, false);
        });
    };
    if (event && ErrorCheckUtil::isDuplicateSessionFault(*event->fault)) {
        retry();
        return;
    }
    const Text& code = event ? event->fault->faultCode : Text();
    if (event && (code == "Client.Error.MessageSend" || code == "Channel.Call.Failed" || code == "Call.Failed")) {
        event->preventDefault();
        auto amfOf = [](const RemoteObjectPtr& ro) -> std::shared_ptr<AMFChannelBase> {
            if (!ro || !ro->channelSet()) return nullptr;
            return std::dynamic_pointer_cast<AMFChannelBase>(ro->channelSet()->currentChannel());
        };
        if (auto amf = amfOf(serviceRepository_))
            amf->forceFailOver();
        else if (auto temp = amfOf(tempServiceRepository_))
            temp->forceFailOver();
        retry();
        return;
    }
    dispatcher_->dispatchEvent(std::make_shared<platform::Event>(Text(kLookupFault)));
}

void RPCManagerBase::showErrorCode(int32_t code, const Value& data) {
    auto proxy = Contexts::available("com.kalvo::ErrorManager");
    if (!proxy) {
        log().error("error code {0} while the error manager is not available", {Value(code)});
        return;
    }
    IErrorManager::Stub(proxy).showErrorCode(kFatal, code, data, true);
}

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
    if (!list || !messaging) return;
    try {
        messaging->addPiggyBackedMessages(list);
    } catch (...) {
        log().debug("piggy-backed messages failed: {0}", {Value(platform::errorStackTrace(std::current_exception()))});
    }
}

std::shared_ptr<IKalvoService> RPCManagerBase::getRemoteService(Text serviceName) {
    return stubs_.getRemoteService(serviceName.view(), std::static_pointer_cast<RPCManagerBase>(shared_from_this()));
}

void RPCManagerBase::invalidateRoomDependendChannels(Text roomId) {
    auto it = remoteObjectsByRoom_.find(roomId.str());
    if (it == remoteObjectsByRoom_.end()) return;
    for (const auto& name : it->second) {
        auto entry = remoteObjectDictionary_.find(name);
        if (entry != remoteObjectDictionary_.end() && std::holds_alternative<RemoteObjectPtr>(entry->second))
            remoteObjectDictionary_.erase(entry);
    }
    remoteObjectsByRoom_.erase(it);
}

void RPCManagerBase::disconnectMessagingForRoom(Text roomId) {
    if (auto* m = messagingManager()) m->disconnectRoom(roomId);
}

void RPCManagerBase::disableRPC() {
    log().info("disableRPC");
    if (auto* m = messagingManager()) m->disconnectMessaging(true);
    isDisabledDueToLogout_ = true;
}

void RPCManagerBase::pause() {
    if (paused_) return;
    paused_ = true;
    if (auto* m = messagingManager()) m->setPaused(true);
    log().info("pause");
}

void RPCManagerBase::resume() {
    if (!paused_) return;
    paused_ = false;
    if (auto* m = messagingManager()) m->setPaused(false);
    log().info("resume");
}

void RPCManagerBase::removeServer(Text serverId) {
    log().info("remove server: {0}", {Value(serverId)});
    ChannelUtil::removeServer(serverId);
}

void RPCManagerBase::forEachRemoteObject(const std::function<void(const RemoteObjectPtr&)>& fn) {
    for (auto& [name, entry] : remoteObjectDictionary_)
        if (auto* ro = std::get_if<RemoteObjectPtr>(&entry)) fn(*ro);
}

void RPCManagerBase::setCredentials(Text user, Text password) {
    if (hasCredentials_) throw Error(Text("credentials already set"));
    user_ = std::move(user);
    password_ = std::move(password);
    hasCredentials_ = true;
    forEachRemoteObject([&](const RemoteObjectPtr& ro) {
        ro->logout();
        ro->setCredentials(user_, password_, Text("UTF-8"));
    });
    if (auto* m = messagingManager()) m->setCredentials(user_, password_);
}

void RPCManagerBase::logout() {
    user_ = Text();
    password_ = Text();
    hasCredentials_ = false;
    forEachRemoteObject([](const RemoteObjectPtr& ro) {
        if (ro->channelSet() && ro->channelSet()->authenticated()) ro->logout();
    });
}

RemoteObjectPtr RPCManagerBase::remoteObjectFor(const std::string& destination) const {
    auto it = remoteObjectDictionary_.find(destination);
    if (it == remoteObjectDictionary_.end()) return nullptr;
    auto* ro = std::get_if<RemoteObjectPtr>(&it->second);
    return ro ? *ro : nullptr;
}

bool RPCManagerBase::isWaitingForLookup(const std::string& destination) const {
    auto it = remoteObjectDictionary_.find(destination);
    return it != remoteObjectDictionary_.end() && std::holds_alternative<std::shared_ptr<CallbackQueue>>(it->second);
}

std::string RPCManagerBase::hostOf(const RemoteObject& remoteObject) {
    auto& set = remoteObject.channelSet();
    if (!set) return {};
    auto channel = set->currentChannel();
    if (!channel && !set->channels().empty()) channel = set->channels().front();
    return channel ? std::string(hostOfUrl(channel->endpoint().view())) : std::string();
}

void RPCManagerBase::initialize() {
    log().info("initialize");
    auto proxy = Contexts::available("com.kalvo::GenericFactory");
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
    log().info("dispose");
}

}  // namespace kalvo
