#pragma once

#include <memory>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/RoomPictures.h"
#include "support/world/RoomVisitor.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::testing {

// The run's start room: the small world's start room "1-3100-0" planted again, furnished from the
// catalogue's furniture (a chair "C1", a lamp "L1" facing "N" and a door "D1" to the user's own
// room) and the coin machine, with a second user, Bobba (one of the small world's looks), standing
// in it. Bobba's profile has an age, the mini profile's texts, four badges (in the order ONEOFF,
// SILVER, MANUAL, GOLD, so his window shows them sorted) and a group.
struct LivingRoom {
    // The floor is a band in front of the furniture, (240, 230) to (560, 330), around the own
    // avatar's first place (400, 300): wherever its first walk leads, the view need not scroll,
    // and it stands in front of no item.
    // A path as wide as the doorstep leads from the band up to the door's foot, so that a press on
    // the door walks the figure onto its doorstep from anywhere on the band: the walk ends a fifth
    // of the way from the door back to the figure, which lies on the step wherever she stands.
    static constexpr double kFloorLeft = 240, kFloorTop = 230, kFloorWidth = 320, kFloorHeight = 100;
    static constexpr double kChairX = 150, kChairY = 200;
    static constexpr double kLampX = 650, kLampY = 200;
    static constexpr double kDoorX = 400, kDoorY = 70;
    static constexpr double kPathWidth = FurnitureProducts::kDoorstepWidth;
    // The walkable floor: the band and the path to the door.
    static ValueList floor();
    static constexpr int32_t kVisitorId = 1002;
    static constexpr const char* kVisitorName = "Bobba";
    // Where the visitor stands at first, and where its walks lead it in turn: either side of the
    // floor, where the own avatar never stands in front of it.
    static constexpr double kVisitorX = 600, kVisitorY = 300;
    static constexpr double kAwayX = 200, kAwayY = 260;
    static constexpr const char* kVisitorLine = "Hi! Have you seen the new lamp?";
    static constexpr uint32_t kVisitorAge = 24;
    static constexpr const char* kVisitorAboutMe =
        "<P><FONT SIZE=\"72\">Hi, I am <B>Bobba</B>.</FONT> I live on the Small square.</P>";
    static constexpr const char* kVisitorGroup = "square-dancers";

    // The room's background: a papered wall behind the door, whose skirting board ends just below
    // the door's foot, and a floor of diamond tiles under the rest of the furniture and the figures.
    static RoomPictures::Look look() { return {.wallBottom = kDoorY + 2}; }
    // The user's own room behind the door: a darker, warmer wall and a wooden floor, the wall high above
    // the place where the user comes in.
    static RoomPictures::Look ownRoomLook() {
        return {.wallBottom = 160,
                .paper = 0x9C6B4E,
                .paperStripe = 0x8A5C42,
                .skirtingBoard = 0x4A3020,
                .floorLight = 0xC79A66,
                .floorDark = 0xA6784A,
                .grout = 0x7E5A38};
    }
    // Draws the start room's and the own room's tiles as their walls and floors.
    static void paintWallsAndFloor(RepositoryService& repository);

    // The visitor's badges as the profile service holds them: ONEOFF, SILVER, MANUAL, GOLD.
    static std::vector<ProfileService::Badge> visitorBadges();
    // Plants the room and adds the visitor to the profiles and the room.
    static std::unique_ptr<RoomVisitor> plant(TestWorld& world, SmallWorld& small);
    // Where the visitor's next walk leads from where it stands: to the other of its two spots.
    static std::pair<double, double> nextSpot(const RoomVisitor& visitor);
};

}  // namespace kalvo::testing
