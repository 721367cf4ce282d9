/*
 * Answers three lookup calls by building lists of server infos, all through one shared method.
 * That method prefers servers set for the room, then those set for the destination, and otherwise
 * lists every host of the world. Settings are read at each call, so a change affects the next
 * lookup.
 */
#include "support/world/services/LookupService.h"

#include "support/world/WorldValues.h"

namespace kalvo::testing {

LookupService::LookupService(TestWorld& world) : world_(world) {
    // Yields an empty value past the end. The handlers copy it because they outlive this
    // constructor.
    auto arg = [](const WorldCall& call, std::size_t i) {
        return i < call.arguments.size() ? call.arguments[i] : Value();
    };
    world_.setHandler("ServiceRepository", "getServiceInfosMap", [this, arg](const WorldCall& call) {
        auto map = makeObject();
        // The names are the second argument; if it is not an Array, the answer is an empty map.
        if (auto names = arg(call, 1).as<Array>())
            for (const Value& name : names->items()) map->set(name.asText(), serviceInfos(textOf(name), ""));
        return WorldReply::ok(Value(map));
    });
    world_.setHandler("ServiceRepository", "getServiceInfos", [this, arg](const WorldCall& call) {
        return WorldReply::ok(serviceInfos(textOf(arg(call, 1)), ""));
    });
    world_.setHandler("ServiceRepository", "getServiceInfo", [this, arg](const WorldCall& call) {
        // An empty room id makes this the same lookup as getServiceInfos.
        return WorldReply::ok(serviceInfos(textOf(arg(call, 1)), textOf(arg(call, 2))));
    });
}

void LookupService::setServers(const std::string& destination, std::vector<TestWorld::Server> servers) {
    std::lock_guard lock(mutex_);
    servers_[destination] = std::move(servers);
}

void LookupService::setRoomServers(const std::string& service, const std::string& roomId,
                                   std::vector<TestWorld::Server> servers) {
    std::lock_guard lock(mutex_);
    roomServers_[{service, roomId}] = std::move(servers);
}

Value LookupService::serviceInfos(const std::string& destination, const std::string& roomId) const {
    std::vector<TestWorld::Server> servers;
    // Tells a list set to empty, which must answer no servers, from no setting at all, which falls
    // back to the world's hosts.
    bool set = false;
    {
        // The servers are copied out so that the lock is released before the world is asked for
        // its hosts.
        std::lock_guard lock(mutex_);
        // A room without its own setting falls through to the destination's. Servers found either
        // way keep their addresses as given; the room query is added only to the world's hosts
        // below.
        if (auto it = roomServers_.find({destination, roomId}); !roomId.empty() && it != roomServers_.end()) {
            servers = it->second;
            set = true;
        } else if (auto s = servers_.find(destination); s != servers_.end()) {
            servers = s->second;
            set = true;
        }
    }
    if (!set)
        for (const auto& host : world_.serverHosts()) {
            servers.push_back(world_.serverOf(host));
            // A room-bound destination is reached at the room's own address on each server.
            if (!roomId.empty() && world_.roomAddresses())
                for (auto& uri : servers.back().uris) uri += std::string("?") + TestWorld::roomQueryKey + "=" + roomId;
        }
    auto list = makeArray();
    for (const auto& server : servers) {
        auto channels = std::make_shared<platform::ArrayCollection>();
        for (std::size_t i = 0; i < server.uris.size(); ++i) {
            // Client types pair with addresses by index, and a missing or empty one falls back to
            // the server's own. With three addresses and the types "a" and "", the first gets "a"
            // and the other two get the server's type.
            const std::string& type = i < server.clientTypes.size() && !server.clientTypes[i].empty()
                                          ? server.clientTypes[i]
                                          : server.clientType;
            channels->addItem(
                typedObject("com.kalvo.service.ChannelInfoImpl", {{"endpointType", Value(TestWorld::amfEndpointType)},
                                                                  {"uri", Value(server.uris[i])},
                                                                  {"clientType", Value(type)}}));
        }
        list->push(typedObject("com.kalvo.service.ServiceInfoImpl", {{"destinationId", Value(destination)},
                                                                     {"serverUuid", Value(server.uuid)},
                                                                     {"channelInfos", Value(channels)}}));
    }
    return Value(list);
}

}  // namespace kalvo::testing
