// The room interfaces that call interfaces name by forward declaration only: their bridges
// convert between them and values.

#include "callproxy/TypeBridge.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Room.api.h"
#include "domain/room/RoomDescriptionInterfaces.h"
#include "domain/room/RoomItemInterfaces.h"
#include "domain/room/RoomObjects.api.h"

namespace kalvo {

namespace {

[[maybe_unused]] const bool kBridgesRegistered =
    (TypeBridges::registerType<IWorldBaseAvatar>("kalvo::IWorldBaseAvatar"),
     TypeBridges::registerType<IWorld2ObjectContainer>("kalvo::IWorld2ObjectContainer"),
     TypeBridges::registerType<IWorld2AvatarContainerPart>("kalvo::IWorld2AvatarContainerPart"),
     TypeBridges::registerType<IGameInfo>("kalvo::IGameInfo"),
     TypeBridges::registerType<IStageViewBaseRoomDescription>("kalvo::IStageViewBaseRoomDescription"),
     TypeBridges::registerType<IWorld2Room>("kalvo::IWorld2Room"), true);

}  // namespace

}  // namespace kalvo
