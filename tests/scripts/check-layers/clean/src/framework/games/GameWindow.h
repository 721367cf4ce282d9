#include "framework/shop/model/ShopItem.h"
#include "framework/creatorAvatar/view/IAvatarView.h"
