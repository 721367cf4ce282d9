/*
 * Makes the runtime's one helper and picks the code domain for loaded content. The iPhone test
 * runs only when the helper is first made, so changing the operating-system setting afterwards
 * does not alter the choice.
 */
#include "core/loader/ApplicationDomainHelper.h"

#include "core/loader/DeviceHelper.h"
#include "platform/value/Runtime.h"

namespace kalvo {

ApplicationDomainHelper& ApplicationDomainHelper::instance() {
    return Runtime::current().lazy<ApplicationDomainHelper>([] {
        return std::make_shared<ApplicationDomainHelper>(DeviceHelper::isIphone() ? ApplicationDomain::currentDomain()
                                                                                  : nullptr);
    });
}

std::shared_ptr<ApplicationDomain> ApplicationDomainHelper::createNewApplicationDomain(
    const std::shared_ptr<ApplicationDomain>& parent) const {
    if (fixed_) return fixed_;
    if (parent) return std::make_shared<ApplicationDomain>(parent);
    return nullptr;
}

}  // namespace kalvo
