#include "framework/games/GameWindow.h"
#include "framework/shop/model/ShopItem.h"
#include <vector>
#include <framework/games/IGame.h>
