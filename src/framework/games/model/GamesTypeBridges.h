#pragma once

namespace kalvo {

class TypeBridges;

// The games' classes that call interfaces hand out (the session watcher of offerGame).
void registerGamesTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
