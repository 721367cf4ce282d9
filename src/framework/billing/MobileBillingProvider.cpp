/*
 * Keeps the installed store in a slot of the current runtime, so runtimes do not share one, and
 * instance() gives null until install() has filled the slot.
 */
#include "framework/billing/MobileBillingProvider.h"

#include "platform/value/PerRuntime.h"

namespace kalvo::billing {

namespace {
struct InstalledStore {
    std::shared_ptr<MobileBillingProvider> provider;
};
}  // namespace

std::shared_ptr<MobileBillingProvider> MobileBillingProvider::instance() {
    return platform::perRuntime<InstalledStore>().provider;
}

void MobileBillingProvider::install(std::shared_ptr<MobileBillingProvider> provider) {
    platform::perRuntime<InstalledStore>().provider = std::move(provider);
}

}  // namespace kalvo::billing
