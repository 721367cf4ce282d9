#include "RoomImpl.h"
