#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The rooms of the destination "RoomManagementService": "getBaseRoomDescriptions" answers an
// observable list with the description of each known room id asked for, unknown ids left out.
// "getRoomInfo" (room id) answers the room's RoomInfo, and for an unknown id the fault
// "IllegalState.RoomNotFound". "fixPropertyDeclarations" records the declarations it is sent.
// Holds and faults by call number go through TestWorld::script.
class RoomManagementService {
public:
    static constexpr const char* destination = "RoomManagementService";
    static constexpr const char* descriptionsOperation = "getBaseRoomDescriptions";
    static constexpr const char* infoOperation = "getRoomInfo";
    static constexpr const char* kRoomNotFound = "IllegalState.RoomNotFound";

    struct Room {
        std::string isrn = {};
        std::string name = {};
        std::string templateName = {};  // empty: none
        // What the room's information tells besides.
        std::string roomBasePath = {};  // empty: "/PublicRooms/" and the room id
        std::string version = "1";
        int32_t owner = 0;
        uint32_t worldId = 1;
        int32_t domainId = 0;
        uint32_t minAge = 0;
        uint32_t maxAge = 0;
        uint32_t requiredLevel = 0;
        std::vector<std::string> requiredPrivileges = {};  // privilege names
        std::vector<std::string> privileges = {};          // granted in the room, sent as Privilege values
        bool adultContent = false;
        bool isWorld2 = true;
        int32_t totalUserCount = 0;

        std::string basePath() const { return roomBasePath.empty() ? "/PublicRooms/" + isrn : roomBasePath; }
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
    // The room ids "getRoomInfo" was asked for, in order of arrival.
    std::vector<std::string> infoRequests() const;
    // The RoomInfo of a room as the server sends it.
    static Value roomInfo(const Room& room);
    std::vector<Fix> fixes() const;

private:
    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, Room> rooms_;
    std::vector<std::vector<std::string>> requests_;
    std::vector<std::string> infoRequests_;
    std::vector<Fix> fixes_;
};

}  // namespace kalvo::testing
