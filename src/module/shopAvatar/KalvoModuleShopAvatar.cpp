/*
 * Lists the classes that the avatar and pet shop module hands to its caller. Those this code links
 * against are given by their static class info; the avatar creator's and the pet shop's are looked
 * up by qualified name in the current runtime at each call, so they must be known there before the
 * list is asked for.
 */
#include "module/shopAvatar/KalvoModuleShopAvatar.h"

#include "framework/avatarShop/controller/ShopAvatarTagSelectionControllers.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "module/shopAvatar/ShopAvatarBrowseMediators.h"
#include "module/shopAvatar/ShopAvatarController.h"
#include "module/shopAvatar/ShopAvatarMediator.h"
#include "platform/value/Runtime.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleShopAvatar::getClassList() const {
    // The creator view and the pet shop are built elsewhere: they join by name where the client has
    // them (none where it has not; the module manager skips those).
    const auto& classes = Runtime::current().classes();
    // A name that is not found leaves a null pointer in its place, so the list has fourteen
    // entries in every client and a caller must test each one before using it.
    return {classes.findClass("com.kalvo.module.avatarCreator.view::AvatarCreatorProxy"),
            classes.findClass("com.kalvo.module.avatarCreator.view::AvatarCreatorMediator"),
            &ShopAvatarMediator::classInfoStatic(),
            &ShopAvatarController::classInfoStatic(),
            &ShopAvatarProxy::classInfoStatic(),
            &ShopAvatarCatalogBrowseMediator::classInfoStatic(),
            &ShopAvatarInventoryBrowseMediator::classInfoStatic(),
            &ShopAvatarCatalogTagSelectionController::classInfoStatic(),
            &ShopAvatarInventoryTagSelectionController::classInfoStatic(),
            classes.findClass("com.kalvo.module.shopPet::ShopPetMediator"),
            classes.findClass("com.kalvo.module.shopPet::ShopPetController"),
            classes.findClass("com.kalvo.module.shopPet::ShopPetProxy"),
            classes.findClass("com.kalvo.module.shopPet::ShopPetCatalogTagSelectionController"),
            classes.findClass("com.kalvo.module.shopPet::ShopPetInventoryTagSelectionController")};
}

}  // namespace kalvo
