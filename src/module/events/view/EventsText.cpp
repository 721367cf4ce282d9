#include "module/events/view/EventsText.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"

namespace kalvo::eventsui {

Text text(const char* key) {
    return platform::ResourceManager::getInstance().getString(Text("events"), Text(key));
}

std::shared_ptr<IUserData> user() {
    auto users = Contexts::available(contexts::User);
    return users ? users->as<IUserHost>().authUser() : nullptr;
}

int32_t ownProfileId() {
    auto u = user();
    return u ? u->profileId() : 0;
}

Subscription whenTextsChange(std::function<void()> fn) {
    return platform::ResourceManager::getInstance().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                                     [fn = std::move(fn)](platform::Event&) { fn(); });
}

bool holds(const char* privilege) {
    auto u = user();
    return u && u->hasPrivilege(Text(privilege));
}

}  // namespace kalvo::eventsui
