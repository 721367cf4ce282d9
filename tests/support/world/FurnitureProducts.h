#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"

namespace kalvo::platform {
class ClassRegistry;
}

namespace kalvo::testing {

class RepositoryService;

// The furniture of the test world's catalogue: products "object:/Products/<name>" (see
// PlantedProduct) whose facings each hold one object drawn by one picture standing on the item's
// place, the picture at "resource:/Products/<name>/<facing>.png": a box shaded in the tones of the
// item's colour (RoomPictures::furniture), its front in the colour itself. Each call stores the
// product and gives its name.
struct FurnitureProducts {
    // The lamp: facings "N", "E" and "W" of one plain object "A", each a 60 x 40 picture, red
    // facing "N" and green facing "E" and "W".
    static constexpr const char* kLamp = "object:/Products/Lamp";
    static constexpr uint32_t kLampNorth = 0xCC2222, kLampTurned = 0x22CC22;
    static constexpr int kLampWidth = 60, kLampHeight = 40;
    static std::string plantLamp(RepositoryService& repository, const platform::ClassRegistry& classes);

    // The door: facing "N" of one link object "D" leading to destination, a 60 x 40 picture whose
    // walk-in area covers the picture and the doorstep in front of it (80 wide, 40 deep).
    static constexpr const char* kDoor = "object:/Products/Door";
    static constexpr uint32_t kDoorColour = 0x885522;
    static constexpr int kDoorWidth = 60, kDoorHeight = 40;
    static constexpr int kDoorstepWidth = 80;
    static std::string plantDoor(RepositoryService& repository, const platform::ClassRegistry& classes,
                                 const std::string& destination);

    // A seat: facing "N" of one object "S" of the class alias and type, a w x h picture of colour
    // rgb, with the parts after the picture, a frontier 80 wide and the object's properties (none
    // where null).
    static std::string plantSeat(RepositoryService& repository, const platform::ClassRegistry& classes,
                                 const std::string& name, const char* alias, const char* type, int w, int h,
                                 uint32_t rgb, ValueList parts, Value properties = Value());
    // A seat part: standing 20 px in front of the seat, sitting 10 px up (none without
    // withSitPosition), facing east.
    static Value seatPart(bool withSitPosition = true);
    // The chair "object:/Products/Chair": a seat object with one seat part, a 40 x 40 picture.
    static constexpr uint32_t kChairColour = 0x996633;
    static constexpr int kChairSide = 40;
    static std::string plantChair(RepositoryService& repository, const platform::ClassRegistry& classes);
    static constexpr const char* kSeatAlias = "com.kalvo.domain.World2SeatObject";
};

}  // namespace kalvo::testing
