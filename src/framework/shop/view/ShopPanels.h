#pragma once

#include <memory>
#include <vector>

#include "framework/shop/model/IShopClients.h"
#include "framework/shop/view/PriceLabel.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class MenuConfiguration;
class ProductPrice;

// The framework's tag menu: the two navigation buttons (catalogue, owned items), then one button
// per root node of the menu. A navigation button dispatches SHOP_SELECTED or INVENTORY_SELECTED
// of ShopEvent, bubbling; a node button a ShopTagEvent ROOT_TAG_SELECTED with the node's tag.
class ShopMenuPanel : public platform::VBox, public IShopResourceBundleDriven {
public:
    ShopMenuPanel();
    ~ShopMenuPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& bundle() const override { return bundle_; }
    void setBundle(Text bundle) override { bundle_ = std::move(bundle); }
    void setMenu(const std::shared_ptr<MenuConfiguration>& menu);
    // The node buttons, in menu order.
    const std::vector<platform::ButtonPtr>& nodeButtons() const { return nodeButtons_; }
    const platform::ButtonPtr& shopButton() const { return shopButton_; }
    const platform::ButtonPtr& inventoryButton() const { return inventoryButton_; }

protected:
    void createChildren() override;

private:
    Text bundle_;
    platform::ButtonPtr shopButton_, inventoryButton_;
    std::shared_ptr<platform::VBox> nodes_;
    std::vector<platform::ButtonPtr> nodeButtons_;
    std::vector<Subscription> clicks_;
    std::vector<Subscription> nodeClicks_;
};

// The framework's preview: the chosen item's title and price.
class ShopPreviewPanel : public platform::VBox {
public:
    ShopPreviewPanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void show(const Text& title, std::shared_ptr<ProductPrice> price);
    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<PriceLabel>& priceLabel() const { return price_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<PriceLabel> price_;
};

}  // namespace kalvo
