#include "model/ShopItem.h"
