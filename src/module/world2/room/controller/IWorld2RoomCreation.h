#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo {

class ILineItem;

// What the world controller asks of one user room creation: each call makes one room on the
// server and answers the responder once, with the new room's description (or the id of a room
// the user already has) as result, or with a fault. One creation object serves one request.
class IWorld2RoomCreation {
public:
    virtual ~IWorld2RoomCreation() = default;
    // The user's first room.
    virtual void createInitialUserRoom(std::shared_ptr<IResponder> responder, uint32_t slot) = 0;
    // A room from a room line item the user owns, furnished with the interior line items.
    virtual void createRoomFromLineItem(std::shared_ptr<ILineItem> lineItem, std::shared_ptr<Array> interiorLineItems,
                                        std::shared_ptr<IResponder> responder, uint32_t slot, int32_t x, int32_t y) = 0;
    // The room the server holds ready for the user.
    virtual void acceptRoom(std::shared_ptr<IResponder> responder, uint32_t slot, int32_t x, int32_t y) = 0;
};

// Makes the creation object for one request; null when rooms cannot be created.
using World2RoomCreationProvider = std::function<std::shared_ptr<IWorld2RoomCreation>()>;

}  // namespace kalvo
