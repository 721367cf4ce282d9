// The room interfaces that call interfaces name by forward declaration only: their bridges
// convert between them and values.

#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/AvatarInterfaces.h"
#include "domain/room/Room.api.h"
#include "domain/room/RoomDescriptionInterfaces.h"
#include "domain/room/RoomItemInterfaces.h"
#include "domain/room/RoomObjects.api.h"

namespace kalvo {

void registerRoomTypeBridges(TypeBridges& bridges) {
    bridges.registerType<IWorldBaseAvatar>("kalvo::IWorldBaseAvatar");
    bridges.registerType<IWorld2ObjectContainer>("kalvo::IWorld2ObjectContainer");
    bridges.registerType<IWorld2AvatarContainerPart>("kalvo::IWorld2AvatarContainerPart");
    bridges.registerType<IGameInfo>("kalvo::IGameInfo");
    bridges.registerType<IStageViewBaseRoomDescription>("kalvo::IStageViewBaseRoomDescription");
    bridges.registerType<IWorld2Room>("kalvo::IWorld2Room");
}

}  // namespace kalvo
