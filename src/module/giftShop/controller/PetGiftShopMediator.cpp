/*
 * Runs the window in which a user picks a gift for a pet. Naming the pet starts three things at
 * once: the reads of its name and of its owner's name, each retried on its own, and the loading of
 * the catalogue. The current pet is the state they share: a name read that comes back for a former
 * pet is dropped, and the pet's type narrows the categories. A pick is checked against a freshly
 * read sender profile before the message layer shows, and a send writes the pet's id into the form
 * and commits it through the base class.
 */
#include "module/giftShop/controller/PetGiftShopMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "module/giftShop/events/ShopCategoryChangeEvent.h"
#include "module/giftShop/view/GiftShopCanvas.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::giftShop {

namespace {

// The categories of the pet shop, loaded once per run of the client, apart from the user shop's.
struct PetShopCategories {
    // A type of its own keys the per-runtime storage, so these nodes never mix with those of the
    // other shop.
    std::shared_ptr<BaseGiftShopMediator::Nodes> nodes;
};

}  // namespace

PetGiftShopMediator::PetGiftShopMediator() = default;
PetGiftShopMediator::~PetGiftShopMediator() = default;

// The base class goes first, since panel_ is used right after it without a check.
void PetGiftShopMediator::initialize() {
    BaseGiftShopMediator::initialize();
    panel_->setAutomationName(Text(AUTOMATION_NAME));
    created_ = panel_->addEventListener(Text("creationComplete"), weakly(&PetGiftShopMediator::creationComplete));
    panelListeners_.push_back(panel_->addEventListener(Text(ShopCategoryChangeEvent::SHOP_CATEGORY_CHANGE),
                                                       weakly(&PetGiftShopMediator::onCategoryChange)));
}

void PetGiftShopMediator::setPetReceiver(std::shared_ptr<PetProfile> pet) {
    if (!pet || !panel_) return;
    // Compared by pointer: the same object passed again keeps the chosen product.
    if (pet_ && pet_ != pet) receiverReplaced();
    // Must be set before the two reads below, which give up when their pet is not pet_.
    pet_ = pet;
    readPetName(pet);
    readOwnerName(pet);
    loadShopConfiguration();
}

// The pet is passed along as an argument so that a retry knows whom it was started for. If pet A
// is replaced by pet B meanwhile, A's retry ends at the check and cannot write A's name over B's.
void PetGiftShopMediator::readPetName(std::shared_ptr<PetProfile> pet) {
    auto profiles = available<IProfileHost>(contexts::ProfileManager);
    if (!profiles || !pet || pet != pet_) return;
    std::shared_ptr<BasePetProfile> base;
    const bool read = readOrRetry([&] { base = profiles->getBasePetProfile(pet->profileId()); },
                                  weakly(&PetGiftShopMediator::readPetName, pet));
    if (read && base && panel_) panel_->setReceiverName(base->name());
}

// Guarded like readPetName, and independent of it: either name can arrive first.
void PetGiftShopMediator::readOwnerName(std::shared_ptr<PetProfile> pet) {
    if (!pet || pet != pet_ || !inContext()) return;
    std::shared_ptr<IBaseProfileInfo> owner;
    const bool read = readOrRetry([&] { owner = ProfileHost::getInstance()->getBaseProfileInfo(pet->owner()); },
                                  weakly(&PetGiftShopMediator::readOwnerName, pet));
    if (read && owner && panel_) panel_->setOwnerName(owner->name());
}

std::shared_ptr<ShopType> PetGiftShopMediator::getShopType() const {
    return ShopType::PETGIFT;
}

void PetGiftShopMediator::setProductTagNodes(std::shared_ptr<Nodes> nodes) {
    platform::perRuntime<PetShopCategories>().nodes = std::move(nodes);
}

std::shared_ptr<BaseGiftShopMediator::Nodes> PetGiftShopMediator::getProductTagNodes() const {
    return platform::perRuntime<PetShopCategories>().nodes;
}

// The node plays no part: each category gets the pet's type as a second tag. Without a pet or a
// type there is none.
std::vector<std::shared_ptr<ProductTag>> PetGiftShopMediator::getAdditionalTags(const std::shared_ptr<Object>&) {
    const Text type = getPetType();
    if (type.isNull() || type.empty()) return {};
    return {ProductTagImpl::createProductTag(type.view(), "pet")};
}

Text PetGiftShopMediator::getPetType() const {
    return pet_ ? pet_->petType() : Text();
}

void PetGiftShopMediator::creationComplete(Event&) {
    created_.reset();
    if (!panel_) return;
    // The form's type matters later: sendGift casts the form back to it and sends nothing when the
    // cast fails.
    attachForm(std::make_shared<GiftUser2PetForm>());
    panel_->giftShopCanvas()->setAuthUser(authUser());
    initIfCreatedAndProductTagNodesAvailable();
}

void PetGiftShopMediator::onCategoryChange(Event& event) {
    if (auto* change = dynamic_cast<ShopCategoryChangeEvent*>(&event)) changeShopCategory(*change);
}

void PetGiftShopMediator::changeShopCategory(ShopCategoryChangeEvent& event) {
    if (!panel_) return;
    // This shop has no grant view, so each tab leads to the product pages.
    panel_->giftShopCanvas()->setCurrentState(Text(GiftShopCanvas::DEFAULT_STATE));
    BaseGiftShopMediator::changeShopCategory(event);
}

void PetGiftShopMediator::handleGiftProductSelection(const Value&, std::shared_ptr<IProduct> product) {
    if (!product || !authUser() || !inContext()) return;
    std::shared_ptr<IBaseProfileInfo> sender;
    // The sender's profile is read at every selection; a selection waits for it.
    const bool read =
        readOrRetry([&] { sender = ProfileHost::getInstance()->getBaseProfileInfo(authUser()->profileId()); },
                    weakly(&PetGiftShopMediator::handleGiftProductSelection, Value(), product));
    if (!read || !sender) return;
    const Text refusal = refusalFor(product, *sender);
    if (!refusal.isNull()) return refuseProduct(product, refusal);
    takeProduct(product);
}

// Checks first, then locks the button, then commits. The pet's id is written at the send, so it
// names the current pet.
bool PetGiftShopMediator::sendGift(Event* event) {
    if (isGiftSending()) {
        if (event) event->stopImmediatePropagation();
        return false;
    }
    if (!BaseGiftShopMediator::sendGift(event) || !pet_) return false;
    auto gift = std::dynamic_pointer_cast<GiftUser2PetForm>(form());
    if (!gift) return false;
    gift->setPetProfileId(pet_->profileId());
    auto send = panel_->giftShopCanvas()->send();
    // Off before the commit, so no second press falls in between. It comes back on here only when
    // nothing was sent; after a true result this method leaves it off.
    send->setEnabled(false);
    if (commitGift()) return true;
    send->setEnabled(true);
    return false;
}

// Listeners go before the panel is disposed, so its events no longer reach this object; the base
// class comes last.
void PetGiftShopMediator::dispose() {
    created_.reset();
    panelListeners_.clear();
    if (panel_) panel_->dispose();
    pet_.reset();
    BaseGiftShopMediator::dispose();
}

}  // namespace kalvo::giftShop
