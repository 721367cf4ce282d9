#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The rooms the world runs, behind the room-bound destination "RoomService". A client asks for
// "RoomService(<isrn>)"; the lookup sends it to the room's own address on the servers (this
// service turns room addresses on), and on the wire the destination is the bare "RoomService".
// Which room a call is for: the room of the
// address it arrived at (WorldCall::boundRoom), else the room of the reservation it presents,
// else the room its caller is in. The caller is the profile its session signed on as, else the
// avatar it reserved with on that connection, else a login that is a profile id. Rooms are
// shared by every client of the world.
//
// - "reserve" (own avatar, ...): a reservation for that avatar in the room, answered as
//   "com.kalvo.domain.World2RoomEnterInfo" {reserveId}; refused with "IllegalState.RoomFull" while
//   the room holds as many others as it has places.
// - "enter" (reservation, ...): the reserved avatar joins the room's players (again on a second
//   enter, in its place); refused with "IllegalState.NoReservation" unless the caller holds a
//   reservation for that room (a caller the service cannot tell holds none), and with
//   "IllegalState.RoomFull" as above. Answers true. An avatar new to the room is pushed to the
//   room's subscribers as "com.kalvo.service.room.message.AvatarEnteredMessage" (its record).
// - "getRoomState" (room id): "com.kalvo.domain.RoomState" {propertyStates, players}: the
//   property states set here and the avatars present, in the order they entered.
// - "leave" and "leaveRoom": the caller's avatar leaves the room; its reservation ends. An avatar
//   that was present is pushed to the room's subscribers as
//   "com.kalvo.service.room.message.AvatarLeftMessage" {profileId, type "Avatar"}.
// - "changeAvatar" (changes): each member given is set on the caller's avatar record.
// - "getLastChatLogs" and "getAggregatedRoomActivities": the room's chat history
//   ("com.kalvo.domain.ChatLogs") and recent activities (a list of "com.kalvo.domain.RoomActivity")
//   set here; an empty ChatLogs and an empty list for a room without them.
// - "informUsersAboutVipChange": answers nothing; the call is the test's to see.
//
// Every call is recorded with its room and caller. Holds and faults by call number go through
// TestWorld::script under the bare destination. The handlers keep the state alive, so the world
// may outlive this object.
class RoomService {
public:
    static constexpr const char* destination = "RoomService";
    static constexpr const char* kRoomFull = "IllegalState.RoomFull";
    static constexpr const char* kNoReservation = "IllegalState.NoReservation";
    static constexpr const char* kAvatarEntered = "com.kalvo.service.room.message.AvatarEnteredMessage";
    static constexpr const char* kAvatarLeft = "com.kalvo.service.room.message.AvatarLeftMessage";

    explicit RoomService(TestWorld& world);

    // How many avatars the room takes (0, the default: any number).
    void setCapacity(const std::string& isrn, int places);
    // A shared property value that getRoomState reports (set again: replaced in its place).
    void setPropertyState(const std::string& isrn, const std::string& key, Value value);
    // An avatar present in the room without a client of its own (a user of another server); set
    // again for the same profile: its record replaced in its place.
    void addPlayer(const std::string& isrn, Value avatar);
    // Such an avatar leaves the room; those in it are told as of a "leave".
    void removePlayer(const std::string& isrn, int32_t profileId);
    // What getLastChatLogs and getAggregatedRoomActivities answer for the room.
    void setChatLogs(const std::string& isrn, Value chatLogs);
    void setRoomActivities(const std::string& isrn, Value activities);

    // --- persisted properties
    // Applies a room's property declarations ({add, update, remove}, as the room forms carry
    // them) to its property states under "<path>.<key>": an add places its value (a counter place
    // starts at 0, a functional item's status is the one scripted for its sku), an update sets it,
    // a remove takes it out. Each change is pushed to the room's subscribers as
    // "com.kalvo.service.room.message.PropertyStateChangedMessage".
    void applyDeclarations(const std::string& isrn, const Value& declarations);
    // The status a functional item of the sku gets when it is declared (none: null).
    void setFunctionalItemStatus(const std::string& sku, Value status);
    // The value under the full address; undefined when the room has none.
    Value propertyState(const std::string& isrn, const std::string& key) const;

    struct Call {
        std::string operation;
        std::string isrn;    // empty when no room could be told
        int32_t caller = 0;  // 0 when no caller could be told
        bool refused = false;
    };
    // Every call, in order of arrival.
    std::vector<Call> calls() const;
    // The operations of the calls for one room, in order.
    std::vector<std::string> operations(const std::string& isrn) const;
    // The profile ids of the avatars present, in order.
    std::vector<int32_t> players(const std::string& isrn) const;
    // The changes "changeAvatar" received for a room, as the codec's dump prints them.
    std::vector<std::string> avatarChanges(const std::string& isrn) const;

    // An avatar record as a client sends it ("com.kalvo.service.room2.World2AvatarImpl").
    static Value avatar(int32_t profileId, const std::string& type = "Avatar");

private:
    struct Player {
        int32_t profileId = 0;
        Value avatar;
    };
    struct Room {
        int places = 0;
        std::vector<std::pair<std::string, Value>> propertyStates;
        std::vector<Player> players;
        std::map<std::string, Value> reservations;  // reservation id -> the reserved avatar
        std::vector<std::string> avatarChanges;
        Value chatLogs;
        Value activities;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Room> rooms;
        std::map<std::string, int32_t> connections;  // "DSId" -> the profile that reserved on it
        std::vector<Call> calls;
        int nextReservation = 1;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    TestWorld* world_ = nullptr;
    std::map<std::string, Value> itemStatuses_;  // guarded by state_->mutex
    void pushPropertyState(const std::string& isrn, const std::string& key, const Value& value);
};

}  // namespace kalvo::testing
