#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/avatarShop/controller/LookStoringShopMediator.h"

namespace kalvo {

class IShopPetController;
class ShopPetProxy;

// The window of the pet shop "com.kalvo::PetShop" (member "ShopMediator"): one context for every
// pet, each opening naming the pet; it answers IPetShop alone. While a bought look is being stored
// the window is hidden, opening only shows it again and closing only hides it.
class ShopPetMediator : public LookStoringShopMediator, public IPetShop {
public:
    static constexpr const char* AUTOMATION_NAME = "PetShopCanvas";
    static constexpr const char* DIRECT_PURCHASE_REFUSED = "openShopWithDirectPurchase is not supported by ShopPet";
    static constexpr const char* INVENTORY_REFUSED = "openShopWithInventory is not supported by ShopPet";

    ShopPetMediator();
    ~ShopPetMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    // Only IPetShop: the framework's IShop calls never reach the pet shop.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPetShop::desc}; }

    // IPetShop
    void openPetShopWithPetProfilId(Text petId) override;
    void openPetShopWithPetProfilIdInInventory(Text petId, bool clearSelection = false) override;
    // IShop
    void openShop(std::shared_ptr<Array> tags = nullptr, bool flag = false) override;
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex = nullptr) override;
    void openShopWithInventory(bool flag = false) override;

    std::shared_ptr<ShopPetProxy> petShopProxy() const;
    std::shared_ptr<IShopPetController> petShopController() const;

protected:
    bool isHidingAvatars() const override { return true; }
    void changingAvatarDress(bool changing) override;

private:
    // The id names a pet of the signed-on user; anything else opens nothing.
    bool acceptPetProfileId(const Text& petId);
};

}  // namespace kalvo
