/*
 * Looks a service up in the contexts on each call and stores none, so one that becomes available
 * later is found by the next call. Callers must test the result: a missing context gives an empty
 * optional, or a null user.
 */
#include "framework/shop/controller/ProductTileHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

std::shared_ptr<IUserData> ProductTileHost::ownUser() const {
    auto users = Contexts::available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::optional<IInventory::Stub> ProductTileHost::inventory() const {
    return Contexts::available<IInventory>(contexts::Inventory);
}

std::optional<IHLOUtil::Stub> ProductTileHost::hloUtil() const {
    return Contexts::available<IHLOUtil>(contexts::HLOUtil);
}

std::optional<IBubbleManager::Stub> ProductTileHost::bubbleManager() const {
    return Contexts::available<IBubbleManager>(contexts::BubbleManager);
}

}  // namespace kalvo
