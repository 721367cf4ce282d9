#pragma once

#include <memory>
#include <string_view>

#include "framework/avatarShop/controller/BaseShopAvatarController.h"
#include "module/shopPet/IShopPetController.h"

namespace kalvo {

class ShopPetProxy;

// The controller of the pet shop "com.kalvo::PetShop": the pet being dressed and its profiles, its
// stored configuration or, for a pet never dressed, its product's default one, and the rendered
// and stored look after every purchase.
class ShopPetController : public BaseShopAvatarController, public IShopPetController {
public:
    static constexpr const char* LINE_ITEM_FAULT = "could not get a pet line item. Close shop.";
    static constexpr const char* PETS_FOLDER = "/Pets/";

    ShopPetController();
    ~ShopPetController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    // The controller answers no call interface.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    // IShopPetController
    void setPetProfileId(Text petProfileId) override;
    // The configuration resolves its owned items against the pet's own inventory.
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config) override;

    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag = false,
                                 std::shared_ptr<ArrayCollection> lineItems = nullptr,
                                 std::shared_ptr<ILineItem> lineItem = nullptr) override;

    std::shared_ptr<ShopPetProxy> petShopProxy() const;
    // The repository object of the pet's configuration: "object:" and the own pets' folder.
    static Text petConfigUri(int32_t ownerId, const Text& petProfileId);
    // Whether the id names a pet of the owner: the owner's id, "-" and the line item's number.
    static bool isOwnPetProfileId(std::string_view petProfileId, int32_t ownerId);

protected:
    void avatarConfigByUriFault(const Value& fault, const std::shared_ptr<ObjectRefImpl>& reference) override;

private:
    void readPetProfile(const Text& petProfileId);
    void readPetBaseProfile(const Text& petProfileId);
    void petProfileArrived(const Text& petProfileId, const std::shared_ptr<PetProfile>& profile);
    // The default configuration of the pet's product, through the line item that holds the pet.
    void loadProductDefault(const Text& petProfileId);
    void lineItemsAnswered(const Text& petProfileId, const Value& answer);
    void productDefaultArrived(const Value& data);
    void closeShop();
};

}  // namespace kalvo
