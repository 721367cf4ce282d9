/*
 * Builds the module's class list from the generated member classes by way of memberClassList.
 */
#include "module/dailyBonus/KalvoModuleDailyBonus.h"

#include "module/dailyBonus/DailyBonusClientClasses.gen.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleDailyBonus::getClassList() const {
    return memberClassList(DailyBonusClientClasses::memberClasses());
}

}  // namespace kalvo
