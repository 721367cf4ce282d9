/*
 * Declares a loader whose state config() reads in order: a loaded configuration is returned, a
 * pending fetch is thrown as an ItemPendingError, and with neither an Error is thrown.
 */
#pragma once

#include <memory>
#include <optional>

#include "framework/shop/controller/IShopConfigurationLoader.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Value.h"

namespace kalvo {

// Fetches the configuration of one shop type from the shop service (IShopConfigurationLoader
// says how it answers).
class ShopConfigurationLoader final : public IShopConfigurationLoader,
                                      public std::enable_shared_from_this<ShopConfigurationLoader> {
public:
    // Starts the fetch at once.
    static std::shared_ptr<ShopConfigurationLoader> create(std::shared_ptr<ShopType> shopType);
    // Does not fetch; create() does that once a shared_ptr owns the object.
    explicit ShopConfigurationLoader(std::shared_ptr<ShopType> shopType);
    ~ShopConfigurationLoader() override;

    const std::shared_ptr<ShopType>& shopType() const override { return shopType_; }
    std::shared_ptr<ShopConfiguration> config() const override;
    bool isLoaded() const override { return loaded_ != nullptr; }
    void dispose() override;

private:
    void load();
    void answered(bool ok, const Value& answer);

    std::shared_ptr<ShopType> shopType_;
    std::shared_ptr<ShopConfiguration> loaded_;
    // Present while the fetch runs; a copy is thrown to readers, and their responders are called
    // from here when it ends.
    std::optional<ItemPendingError> pending_;
    bool failed_ = false;
    bool disposed_ = false;
};

using ShopConfigurationLoaderPtr = std::shared_ptr<ShopConfigurationLoader>;

}  // namespace kalvo
