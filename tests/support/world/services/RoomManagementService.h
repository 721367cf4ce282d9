#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"
#include "support/world/services/RoomService.h"

namespace kalvo::testing {

class RepositoryService;

// The rooms of the destination "RoomManagementService": "getBaseRoomDescriptions" answers an
// observable list with the description of each known room id asked for, unknown ids left out.
// "getRoomInfo" (room id) answers the room's RoomInfo, and for an unknown id the fault
// "IllegalState.RoomNotFound". "fixPropertyDeclarations" records the declarations it is sent.
// Holds and faults by call number go through TestWorld::script.
class RepositoryService;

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
        bool friendsOnly = false;

        std::string basePath() const { return roomBasePath.empty() ? "/PublicRooms/" + isrn : roomBasePath; }
    };

    // One fixPropertyDeclarations request: the room id and, per list, each declaration's key and
    // line item id.
    struct Fix {
        std::string roomId;
        std::vector<std::pair<std::string, int32_t>> add, update, remove;
    };

    explicit RoomManagementService(TestWorld& world);
    // The rooms whose property states the declarations of createUserRoom, updateUserRoom and
    // fixPropertyDeclarations change; none by default.
    void setPropertyStore(RoomService* store) { propertyStore_ = store; }

    void setRoom(Room room);
    // Privileges the room grants one user beside its own: its information answered to that
    // caller lists them too. They outlive a new setRoom of the same id.
    void grant(const std::string& isrn, int32_t profileId, std::vector<std::string> privileges);
    // The room is no longer found ("IllegalState.RoomNotFound").
    void removeRoom(const std::string& isrn);

    // --- user room saves: "updateUserRoom" records each form it is sent and answers a
    // RoomUpdateResult with the version "<n>" (n the answer's number, 1 the first) and the moved
    // items scripted for that answer. Holds and faults by call number go through TestWorld::script.
    struct MovedItem {
        std::string sku;
        std::string isrn;
        int32_t lineItemId = 0;
    };
    struct Resource {
        std::string uri, name;
        bool allowUpdate = false, managed = true;
        std::vector<uint8_t> data;
    };
    // What a committed UserRoomUpdateForm held; a field not sent stays empty (score -1).
    struct UserRoomUpdate {
        std::vector<std::string> changedProperties;
        std::string isrn, sku, name;
        int64_t score = -1;
        bool hasRoomTemplate = false;
        std::vector<int32_t> templateLineItems;  // of the containers in the template's configuration
        std::vector<std::string> templateUris;   // of every inventory information there, in order
        std::vector<Resource> resources;
        std::vector<std::pair<double, double>> microphones;
        bool hasPropertyDeclarations = false, hasPetDeclarations = false;
        std::vector<std::string> propertyUpdates;                // keys of the update declarations
        std::vector<std::string> propertyAdds, propertyRemoves;  // keys of the add and remove declarations
        std::vector<std::string> petAdds, petRemoves;
    };
    void setMovedItems(int answerNumber, std::vector<MovedItem> moved);
    std::vector<UserRoomUpdate> userRoomUpdates() const;
    // As the server keeps a saved room: from now on each committed form's room template becomes
    // the room's file in repository, its pictures are stored there under their uris, and the
    // room's version becomes the answer's.
    void keepSavedRooms(RepositoryService& repository);
    // The room ids of every description request, in order of arrival.
    std::vector<std::vector<std::string>> requests() const;
    // The room ids "getRoomInfo" was asked for, in order of arrival.
    std::vector<std::string> infoRequests() const;
    // The RoomInfo of a room as the server sends it.
    static Value roomInfo(const Room& room);
    std::vector<Fix> fixes() const;

    // --- houses of rooms: "getStageView" answers the house of a profile (an unknown one is
    // the fault "IllegalArgument.UnknownUser"), "updateStageViewName" names the house of the
    // form's profile, "updateStageView" and "deleteUserRoomAndSlot" are recorded,
    // "getPrivateRoomIcons" answers the icon types set for the ids asked for, "listUpcomingRooms"
    // the upcoming rooms, "startAcceptRoom" an empty list of line items and "acceptUserRoom" the
    // accepted room that was set.
    struct HouseRoom {
        std::string isrn;
        std::string name = {};
        int32_t x = 0, y = 0, z = 0;
        std::string roomBasePath = {};
    };
    struct House {
        std::string name;  // empty: not named yet
        std::vector<HouseRoom> rooms;
    };
    void setHouse(int32_t profileId, House house);
    void setUpcomingRooms(std::vector<std::string> names);
    void setPrivateRoomIcons(std::map<std::string, std::vector<std::string>> icons);
    void setAcceptedRoom(HouseRoom room);
    // Each layout update: room id -> x, y, z.
    std::vector<std::map<std::string, std::vector<int32_t>>> layoutUpdates() const;
    std::vector<int32_t> deletedSlots() const;
    // The room ids of each icon request.
    std::vector<std::vector<std::string>> iconRequests() const;
    std::string houseName(int32_t profileId) const;

    // --- user room creation: "createUserRoom" and "acceptUserRoom" record each form they are sent;
    // "createUserRoom" answers the LayoutedPlainRoomDescription of the new room "0-<owner>-<slot>"
    // (the owner is the session's profile, else the one set here; its sku the form's) and knows that
    // room from then on.
    // "startAcceptRoom" answers the line items set here (none by default). Holds and faults by call
    // number go through TestWorld::script.
    struct UserRoomCreation {
        std::string operation;
        std::vector<std::string> changedProperties;
        std::string name, sku;
        uint32_t slot = 0, maxUsers = 0, chatHistorySize = 0;
        int32_t x = 0, y = 0;
        double audioRange = 0;
        bool active = false, visible = false, isWorld2 = false;
        int32_t roomApi = 0;
        std::vector<std::pair<std::string, int32_t>> containers;  // sku and line item id of each configured one
        std::vector<std::pair<double, double>> microphones;
        std::vector<std::string> propertyAdds;  // keys of the add declarations
    };
    void setCreationOwner(int32_t profileId);
    void setAcceptLineItems(Value lineItems);
    std::vector<UserRoomCreation> userRoomCreations() const;

    // --- friends-only rooms: "setRoomFriendsOnly" (room id, flag) records each call and sets the
    // known room's flag, which its information carries from then on. Faults by call number go
    // through TestWorld::script (a scripted call changes nothing).
    struct FriendsOnlyCall {
        std::string isrn;
        bool friendsOnly = false;
        bool operator==(const FriendsOnlyCall&) const = default;
    };
    std::vector<FriendsOnlyCall> friendsOnlyCalls() const;
    bool friendsOnly(const std::string& isrn) const;
    // --- room lists of the event form: "getPublicRoomDescriptionsForCurrentDomain" answers the
    // RoomDescription of every known public room (no owner) of the caller's domain (0 unless set),
    // "listUserRooms" (profile id) those of that user's rooms (owned, or with an id "0-" + the id + "-"),
    // each in room id order. Holds and
    // faults by call number go through TestWorld::script.
    void setUserDomain(int32_t profileId, int32_t domainId);
    static Value roomDescription(const Room& room);
    // The profile ids "listUserRooms" was asked for, in order of arrival.
    std::vector<int32_t> userRoomRequests() const;
    // Whether a room id is known.
    bool knows(const std::string& isrn) const;

    // --- stored states of owned items: "getPropertyStatesByLineItemId" (line item id) answers the
    // PropertyState list set for that item (key and value each), an empty list for any other. Holds
    // and faults by call number go through TestWorld::script.
    void setPropertyStates(int32_t lineItemId, std::vector<std::pair<std::string, Value>> states);
    // The line item ids asked for, in order of arrival.
    std::vector<int32_t> propertyStateRequests() const;

private:
    void installRoomLists();
    void installPropertyStates();
    std::map<int32_t, std::vector<std::pair<std::string, Value>>> propertyStates_;
    std::vector<int32_t> propertyStateRequests_;
    std::map<int32_t, int32_t> userDomains_;
    std::vector<int32_t> userRoomRequests_;
    RoomService* propertyStore_ = nullptr;
    void declare(const std::string& isrn, const Value& declarations) {
        if (propertyStore_ && declarations.isObject()) propertyStore_->applyDeclarations(isrn, declarations);
    }
    void installFriendsOnly();
    std::vector<FriendsOnlyCall> friendsOnlyCalls_;

    void installUserRoomCreation();
    UserRoomCreation creationOf(const WorldCall& call) const;
    int32_t creationOwner_ = 0;
    Value acceptLineItems_;
    std::vector<UserRoomCreation> creations_;

    static Value roomValue(const HouseRoom& room);
    void installStageView();
    std::map<int32_t, House> houses_;
    std::vector<std::string> upcoming_;
    std::map<std::string, std::vector<std::string>> icons_;
    HouseRoom accepted_;
    std::vector<std::map<std::string, std::vector<int32_t>>> layoutUpdates_;
    std::vector<int32_t> deletedSlots_;
    std::vector<std::vector<std::string>> iconRequests_;
    void installUserRoomUpdates();

    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, Room> rooms_;
    std::vector<std::vector<std::string>> requests_;
    std::vector<std::string> infoRequests_;
    std::map<std::pair<std::string, int32_t>, std::vector<std::string>> grants_;
    std::vector<Fix> fixes_;
    std::map<int, std::vector<MovedItem>> movedItems_;  // by answer number
    std::vector<UserRoomUpdate> userRoomUpdates_;
    RepositoryService* savedRooms_ = nullptr;
    void keepSavedRoom(const Value& form, int number);
};

}  // namespace kalvo::testing
