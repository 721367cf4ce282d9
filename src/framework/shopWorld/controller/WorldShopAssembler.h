#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class PreselectionProxy;
class ShopCatalogProxy;
class ShopCatalogTagSelectionController;
class ShopController;
class ShopInventoryProxy;
class ShopInventoryTagSelectionController;
class ShopMediator;
class ShopProxy;

// The member "WorldShop" of a host context: registering it assembles a world shop from the
// shop framework next to the host's own members, unregistering it takes the shop out again.
// The furniture and room-template shops differ only in the classes they make and in the
// operations they refuse.
class WorldShopAssembler : public Mediator, public IShop, public IShopContentEditor {
public:
    ~WorldShopAssembler() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IShop::desc, &IShopContentEditor::desc};
    }
    // Models first, then the controllers, the preselections and the shop mediator last: the
    // controller fills the model's subview classes, from which the mediator builds its states.
    void initialize() override;
    // The members in reverse, each only while the host still holds it.
    void dispose() override;

    void openShop(std::shared_ptr<Array> tags = nullptr, bool flag = false) override;
    void openShopWithInventory(bool flag = false) override;
    void openShopWithFunctionalItemsInventory(bool flag = false) override;
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex = nullptr) override;
    void openShopAsContentEditor() override;

    // The assembled parts, while registered.
    const std::shared_ptr<ShopMediator>& shopMediator() const { return shopMediator_; }
    const std::shared_ptr<ShopController>& shopController() const { return shopController_; }
    const std::shared_ptr<ShopProxy>& shopProxy() const { return shopProxy_; }

protected:
    WorldShopAssembler();
    virtual std::shared_ptr<ShopMediator> createShopMediator() const = 0;
    virtual std::shared_ptr<ShopController> createShopController() const = 0;
    virtual std::shared_ptr<ShopInventoryTagSelectionController> createInventoryTagSelectionController() const = 0;
    // The shop mediator as IShop; throws when the shop is not assembled.
    IShop& shop() const;

private:
    std::shared_ptr<ShopProxy> shopProxy_;
    std::shared_ptr<ShopCatalogProxy> catalogProxy_;
    std::shared_ptr<ShopInventoryProxy> inventoryProxy_;
    std::shared_ptr<ShopMediator> shopMediator_;
    std::shared_ptr<ShopController> shopController_;
    std::shared_ptr<ShopCatalogTagSelectionController> catalogTagController_;
    std::shared_ptr<ShopInventoryTagSelectionController> inventoryTagController_;
    std::shared_ptr<PreselectionProxy> catalogPreselection_;
    std::shared_ptr<PreselectionProxy> inventoryPreselection_;
};

}  // namespace kalvo
