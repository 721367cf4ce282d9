#include "framework/shop/ShopPanel.h"
