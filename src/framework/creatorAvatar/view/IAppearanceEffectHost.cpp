/*
 * Keeps one effect host per runtime: install replaces the current one, or removes it when given
 * null, and installed returns it.
 */
#include "framework/creatorAvatar/view/IAppearanceEffectHost.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The pointer starts null, so installed gives null until the first install.
struct InstalledEffectHost {
    std::shared_ptr<IAppearanceEffectHost> host;
};

InstalledEffectHost& slot() {
    return platform::perRuntime<InstalledEffectHost>();
}

}  // namespace

void IAppearanceEffectHost::install(std::shared_ptr<IAppearanceEffectHost> host) {
    slot().host = std::move(host);
}

std::shared_ptr<IAppearanceEffectHost> IAppearanceEffectHost::installed() {
    return slot().host;
}

}  // namespace kalvo
