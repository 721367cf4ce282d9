#pragma once

#include "framework/avatarShop/controller/IShopAvatarController.h"

namespace kalvo {

// What the pet shop's window asks of its controller beside the shared operations: the pet to dress.
class IShopPetController : public virtual IBaseShopAvatarController {
public:
    virtual void setPetProfileId(Text petProfileId) = 0;
};

}  // namespace kalvo
