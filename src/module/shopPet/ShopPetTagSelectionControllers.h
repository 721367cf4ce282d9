#pragma once

#include <memory>

#include "framework/avatarShop/controller/ShopAvatarTagSelectionControllers.h"

namespace kalvo {

class ShopPetProxy;

// The catalogue tags of the pet shop: the framework's initial tags and, once the pet's profile is
// known, its kind ("pet:<type>"), so the catalogue shows only products for that kind of pet.
class ShopPetCatalogTagSelectionController : public BaseShopAvatarCatalogTagSelectionController {
public:
    static constexpr const char* PET_TAG_TYPE = "pet";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    std::shared_ptr<ShopPetProxy> petShopProxy() const;

protected:
    std::shared_ptr<ArrayCollection> createInitialSelectedTags() override;
};

// The owned items' tags of the pet shop, with the pet's kind likewise.
class ShopPetInventoryTagSelectionController : public BaseShopAvatarInventoryTagSelectionController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    std::shared_ptr<ShopPetProxy> petShopProxy() const;

protected:
    std::shared_ptr<ArrayCollection> createInitialSelectedTags() override;
    void resetSelectedTagsImpl() override;
};

namespace petMenus {
// The pet's kind as a product tag of type "pet", or null while its profile is unknown.
std::shared_ptr<ProductTag> petTypeTag(const ShopPetProxy* model);
}  // namespace petMenus

}  // namespace kalvo
