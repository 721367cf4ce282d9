/*
 * Makes GameWatcher known to the given type bridges under the name "kalvo::GameWatcher".
 */
#include "framework/games/GamesTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "framework/games/GameWatcher.h"

namespace kalvo {

void registerGamesTypeBridges(TypeBridges& bridges) {
    bridges.registerType<GameWatcher>("kalvo::GameWatcher");
}

}  // namespace kalvo
