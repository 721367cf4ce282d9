#include "module/world2/room/RoomTemplatePicture.h"
#include "module/world2/room/World2RoomCreation.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/WorldController.h"
#include "platform/value/Runtime.h"

namespace kalvo {

// Called by the library's register function (declared there): user rooms are made by the room
// creation; saved rooms without a drawable view take the template's picture.
void installRoomCreation(Runtime&) {
    WorldController::setRoomCreationProvider([] { return std::make_shared<World2RoomCreation>(); });
    World2RoomImpl::setFallBackPictureLoader(&RoomTemplatePicture::load);
}

}  // namespace kalvo
