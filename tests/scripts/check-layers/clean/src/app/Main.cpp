#include "module/world2/room/RoomImpl.h"
#include "framework/shop/ShopPanel.h"
