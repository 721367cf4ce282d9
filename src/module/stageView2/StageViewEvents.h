/*
 * Defines the events by which the stage view window reports what the user did, each carrying what
 * its handler needs: rooms on display, a room id, a chosen item or a house name. The mediators
 * subscribe by type string and then cast the event statically to the matching class. A type string
 * must therefore stay bound to one class, and clone() must rebuild that same class with its
 * payload.
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// What the stage view window tells its mediator; PAGE_CHANGE and ROOMS_CHANGE carry the ids of
// the rooms now on display.
class StageViewEvent : public Event {
public:
    static constexpr const char* OPEN_ROOM_CHOOSER = "stageViewOpenRoomChooser";
    static constexpr const char* PAGE_CHANGE = "stageViewPageChange";
    static constexpr const char* ROOMS_CHANGE = "stageViewRoomsChange";
    static constexpr const char* ROOM_MOVED = "stageViewRoomMoved";
    static constexpr const char* ACCEPT_WAITING_ROOM = "stageViewAcceptWaitingRoom";
    static constexpr const char* ADD_ROOM = "stageViewAddRoom";
    static constexpr const char* INVENTORY = "stageViewInventory";
    static constexpr const char* SHARE_CLICK = "stageViewShareClick";
    static constexpr const char* WAITING_ROOM_ANIMATION_END = "stageViewWaitingRoomAnimationEnd";

    // The list is optional and null by default, so a handler of the types without rooms must not
    // count on it.
    explicit StageViewEvent(Text type, std::shared_ptr<ArrayCollection> currentRooms = nullptr)
        : Event(std::move(type), true, true), currentRooms(std::move(currentRooms)) {}
    // The copy shares the room collection with the original instead of duplicating it.
    std::shared_ptr<Event> clone() const override { return std::make_shared<StageViewEvent>(type(), currentRooms); }

    std::shared_ptr<ArrayCollection> currentRooms;
};

class StageViewOpenRoomEvent : public Event {
public:
    static constexpr const char* OPEN_ROOM = "stageViewOpenRoom";
    // The type is fixed by the constructor, so an event of this class cannot travel under another
    // type string.
    explicit StageViewOpenRoomEvent(Text isrn) : Event(Text(OPEN_ROOM), true, true), isrn(std::move(isrn)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<StageViewOpenRoomEvent>(isrn); }
    Text isrn;
};

class StageViewDeleteRoomEvent : public Event {
public:
    static constexpr const char* DELETE_ROOM_SLOT = "stageViewDeleteRoomSlot";
    // The item stays an untyped value; the receiver has to test its kind before using it as a
    // room.
    explicit StageViewDeleteRoomEvent(Value item) : Event(Text(DELETE_ROOM_SLOT), true, true), item(std::move(item)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<StageViewDeleteRoomEvent>(item); }
    // The room description chosen, of whatever kind the strip shows.
    Value item;
};

class StageViewHouseNamingEvent : public Event {
public:
    static constexpr const char* INITIAL_HOUSE_NAMING = "stageViewInitialHouseNaming";
    // Carries the name as it was handed over; trimming and validation are left to the receiver.
    explicit StageViewHouseNamingEvent(Text name)
        : Event(Text(INITIAL_HOUSE_NAMING), true, true), name(std::move(name)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<StageViewHouseNamingEvent>(name); }
    Text name;
};

}  // namespace kalvo
