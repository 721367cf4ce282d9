/*
 * Binds the GameWatcher type to its qualified name in the given bridge table.
 */
#include "framework/games/model/GamesTypeBridges.h"

#include "callproxy/TypeBridge.h"
#include "framework/games/model/GameWatcher.h"

namespace kalvo {

void registerGamesTypeBridges(TypeBridges& bridges) {
    bridges.registerType<GameWatcher>("kalvo::GameWatcher");
}

}  // namespace kalvo
