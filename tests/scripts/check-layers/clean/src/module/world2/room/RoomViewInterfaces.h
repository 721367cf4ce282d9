#include "domain/room/Room.gen.h"
