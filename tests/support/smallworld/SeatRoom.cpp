/*
 * Builds a start room whose furniture can be sat or slept on. Each product goes into the
 * repository first, because the address this returns is what the room's container names as its
 * picture and parts source. The containers are collected in one list, with the optional pieces at
 * its end, and the room is planted from that list in a single last step.
 */
#include "support/smallworld/SeatRoom.h"

#include <string>
#include <utility>

#include "support/world/FurnitureProducts.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

void SeatRoom::plant(TestWorld& world, SmallWorld& small) const {
    auto& repository = small.repositoryService();
    const auto& classes = world.classes();
    constexpr const char* kSeat = FurnitureProducts::kSeatAlias;
    const std::string chair = FurnitureProducts::plantChair(repository, classes);
    // Negative y is up, so (0, -20) lifts the sleeper 20 px above the bed's own point.
    Value sleep =
        typedObject("com.kalvo.domain.World2AvatarSleepContainerPart", {{"sleepPosition", RoomBuilder::point(0, -20)},
                                                                        {"sleepViewpoint", Value(int32_t(2))},
                                                                        {"offset", RoomBuilder::point(0, 0)}});
    const std::string bed =
        FurnitureProducts::plantSeat(repository, classes, "Bed", "com.kalvo.domain.World2BedObject", "BedObject", 80,
                                     40, 0x336699, {FurnitureProducts::seatPart(true), sleep});

    // The item numbers 81 to 84 and the container names differ for each piece, including the
    // optional ones below.
    ValueList containers{
        RoomBuilder::containerCfg("C1", "N", RoomBuilder::inventoryInfo("CHAIR", chair, 81), kChairX, kChairY),
        RoomBuilder::containerCfg("B1", "N", RoomBuilder::inventoryInfo("BED", bed, 82), kBedX, kBedY)};
    // Same alias and object class as a chair; the false leaves the sit position out of its seat
    // part.
    if (brokenChair) {
        const std::string broken =
            FurnitureProducts::plantSeat(repository, classes, "BrokenChair", kSeat, "ChairObject", 40, 40, 0x669933,
                                         {FurnitureProducts::seatPart(false)});
        containers.push_back(
            RoomBuilder::containerCfg("C2", "N", RoomBuilder::inventoryInfo("BROKEN", broken, 83), kBrokenX, kBrokenY));
    }
    if (basket) {
        const std::string uri = FurnitureProducts::plantSeat(repository, classes, "Basket", kSeat, "PetChairObject", 30,
                                                             20, 0xCC9966, {FurnitureProducts::seatPart(true)});
        // The basket at (400, 180) and the broken chair at (400, 420) stand midway between chair
        // and bed (x 250 and 550), 120 px to either side of their row at y 300.
        containers.push_back(
            RoomBuilder::containerCfg("P1", "N", RoomBuilder::inventoryInfo("BASKET", uri, 84), kBasketX, kBasketY));
    }
    small.plantStartRoom(std::move(containers));
}

}  // namespace kalvo::testing
