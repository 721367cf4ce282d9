#pragma once

#include "framework/shop/view/IProductTileHost.h"

namespace kalvo {

// The product tiles' host of a runtime: it answers each question from the context that serves
// it, at the moment it is asked.
class ProductTileHost final : public IProductTileHost {
public:
    std::shared_ptr<IUserData> ownUser() const override;
    std::optional<IInventory::Stub> inventory() const override;
    std::optional<IHLOUtil::Stub> hloUtil() const override;
    std::optional<IBubbleManager::Stub> bubbleManager() const override;
};

}  // namespace kalvo
