/*
 * Holds one replaceable provider per runtime. Without one from init, instance creates the default
 * on first use, and that default forwards to Versions::getVersionedURL.
 */
#include "core/versioning/VersionsProvider.h"

#include "core/versioning/Versions.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

struct InstalledProvider {
    std::shared_ptr<IVersionsProvider> provider;
};

InstalledProvider& installed() {
    return platform::perRuntime<InstalledProvider>();
}

}  // namespace

std::string VersionsProvider::getPath(std::string_view path) {
    return Versions::getVersionedURL(path);
}

IVersionsProvider& VersionsProvider::instance() {
    auto& slot = installed();
    if (!slot.provider) slot.provider = std::make_shared<VersionsProvider>();
    return *slot.provider;
}

// Passing null makes the next instance call create the default again. A replaced provider may be
// destroyed here, so don't keep references from instance across this call.
void VersionsProvider::init(std::shared_ptr<IVersionsProvider> provider) {
    installed().provider = std::move(provider);
}

}  // namespace kalvo
