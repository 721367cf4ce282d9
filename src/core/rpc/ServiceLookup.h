#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/rpc/DelayedCommand.h"
#include "platform/loop/PendingTimers.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/RemoteObject.h"

namespace kalvo {

class RPCManagerBase;
class ServiceInfo;

// Which servers offer a destination. The core services are looked up together through the
// lookup destination "ServiceRepository" (at start-up over the broker URLs, again at each domain
// change); any other destination is looked up at its first call. Each result becomes one remote
// object over a channel set of those servers; calls made while a destination's lookup runs wait
// in its queue and go out, in order, once it has a remote object. Failed lookups are retried.
class ServiceLookup {
public:
    // A destination's entry: its remote object, or the queue of calls waiting for its lookup.
    using Entry = std::variant<platform::RemoteObjectPtr, std::shared_ptr<CallbackQueue>>;

    explicit ServiceLookup(RPCManagerBase& manager) : manager_(manager) {}

    // Builds the temporary lookup object over the comma-separated broker URLs, starts the lookup
    // of the core services and makes their calls wait for it.
    void start(std::string_view urls);
    // The core services wait again and are looked up anew; their waiting calls stay queued.
    void onDomainChanged();
    // Starts the lookup of one destination; with putQueue, its calls wait from now on.
    void lookupDestination(const Text& destination, bool putQueue = true);
    // A failed lookup of destination: retried after a duplicate session or a transport fault
    // (the latter after a forced fail-over), else the manager's lookup fault.
    void lookupFailed(const platform::FaultEventPtr& event, const Text& destination);

    // The server infos of a lookup result: a list of them, one, or none.
    static std::vector<std::shared_ptr<ServiceInfo>> infosOf(const Value& result);

    // The entry of destination, or null.
    Entry* entry(const std::string& destination);
    platform::RemoteObjectPtr remoteObjectFor(const std::string& destination) const;
    bool isWaiting(const std::string& destination) const;
    // Forgets the remote object of destination; a queue of a lookup under way stays.
    void forget(const std::string& destination);
    // Forgets the remote objects of the room-bound destinations of roomId.
    void invalidateRoom(const std::string& roomId);
    void forEachRemoteObject(const std::function<void(const platform::RemoteObjectPtr&)>& fn) const;
    // Every address of the configured servers: the broker URLs, and each channel's endpoint and
    // fail-over list in the lookup objects and the remote objects.
    std::vector<std::string> knownAddresses() const;

    const platform::RemoteObjectPtr& tempServiceRepository() const { return tempServiceRepository_; }
    const platform::RemoteObjectPtr& serviceRepository() const { return serviceRepository_; }
    const std::map<std::string, std::vector<std::string>>& remoteObjectsByRoom() const { return remoteObjectsByRoom_; }

private:
    void lookupBundle();
    const platform::RemoteObjectPtr& lookupObject() const;
    void serviceLookupResult(const Text& destination, const Value& result);
    // The answer of a single lookup: the first one for the lookup service sets it up in place of
    // the combined lookup's answer.
    void singleCoreLookupAnswered(const Text& destination);
    platform::RemoteObjectPtr createRemoteObject(const Text& destination, const Text& serverDestination,
                                                 const std::vector<std::shared_ptr<ServiceInfo>>& infos,
                                                 bool isMessaging);

    RPCManagerBase& manager_;
    std::vector<std::string> brokerUrls_;
    platform::RemoteObjectPtr tempServiceRepository_;
    platform::RemoteObjectPtr serviceRepository_;
    std::map<std::string, Entry> remoteObjectDictionary_;
    std::map<std::string, std::vector<std::string>> remoteObjectsByRoom_;
    platform::PendingTimers retries_;  // the lookups to try again
};

}  // namespace kalvo
