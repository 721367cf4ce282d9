#include "module/events/view/EventsText.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo::eventsui {

std::shared_ptr<IUserData> user() {
    auto users = Contexts::available(contexts::User);
    return users ? users->as<IUserHost>().authUser() : nullptr;
}

int32_t ownProfileId() {
    auto u = user();
    return u ? u->profileId() : 0;
}

Subscription whenTextsChange(std::function<void()> fn) {
    return texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                               [fn = std::move(fn)](platform::Event&) { fn(); });
}

bool holds(const char* privilege) {
    auto u = user();
    return u && u->hasPrivilege(Text(privilege));
}

}  // namespace kalvo::eventsui
