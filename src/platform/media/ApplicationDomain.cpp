#include "platform/media/ApplicationDomain.h"

#include "platform/value/PerRuntime.h"

namespace kalvo::platform {

namespace {
// Owned by the runtime, so each client has its own current domains.
struct CurrentDomains {
    std::shared_ptr<ApplicationDomain> application = std::make_shared<ApplicationDomain>();
    std::shared_ptr<SecurityDomain> security = std::make_shared<SecurityDomain>();
};
CurrentDomains& domains() {
    return platform::perRuntime<CurrentDomains>();
}
}  // namespace

std::shared_ptr<ApplicationDomain> ApplicationDomain::currentDomain() {
    return domains().application;
}
std::shared_ptr<SecurityDomain> SecurityDomain::currentDomain() {
    return domains().security;
}

}  // namespace kalvo::platform
