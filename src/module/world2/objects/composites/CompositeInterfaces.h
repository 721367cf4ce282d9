#pragma once

#include <memory>
#include <string_view>

#include "domain/room/RoomObjects.gen.h"
#include "platform/display/DisplayObject.h"
#include "runtime/mvc/IContextFacade.h"

// How the behaviours that join a room object's context (its composites, in every area) reach the
// object, its display and the room around it.
namespace kalvo::composites {

// The room object of an object context (its "Model"), or none.
std::shared_ptr<World2Object> objectOf(const std::shared_ptr<IContextFacade>& context);
// The object's display: the view of the context's "Mediator", or none.
std::shared_ptr<DisplayObject> objectViewOf(const std::shared_ptr<IContextFacade>& context);
// The room's view around the object: the view of the "Mediator" of the context of the room that
// holds the object's container, or none.
std::shared_ptr<DisplayObject> roomViewOf(const World2Object& object);
// True when the object stands in a container that belongs to a room with a room id.
bool inLiveRoom(const World2Object& object);
// Registers or unregisters the context on the world bus for a call name; nothing without the bus.
void watchBus(const std::shared_ptr<IContextFacade>& context, std::string_view name, bool on);

}  // namespace kalvo::composites
