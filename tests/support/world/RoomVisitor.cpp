/*
 * Plays a user in a room by calling the room service and the world directly. Entering and walking
 * both go through record(), which turns the current place and facing into the avatar the room
 * service lists; walking and talking also push a message built from typed objects. One mutex
 * guards place, facing and the running action number; action() and record() use these without
 * locking, so whoever calls them must hold it.
 */
#include "support/world/RoomVisitor.h"

#include <cmath>

#include "platform/remoting/AsyncMessage.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RoomService.h"

namespace kalvo::testing {

namespace {

Value message(const char* type, int32_t sender, Value body) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->body = std::move(body);
    m->setHeader("KalvoType", Value(Text(type)));
    m->setHeader(TestWorld::senderHeader, Value(sender));
    return Value(std::move(m));
}

}  // namespace

RoomVisitor::RoomVisitor(TestWorld& world, RoomService& rooms, std::string isrn, int32_t profileId, std::string name,
                         double x, double y)
    : world_(world),
      rooms_(rooms),
      isrn_(std::move(isrn)),
      profileId_(profileId),
      name_(std::move(name)),
      x_(x),
      y_(y) {
    // record() advances the action number, so the lock is held even here.
    std::lock_guard lock(mutex_);
    rooms_.addPlayer(isrn_, record());
}

void RoomVisitor::leave() {
    // Takes no lock: the room id and profile id never change after construction.
    rooms_.removePlayer(isrn_, profileId_);
}

Value RoomVisitor::action(const char* alias, const char* type, double x, double y, double roll) {
    // Each call uses up one number of sequence_, so a later action has a higher one. A new
    // visitor's record takes 0, its first walk 1 and 2, and the record stored after that walk 3.
    return typedObject(alias,
                       {{"position", RoomBuilder::point(x, y)},
                        {"attitude", typedObject("com.kalvo.domain.Attitude", {{"roll", Value(roll)}})},
                        {"sequenceId", Value(sequence_++)},
                        {"type", typedObject("com.kalvo.domain.AvatarActionType", {{"val", Value(Text(type))}})}});
}

Value RoomVisitor::record() {
    Value avatar = RoomService::avatar(profileId_);
    // The queue holds a single idle action at the current place, so someone who enters later finds
    // the visitor standing there and sees no old walk.
    avatar.asObject()->set(Text("actionQueue"),
                           RoomBuilder::list({action("com.kalvo.domain.AvatarPositionAction", "IDLE", x_, y_, roll_)}));
    return avatar;
}

void RoomVisitor::walkTo(double x, double y) {
    std::lock_guard lock(mutex_);
    // The facing of a step, as the room reads a roll: the angle of its direction.
    if (x != x_ || y != y_) roll_ = std::atan2(y - y_, x - x_);
    // A braced list is evaluated from left to right, so the walk is numbered before the idle
    // action that ends it.
    ValueList actions{action("com.kalvo.domain.AvatarMoveAction", "WALK", x, y, roll_),
                      action("com.kalvo.domain.AvatarPositionAction", "IDLE", x, y, roll_)};
    x_ = x;
    y_ = y;
    Value movement =
        typedObject("com.kalvo.domain.MovementMessage", {{"senderId", Value(profileId_)},
                                                         {"destination", Value(int32_t(0))},
                                                         {"type", Value(Text("Avatar"))},
                                                         {"profileId", Value(Text(std::to_string(profileId_)))},
                                                         {"actions", RoomBuilder::list(std::move(actions))}});
    // Comes after x_ and y_ are set, as record() reads them.
    rooms_.addPlayer(isrn_, record());
    world_.push(kRoomDestination, "room." + isrn_, message(kMovementType, profileId_, std::move(movement)));
}

void RoomVisitor::say(const std::string& line) {
    Value chat = typedObject("com.kalvo.domain.PublicChatMessage", {{"senderId", Value(profileId_)},
                                                                    {"sender", Value(Text(name_))},
                                                                    {"message", Value(Text(line))},
                                                                    {"chatColor", Value(int32_t(0x336699))},
                                                                    {"isLink", Value(false)}});
    world_.push(kRoomDestination, "publicChat." + isrn_, message(kChatType, profileId_, std::move(chat)));
}

std::pair<double, double> RoomVisitor::position() const {
    std::lock_guard lock(mutex_);
    return {x_, y_};
}

}  // namespace kalvo::testing
