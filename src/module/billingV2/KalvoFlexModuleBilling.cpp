#include "module/billingV2/KalvoFlexModuleBilling.h"

#include "module/billingV2/controller/BillingMediator.h"
#include "platform/value/Runtime.h"

namespace kalvo::billing {

std::vector<const ClassInfo*> KalvoFlexModuleBilling::getClassList() const {
    // The VIP dialog's control is a feature of its own: it joins by name where the client has it
    // (none where it is not built in).
    const auto& classes = Runtime::current().classes();
    return {&BillingMediator::classInfoStatic(), classes.findClass(PREMIUM_MEMBERSHIP_MEDIATOR),
            classes.findClass(AIR_PREMIUM_MEMBERSHIP_MEDIATOR)};
}

}  // namespace kalvo::billing
