#include "framework/shop/model/ShopItem.h"
#include "creatorAvatar/view/IAvatarView.h"
