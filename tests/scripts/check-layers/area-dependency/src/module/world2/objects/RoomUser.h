#include "module/world2/room/RoomImpl.h"
