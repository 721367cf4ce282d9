#include "core/rpc/ServiceLookup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/rpc/ChannelUtil.h"
#include "core/rpc/ErrorCheckUtil.h"
#include "core/rpc/RPCManagerBase.h"
#include "core/rpc/RPCSettings.h"
#include "core/rpc/Services.h"
#include "core/rpc/channels/AMFChannelBase.h"
#include "domain/Core.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncResponder.h"
#include "platform/remoting/RemotingMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

using platform::AsyncTokenPtr;
using platform::ChannelSet;
using platform::FaultEvent;
using platform::FaultEventPtr;
using platform::RemoteObject;
using platform::RemoteObjectPtr;
using platform::ResultEvent;

namespace {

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

platform::Random& random() {
    return EventLoop::current().random();
}

}  // namespace

std::vector<std::shared_ptr<ServiceInfo>> ServiceLookup::infosOf(const Value& result) {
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

void ServiceLookup::start(std::string_view all) {
    tempServiceRepository_ = std::make_shared<RemoteObject>(Text(Services::SERVICE_REPOSITORY));
    auto tempSet = std::make_shared<ChannelSet>();
    tempServiceRepository_->setChannelSet(tempSet);

    ValueList urls;
    while (!all.empty()) {
        auto comma = all.find(',');
        urls.emplace_back(Text(all.substr(0, comma)));
        brokerUrls_.emplace_back(all.substr(0, comma));
        all = comma == std::string_view::npos ? std::string_view() : all.substr(comma + 1);
    }
    urls = RPCManagerBase::randomizeArray(urls, random());
    std::vector<std::shared_ptr<ServiceInfo>> infos;
    const Text domainWord = RPCSettings::getInstance().operatorDomainWord;
    for (const Value& v : urls) {
        const Text url = v.asText();
        const Text serverId = RPCManagerBase::serverIdOfUrl(url.view(), domainWord.view());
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
            manager_.setChannelInfoClientType(*channelInfo, url.view());
        info->setChannelInfos(std::make_shared<ArrayCollection>(ValueList{Value(channelInfo)}));
        infos.push_back(std::move(info));
    }
    for (std::size_t i = 0; i < infos.size(); ++i) {
        auto channelInfo = infos[i]->channelInfos()->items()[0].as<ChannelInfo>();
        auto channel =
            manager_.createChannel(infos[i]->serverUuid(), *channelInfo, *tempSet, true, Text("TempServiceRepository"));
        if (channel) ChannelUtil::addFailOversFromServiceInfos(*channel, infos, i, true, Text("TempServiceRepository"));
    }
    lookupBundle();
    for (auto name : Services::bundleLookupServices)
        remoteObjectDictionary_[std::string(name)] = std::make_shared<CallbackQueue>();
}

const RemoteObjectPtr& ServiceLookup::lookupObject() const {
    return serviceRepository_ ? serviceRepository_ : tempServiceRepository_;
}

void ServiceLookup::lookupBundle() {
    auto names = makeArray();
    for (auto name : Services::bundleLookupServices) names->push(Value(Text(name)));
    auto token = tempServiceRepository_->call(Text("getServiceInfosMap"), {Value(manager_.domainId()), Value(names)});
    auto weak = manager_.weakSelf<RPCManagerBase>();
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        platform::weakly(weak,
                         [](RPCManagerBase* self, const Value& data, const Value&) {
                             auto event = data.as<ResultEvent>();
                             if (!event) return;
                             ServiceLookup& lookup = *self->lookup_;
                             if (auto map = event->result.asObject())
                                 for (const auto& [name, value] : map->members().entries())
                                     lookup.serviceLookupResult(name, value);
                             lookup.serviceRepository_ =
                                 lookup.remoteObjectFor(std::string(Services::SERVICE_REPOSITORY));
                             self->coreServicesFound();
                         }),
        platform::weakly(weak,
                         [](RPCManagerBase* self, const Value& info, const Value& names) {
                             auto event = info.as<FaultEvent>();
                             if (!event) return;
                             if (ErrorCheckUtil::isDuplicateSessionFault(*event->fault)) {
                                 self->lookup_->lookupBundle();
                                 return;
                             }
                             if (auto list = names.as<Array>())
                                 for (const Value& name : list->items())
                                     self->serviceLookupFailed(event, name.asText());
                         }),
        Value(names)));
}

void ServiceLookup::onDomainChanged() {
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

void ServiceLookup::lookupDestination(const Text& destination, bool putQueue) {
    std::string service, roomId;
    AsyncTokenPtr token;
    const int32_t domain = manager_.domainId();
    if (splitRoomBound(destination.view(), service, roomId))
        token =
            lookupObject()->call(Text("getServiceInfo"), {Value(domain), Value(Text(service)), Value(Text(roomId))});
    else
        token = lookupObject()->call(Text("getServiceInfos"), {Value(domain), Value(destination)});
    auto weak = manager_.weakSelf<RPCManagerBase>();
    token->addResponder(std::make_shared<platform::AsyncResponder>(
        platform::weakly(weak,
                         [](RPCManagerBase* self, const Value& data, const Value& name) {
                             auto event = data.as<ResultEvent>();
                             if (!event) return;
                             self->lookup_->serviceLookupResult(name.asText(), event->result);
                             self->lookup_->singleCoreLookupAnswered(name.asText());
                         }),
        platform::weakly(weak,
                         [](RPCManagerBase* self, const Value& info, const Value& name) {
                             if (auto event = info.as<FaultEvent>()) self->serviceLookupFailed(event, name.asText());
                         }),
        Value(destination)));
    if (putQueue) remoteObjectDictionary_[destination.str()] = std::make_shared<CallbackQueue>();
}

void ServiceLookup::singleCoreLookupAnswered(const Text& destination) {
    // After a failed combined lookup the core names are looked up one by one: the answer for the
    // lookup service itself does what the combined answer would have done, or no user or room
    // channel would ever connect and no log entry would ever be sent.
    if (serviceRepository_ || destination != Services::SERVICE_REPOSITORY) return;
    serviceRepository_ = remoteObjectFor(std::string(Services::SERVICE_REPOSITORY));
    if (serviceRepository_) manager_.coreServicesFound();
}

void ServiceLookup::serviceLookupResult(const Text& destination, const Value& result) {
    auto infos = infosOf(result);
    const std::string key = destination.str();
    if (infos.empty()) {
        if (destination == Services::S3) {
            std::shared_ptr<CallbackQueue> queue;
            if (auto* e = entry(key))
                if (auto* q = std::get_if<std::shared_ptr<CallbackQueue>>(e)) queue = *q;
            remoteObjectDictionary_.erase(key);
            if (queue)
                for (auto& command : queue->commands) {
                    auto event = FaultEvent::fromErrorMessage(
                        platform::ErrorMessage::make(Text("Warning.ServiceUnavailable"),
                                                     Text("the service is unavailable right now")),
                        nullptr);
                    event->message = std::make_shared<platform::RemotingMessage>();
                    if (auto responder = command->responder()) responder->fault(Value(event));
                }
            return;
        }
        manager_.showErrorCode(5, Value(destination));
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
    if (auto* e = entry(key))
        if (auto* q = std::get_if<std::shared_ptr<CallbackQueue>>(e)) waiting = *q;
    remoteObjectDictionary_[key] = remoteObject;
    if (waiting)
        for (auto& command : waiting->commands) command->execute();
}

RemoteObjectPtr ServiceLookup::createRemoteObject(const Text& destination, const Text& serverDestination,
                                                  const std::vector<std::shared_ptr<ServiceInfo>>& infos,
                                                  bool isMessaging) {
    auto remoteObject = std::make_shared<RemoteObject>(serverDestination);
    remoteObject->logout();
    if (manager_.hasCredentials_)
        remoteObject->setCredentials(manager_.user_, manager_.password_, Text("UTF-8"));
    else
        manager_.log().debug("I will not authenticate!");
    auto channelSet = std::make_shared<ChannelSet>();
    remoteObject->setChannelSet(channelSet);
    ValueList boxed;
    for (auto& info : infos) boxed.emplace_back(info);
    boxed = RPCManagerBase::randomizeArray(boxed, random());
    std::vector<std::shared_ptr<ServiceInfo>> shuffled;
    for (auto& v : boxed) shuffled.push_back(v.as<ServiceInfo>());
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        auto channel = ChannelUtil::addServerChannel(*shuffled[i], [&](ChannelInfo& channelInfo) {
            return manager_.createChannel(shuffled[i]->serverUuid(), channelInfo, *channelSet, isMessaging,
                                          destination);
        });
        if (channel) ChannelUtil::addFailOversFromServiceInfos(*channel, shuffled, i, isMessaging, destination);
    }
    return remoteObject;
}

void ServiceLookup::lookupFailed(const FaultEventPtr& event, const Text& destination) {
    auto& loop = EventLoop::current();
    auto weak = manager_.weakSelf<RPCManagerBase>();
    auto retry = [&] {
        const auto delay = static_cast<int64_t>(std::floor(loop.random().next() * 3000));
        // The calls waiting for the destination keep waiting for this lookup. The lookup is a
        // part of the manager: only the manager is held weakly.
        retries_.add(loop.setTimeout(delay, platform::weakly(weak, [destination](RPCManagerBase* self) {
                                         self->lookup_->lookupDestination(destination, false);
                                     })));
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
    manager_.dispatchLookupFault();
}

ServiceLookup::Entry* ServiceLookup::entry(const std::string& destination) {
    auto it = remoteObjectDictionary_.find(destination);
    return it == remoteObjectDictionary_.end() ? nullptr : &it->second;
}

RemoteObjectPtr ServiceLookup::remoteObjectFor(const std::string& destination) const {
    auto it = remoteObjectDictionary_.find(destination);
    if (it == remoteObjectDictionary_.end()) return nullptr;
    auto* ro = std::get_if<RemoteObjectPtr>(&it->second);
    return ro ? *ro : nullptr;
}

bool ServiceLookup::isWaiting(const std::string& destination) const {
    auto it = remoteObjectDictionary_.find(destination);
    return it != remoteObjectDictionary_.end() && std::holds_alternative<std::shared_ptr<CallbackQueue>>(it->second);
}

void ServiceLookup::forget(const std::string& destination) {
    auto it = remoteObjectDictionary_.find(destination);
    if (it != remoteObjectDictionary_.end() && std::holds_alternative<RemoteObjectPtr>(it->second))
        remoteObjectDictionary_.erase(it);
}

void ServiceLookup::invalidateRoom(const std::string& roomId) {
    auto it = remoteObjectsByRoom_.find(roomId);
    if (it == remoteObjectsByRoom_.end()) return;
    for (const auto& name : it->second) forget(name);
    remoteObjectsByRoom_.erase(it);
}

void ServiceLookup::forEachRemoteObject(const std::function<void(const RemoteObjectPtr&)>& fn) const {
    for (const auto& [name, entry] : remoteObjectDictionary_)
        if (auto* ro = std::get_if<RemoteObjectPtr>(&entry)) fn(*ro);
}

std::vector<std::string> ServiceLookup::knownAddresses() const {
    std::vector<std::string> out = brokerUrls_;
    auto addSet = [&](const RemoteObjectPtr& ro) {
        if (!ro || !ro->channelSet()) return;
        for (const auto& channel : ro->channelSet()->channels()) {
            out.push_back(channel->endpoint().str());
            for (const Text& uri : channel->failoverURIs()) out.push_back(uri.str());
        }
    };
    addSet(tempServiceRepository_);
    addSet(serviceRepository_);
    forEachRemoteObject(addSet);
    return out;
}

}  // namespace kalvo
