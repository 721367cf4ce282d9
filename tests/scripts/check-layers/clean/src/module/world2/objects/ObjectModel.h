#include "module/world2/pathfinding/TileMap.h"
