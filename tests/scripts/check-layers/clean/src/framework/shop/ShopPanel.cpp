#include "ShopPanel.h"
