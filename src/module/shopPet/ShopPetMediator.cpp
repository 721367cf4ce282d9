/*
 * Opens the pet shop window for one pet at a time and sees that this pet's look is loaded. An
 * opening first checks that the id names a pet of the signed-on user, then hands it to the
 * controller, and only then calls openShop, which shows the catalogue or the owned items. openShop
 * reads the id back from the model to request the pet's avatar configuration, so the id has to be
 * set before it runs. The IShop openings for a direct purchase and for the inventory throw,
 * because they name no pet.
 */
#include "module/shopPet/ShopPetMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/user/UserData.h"
#include "domain/catalogue/AvatarTypes.h"
#include "domain/content/IllegalOperationError.h"
#include "framework/avatarShop/controller/ShopMemberWiring.h"
#include "framework/shop/model/IPostPurchaseActionProvider.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "module/shopPet/ShopPetController.h"
#include "module/shopPet/ShopPetProxy.h"
#include "platform/log/Log.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {}  // namespace

ShopPetMediator::ShopPetMediator() = default;
ShopPetMediator::~ShopPetMediator() = default;

std::shared_ptr<ShopPetProxy> ShopPetMediator::petShopProxy() const {
    // Null when shopProxy is unset or of another type, so callers test the result before use.
    return std::dynamic_pointer_cast<ShopPetProxy>(shopProxy);
}

std::shared_ptr<IShopPetController> ShopPetMediator::petShopController() const {
    return std::dynamic_pointer_cast<IShopPetController>(shopController);
}

void ShopPetMediator::initialize() {
    if (auto f = facade()) {
        // Wiring and both preselections come before the base class initializes, so that they can
        // already be found at that point.
        wireShopMembers(*f);
        // The declaration may leave out the preselections: the window brings its own.
        if (!f->retrieveProxy(Text(PreselectionProxy::CATALOG_NAME)))
            f->registerProxy(std::make_shared<PreselectionProxy>(PreselectionProxy::Type::CATALOG));
        // Registered only when none is there, so a preselection from the declaration is kept.
        if (!f->retrieveProxy(Text(PreselectionProxy::INVENTORY_NAME)))
            f->registerProxy(std::make_shared<PreselectionProxy>(PreselectionProxy::Type::INVENTORY));
    }
    ShopMediator::initialize();
    if (window()) window()->setAutomationName(Text(AUTOMATION_NAME));
}

void ShopPetMediator::dispose() {
    ShopMediator::dispose();
}

// --- openings

bool ShopPetMediator::acceptPetProfileId(const Text& petId) {
    auto user = authUser();
    // Without a signed-on user the id is checked against owner 0.
    const int32_t owner = user ? user->profileId() : 0;
    if (ShopPetController::isOwnPetProfileId(petId.view(), owner)) return true;
    // The id becomes a repository path and an inventory tag: only the own pets' ids may.
    log().warn("the pet shop does not open for the pet {0}", {Value(petId)});
    return false;
}

void ShopPetMediator::openPetShopWithPetProfilId(Text petId) {
    log().info("openPetShopWithPetProfilId: {0}", {Value(petId)});
    if (!acceptPetProfileId(petId)) return;
    if (auto controller = petShopController()) controller->setPetProfileId(petId);
    openShop();
}

void ShopPetMediator::openPetShopWithPetProfilIdInInventory(Text petId, bool clearSelection) {
    log().info("openPetShopWithPetProfilIdInInventory: {0}", {Value(petId)});
    if (!acceptPetProfileId(petId)) return;
    // Set only after the id was accepted, so a refused opening leaves the flag as it was; openShop
    // reads it to choose the view.
    openInventoryFlag_ = true;
    // Cleared before the window opens, so that an earlier selection is not there to be shown.
    if (clearSelection && preselectionInventoryProxy()) preselectionInventoryProxy()->clear();
    if (auto controller = petShopController()) controller->setPetProfileId(petId);
    openShop();
}

// The tags count only for the catalogue: an opening with the owned items drops them. The unnamed
// flag is ignored either way.
void ShopPetMediator::openShop(std::shared_ptr<Array> tags, bool) {
    if (blockedByRendering_) return showBlockedWindow();
    // The framework's opening shows the catalogue; one asked for the owned items shows those.
    if (openInventoryFlag_)
        ShopMediator::openShopWithInventory(false);
    else
        ShopMediator::openShop(std::move(tags));
    // initialize skips the name when there is no window yet, so it is set again after the opening.
    if (window()) window()->setAutomationName(Text(AUTOMATION_NAME));
    auto model = petShopProxy();
    auto controller = petShopController();
    auto user = authUser();
    // If one of these is missing, the window stays open but no configuration is requested.
    if (!model || !controller || !user || model->petProfileId().empty()) return;
    controller->loadAvatarConfigByUri(ShopPetController::petConfigUri(user->profileId(), model->petProfileId()));
}

void ShopPetMediator::openShopWithDirectPurchase(std::shared_ptr<Array>, Text, std::shared_ptr<AvatarSex>) {
    throw IllegalOperationError(DIRECT_PURCHASE_REFUSED);
}

void ShopPetMediator::openShopWithInventory(bool) {
    // openShop gets to the owned items through the qualified ShopMediator::openShopWithInventory,
    // which bypasses this override; an unqualified call there would end in this throw.
    throw IllegalOperationError(INVENTORY_REFUSED);
}

void ShopPetMediator::changingAvatarDress(bool changing) {
    auto model = petShopProxy();
    // The world is told of the pet by its id and the pet avatar type, so without an id there is
    // nothing to report.
    if (!model || model->petProfileId().empty()) return;
    if (auto world = available<IRoomControllerImpl>(contexts::World))
        world->changingAvatarDress(model->petProfileId(), Text(AvatarTypes::PET), changing);
}

}  // namespace kalvo
