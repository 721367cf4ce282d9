#include "module/world2/room/RoomViewInterfaces.h"
