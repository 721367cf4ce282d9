#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class RoomService;

// The click counters of the world's rooms, on the room-bound "RoomService":
// - "getMAVPropertyInfo" (path, key) of the room the call is bound to answers
//   "com.kalvo.domain.MAVPropertyInfo" {propertyId, lockExpirationOffset}: the counter's id and
//   the caller's own lock on it, in milliseconds (0: free); a counter not set up here is refused
//   with "IllegalArgument.NoSuchProperty".
// - "updateProperty" (PropertyUpdateCommand {isrn, path, key, command, args}) answers a code:
//   0 applied ("increment" raises the counter by 1, "accelerate" by the acceleration step, never
//   past the goal), 1 the caller's lock still runs, 2 the goal is reached, 3 an unknown command,
//   4 no such counter. An applied command locks the counter for its caller for the repeat time,
//   sets the room's property state (so getRoomState reports it) and pushes it to the room as
//   "com.kalvo.service.room.message.PropertyStateChangedMessage" {state: PropertyState}.
// Every command is recorded with its caller and code.
class ClickCounterService {
public:
    static constexpr int kApplied = 0;
    static constexpr int kLocked = 1;
    static constexpr int kGoalReached = 2;
    static constexpr int kUnknownCommand = 3;
    static constexpr int kNoCounter = 4;
    static constexpr const char* kRoomDestination = "serviceMessagingDestination";
    static constexpr const char* kMessageType = "com.kalvo.service.room.message.PropertyStateChangedMessage";

    ClickCounterService(TestWorld& world, RoomService& rooms);

    // A counter of a room at path and key ("children." + uid, "children." + uid +
    // ".transients.counter"), its value and goal; its value goes into the room's state at once.
    void addCounter(const std::string& isrn, const std::string& path, const std::string& key, int value, int goal,
                    int accelerationStep = 5);
    // The lock the caller has on the counter from now on, in milliseconds.
    void setLock(const std::string& isrn, const std::string& path, const std::string& key, int32_t profileId,
                 double ms);
    // The lock an applied command gives its caller (0, the default: none).
    void setRepeatTime(double ms);
    int counter(const std::string& isrn, const std::string& path, const std::string& key) const;

    struct Command {
        std::string isrn, path, key, command;
        int32_t caller = 0;
        int code = 0;
    };
    std::vector<Command> commands() const;
    // The callers of every lock request, in order of arrival.
    std::vector<int32_t> lockRequests() const;

private:
    struct Counter {
        int id = 0;
        int value = 0;
        int goal = 0;
        int step = 5;
        std::map<int32_t, double> locks;  // profile id -> milliseconds
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Counter> counters;  // room id + " " + path + "." + key
        std::vector<Command> commands;
        std::vector<int32_t> lockRequests;
        double repeatMs = 0;
        int nextId = 1;
    };
    static std::string addressOf(const std::string& isrn, const std::string& path, const std::string& key) {
        return isrn + " " + path + "." + key;
    }

    RoomService& rooms_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
