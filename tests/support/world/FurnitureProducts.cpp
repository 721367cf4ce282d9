/*
 * Builds furniture products out of typed values and stores them, with their pictures, in the
 * repository. Each plant method makes its picture part through picturePart, wraps it in an object
 * with a position and a frontier, adds that object as a facing and hands the product to
 * plantProduct. Seats of all kinds go through plantSeat, which plantChair calls with fixed values.
 */
#include "support/world/FurnitureProducts.h"

#include <string_view>
#include <utility>
#include <vector>

#include "support/PictureBytes.h"
#include "support/world/PlantedProduct.h"
#include "support/world/RoomBuilder.h"
#include "support/world/RoomPictures.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

// The picture of one facing, standing on the item's place: a shaded box in the item's colour.
Value picturePart(RepositoryService& repository, const std::string& name, const std::string& facing, int w, int h,
                  uint32_t rgb, RoomPictures::Shape shape = RoomPictures::Shape::Box) {
    const std::string picture = "resource:/Products/" + name + "/" + facing + ".png";
    const auto png = makePng(w, h, RoomPictures::furniture(w, h, rgb, shape));
    repository.put(picture, std::string(png.begin(), png.end()));
    // The offset puts the middle of the picture's lower edge on the item's place: a 60 x 40
    // picture gets (-30, -40) and so covers x from -30 to 30 and y from -40 to 0.
    return typedObject("com.kalvo.domain.World2Part",
                       {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                        {"offset", RoomBuilder::point(-w / 2.0, -h)}});
}

}  // namespace

std::string FurnitureProducts::plantLamp(RepositoryService& repository, const platform::ClassRegistry& classes) {
    PlantedProduct lamp;
    lamp.uri = kLamp;
    // Half of 60 is 30, so the frontier runs from (-30, 0) to (30, 0), exactly along the picture's
    // foot.
    constexpr double half = kLampWidth / 2.0;
    for (const char* facing : {"N", "E", "W"}) {
        // Each facing stores a picture of its own, though "E" and "W" look the same: only "N"
        // takes the other colour.
        Value part = picturePart(repository, "Lamp", facing, kLampWidth, kLampHeight,
                                 facing[0] == 'N' ? kLampNorth : kLampTurned, RoomPictures::Shape::Lamp);
        Value object =
            typedObject("com.kalvo.domain.World2Object",
                        {{"uid", Value(Text("A"))},
                         {"type", Value(Text("Object"))},
                         {"position", RoomBuilder::point(0, 0)},
                         {"children", RoomBuilder::list({part})},
                         {"frontier", RoomBuilder::list({RoomBuilder::point(-half, 0), RoomBuilder::point(half, 0)})}});
        lamp.facings.push_back({facing, {object}, 0, 0});
    }
    plantProduct(repository, classes, lamp);
    return lamp.uri;
}

std::string FurnitureProducts::plantDoor(RepositoryService& repository, const platform::ClassRegistry& classes,
                                         const std::string& destination) {
    PlantedProduct door;
    door.uri = kDoor;
    // These give 30, 40 and 40. The area below starts at the picture's upper left corner, (-30,
    // -40), goes along its top and down to (30, 0), widens to (40, 0), runs round the step by (40,
    // 40) and (-40, 40), and comes back through (-40, 0) to (-30, 0). The corners must stay in
    // this order for the outline not to cross itself.
    constexpr double half = kDoorWidth / 2.0, h = kDoorHeight, step = kDoorstepWidth / 2.0;
    auto corner = [](double x, double y) { return RoomBuilder::point(x, y); };
    Value object = typedObject(
        "com.kalvo.domain.World2LinkObject",
        {{"uid", Value(Text("D"))},
         {"type", Value(Text("DoorObject"))},
         {"destroom", Value(Text(destination))},
         {"position", RoomBuilder::point(0, 0)},
         {"children", RoomBuilder::list({picturePart(repository, "Door", "N", kDoorWidth, kDoorHeight, kDoorColour,
                                                     RoomPictures::Shape::Door)})},
         // The picture and its doorstep in front of it, as deep as the door is high and a little
         // wider, so that a press on the door from anywhere in front ends on the step.
         {"area", RoomBuilder::list({corner(-half, -h), corner(half, -h), corner(half, 0), corner(step, 0),
                                     corner(step, h), corner(-step, h), corner(-step, 0), corner(-half, 0)})},
         {"frontier", RoomBuilder::list({corner(-half, 0), corner(half, 0)})}});
    // The door stands against the wall: its footprint lies behind its foot and leaves the step free.
    door.facings.push_back({"N", {object}, 0, 0, RoomBuilder::rectangle(-20, -20, 40, 20)});
    plantProduct(repository, classes, door);
    return door.uri;
}

Value FurnitureProducts::seatPart(bool withSitPosition) {
    // Positions are relative to the seat, with y growing downwards: (0, 20) lies in front of it.
    std::vector<std::pair<const char*, Value>> members{{"standPosition", RoomBuilder::point(0, 20)},
                                                       {"standViewpoint", Value(int32_t(3))},
                                                       {"sitViewpoint", Value(int32_t(3))},
                                                       {"offset", RoomBuilder::point(0, 0)}};
    // The member is present in both cases; without a sit position it holds an explicit null
    // instead of being left out.
    members.emplace_back("sitPosition", withSitPosition ? RoomBuilder::point(0, -10) : Value::null());
    return typedObject("com.kalvo.domain.World2AvatarContainerPart", std::move(members));
}

std::string FurnitureProducts::plantSeat(RepositoryService& repository, const platform::ClassRegistry& classes,
                                         const std::string& name, const char* alias, const char* type, int w, int h,
                                         uint32_t rgb, ValueList parts, Value properties) {
    // Compared as a string_view because == on two char pointers would compare addresses, not text.
    const bool chair = std::string_view(type) == "ChairObject";
    // The picture goes in front of the caller's parts, so it is the first child. parts was taken
    // by value, so the caller's list does not change.
    parts.insert(parts.begin(), picturePart(repository, name, "N", w, h, rgb,
                                            chair ? RoomPictures::Shape::Chair : RoomPictures::Shape::Box));
    PlantedProduct product;
    // The same name forms the picture's path in picturePart, so planting a second seat under a
    // name already used writes to the same addresses.
    product.uri = "object:/Products/" + name;
    // A vector rather than a fixed list, since the properties member may follow. The frontier is
    // 80 wide whatever w is: for the 40 wide chair it reaches 20 beyond the picture on each side.
    std::vector<std::pair<const char*, Value>> fields = {
        {"uid", Value(Text("S"))},
        {"type", Value(Text(type))},
        {"position", RoomBuilder::point(0, 0)},
        {"children", RoomBuilder::list(std::move(parts))},
        {"frontier", RoomBuilder::list({RoomBuilder::point(-40, 0), RoomBuilder::point(40, 0)})}};
    // A null value leaves the member out altogether, unlike sitPosition in seatPart.
    if (!properties.isNull()) fields.emplace_back("properties", std::move(properties));
    product.facings.push_back({"N", {typedObject(alias, fields)}, 0, 0});
    plantProduct(repository, classes, product);
    return product.uri;
}

std::string FurnitureProducts::plantChair(RepositoryService& repository, const platform::ClassRegistry& classes) {
    // The 40 x 40 picture gets the offset (-20, -40), and the type "ChairObject" selects the chair
    // shape.
    return plantSeat(repository, classes, "Chair", kSeatAlias, "ChairObject", kChairSide, kChairSide, kChairColour,
                     {seatPart(true)});
}

}  // namespace kalvo::testing
