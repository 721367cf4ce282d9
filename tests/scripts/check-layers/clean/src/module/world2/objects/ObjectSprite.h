#include "module/world2/pathfinding/IPathFinder.h"
