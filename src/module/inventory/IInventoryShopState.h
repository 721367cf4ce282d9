#pragma once

// The shop state lives with the shops' shared core, so the shop framework reads it without
// reaching into the inventory.
#include "core/shop/IInventoryShopState.h"
