/*
 * Follows one pet from its profile id to the configuration shown in the shop, and on to the
 * rendering after a purchase. setPetProfileId stores the id and starts two independent profile
 * reads. If the stored configuration cannot be loaded, a chain runs from the profile through the
 * line item to the product's default, and most failures in it close the shop. Reads either deliver
 * at once or call back later, so late profile answers are checked against the model's current id,
 * and callbacks are dropped once the controller has left its context.
 */
#include "module/shopPet/ShopPetController.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/or/ObjectRefImpl.h"
#include "core/user/UserData.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/avatarShop/controller/PetPostPurchaseAction.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/model/ShopState.h"
#include "module/shopPet/ShopPetMediator.h"
#include "module/shopPet/ShopPetProxy.h"
#include "module/shopPet/ShopPetSubviews.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The line item's number after the first "-" of a pet profile id; -1 for none.
int32_t lineItemIdOf(std::string_view petProfileId) {
    // Only the first dash counts: "12-345" gives 345, while "12-3-4" gives -1 because the rest
    // holds another dash.
    const auto dash = petProfileId.find('-');
    if (dash == std::string_view::npos) return -1;
    const std::string_view digits = petProfileId.substr(dash + 1);
    // Nine digits give at most 999999999, which fits an int32_t; ten could overflow the sum below.
    if (digits.empty() || digits.size() > 9) return -1;
    int32_t id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        id = id * 10 + (c - '0');
    }
    return id;
}

// Accepts both list types an answer may hold. Anything else becomes an empty list, which
// lineItemsAnswered treats as a failure.
ValueList listItemsOf(const Value& v) {
    if (auto list = v.as<Array>()) return ValueList(list->items());
    if (auto collection = v.as<ArrayCollection>()) return ValueList(collection->items());
    return {};
}

// Answers for a controller that has left the shop are dropped.
bool inShop(const ShopPetController& controller) {
    return controller.inContext();
}

}  // namespace

ShopPetController::ShopPetController() : BaseShopAvatarController(ShopType::PET, GiftCategory::PET_GIFT) {}

ShopPetController::~ShopPetController() = default;

// Null when there is no proxy or it is of another type, so each caller checks the result.
std::shared_ptr<ShopPetProxy> ShopPetController::petShopProxy() const {
    return std::dynamic_pointer_cast<ShopPetProxy>(shopProxy);
}

// For owner 12, "12-345" is accepted. "123-45" fails because the dash is part of the prefix, and
// "12-" fails because nothing follows it.
bool ShopPetController::isOwnPetProfileId(std::string_view petProfileId, int32_t ownerId) {
    if (ownerId <= 0) return false;
    const std::string prefix = std::to_string(ownerId) + "-";
    if (petProfileId.size() <= prefix.size() || petProfileId.substr(0, prefix.size()) != prefix) return false;
    // The prefix ends at the first dash, so this checks exactly what follows it: digits only, one
    // to nine of them.
    return lineItemIdOf(petProfileId) >= 0;
}

// For the pet "12-345" the result ends in "/Pets/12-345". The id is appended unchecked;
// isOwnPetProfileId is the test for it.
Text ShopPetController::petConfigUri(int32_t ownerId, const Text& petProfileId) {
    return Text("object:" + PathBuilder::buildUserDir(ownerId).str() + PETS_FOLDER + petProfileId.str());
}

void ShopPetController::initialize() {
    BaseShopAvatarController::initialize();
    auto model = petShopProxy();
    if (!model) return;
    ShopViewMediatorClassDefinitions classes;
    using C = ShopSubviewMediatorClass;
    // The intro views use the same classes as the catalogue, so a change to a catalogue mediator
    // shows in both.
    classes.catalogMenuMediatorClass = C::of<ShopPetCatalogMenuMediator>("ShopPetCatalogMenuMediator");
    classes.introMenuMediatorClass = C::of<ShopPetCatalogMenuMediator>("ShopPetCatalogMenuMediator");
    classes.catalogBrowseMediatorClass = C::of<ShopPetCatalogBrowseMediator>("ShopPetCatalogBrowseMediator");
    classes.introBrowseMediatorClass = C::of<ShopPetCatalogBrowseMediator>("ShopPetCatalogBrowseMediator");
    classes.inventoryMenuMediatorClass = C::of<ShopPetInventoryMenuMediator>("ShopPetInventoryMenuMediator");
    classes.inventoryBrowseMediatorClass = C::of<ShopPetInventoryBrowseMediator>("ShopPetInventoryBrowseMediator");
    classes.previewMediatorClass = C::of<ShopPetPreviewMediator>("ShopPetPreviewMediator");
    // Called once the pet shop's own classes are entered, and before the set is moved into the
    // model.
    classes.fillDefaults();
    model->setMediatorClassDefinitions(std::move(classes));
}

// --- the pet

void ShopPetController::setPetProfileId(Text petProfileId) {
    auto model = petShopProxy();
    if (!model) return;
    // The id must be in the model before the reads start: a read that delivers at once is already
    // compared with it.
    model->setPetProfileId(petProfileId);
    // The pet "12-345" gets the inventory tag "pet12-345", which setAvatarConfig later hands to
    // the configuration.
    model->setInventoryTag(Text("pet" + petProfileId.str()));
    readPetProfile(petProfileId);
    readPetBaseProfile(petProfileId);
}

// Reads from the profile cache. If the profile is not there yet, ready is false and this method
// runs again with the same id once it has been loaded; a failed load is ignored.
void ShopPetController::readPetProfile(const Text& petProfileId) {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache) return;
    std::weak_ptr<ShopPetController> weak = weakSelf<ShopPetController>();
    try {
        std::shared_ptr<PetProfile> profile;
        const bool ready = platform::readOrRetry(
            [&] { profile = cache->getPetProfile(petProfileId); },
            // The cache holds it now: read it again.
            platform::weaklyGuarded(weak, &inShop, &ShopPetController::readPetProfile, petProfileId),
            [](const Value&) {});
        if (ready) petProfileArrived(petProfileId, profile);
    } catch (const std::exception& e) {
        // The shop stays open here, unlike in loadProductDefault, which cannot go on without the
        // profile.
        log().warn("the pet profile {0} cannot be read: {1}", {Value(petProfileId), Value(Text(e.what()))});
    }
}

// Takes a profile only for the pet now in the model. After a switch from "12-7" to "12-9", the
// late answer for "12-7" changes neither the profile nor the selected tags.
void ShopPetController::petProfileArrived(const Text& petProfileId, const std::shared_ptr<PetProfile>& profile) {
    auto model = petShopProxy();
    // An opening for another pet came in between.
    if (!model || !profile || model->petProfileId() != petProfileId) return;
    model->setPetProfile(profile);
    // The views start again with the pet's kind.
    if (shopCatalogTagSelectionController) shopCatalogTagSelectionController->resetSelectedTags();
    if (shopInventoryTagSelectionController) shopInventoryTagSelectionController->resetSelectedTags();
}

// Works like readPetProfile but for the compact profile, which the action after a purchase needs.
// It leaves the selected tags alone, so the two reads may finish in either order.
void ShopPetController::readPetBaseProfile(const Text& petProfileId) {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache) return;
    std::weak_ptr<ShopPetController> weak = weakSelf<ShopPetController>();
    try {
        std::shared_ptr<BasePetProfile> profile;
        const bool ready = platform::readOrRetry(
            [&] { profile = cache->getBasePetProfile(petProfileId); },
            platform::weaklyGuarded(weak, &inShop, &ShopPetController::readPetBaseProfile, petProfileId),
            [](const Value&) {});
        // The model is fetched after the read, and its id compared, so that a late answer cannot
        // replace the compact profile of another pet.
        auto model = petShopProxy();
        if (ready && profile && model && model->petProfileId() == petProfileId) model->setPetBaseProfile(profile);
    } catch (const std::exception& e) {
        log().warn("the pet's compact profile {0} cannot be read: {1}", {Value(petProfileId), Value(Text(e.what()))});
    }
}

// --- the configuration

void ShopPetController::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    // Only a PetConfigImpl takes the tag; any other configuration is passed on as it is.
    if (auto pet = std::dynamic_pointer_cast<PetConfigImpl>(config); pet && shopProxy)
        pet->setInventoryTag(shopProxy->inventoryTag());
    // The tag is set before this call, so the base class receives a configuration that already
    // knows its inventory. config is moved from here on.
    BaseShopAvatarController::setAvatarConfig(std::move(config));
}

void ShopPetController::avatarConfigByUriFault(const Value&, const std::shared_ptr<ObjectRefImpl>&) {
    // A pet never dressed has no stored configuration: its product's default is shown.
    auto model = petShopProxy();
    if (!model) return;
    // The id comes from the model, not from the reference that failed, so the fallback is for the
    // pet being dressed now.
    loadProductDefault(model->petProfileId());
}

// First half of the fallback: it needs the pet's profile and the line item number in its id to ask
// the shop service for the line item. A missing number, cache, service or profile closes the shop.
void ShopPetController::loadProductDefault(const Text& petProfileId) {
    const int32_t lineItemId = lineItemIdOf(petProfileId.view());
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    auto service = shopService();
    if (lineItemId < 0 || !cache || !service) return closeShop();
    std::shared_ptr<PetProfile> profile;
    std::weak_ptr<ShopPetController> weak = weakSelf<ShopPetController>();
    try {
        const bool ready = platform::readOrRetry(
            [&] { profile = cache->getPetProfile(petProfileId); },
            platform::weaklyGuarded(weak, &inShop, &ShopPetController::loadProductDefault, petProfileId),
            // A failed profile load is dropped: the fallback waits for a later answer.
            [](const Value&) {});
        // Not a failure: the whole method runs again when the profile is there.
        if (!ready) return;
    } catch (const std::exception& e) {
        log().warn("the pet profile {0} cannot be read: {1}", {Value(petProfileId), Value(Text(e.what()))});
        return closeShop();
    }
    if (!profile) return closeShop();
    // The key joins two sources: the tag is "R" with the profile's isrn, and the number comes from
    // the pet's id, 345 for "12-345".
    auto key = std::make_shared<LineItemId>();
    key->setTag(Text("R" + profile->isrn().str()));
    key->setId(lineItemId);
    auto keys = makeArray();
    keys->push(Value(std::static_pointer_cast<Object>(key)));
    // Answers later through one of two callbacks: a result goes on to lineItemsAnswered, a fault
    // closes the shop. Both are guarded, so neither acts after the controller has left.
    service->getLineItemsById(
        makeResponder(platform::weaklyGuarded(weak, &inShop,
                                              [petProfileId](ShopPetController* self, const Value& answer) {
                                                  self->lineItemsAnswered(petProfileId, resultOf(answer));
                                              }),
                      platform::weaklyGuarded(weak, &inShop, &ShopPetController::closeShop)),
        keys);
}

void ShopPetController::lineItemsAnswered(const Text&, const Value& answer) {
    // One key was sent, so exactly one item must come back; an empty answer or one with two items
    // closes the shop.
    const auto items = listItemsOf(answer);
    auto item = items.size() == 1 ? items.front().as<ILineItem>() : nullptr;
    const auto& product = item ? item->product() : nullptr;
    // The product must be held by a reference of this type, since only that can be invalidated and
    // read again below.
    auto reference = product ? std::dynamic_pointer_cast<ObjectRefImpl>(product->productImpl()) : nullptr;
    if (!reference) return closeShop();
    // Fetched anew: the product's default may have changed since it was cached.
    reference->invalidate();
    std::weak_ptr<ShopPetController> weak = weakSelf<ShopPetController>();
    try {
        Value data;
        // The data comes one of two ways: directly into data when it is at hand, or later in an
        // answer that resultOf must unwrap. Both end in productDefaultArrived, and a failed load
        // closes the shop.
        const bool ready = platform::readOrRetry(
            [&] { data = reference->getData(); },
            platform::weaklyGuarded(
                weak, &inShop,
                [](ShopPetController* self, const Value& loaded) { self->productDefaultArrived(resultOf(loaded)); }),
            platform::weaklyGuarded(weak, &inShop, &ShopPetController::closeShop));
        if (ready) productDefaultArrived(data);
    } catch (const std::exception& e) {
        log().warn("the pet product's default configuration cannot be read: {0}", {Value(Text(e.what()))});
        // Without the default there is nothing left to show, so an exception ends like a fault.
        closeShop();
    }
}

void ShopPetController::productDefaultArrived(const Value& data) {
    // Anything but a configuration closes the shop: the fallback is not tried twice.
    auto config = std::dynamic_pointer_cast<IRenderConfig>(data.asObject());
    if (!config) return closeShop();
    // From here the default takes the same path as a stored configuration. The cast above is only
    // a check; the value is passed on unchanged.
    avatarConfigByUriResult(data);
}

// Common end of every failed fallback step. The log text is the same for each of them, so it does
// not tell which step failed. Without a facade only the log entry is written.
void ShopPetController::closeShop() {
    log().warn(LINE_ITEM_FAULT);
    if (auto f = facade()) f->deleteContext();
}

// --- after a purchase

void ShopPetController::startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool,
                                                std::shared_ptr<ArrayCollection>, std::shared_ptr<ILineItem>) {
    // Works from the model: the flag and the line items of the call play no part, only the
    // responder is used.
    auto model = petShopProxy();
    if (!model) return;
    model->setCurrentPrice(recalculatedPrice());
    auto quality = available<IQualityController>(contexts::GuiManager);
    std::weak_ptr<ShopPetController> weak = weakSelf<ShopPetController>();
    // The action reports to the responder returned here, not directly to the caller's.
    auto answers = followPostPurchase(responder);
    // The action gets the controller only as a weak pointer. The controller holds the model and
    // the model holds the action, so a shared pointer would close a ring and none of them would be
    // freed.
    auto action = std::make_shared<PetPostPurchaseAction>(
        model->avatarConfig(), model->avatarRenderer(),
        std::weak_ptr<IBaseShopAvatarController>(
            std::static_pointer_cast<IBaseShopAvatarController>(weakSelf<ShopPetController>().lock())),
        answers, quality);
    model->setPostPurchaseAction(action);
    // This is whatever readPetBaseProfile has stored by now; the purchase does not wait for it.
    action->setPetProfile(model->petBaseProfile());
    const DisplayObjectPtr screen = action->getRenderScreen();
    // The action may have no screen. Then there is no cancelling and no overlay, but the rendering
    // still starts.
    if (screen) {
        action->setScreenBundle(getResourceBundleForShopType());
        // The subscription is kept in a member so that cancelling works after this method has
        // returned.
        renderScreenCancel_ = screen->addEventListener(Text(ShopAvatarEvent::CANCEL_RENDERING),
                                                       weakly(&ShopPetController::cancelPostPurchase));
    }
    auto f = facade();
    // The overlay needs both the screen and the shop's mediator; without the mediator the
    // rendering runs with nothing shown over the shop.
    if (auto mediator =
            f ? std::dynamic_pointer_cast<ShopMediator>(f->retrieveMediator(Text(ShopMediator::NAME))) : nullptr;
        mediator && screen)
        mediator->addOverlay(screen);
    // Every pet purchase is rendered, at once.
    action->startRendering();
    model->setAvatarIsRendering(true);
}

}  // namespace kalvo
