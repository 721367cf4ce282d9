#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/shop/model/ShopState.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class ILineItem;
class IProduct;
class MenuConfiguration;

// The shop model: what one opening of a shop shows and buys. Views listen on dispatcher(): a
// "propertyChange" for each field that changes, and IS_PURCHASE_ENABLED_CHANGED of ShopEvent
// whenever a field that feeds isPurchaseEnabled changes.
class ShopProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "ShopProxy";
    static constexpr std::string_view CURRENCY_COINS = "coins";
    static constexpr std::string_view CURRENCY_DIMES = "dimes";
    static constexpr std::string_view CURRENCY_GROUP_COINS = "group_coins";

    ShopProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<platform::EventDispatcher>& dispatcher() const { return dispatcher_; }

    const Text& inventoryTag() const { return inventoryTag_; }
    void setInventoryTag(Text tag);
    // The catalogue selection of this opening; empty while an owned item is chosen.
    const std::shared_ptr<ArrayCollection>& selectedProducts() const { return selectedProducts_; }
    bool isTransactionInProgress() const { return isTransactionInProgress_; }
    void setIsTransactionInProgress(bool v);
    double currentPrice() const { return currentPrice_; }
    void setCurrentPrice(double v);
    double currentDimesPrice() const { return currentDimesPrice_; }
    void setCurrentDimesPrice(double v);
    double currentGroupCoinsPrice() const { return currentGroupCoinsPrice_; }
    void setCurrentGroupCoinsPrice(double v);
    const Text& currentCurrency() const { return currentCurrency_; }
    void setCurrentCurrency(Text v);
    double famePoints() const { return famePoints_; }
    void setFamePoints(double v);
    uint32_t famePointBonus() const { return famePointBonus_; }
    void setFamePointBonus(uint32_t v);
    bool initializationCompleted() const { return initializationCompleted_; }
    void setInitializationCompleted(bool v);
    ShopViewMediatorClassDefinitions& mediatorClassDefinitions() { return mediatorClassDefinitions_; }
    const ShopViewMediatorClassDefinitions& mediatorClassDefinitions() const { return mediatorClassDefinitions_; }
    void setMediatorClassDefinitions(ShopViewMediatorClassDefinitions definitions) {
        mediatorClassDefinitions_ = std::move(definitions);
    }
    const std::shared_ptr<MenuConfiguration>& rawMenuConfiguration() const { return rawMenuConfiguration_; }
    void setRawMenuConfiguration(std::shared_ptr<MenuConfiguration> v);
    // Containers of the intro page (StartPageItem); null makes the framework fetch them again.
    const std::shared_ptr<ArrayCollection>& shopIntroItems() const { return shopIntroItems_; }
    void setShopIntroItems(std::shared_ptr<ArrayCollection> v);
    const Value& directPurchaseData() const { return directPurchaseData_; }
    void setDirectPurchaseData(Value v);
    const std::shared_ptr<ILineItem>& currentLineItem() const { return currentLineItem_; }
    void setCurrentLineItem(std::shared_ptr<ILineItem> v);
    const Text& excludedEditTag() const { return excludedEditTag_; }
    void setExcludedEditTag(Text v);
    const Text& includedEditTag() const { return includedEditTag_; }
    void setIncludedEditTag(Text v);
    const Text& shopVersion() const { return shopVersion_; }
    void setShopVersion(Text v);
    const Text& currentPurchaseButtonLabel() const { return currentPurchaseButtonLabel_; }
    void setCurrentPurchaseButtonLabel(Text v);
    bool displayTheTagSelector() const { return displayTheTagSelector_; }
    void setDisplayTheTagSelector(bool v);
    // Set by the controller for the subviews: off keeps the purchase button off whatever else holds.
    bool purchaseAllowed() const { return purchaseAllowed_; }
    void setPurchaseAllowed(bool v);

    // In the owned items the button hands an owned current item to the post-purchase action.
    bool ownedItemAction() const { return ownedItemAction_; }
    void setOwnedItemAction(bool v);

    // Whether the purchase button is on: allowed, no purchase running, and something to buy (or,
    // with ownedItemAction, an owned current item to use).
    // Subclasses combine theirs with this one by "and".
    virtual bool isPurchaseEnabled() const;
    // The locale bundle of the shop.
    virtual Text getResourceBundle() const;
    void setResourceBundle(Text bundle) { resourceBundle_ = std::move(bundle); }
    // What a purchase buys: the current line item when it is not owned yet. The same objects are
    // bought and updated in place, so a second press finds them owned.
    virtual std::vector<std::shared_ptr<ILineItem>> getPurchaseableLineItems() const;

    // The state the shop was asked to show first; one value for the whole runtime.
    static Text preselectedShopState();
    static void setPreselectedShopState(Text state);

    // Dispatches IS_PURCHASE_ENABLED_CHANGED.
    void purchaseConditionChanged();

protected:
    // Sets currentPurchaseButtonLabel; the base leaves it as it is.
    virtual void updatePurchseButtonLabel() {}
    void changed(std::string_view property, Value oldValue, Value newValue);

private:
    void setNumber(double& field, double v, std::string_view name);

    std::shared_ptr<platform::EventDispatcher> dispatcher_;
    Text inventoryTag_;
    std::shared_ptr<ArrayCollection> selectedProducts_;
    bool isTransactionInProgress_ = false;
    double currentPrice_ = 0;
    double currentDimesPrice_ = 0;
    double currentGroupCoinsPrice_ = 0;
    Text currentCurrency_{CURRENCY_COINS};
    double famePoints_ = 0;
    uint32_t famePointBonus_ = 0;
    bool initializationCompleted_ = false;
    ShopViewMediatorClassDefinitions mediatorClassDefinitions_;
    std::shared_ptr<MenuConfiguration> rawMenuConfiguration_;
    std::shared_ptr<ArrayCollection> shopIntroItems_;
    Value directPurchaseData_;
    std::shared_ptr<ILineItem> currentLineItem_;
    Text excludedEditTag_;
    Text includedEditTag_;
    Text shopVersion_;
    Text currentPurchaseButtonLabel_;
    bool displayTheTagSelector_ = true;
    bool purchaseAllowed_ = true;
    bool ownedItemAction_ = false;
    Text resourceBundle_{texts::shop::BUNDLE};
    std::vector<Subscription> selectionWatch_;
};

using ShopProxyPtr = std::shared_ptr<ShopProxy>;

}  // namespace kalvo
