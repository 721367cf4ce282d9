#include "support/world/PlantedRoom.h"

#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

void plantRoom(TestWorld& world, RoomManagementService& rooms, RepositoryService& repository, const PlantedRoom& room) {
    rooms.setRoom(room.info);
    Value file = room.file;
    if (file.isUndefined()) {
        std::optional<std::vector<std::string>> names;
        if (!room.bundles.empty()) {
            names.emplace();
            for (const auto& b : room.bundles) names->push_back(b.name);
        }
        file = RoomBuilder::plainRoom(RoomBuilder::rectangle(100, 100, 600, 400), room.defaultPosition, names);
    }
    repository.put(room.fileName(), RoomBuilder::bytes(file, world.classes()));
    for (const auto& b : room.bundles) repository.putPropertyBundle(b.name, room.domain, b.entries);
}

}  // namespace kalvo::testing
