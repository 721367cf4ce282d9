#include "module/billingV2/KalvoFlexModuleBilling.h"

#include "module/billingV2/controller/BillingMediator.h"

namespace kalvo::billing {

std::vector<const ClassInfo*> KalvoFlexModuleBilling::getClassList() const {
    return {&BillingMediator::classInfoStatic()};
}

}  // namespace kalvo::billing
