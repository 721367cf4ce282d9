/*
 * Registers GameWatcher with the given type bridges, under the name "kalvo::GameWatcher".
 */
#include "module/games/GamesTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "module/games/GameWatcher.h"

namespace kalvo {

void registerGamesTypeBridges(TypeBridges& bridges) {
    bridges.registerType<GameWatcher>("kalvo::GameWatcher");
}

}  // namespace kalvo
