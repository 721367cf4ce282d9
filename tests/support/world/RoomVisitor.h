#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "platform/value/Value.h"

namespace kalvo::testing {

class RoomService;
class TestWorld;

// A user in a room of the world without a client of its own. The room service lists its avatar
// (standing where it last went, for those who enter later); its walks and chat lines reach the
// room's clients as the room channel relays a client's own: on "serviceMessagingDestination",
// stamped with its profile id, a walk under "room.<isrn>" as "com.kalvo.domain.ActionQueue" and
// a line under "publicChat.<isrn>" as "com.kalvo.service.chat.ChatMessage". May be used from any
// thread.
class RoomVisitor {
public:
    static constexpr const char* kRoomDestination = "serviceMessagingDestination";
    static constexpr const char* kMovementType = "com.kalvo.domain.ActionQueue";
    static constexpr const char* kChatType = "com.kalvo.service.chat.ChatMessage";

    // Enters the visitor, standing at (x, y); name is what its chat lines are signed with.
    RoomVisitor(TestWorld& world, RoomService& rooms, std::string isrn, int32_t profileId, std::string name, double x,
                double y);

    // Walks straight to (x, y) and stands there.
    void walkTo(double x, double y);
    // Says the line in the room's chat.
    void say(const std::string& line);
    // Leaves the room: the room service lists it no more, and the room's clients see it go.
    void leave();

    std::pair<double, double> position() const;
    int32_t profileId() const { return profileId_; }

private:
    // An action of the visitor's list: of the type, at (x, y), facing along roll.
    Value action(const char* alias, const char* type, double x, double y, double roll);
    // The room service's record of the visitor, standing where it is.
    Value record();

    TestWorld& world_;
    RoomService& rooms_;
    const std::string isrn_;
    const int32_t profileId_;
    const std::string name_;
    mutable std::mutex mutex_;
    double x_, y_;
    double roll_ = 0;
    int32_t sequence_ = 0;
};

}  // namespace kalvo::testing
