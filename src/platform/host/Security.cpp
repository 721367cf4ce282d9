/*
 * Keeps two separate lists of granted hosts per runtime, matched by exact string comparison. Each
 * host is looked up before it is added, so repeated grants leave a single entry.
 */
#include "platform/host/Security.h"

#include <algorithm>
#include <memory>

#include "platform/value/PerRuntime.h"

namespace kalvo::platform {

Security& Security::instance() {
    return platform::perRuntime<Security>();
}

void Security::allowDomain(const std::string& host) {
    if (!allowed(host)) grants_.push_back(host);
}

void Security::allowInsecureDomain(const std::string& host) {
    // The switch is read only when granting; lookups still find hosts recorded earlier.
    if (!insecureGrantsEnabled || allowedInsecure(host)) return;
    insecureGrants_.push_back(host);
}

bool Security::allowed(const std::string& host) const {
    return std::find(grants_.begin(), grants_.end(), host) != grants_.end();
}

bool Security::allowedInsecure(const std::string& host) const {
    return std::find(insecureGrants_.begin(), insecureGrants_.end(), host) != insecureGrants_.end();
}

}  // namespace kalvo::platform
