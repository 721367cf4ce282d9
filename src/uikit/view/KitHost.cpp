/*
 * Keeps one weak reference to a kit host per runtime and forwards each service request to it. The
 * free functions all go through ask, which looks the host up anew at each call, so no service is
 * remembered here.
 */
#include "uikit/view/KitHost.h"

#include "platform/value/Runtime.h"

namespace kalvo::kit {

namespace {

// The runtime's one slot of the kit host.
struct HostSlot {
    std::weak_ptr<IKitHost> host;
};

// Made at the runtime's first use of it; needs a current runtime.
HostSlot& slot() {
    return Runtime::current().lazy<HostSlot>([] { return std::make_shared<HostSlot>(); });
}

template <class Service>
Service ask(Service (IKitHost::*service)() const) {
    // The strong pointer keeps the host alive during the call. Without a host, Service() gives an
    // empty optional, or a null pointer for ownUser.
    auto h = host();
    return h ? ((*h).*service)() : Service();
}

}  // namespace

std::shared_ptr<IKitHost> host() {
    return slot().host.lock();
}

void setHost(std::weak_ptr<IKitHost> host) {
    slot().host = std::move(host);
}

std::optional<ISoundEffect::Stub> soundEffects() {
    return ask(&IKitHost::soundEffects);
}

std::optional<IGuiManager::Stub> screen() {
    return ask(&IKitHost::screen);
}

std::optional<IProfile2Controller::Stub> profiles() {
    return ask(&IKitHost::profiles);
}

std::optional<IPropertyManager::Stub> properties() {
    return ask(&IKitHost::properties);
}

std::shared_ptr<IUserData> ownUser() {
    return ask(&IKitHost::ownUser);
}

std::optional<IEditorHost::Stub> editors() {
    return ask(&IKitHost::editors);
}

std::optional<IErrorManager::Stub> errors() {
    return ask(&IKitHost::errors);
}

}  // namespace kalvo::kit
