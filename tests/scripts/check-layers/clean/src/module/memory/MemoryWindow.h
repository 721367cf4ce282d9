#include "framework/games/GameWindow.h"
#include "framework/shop/model/ShopItem.h"
