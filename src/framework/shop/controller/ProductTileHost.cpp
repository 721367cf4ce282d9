#include "framework/shop/controller/ProductTileHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

template <class I>
std::optional<typename I::Stub> serving(std::string_view name) {
    auto proxy = Contexts::available(name);
    if (!proxy) return std::nullopt;
    return proxy->as<I>();
}

}  // namespace

std::shared_ptr<IUserData> ProductTileHost::ownUser() const {
    auto users = serving<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::optional<IInventory::Stub> ProductTileHost::inventory() const {
    return serving<IInventory>(contexts::Inventory);
}

std::optional<IHLOUtil::Stub> ProductTileHost::hloUtil() const {
    return serving<IHLOUtil>(contexts::HLOUtil);
}

std::optional<IBubbleManager::Stub> ProductTileHost::bubbleManager() const {
    return serving<IBubbleManager>(contexts::BubbleManager);
}

}  // namespace kalvo
