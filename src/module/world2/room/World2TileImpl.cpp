/*
 * Supplies a room tile's start values, its link to the inventory info and its check for missing
 * parts.
 */
#include "module/world2/room/World2TileImpl.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

void World2TileImpl::initDefaults() {
    auto origin = std::make_shared<P2D>();
    origin->setX(0);
    origin->setY(0);
    setPosition(origin);
    setType(World2ComponentType::BACKGROUND);
}

void World2TileImpl::setInventoryInfo(std::shared_ptr<InventoryInfo> info) {
    // The old info is unlinked before the new one is stored, so passing the info already held
    // clears its parent and then sets it again.
    if (const auto& previous = inventoryInfo()) previous->setParent(nullptr);
    World2Tile::setInventoryInfo(info);
    if (info) info->setParent(platform::weakOf(this).lock());
}

std::shared_ptr<Array> World2TileImpl::validate() {
    auto problems = makeArray();
    if (!position()) problems->push(Value(Text("position not set")));
    if (!resource()) problems->push(Value(Text("resource not set")));
    return problems;
}

}  // namespace kalvo
