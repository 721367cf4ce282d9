/*
 * Looks up each client context anew on every call and keeps nothing between calls, so a caller
 * sees the contexts as they are at that moment and has to cope with an absent one.
 */
#include "module/groups/GroupsViewHost.h"

#include <utility>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo::groups {

std::shared_ptr<IUserData> GroupsViewHost::ownUser() const {
    auto users = Contexts::available<IUserHost>(contexts::User);
    // Without a user context the answer is a null pointer, the same as when authUser() itself
    // gives null.
    return users ? users->authUser() : nullptr;
}

std::optional<IProfileHost::Stub> GroupsViewHost::profiles() const {
    return Contexts::available<IProfileHost>(contexts::ProfileManager);
}

std::optional<IBubbleManager::Stub> GroupsViewHost::bubbleManager() const {
    return Contexts::available<IBubbleManager>(contexts::BubbleManager);
}

std::optional<IBadwords::Stub> GroupsViewHost::badwords() const {
    return Contexts::available<IBadwords>(contexts::Badwords);
}

std::optional<IErrorManager::Stub> GroupsViewHost::errorManager() const {
    return Contexts::available<IErrorManager>(contexts::ErrorManager);
}

void GroupsViewHost::withProductData(ProductData use) {
    Contexts::resolve({Text(contexts::HLONeedsPool), Text(contexts::HLOFIProductCache)},
                      [use = std::move(use)](const std::vector<Value>& proxies) {
                          // The callback reads the proxies by position, in the order the names
                          // were asked for; with fewer than two, use is never called.
                          if (proxies.size() < 2) return;
                          use(proxies[0].as<CallProxy>(), proxies[1].as<CallProxy>());
                      });
}

}  // namespace kalvo::groups
