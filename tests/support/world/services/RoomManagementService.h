#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The room descriptions of the destination "RoomManagementService": "getBaseRoomDescriptions"
// answers an observable list with the description of each known room id asked for, unknown ids
// left out. "fixPropertyDeclarations" records the declarations it is sent. Holds and faults by
// call number go through TestWorld::script.
class RoomManagementService {
public:
    static constexpr const char* destination = "RoomManagementService";
    static constexpr const char* descriptionsOperation = "getBaseRoomDescriptions";

    struct Room {
        std::string isrn = {};
        std::string name = {};
        std::string templateName = {};  // empty: none
    };

    // One fixPropertyDeclarations request: the room id and, per list, each declaration's key and
    // line item id.
    struct Fix {
        std::string roomId;
        std::vector<std::pair<std::string, int32_t>> add, update, remove;
    };

    explicit RoomManagementService(TestWorld& world);

    void setRoom(Room room);
    // The room ids of every description request, in order of arrival.
    std::vector<std::vector<std::string>> requests() const;
    std::vector<Fix> fixes() const;

private:
    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, Room> rooms_;
    std::vector<std::vector<std::string>> requests_;
    std::vector<Fix> fixes_;
};

}  // namespace kalvo::testing
