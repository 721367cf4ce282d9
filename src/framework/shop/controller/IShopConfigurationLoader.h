#pragma once

#include <memory>

#include "platform/value/ItemPendingError.h"

namespace kalvo {

class ShopConfiguration;
class ShopType;

// The configuration of one shop type, fetched from the shop service. config() gives it, and throws
// the pending-data error while it is on its way (add a responder and read again); after a failed
// fetch it throws Error "shop configuration of <type> could not be loaded".
class IShopConfigurationLoader {
public:
    // Starts the fetch at once.
    static std::shared_ptr<IShopConfigurationLoader> create(std::shared_ptr<ShopType> shopType);

    virtual ~IShopConfigurationLoader() = default;
    virtual const std::shared_ptr<ShopType>& shopType() const = 0;
    virtual std::shared_ptr<ShopConfiguration> config() const = 0;
    virtual bool isLoaded() const = 0;
    // Drops the configuration; a pending read is answered with a fault.
    virtual void dispose() = 0;
};

}  // namespace kalvo
