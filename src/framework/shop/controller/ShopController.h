#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/shop/controller/IShopConfigurationLoader.h"
#include "framework/shop/model/IPostPurchaseActionProvider.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class GiftCategory;
class ILineItem;
class IProduct;
class ProductIdWithCount;
class ShopCatalogTagSelectionController;
class ShopInventoryTagSelectionController;
class ShopProxy;
class ShopService;
class ShopType;
class PrimeType;
class ProductTag;
namespace platform {
class UIComponent;
}

// The base of each shop's controller: it picks products and owned items, prices them, loads the
// shop's configuration and answers whether the shop may close. The purchase itself runs in the
// window mediator through the inventory; what follows it is startPostPurchaseAction.
class ShopController : public ControllerMediator, public IPostPurchaseActionProvider {
public:
    static constexpr std::string_view NAME = "ShopController";

    ShopController(std::shared_ptr<ShopType> shopType, std::shared_ptr<GiftCategory> giftCategory);
    ~ShopController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    // Subclasses call the base first.
    void initialize() override;
    // Subclasses call the base last.
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    const std::shared_ptr<ShopType>& shopType() const { return shopType_; }
    const std::shared_ptr<GiftCategory>& giftCategory() const { return giftCategory_; }

    // Set by the shop's assembler.
    std::shared_ptr<ShopProxy> shopProxy;
    std::shared_ptr<ShopCatalogTagSelectionController> shopCatalogTagSelectionController;
    std::shared_ptr<ShopInventoryTagSelectionController> shopInventoryTagSelectionController;
    // The tile of the current item, or null.
    std::weak_ptr<platform::UIComponent> currentLineItemUI;

    // A catalogue product was picked (renderer: its tile, or null): it becomes the selection,
    // packaged as the current line item, and the prices are set. Ignored while a purchase runs.
    virtual void productSelected(std::shared_ptr<IProduct> product,
                                 std::shared_ptr<platform::UIComponent> renderer = nullptr);
    // An owned item was picked: it becomes the current line item, with no catalogue selection.
    virtual void lineItemSelected(std::shared_ptr<ILineItem> lineItem,
                                  std::shared_ptr<platform::UIComponent> renderer = nullptr);
    // Subclasses call the base first.
    virtual void lineItemRemoved(std::shared_ptr<ILineItem> lineItem);
    virtual void productIdWithCountRemoved(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                           std::vector<int32_t> lineItemIds);
    // The window asks to close; a result (null) lets it. The base answers at once.
    virtual void requestShopClose(std::shared_ptr<IResponder> responder);

    // Answers null at once: the framework's shops do nothing after a purchase.
    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag = false,
                                 std::shared_ptr<ArrayCollection> lineItems = nullptr,
                                 std::shared_ptr<ILineItem> lineItem = nullptr) override;

    virtual void updateProductThemeTags();
    // Primes the tags (their texts fetched for LOCALIZED), then answers the responder.
    void primeProductTags(std::vector<std::shared_ptr<ProductTag>> tags, std::shared_ptr<PrimeType> primeType,
                          std::shared_ptr<IResponder> responder);
    virtual void updateProductThemeTagsAfterPrimeResult(const Value& result);
    virtual void updateProductThemeTagsAfterPrimeFault(const Value& fault);
    // Fetches the first page of the current view again.
    virtual void loadFirstPage();
    // The locale bundle of the shop: the model's.
    virtual Text getResourceBundleForShopType() const;

    void setIsPurchaseEnabled(bool enabled);
    void setCurrentPurchaseButtonLabel(Text label);
    void setCurrentLineItem(std::shared_ptr<ILineItem> lineItem);
    void clearSelectedTags();

    // The shop service stub; null outside a session.
    std::shared_ptr<ShopService> shopService() const;
    // Run by the window mediator when its own data arrived.
    void initializationDataArrived() { checkInitializationCompleted(); }
    // Starts the configuration: a loader of this shop's type handed to setupShopConfiguration.
    void loadShopConfiguration();

protected:
    // Sets initializationCompleted once the configuration is there; an override may withhold it.
    virtual void checkInitializationCompleted();
    // Takes the loaded configuration's menu into the tag models and disposes the loader. Retries
    // through the pending-data protocol while the configuration is on its way.
    virtual void setupShopConfiguration(std::shared_ptr<IShopConfigurationLoader> loader);
    // The item packaged for a product: the inventory's packageLineItem.
    std::shared_ptr<ILineItem> packageLineItem(const std::shared_ptr<IProduct>& product) const;
    // The prices of the selection into the model.
    void updatePrices();

    bool configurationReady_ = false;

private:
    void configurationFault(const Value& fault);
    void primeThroughCache(const std::shared_ptr<Array>& tags, const std::shared_ptr<PrimeType>& primeType,
                           const std::shared_ptr<IResponder>& responder, const std::vector<Value>& proxies);
    void cacheFailed(const std::shared_ptr<IResponder>& responder);

    std::shared_ptr<ShopType> shopType_;
    std::shared_ptr<GiftCategory> giftCategory_;
    std::shared_ptr<IShopConfigurationLoader> loader_;
};

using ShopControllerPtr = std::shared_ptr<ShopController>;

}  // namespace kalvo
