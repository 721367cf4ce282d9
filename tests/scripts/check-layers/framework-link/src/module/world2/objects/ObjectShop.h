#include "framework/shop/IShop.h"
