/*
 * Builds a complete world shop inside a host context and takes it out again. The proxies,
 * controllers and shop mediator are created together, linked through their public fields to the
 * same shared models, and then registered with the host. The open calls are logged and passed to
 * the shop mediator, so they work only between initialize and dispose and throw outside that span.
 * Without a facade, initialize creates nothing and the open calls keep throwing.
 */
#include "framework/shopWorld/controller/WorldShopAssembler.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ShopAnswers.h"
#include "framework/shop/model/ShopHosts.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "platform/log/Log.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The world shops' catalogue: opened on no tags of its own, it shows the products under the first
// root of the shop's menu (the furniture, the room templates), not everything the server sells.
class WorldShopCatalogTagSelectionController : public ShopCatalogTagSelectionController {
public:
    // A reset that ran before the menu existed found no root tag and left the selection empty, so
    // it is repeated once the menu is built. A selection made in the meantime is kept.
    void buildMenuData() override {
        ShopCatalogTagSelectionController::buildMenuData();
        // The menu comes after the catalogue's first selection.
        if (nothingChosen()) resetSelectedTagsImpl();
    }

protected:
    // The base class resets first and may choose tags itself; the root tag is a fallback, set only
    // if the selection is still empty afterwards.
    void resetSelectedTagsImpl() override {
        ShopCatalogTagSelectionController::resetSelectedTagsImpl();
        auto model = tagSelectionProxy();
        auto root = firstRootTag();
        if (!model || !root || !nothingChosen()) return;
        auto tags = std::make_shared<ArrayCollection>();
        tags->addItem(Value(root));
        model->setSelectedTags(tags);
    }

private:
    // False without a model, so both callers then leave the selection alone. A null list and an
    // empty one both count as no choice, but a last selected tag alone already counts as one.
    bool nothingChosen() const {
        auto model = tagSelectionProxy();
        return model && !model->lastSelectedTag() && (!model->selectedTags() || model->selectedTags()->length() == 0);
    }
    // Looks at the top level of the menu only and skips entries that aren't tag nodes or carry no
    // tag. For a node without a tag followed by nodes tagged F and G, the result is F. Null when
    // there is no menu yet or no entry fits.
    std::shared_ptr<ProductTag> firstRootTag() const {
        if (!shopProxy || !shopProxy->rawMenuConfiguration()) return nullptr;
        for (const Value& item : shopanswers::listItems(shopProxy->rawMenuConfiguration()->get("menu")))
            if (auto node = item.as<TagNode>(); node && node->tag()) return node->tag();
        return nullptr;
    }
};

}  // namespace

WorldShopAssembler::WorldShopAssembler() = default;
WorldShopAssembler::~WorldShopAssembler() = default;

// ShopWorldMediator::closeResult removes the mediator registered under this same constant, so
// closing the shop in such a host takes out the whole assembly. The two have to stay equal.
Text WorldShopAssembler::getMediatorName() const {
    return Text(ShopHosts::WORLD_SHOP);
}

void WorldShopAssembler::initialize() {
    log().info("initialize");
    auto host = facade();
    if (!host) return;
    shopProxy_ = std::make_shared<ShopProxy>();
    catalogProxy_ = std::make_shared<ShopCatalogProxy>();
    inventoryProxy_ = std::make_shared<ShopInventoryProxy>();
    host->registerProxy(shopProxy_);
    host->registerProxy(catalogProxy_);
    host->registerProxy(inventoryProxy_);

    shopMediator_ = createShopMediator();
    shopController_ = createShopController();
    catalogTagController_ = std::make_shared<WorldShopCatalogTagSelectionController>();
    inventoryTagController_ = createInventoryTagSelectionController();

    // The links are set before any of these members is registered, since registration initializes
    // a member and it may then read its fields. All of them share the same proxy objects, so a
    // change made through one is seen by the others.
    shopMediator_->shopController = shopController_;
    shopMediator_->shopCatalogTagSelectionController = catalogTagController_;
    shopMediator_->shopCatalogTagSelectionProxy = catalogProxy_;
    shopMediator_->shopInventoryTagSelectionController = inventoryTagController_;
    shopMediator_->shopInventoryTagSelectionProxy = inventoryProxy_;
    shopMediator_->shopProxy = shopProxy_;
    shopController_->shopProxy = shopProxy_;
    shopController_->shopCatalogTagSelectionController = catalogTagController_;
    shopController_->shopInventoryTagSelectionController = inventoryTagController_;
    catalogTagController_->shopProxy = shopProxy_;
    catalogTagController_->shopCatalogProxy = catalogProxy_;
    inventoryTagController_->shopProxy = shopProxy_;
    inventoryTagController_->shopInventoryProxy = inventoryProxy_;

    host->registerMediator(shopController_);
    host->registerMediator(catalogTagController_);
    host->registerMediator(inventoryTagController_);
    // These two are handed to no member through a field, unlike the proxies above; the host is
    // where others find them.
    catalogPreselection_ = std::make_shared<PreselectionProxy>(PreselectionProxy::Type::CATALOG);
    inventoryPreselection_ = std::make_shared<PreselectionProxy>(PreselectionProxy::Type::INVENTORY);
    host->registerProxy(catalogPreselection_);
    host->registerProxy(inventoryPreselection_);
    host->registerMediator(shopMediator_);
}

void WorldShopAssembler::dispose() {
    log().info("dispose");
    if (auto host = facade()) {
        // Removal goes by name, so the identity test matters: if another mediator has since been
        // registered under the name, the host returns that one, the comparison fails and it stays.
        // Null members, left by an initialize that ended early, are skipped.
        auto removeMember = [&](const auto& member) {
            if (!member) return;
            const Text name = member->getMediatorName();
            if (host->retrieveMediator(name) == member) host->removeMediator(name);
        };
        auto removeData = [&](const auto& data) {
            if (!data) return;
            const Text name = data->getProxyName();
            if (host->retrieveProxy(name) == data) host->removeProxy(name);
        };
        // The shop mediator goes first, while the controllers and proxies it points to are still
        // registered.
        removeMember(shopMediator_);
        removeMember(inventoryTagController_);
        removeMember(catalogTagController_);
        removeMember(shopController_);
        removeData(inventoryProxy_);
        removeData(catalogProxy_);
        removeData(shopProxy_);
        removeData(catalogPreselection_);
        removeData(inventoryPreselection_);
    }
    // Released even when there is no facade. From here on shop() throws, and a second dispose
    // finds only null members.
    shopMediator_.reset();
    inventoryTagController_.reset();
    catalogTagController_.reset();
    shopController_.reset();
    inventoryProxy_.reset();
    catalogProxy_.reset();
    shopProxy_.reset();
    catalogPreselection_.reset();
    inventoryPreselection_.reset();
}

// The reference is valid only as long as shopMediator_ is held, so callers use it at once and
// don't store it.
IShop& WorldShopAssembler::shop() const {
    if (!shopMediator_) throw Error("the world shop is not assembled");
    return *shopMediator_;
}

void WorldShopAssembler::openShop(std::shared_ptr<Array> tags, bool flag) {
    log().debug("openShop tags:{0}", {tags ? Value(std::static_pointer_cast<Object>(tags)) : Value::null()});
    shop().openShop(std::move(tags), flag);
}

void WorldShopAssembler::openShopWithInventory(bool flag) {
    log().debug("openShopWithInventory");
    shop().openShopWithInventory(flag);
}

void WorldShopAssembler::openShopWithFunctionalItemsInventory(bool flag) {
    log().debug("openShopWithFunctionalItemsInventory");
    shop().openShopWithFunctionalItemsInventory(flag);
}

void WorldShopAssembler::openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                                    std::shared_ptr<AvatarSex> otherSex) {
    // Logged before the arguments are moved into the call below, after which they can't be relied
    // on.
    log().debug("openShopWithDirectPurchase directPurchaseSkus:{0}\ndirectPurchaseUserName:{1}\notherSex:AvatarSex:{2}",
                {skus ? Value(std::static_pointer_cast<Object>(skus)) : Value::null(), Value(userName),
                 otherSex ? Value(std::static_pointer_cast<Object>(otherSex)) : Value::null()});
    shop().openShopWithDirectPurchase(std::move(skus), std::move(userName), std::move(otherSex));
}

void WorldShopAssembler::openShopAsContentEditor() {
    log().debug("openShopAsContentEditor");
    // Repeats the check of shop(), because that returns an IShop while this call goes to the
    // ShopMediator itself.
    if (!shopMediator_) throw Error("the world shop is not assembled");
    shopMediator_->openShopAsContentEditor();
}

}  // namespace kalvo
