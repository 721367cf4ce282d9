#include "domain/room/RoomUpdateMoves.h"

#include <unordered_set>

#include "domain/room/Geometry.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// The owned-item id a link or a move report carries, read by name: both are catalogue values.
int32_t lineItemIdOf(const Value& v) {
    if (!v.isObject() || !v.asObject()) return 0;
    return toInt32(v.asObject()->get("lineItemId"));
}

}  // namespace

std::size_t RoomUpdateMoves::removeMovedContainers(World2RoomCfg& config, const ArrayCollection& lineItemMoveInfos) {
    std::unordered_set<int32_t> moved;
    for (const Value& info : lineItemMoveInfos.items())
        if (int32_t id = lineItemIdOf(info); id > 0) moved.insert(id);
    const auto& containers = config.objects();
    if (moved.empty() || !containers) return 0;
    std::size_t removed = 0;
    for (std::size_t i = containers->length(); i-- > 0;) {
        auto record = containers->getItemAt(i).as<World2ObjectContainerCfg>();
        if (!record) continue;
        // Read through the record's reflection: the link's class belongs to the catalogue.
        if (moved.count(lineItemIdOf(record->get("inventoryInfo")))) {
            containers->removeItemAt(i);
            ++removed;
        }
    }
    return removed;
}

}  // namespace kalvo
