/*
 * Builds the gift shop module's class list from the generated member classes through
 * memberClassList().
 */
#include "module/giftShop/KalvoFlexModuleGiftShop.h"

#include "module/giftShop/GiftShopClientClasses.gen.h"

namespace kalvo::giftShop {

std::vector<const ClassInfo*> KalvoFlexModuleGiftShop::getClassList() const {
    return memberClassList(GiftShopClientClasses::memberClasses());
}

}  // namespace kalvo::giftShop
