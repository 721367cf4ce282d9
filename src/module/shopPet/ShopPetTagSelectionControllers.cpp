/*
 * Builds the tags the pet shop's catalogue and owned items start with: the framework's initial
 * tags plus one for the pet's kind. The kind is read from the model each time the tags are
 * created, so a collection made before the full profile arrives lacks it, and only a newly created
 * one includes it.
 */
#include "module/shopPet/ShopPetTagSelectionControllers.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/controller/ShopMemberWiring.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "module/shopPet/ShopPetProxy.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace petMenus {

std::shared_ptr<ProductTag> petTypeTag(const ShopPetProxy* model) {
    // The conditional yields a temporary shared_ptr, which the reference keeps alive until the
    // function returns.
    const auto& profile = model ? model->petProfile() : nullptr;
    // A profile with an empty kind counts like a missing one. A kind of "dog" would give the tag
    // "dog" of type "pet".
    if (!profile || profile->petType().empty()) return nullptr;
    return ProductTagImpl::createProductTag(profile->petType().view(),
                                            ShopPetCatalogTagSelectionController::PET_TAG_TYPE);
}

}  // namespace petMenus

// --- catalogue

std::shared_ptr<ShopPetProxy> ShopPetCatalogTagSelectionController::petShopProxy() const {
    return std::dynamic_pointer_cast<ShopPetProxy>(shopProxy);
}

void ShopPetCatalogTagSelectionController::initialize() {
    // The members are wired first, so that the base class finds them when it initializes.
    if (auto f = facade()) wireShopMembers(*f);
    BaseShopAvatarCatalogTagSelectionController::initialize();
}

std::shared_ptr<ArrayCollection> ShopPetCatalogTagSelectionController::createInitialSelectedTags() {
    auto tags = BaseShopAvatarCatalogTagSelectionController::createInitialSelectedTags();
    // Without a known kind no tag is added, and the list is not narrowed to one sort of pet.
    if (auto tag = petMenus::petTypeTag(petShopProxy().get())) tags->addItem(Value(tag));
    return tags;
}

// --- owned items

std::shared_ptr<ShopPetProxy> ShopPetInventoryTagSelectionController::petShopProxy() const {
    return std::dynamic_pointer_cast<ShopPetProxy>(shopProxy);
}

void ShopPetInventoryTagSelectionController::initialize() {
    if (auto f = facade()) wireShopMembers(*f);
    BaseShopAvatarInventoryTagSelectionController::initialize();
}

std::shared_ptr<ArrayCollection> ShopPetInventoryTagSelectionController::createInitialSelectedTags() {
    auto tags = BaseShopAvatarInventoryTagSelectionController::createInitialSelectedTags();
    if (auto tag = petMenus::petTypeTag(petShopProxy().get())) tags->addItem(Value(tag));
    return tags;
}

void ShopPetInventoryTagSelectionController::resetSelectedTagsImpl() {
    if (!shopInventoryProxy) return;
    // A reset goes back to the initial tags rather than to an empty list, so the filter on the
    // pet's kind survives it. A profile that has arrived since the last build is taken into
    // account.
    shopInventoryProxy->setSelectedTags(createInitialSelectedTags());
    shopInventoryProxy->setLastSelectedTag(nullptr);
}

}  // namespace kalvo
