#include "module/groups/GroupsViewHost.h"

#include <utility>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo::groups {

namespace {

template <class I>
std::optional<typename I::Stub> stubOf(std::string_view name) {
    auto proxy = Contexts::available(name);
    if (!proxy) return std::nullopt;
    return proxy->as<I>();
}

}  // namespace

std::shared_ptr<IUserData> GroupsViewHost::ownUser() const {
    auto users = stubOf<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::optional<IProfileHost::Stub> GroupsViewHost::profiles() const {
    return stubOf<IProfileHost>(contexts::ProfileManager);
}

std::optional<IBubbleManager::Stub> GroupsViewHost::bubbleManager() const {
    return stubOf<IBubbleManager>(contexts::BubbleManager);
}

std::optional<IBadwords::Stub> GroupsViewHost::badwords() const {
    return stubOf<IBadwords>(contexts::Badwords);
}

std::optional<IErrorManager::Stub> GroupsViewHost::errorManager() const {
    return stubOf<IErrorManager>(contexts::ErrorManager);
}

void GroupsViewHost::withProductData(ProductData use) {
    Contexts::resolve({Text(contexts::HLONeedsPool), Text(contexts::HLOFIProductCache)},
                      [use = std::move(use)](const std::vector<Value>& proxies) {
                          if (proxies.size() < 2) return;
                          use(proxies[0].as<CallProxy>(), proxies[1].as<CallProxy>());
                      });
}

}  // namespace kalvo::groups
