#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::testing {

class RepositoryService;

// A whole room as the servers hold it: the information "getRoomInfo" answers, the room file at
// "object:" + its base path + "/Room", and the property bundles the file names.
struct PlantedRoom {
    struct Bundle {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    RoomManagementService::Room info;
    // The room file's object; undefined: RoomBuilder::plainRoom with a 600 x 400 walkable area at
    // (100, 100), defaultPosition and the names of the bundles (none named when there are none).
    Value file = Value();
    Value defaultPosition = Value::null();
    std::vector<Bundle> bundles = {};
    int domain = 0;  // the domain the bundles are stored for

    // "object:<roomBasePath>/Room".
    std::string fileName() const { return "object:" + info.basePath() + "/Room"; }
};

// Plants every part of room in one call.
void plantRoom(TestWorld& world, RoomManagementService& rooms, RepositoryService& repository, const PlantedRoom& room);

}  // namespace kalvo::testing
