#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The lookup destination "ServiceRepository": which servers offer a destination
// ("getServiceInfos"), a service for a room ("getServiceInfo"), or each of a list of names
// ("getServiceInfosMap"), as lists of server infos. Without a setting, every listener offers
// every destination, in the order the listeners were added, a room's service at the room's own
// address when room addresses are on (TestWorld::setRoomAddresses). Every world has one.
class LookupService {
public:
    explicit LookupService(TestWorld& world);

    // An empty list makes the lookup answer nothing.
    void setServers(const std::string& destination, std::vector<TestWorld::Server> servers);
    void setRoomServers(const std::string& service, const std::string& roomId, std::vector<TestWorld::Server> servers);

private:
    Value serviceInfos(const std::string& destination, const std::string& roomId) const;

    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<TestWorld::Server>> servers_;
    std::map<std::pair<std::string, std::string>, std::vector<TestWorld::Server>> roomServers_;
};

}  // namespace kalvo::testing
