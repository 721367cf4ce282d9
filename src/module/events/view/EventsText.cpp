/*
 * Helpers for the event views: questions about a user that also accept null, answering 0 or false,
 * and a subscription that runs a callback at each change of the text resources.
 */
#include "module/events/view/EventsText.h"

#include "callproxy/interfaces/core/Core.gen.h"

namespace kalvo::eventsui {

int32_t profileIdOf(const std::shared_ptr<IUserData>& user) {
    return user ? user->profileId() : 0;
}

Subscription whenTextsChange(std::function<void()> fn) {
    return texts::resources().addEventListener(Text(platform::ResourceManager::CHANGE),
                                               [fn = std::move(fn)](platform::Event&) { fn(); });
}

bool holds(const std::shared_ptr<IUserData>& user, const char* privilege) {
    return user && user->hasPrivilege(Text(privilege));
}

}  // namespace kalvo::eventsui
