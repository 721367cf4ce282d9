#include "module/dailyBonus/KalvoModuleDailyBonus.h"

#include "module/dailyBonus/DailyBonusMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleDailyBonus::getClassList() const {
    return {&DailyBonusMediator::classInfoStatic()};
}

}  // namespace kalvo
