#pragma once

#include <array>
#include <string>
#include <string_view>

#include "callproxy/Contexts.gen.h"

namespace kalvo {

// The members that the context declarations give the contexts of rooms, room objects, avatars
// and item editing, by context type, each under its member name. The models join these contexts
// from code as "Model" (the room, the object, the avatar, the edited container's proxy), so the
// declarations add only the views and behaviours. The classes are the client's own, made by
// qualified name; a context holds each member name at most once.
struct DeclaredWorldMember {
    std::string_view contextType;
    std::string_view memberName;
    std::string_view className;
};

// An event script of a context type: run when event reaches a context of that type in state.
struct DeclaredWorldScript {
    std::string_view contextType;
    std::string_view state;
    std::string_view event;
    std::string_view script;
};

struct DeclaredWorldMembers {
    static constexpr std::string_view PACKAGE = "com.kalvo.world2::";

    // The object types whose contexts the declarations know: each type string the client's object
    // kinds write, and the pet basket, a chair by another type.
    static constexpr std::array<std::string_view, 12> objectTypes = {
        "Object",         "PersistableObject", "MicrophoneObject", "RouletteObject", "InteractiveObject",
        "ChairObject",    "PetChairObject",    "BedObject",        "DoorObject",     "UserDoorObject",
        "HttpLinkObject", "UserImageObject"};

    // All entries of one context type make one declaration, in the order they stand here.
    // Every object type also gets the watcher that tells the object when its room enters and
    // leaves edit mode; only own rooms ever enter it.
    static constexpr auto all = std::to_array<DeclaredWorldMember>({
        {contexts::World2Room, "Mediator", "com.kalvo.world2::World2RoomMediator"},
        {"com.kalvo.world2::Object", "Mediator", "com.kalvo.world2::World2ObjectMediator"},
        {"com.kalvo.world2::Object", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::PersistableObject", "Mediator", "com.kalvo.world2::World2ObjectMediator"},
        {"com.kalvo.world2::PersistableObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        // Clicks on click-counter objects go to their manager.
        {"com.kalvo.world2::PersistableObject", "MAVClickComposite", "com.kalvo.world2::MAVClickMediator"},
        // Pointing at and clicking functional items go to their manager.
        {"com.kalvo.world2::PersistableObject", "HLOComposite", "com.kalvo.world2::HLOPointerMediator"},
        {"com.kalvo.world2::MicrophoneObject", "Mediator", "com.kalvo.world2::World2MicroPhoneMediator"},
        {"com.kalvo.world2::MicrophoneObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::RouletteObject", "Mediator", "com.kalvo.world2::World2ObjectMediator"},
        {"com.kalvo.world2::RouletteObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::InteractiveObject", "Mediator", "com.kalvo.world2::World2InteractiveObjectMediator"},
        {"com.kalvo.world2::InteractiveObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        // A chair's view is a chair view: its seat takes clicks.
        {"com.kalvo.world2::ChairObject", "Mediator", "com.kalvo.world2::World2ChairObjectMediator"},
        {"com.kalvo.world2::ChairObject", "SeatComposite", "com.kalvo.world2::InteractiveSeatMediator"},
        {"com.kalvo.world2::ChairObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::PetChairObject", "Mediator", "com.kalvo.world2::World2ChairObjectMediator"},
        {"com.kalvo.world2::PetChairObject", "SeatComposite", "com.kalvo.world2::InteractiveSeatMediator"},
        {"com.kalvo.world2::PetChairObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        // A bed takes clicks through its bed behaviour; its seat behaviour stands the sleeper up
        // when the room editor moves the bed.
        {"com.kalvo.world2::BedObject", "Mediator", "com.kalvo.world2::World2BedObjectMediator"},
        {"com.kalvo.world2::BedObject", "SeatComposite", "com.kalvo.world2::SeatMediator"},
        {"com.kalvo.world2::BedObject", "BedComposite", "com.kalvo.world2::InteractiveBedMediator"},
        {"com.kalvo.world2::BedObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        // Doors tell their area when the own avatar walks in (the scripts below lead on).
        {"com.kalvo.world2::DoorObject", "Mediator", "com.kalvo.world2::World2DoorObjectMediator"},
        {"com.kalvo.world2::DoorObject", "AreaComposite", "com.kalvo.world2::AreaMediator"},
        {"com.kalvo.world2::DoorObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::UserDoorObject", "Mediator", "com.kalvo.world2::World2DoorObjectMediator"},
        {"com.kalvo.world2::UserDoorObject", "AreaComposite", "com.kalvo.world2::AreaMediator"},
        {"com.kalvo.world2::UserDoorObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::HttpLinkObject", "Mediator", "com.kalvo.world2::World2HttpLinkObjectMediator"},
        {"com.kalvo.world2::HttpLinkObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        {"com.kalvo.world2::UserImageObject", "Mediator", "com.kalvo.world2::World2UserImageObjectMediator"},
        {"com.kalvo.world2::UserImageObject", "World2UserRoomEditingStateWatcherMediator",
         "com.kalvo.world2::World2UserRoomEditingStateWatcherMediator"},
        // A user's avatar is drawn by the avatar view; the signed-in user's own by the own view
        // (ownAvatarView, chosen by the declaration's script); a pet's by the pet view.
        {"com.kalvo.world2::Avatar", "World2AvatarMediator", "com.kalvo.world2::World2AvatarMediator"},
        {"com.kalvo.world2::Avatar", "OverlayMediator", "com.kalvo.world2::OverlayMediator"},
        {"com.kalvo.world2::Pet", "World2AvatarMediator", "com.kalvo.world2::World2PetMediator"},
        {"com.kalvo.world2::Pet", "OverlayMediator", "com.kalvo.world2::PetOverlayMediator"},
        {contexts::ContainerEditor, "ObjectEditing", "com.kalvo.world2::World2ObjectContainerEditingMediator"},
    });

    // The scripts the declarations give. Object contexts reach "complete" once their display has
    // completed; a door leads on when the own avatar stops in its area.
    // A pet that the client controls acts on its controller's events: at each tick it mostly
    // wanders (toward its owner when the owner is there) and now and then rests in a basket, or
    // lies down where it is without one; it greets its owner on entering, plays the tricks it is
    // asked for and eats what it is fed.
    static constexpr auto scripts = std::to_array<DeclaredWorldScript>({
        {"com.kalvo.world2::DoorObject", "complete", "areaMatched", "(enterDestination)"},
        {"com.kalvo.world2::UserDoorObject", "complete", "areaMatched", "(enterDestination)"},
        {"com.kalvo.world2::Pet", "initialized", "tick",
         "(if (chance 0.75) (call \"walkToRandom\") (call \"basket\"))"},
        {"com.kalvo.world2::Pet", "initialized", "greetUser", "(call \"comeHere\")"},
        {"com.kalvo.world2::Pet", "initialized", "down", "(call \"lie\")"},
        {"com.kalvo.world2::Pet", "initialized", "sit", "(call \"sit\")"},
        {"com.kalvo.world2::Pet", "initialized", "walk", "(call \"walkToRandom\")"},
        {"com.kalvo.world2::Pet", "initialized", "comeHere", "(call \"comeHere\")"},
        {"com.kalvo.world2::Pet", "initialized", "playDead", "(call \"playDead\")"},
        {"com.kalvo.world2::Pet", "initialized", "basket", "(call \"basket\")"},
        {"com.kalvo.world2::Pet", "initialized", "beg", "(call \"beg\")"},
        {"com.kalvo.world2::Pet", "initialized", "speak", "(call \"beg\")"},
        {"com.kalvo.world2::Pet", "initialized", "jump", "(call \"jump\")"},
        {"com.kalvo.world2::Pet", "initialized", "dance", "(call \"dance\")"},
        {"com.kalvo.world2::Pet", "initialized", "eat", "(call \"eat\")"},
    });

    // What the own avatar's context gets in place of the avatar view.
    static constexpr DeclaredWorldMember ownAvatarView = {"com.kalvo.world2::Avatar", "World2AvatarMediator",
                                                          "com.kalvo.world2::World2OwnAvatarMediator"};

    // What the own avatar's context gets in place of the avatar overlay.
    static constexpr DeclaredWorldMember ownAvatarOverlay = {"com.kalvo.world2::Avatar", "OverlayMediator",
                                                             "com.kalvo.world2::OwnOverlayMediator"};

    // The declaration script that adds a member: the avatar view and overlay ask "isOwnAvatar"
    // first.
    static std::string memberScript(const DeclaredWorldMember& m) {
        const std::string add = "(add \"" + std::string(m.className) + "\")";
        for (const DeclaredWorldMember& own : {ownAvatarView, ownAvatarOverlay})
            if (m.contextType == own.contextType && m.memberName == own.memberName)
                return "(if (isOwnAvatar) (add \"" + std::string(own.className) + "\") " + add + ")";
        return add;
    }
};

}  // namespace kalvo
