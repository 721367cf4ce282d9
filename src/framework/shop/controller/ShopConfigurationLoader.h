#pragma once

#include <memory>
#include <optional>

#include "platform/value/ItemPendingError.h"
#include "platform/value/Value.h"

namespace kalvo {

class ShopConfiguration;
class ShopType;

// Fetches the configuration of one shop type from the shop service. config() gives it, and
// throws the pending-data error while it is on its way (add a responder and read again); after a
// failed fetch it throws Error "shop configuration of <type> could not be loaded".
class ShopConfigurationLoader : public std::enable_shared_from_this<ShopConfigurationLoader> {
public:
    // Starts the fetch at once.
    static std::shared_ptr<ShopConfigurationLoader> create(std::shared_ptr<ShopType> shopType);
    explicit ShopConfigurationLoader(std::shared_ptr<ShopType> shopType);
    ~ShopConfigurationLoader();

    const std::shared_ptr<ShopType>& shopType() const { return shopType_; }
    std::shared_ptr<ShopConfiguration> config() const;
    bool isLoaded() const { return loaded_ != nullptr; }
    // Drops the configuration; a pending read is answered with a fault.
    void dispose();

private:
    void load();
    void answered(bool ok, const Value& answer);

    std::shared_ptr<ShopType> shopType_;
    std::shared_ptr<ShopConfiguration> loaded_;
    std::optional<ItemPendingError> pending_;
    bool failed_ = false;
    bool disposed_ = false;
};

using ShopConfigurationLoaderPtr = std::shared_ptr<ShopConfigurationLoader>;

}  // namespace kalvo
