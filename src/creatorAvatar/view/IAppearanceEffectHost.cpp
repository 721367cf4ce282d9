/*
 * Keeps one shared effect host in the current Runtime, in a slot created on first use: install
 * replaces the held pointer, and installed returns null until a host has been set.
 */
#include "creatorAvatar/view/IAppearanceEffectHost.h"

#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

struct InstalledEffectHost {
    std::shared_ptr<IAppearanceEffectHost> host;
};

InstalledEffectHost& slot() {
    return Runtime::current().lazy<InstalledEffectHost>([] { return std::make_shared<InstalledEffectHost>(); });
}

}  // namespace

void IAppearanceEffectHost::install(std::shared_ptr<IAppearanceEffectHost> host) {
    slot().host = std::move(host);
}

std::shared_ptr<IAppearanceEffectHost> IAppearanceEffectHost::installed() {
    return slot().host;
}

}  // namespace kalvo
