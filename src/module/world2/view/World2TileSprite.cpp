/*
 * Ties a sprite to one room tile. make builds the sprite and passes the tile on through setTile,
 * so a sprite from make has its tile before the caller sees it.
 */
#include "module/world2/view/World2TileSprite.h"

#include "domain/room/Room.gen.h"
#include "module/world2/room/World2RoomImpl.h"

namespace kalvo {

const ClassInfo& World2TileSprite::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "World2TileSprite", .base = &Sprite::classInfoStatic()});
    return info;
}

std::shared_ptr<World2TileSprite> World2TileSprite::make(std::shared_ptr<World2Tile> tile) {
    auto display = std::make_shared<World2TileSprite>();
    display->setTile(std::move(tile));
    return display;
}

World2TileSprite::World2TileSprite() = default;
World2TileSprite::~World2TileSprite() = default;

// Replaces the tile and does nothing else: no load starts here, and a null tile is stored as it
// is.
void World2TileSprite::setTile(std::shared_ptr<World2Tile> tile) {
    tile_ = std::move(tile);
}

void World2TileSprite::dispose() {}
void World2TileSprite::resourceChanged() {}
void World2TileSprite::positionChanged() {}
void World2TileSprite::load() {}
void World2TileSprite::loadComplete(const std::shared_ptr<Loader>&) {}
void World2TileSprite::releaseLoad() {}
void World2TileSprite::detach() {}

}  // namespace kalvo
