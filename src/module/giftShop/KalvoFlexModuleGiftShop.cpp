#include "module/giftShop/KalvoFlexModuleGiftShop.h"

#include "module/giftShop/GiftShopMediator.h"
#include "module/giftShop/PetGiftShopMediator.h"

namespace kalvo::giftShop {

std::vector<const ClassInfo*> KalvoFlexModuleGiftShop::getClassList() const {
    return {&GiftShopMediator::classInfoStatic(), &PetGiftShopMediator::classInfoStatic()};
}

}  // namespace kalvo::giftShop
