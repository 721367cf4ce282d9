#include "framework/avatarShop/controller/BaseShopAvatarController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "core/user/UserData.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/ShopService.gen.h"
#include "domain/support/WireEventSource.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/controller/LookStoringShopMediator.h"
#include "framework/avatarShop/controller/ShopAvatarTagSelectionControllers.h"
#include "framework/avatarShop/controller/ShopMemberWiring.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/BaseShopAvatarProxy.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/model/IPostPurchaseActionProvider.h"
#include "framework/shop/model/ShopValueSettings.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/windows/ILocalModalDialogContainer.h"

namespace kalvo {

namespace {

Value attribute(const IProduct& product, std::string_view name) {
    const auto& attributes = product.attributes();
    return attributes ? attributes->get(name) : Value();
}

bool readsTrue(const Value& v) {
    if (v.isNullish()) return false;
    std::string text = platform::toDisplayText(v).str();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* yes : {"y", "yes", "1", "on", "enabled", "checked", "true"})
        if (text == yes) return true;
    return false;
}

// The signed-on user's compact profile, or null while it loads.
std::shared_ptr<IBaseProfileInfo> ownCompactProfile(const std::shared_ptr<IUserData>& user) {
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    return extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
}

// The group rating of the own group membership; 0 without a group.
int32_t ownGroupElo(const std::shared_ptr<IUserData>& user) {
    auto profile = user ? user->profile() : nullptr;
    auto group = profile ? std::dynamic_pointer_cast<MyGroupMemberInfo>(profile->groupMemberInfo()) : nullptr;
    if (!group || group->groupId().isNull() || group->groupId().empty()) return 0;
    return group->groupElo();
}

std::shared_ptr<ArrayCollection> appearanceEffectsOf(const std::shared_ptr<IRenderConfig>& config) {
    auto accessor = std::dynamic_pointer_cast<IBaseAvatarComponentsAccessor>(config);
    return accessor ? accessor->appearanceEffect() : nullptr;
}

}  // namespace

BaseShopAvatarController::BaseShopAvatarController(std::shared_ptr<ShopType> shopType,
                                                   std::shared_ptr<GiftCategory> giftCategory)
    : ShopController(std::move(shopType), std::move(giftCategory)) {}

BaseShopAvatarController::~BaseShopAvatarController() = default;

std::shared_ptr<BaseShopAvatarProxy> BaseShopAvatarController::avatarProxy() const {
    return std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
}

void BaseShopAvatarController::initialize() {
    if (auto f = facade()) wireShopMembers(*f);
    ShopController::initialize();
    guiManager_ = available<IGuiManager>(contexts::GuiManager);
}

void BaseShopAvatarController::dispose() {
    unwatchConfigCollections();
    configExtracted_ = {};
    extractingConfig_.reset();
    rendererConfigDone_ = {};
    renderScreenCancel_ = {};
    closeResponder_.reset();
    closeLayer_.reset();
    guiManager_.reset();
    ShopController::dispose();
}

// --- trying on

std::pair<Text, Text> BaseShopAvatarController::restrictionOf(const IProduct& product) const {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    if (user && user->hasPrivilege(Text("EDIT_OBJECTS"))) return {};
    auto compact = ownCompactProfile(user);
    const bool vip = compact && compact->vipStatus() && compact->vipStatus()->val().view() != VipStatus::NONE_VALUE;
    if (readsTrue(attribute(product, "isVip")) && !vip) return {Text(VIP_RESTRICTION), Text()};
    if (const Value level = attribute(product, "reqLevel"); !level.isNullish()) {
        const int32_t required = platform::toInt32(level);
        if (required > (compact ? compact->level() : 0))
            return {Text(LEVEL_RESTRICTION), platform::toDisplayText(level)};
    }
    if (const Value elo = attribute(product, "reqElo"); !elo.isNullish()) {
        if (platform::toInt32(elo) > ownGroupElo(user)) return {Text(ELO_RESTRICTION), platform::toDisplayText(elo)};
    }
    return {};
}

void BaseShopAvatarController::productSelected(std::shared_ptr<IProduct> product,
                                               std::shared_ptr<platform::UIComponent> renderer) {
    auto model = avatarProxy();
    if (!model || !product || model->isTransactionInProgress() || model->avatarIsRendering()) return;
    if (const auto& avatarRenderer = model->avatarRenderer()) avatarRenderer->setLoaderDispatchRendering();
    model->selectedProducts()->addItem(Value(std::dynamic_pointer_cast<Object>(product)));
    auto service = shopService();
    if (!service) {
        refuse(product, renderer, Text(LOOKUP_FAILED));
        return;
    }
    auto tags = makeArray();
    tags->push(Value(model->inventoryTag()));
    auto skus = makeArray();
    skus->push(Value(product->sku()));
    std::weak_ptr<BaseShopAvatarController> weak = weakSelf<BaseShopAvatarController>();
    std::weak_ptr<platform::UIComponent> tile = renderer;
    service->getLineItemsBySku(
        makeResponder(platform::weakly(weak,
                                       [product, tile](BaseShopAvatarController* self, const Value& answer) {
                                           const Value result = resultOf(answer);
                                           std::shared_ptr<ILineItem> owned;
                                           if (auto list = result.as<Array>(); list && list->length() > 0)
                                               owned = list->items().front().as<ILineItem>();
                                           else if (auto collection = result.as<ArrayCollection>();
                                                    collection && collection->length() > 0)
                                               owned = collection->items().front().as<ILineItem>();
                                           if (owned) {
                                               // Owned items pass no check and cost nothing.
                                               owned->setInPossession(true);
                                               self->lineItemSelected(owned, tile.lock());
                                               return;
                                           }
                                           self->tryOnNewProduct(product, tile.lock());
                                       }),
                      platform::weakly(weak,
                                       [product, tile](BaseShopAvatarController* self, const Value& fault) {
                                           self->log().warn(
                                               "fault to check if a product is available as line item: {0}", {fault});
                                           // Not knowing whether it is owned, the product is not offered for sale
                                           // again.
                                           self->refuse(product, tile.lock(), Text(LOOKUP_FAILED));
                                       })),
        tags, Text(""), skus);
}

void BaseShopAvatarController::tryOnNewProduct(const std::shared_ptr<IProduct>& product,
                                               const std::shared_ptr<platform::UIComponent>& tile) {
    auto model = avatarProxy();
    if (!model) return;
    if (auto [key, argument] = restrictionOf(*product); !key.isNull()) {
        refuse(product, tile, key, argument);
        return;
    }
    auto lineItem = packageLineItem(product);
    if (!lineItem) {
        refuse(product, tile, Text(LOOKUP_FAILED));
        return;
    }
    if (const auto& renderer = model->avatarRenderer()) renderer->addLineItem(lineItem);
    updateProductThemeTags();
}

void BaseShopAvatarController::refuse(const std::shared_ptr<IProduct>& product,
                                      const std::shared_ptr<platform::UIComponent>& tile, Text key, Text argument) {
    auto model = avatarProxy();
    if (!model) return;
    auto& selected = *model->selectedProducts();
    const Value entry(std::dynamic_pointer_cast<Object>(product));
    for (std::size_t i = selected.length(); i-- > 0;)
        if (strictEquals(selected.getItemAt(i), entry)) {
            selected.removeItemAt(i);
            break;
        }
    if (const auto& renderer = model->avatarRenderer()) renderer->cancelLoaderDispatchRendering();
    auto productTile = std::dynamic_pointer_cast<ProductItemRenderer>(tile);
    if (!productTile) return;
    const bool general = key.view() == LOOKUP_FAILED;
    const Value params[] = {Value(argument)};
    productTile->addBubble(localeText(general ? texts::toolbar::BUNDLE : texts::shop::BUNDLE, key.view(),
                                      Args(params, argument.isNull() ? 0 : 1)));
}

void BaseShopAvatarController::lineItemSelected(std::shared_ptr<ILineItem> lineItem,
                                                std::shared_ptr<platform::UIComponent>) {
    auto model = avatarProxy();
    if (!model || !lineItem) return;
    if (const auto& renderer = model->avatarRenderer()) renderer->addLineItem(lineItem);
}

// --- the renderer and the configuration

void BaseShopAvatarController::setAvatarRenderer(std::shared_ptr<IAvatarRenderer> renderer) {
    auto model = avatarProxy();
    if (!model) return;
    model->setAvatarRenderer(renderer);
    rendererConfigDone_ = {};
    if (!renderer) return;
    rendererConfigDone_ = renderer->addEventListener(Text(IAvatarRenderer::CONFIG_DONE),
                                                     weakly(&BaseShopAvatarController::renderConfigDoneHandler));
    if (model->avatarConfig()) renderer->setAvatarConfig(model->avatarConfig());
}

void BaseShopAvatarController::renderConfigDoneHandler() {
    rendererConfigDone_ = {};
    auto model = avatarProxy();
    if (model && model->avatarRenderer() && model->avatarRenderer()->avatarConfig()) updateProductThemeTags();
}

void BaseShopAvatarController::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    if (!config) return;
    auto source = std::dynamic_pointer_cast<WireEventSource>(config);
    if (!source) {
        setAvatarConfigImpl(config);
        return;
    }
    std::weak_ptr<IRenderConfig> weakConfig = config;
    // A configuration nobody else holds (a copied template) lives until its items are in.
    extractingConfig_ = config;
    configExtracted_ = source->addEventListener(
        Text("extracted"), platform::weakly(weakSelf<BaseShopAvatarController>(),
                                            [weakConfig](BaseShopAvatarController* self, platform::Event&) {
                                                // Held for the call: dropping the subscription below drops this
                                                // callback.
                                                auto shown = weakConfig.lock();
                                                if (!shown) return;
                                                self->configExtracted_ = {};
                                                self->extractingConfig_.reset();
                                                self->setAvatarConfigImpl(shown);
                                            }));
    config->extract(false);
}

void BaseShopAvatarController::setAvatarConfigImpl(std::shared_ptr<IRenderConfig> config) {
    auto model = avatarProxy();
    if (!model || !config) return;
    if (!config->type()) config->setType(AvatarType::TYPE3);
    model->setPreviewThumb(Value());
    if (const auto& renderer = model->avatarRenderer()) {
        if (renderer->isRenderingAndUploading()) return;
        renderer->setAvatarConfig(config);
    }
    const std::string_view type = config->type()->val().view();
    if (type == AvatarType::TYPE3_VALUE || type == AvatarType::PET_VALUE) {
        watchConfigCollections(config);
    } else if (type == AvatarType::TYPE1_VALUE) {
        auto host = available<IUserHost>(contexts::User);
        auto user = host ? host->authUser() : nullptr;
        auto profile = user ? std::dynamic_pointer_cast<IProfileInfo>(user->profile()) : nullptr;
        if (profile) model->setPreviewThumb(Value(profile->avatarThumb()));
    } else {
        model->setCurrentPrice(0);
    }
    model->setAvatarConfig(config);
    checkInitializationCompleted();
    refreshSelectedTags();
    refreshMenuData(true);
}

void BaseShopAvatarController::watchConfigCollections(const std::shared_ptr<IRenderConfig>& config) {
    unwatchConfigCollections();
    std::vector<std::shared_ptr<ArrayCollection>> lists;
    if (auto collections = config->getComponentCollections())
        for (const Value& v : collections->items())
            if (auto list = v.as<ArrayCollection>()) lists.push_back(list);
    if (auto effects = appearanceEffectsOf(config);
        effects && std::find(lists.begin(), lists.end(), effects) == lists.end())
        lists.push_back(effects);
    std::weak_ptr<BaseShopAvatarController> weak = weakSelf<BaseShopAvatarController>();
    for (const auto& list : lists)
        configWatch_.push_back(collectionEvents(*list).addEventListener(
            Text(CollectionEvent::COLLECTION_CHANGE),
            platform::weakly(weak, [](BaseShopAvatarController* self, platform::Event& event) {
                if (auto* change = dynamic_cast<CollectionEvent*>(&event))
                    self->handleAvatarConfigCollectionChanges(*change);
            })));
}

void BaseShopAvatarController::unwatchConfigCollections() {
    configWatch_.clear();
}

void BaseShopAvatarController::checkInitializationCompleted() {
    auto model = avatarProxy();
    if (!model) return;
    if (model->avatarConfig())
        ShopController::checkInitializationCompleted();
    else
        model->setInitializationCompleted(false);
}

void BaseShopAvatarController::refreshMenuData(bool flag) {
    if (auto catalogue =
            std::dynamic_pointer_cast<BaseShopAvatarCatalogTagSelectionController>(shopCatalogTagSelectionController))
        catalogue->refreshMenuData(flag);
    if (auto inventory = std::dynamic_pointer_cast<BaseShopAvatarInventoryTagSelectionController>(
            shopInventoryTagSelectionController))
        inventory->refreshMenuData(flag);
}

// --- totals and change flags

void BaseShopAvatarController::handleAvatarConfigCollectionChanges(const CollectionEvent& event) {
    auto model = avatarProxy();
    if (!model) return;
    bool appearanceMark = false;
    bool otherMark = false;
    const auto& settings = ShopValueSettings::current();
    auto account = [&](const Value& entry, double sign) {
        auto item = entry.as<ILineItem>();
        if (!item) return;
        const auto& product = item->product();
        if (std::dynamic_pointer_cast<ClientAppearanceProduct>(product))
            appearanceMark = true;
        else
            otherMark = true;
        if (item->inPossession() || !product) return;
        if (const Value bonus = attribute(*product, "bonusFp"); !bonus.isNullish()) {
            const double points = platform::toUint32(bonus);
            model->setFamePointBonus(static_cast<uint32_t>(std::max(0.0, model->famePointBonus() + sign * points)));
        }
        auto price = product->getProductprice();
        if (!price) return;
        const std::string_view currency = price->currency() ? price->currency()->val().view() : "COINS";
        const double amount = sign * price->price();
        if (currency == ProductCurrency::DIMES_VALUE) {
            model->setCurrentCurrency(Text(ShopProxy::CURRENCY_DIMES));
            model->setCurrentDimesPrice(model->currentDimesPrice() + amount);
            model->setFamePoints(model->famePoints() + sign * std::trunc(price->price() * settings.DIMES_VALUE_FACTOR) *
                                                           settings.COINS_FAMEPOINTS);
        } else if (currency == ProductCurrency::GROUP_COINS_VALUE) {
            model->setCurrentCurrency(Text(ShopProxy::CURRENCY_GROUP_COINS));
            model->setCurrentGroupCoinsPrice(model->currentGroupCoinsPrice() + amount);
        } else {
            model->setCurrentCurrency(Text(ShopProxy::CURRENCY_COINS));
            model->setCurrentPrice(model->currentPrice() + amount);
            model->setFamePoints(model->famePoints() + amount * settings.COINS_FAMEPOINTS);
        }
    };
    switch (event.kind()) {
        case CollectionChangeKind::Add:
            for (const Value& item : event.items()) account(item, 1);
            break;
        case CollectionChangeKind::Remove:
            for (const Value& item : event.items()) account(item, -1);
            break;
        case CollectionChangeKind::Replace:
            // A slot swapped in place: the old item leaves, the new one comes.
            account(event.oldValue(), -1);
            for (const Value& item : event.items()) account(item, 1);
            break;
        default:
            break;
    }
    model->refreshPurchaseButtonLabel();
    model->dispatcher()->dispatchEvent(std::make_shared<ShopAvatarEvent>(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED)));
    if (appearanceMark) {
        const auto& renderer = model->avatarRenderer();
        auto effects = appearanceEffectsOf(renderer ? renderer->avatarConfig() : model->avatarConfig());
        Text worn;
        if (effects && effects->length() > 0)
            if (auto first = effects->items().front().as<ILineItem>(); first && first->product())
                worn = first->product()->sku();
        auto host = available<IUserHost>(contexts::User);
        auto compact = ownCompactProfile(host ? host->authUser() : nullptr);
        const Text stored = compact ? compact->appearanceEffectSku() : Text();
        appearanceMark = worn.view() != stored.view();
    }
    model->setHasChangedAppearance(appearanceMark);
    if (otherMark) model->setHasChanges(true);
}

// --- loading by name

void BaseShopAvatarController::loadAvatarConfigByUri(Text uri) {
    auto reference = std::make_shared<ObjectRefImpl>(std::move(uri));
    reference->invalidate();
    loadingReference_ = reference;
    std::weak_ptr<BaseShopAvatarController> weak = weakSelf<BaseShopAvatarController>();
    try {
        Value data;
        const bool ready = platform::readOrRetry(
            [&] { data = reference->getData(); }, weakly(&BaseShopAvatarController::avatarConfigByUriAnswered),
            // The reference holds this responder: it is held weakly.
            platform::weakly(weak, [weakReference = std::weak_ptr<ObjectRefImpl>(reference)](
                                       BaseShopAvatarController* self, const Value& fault) {
                // The reference is locked only for the fault's call.
                self->avatarConfigByUriFault(fault, weakReference.lock());
            }));
        if (ready) avatarConfigByUriResult(data);
    } catch (const std::exception&) {
        log().warn("could not get an item. Close shop.");
        if (auto f = facade()) f->deleteContext();
    }
}

void BaseShopAvatarController::avatarConfigByUriAnswered(const Value& answer) {
    avatarConfigByUriResult(resultOf(answer));
}

void BaseShopAvatarController::avatarConfigByUriResult(const Value& data) {
    auto reference = loadingReference_;
    if (auto config = std::dynamic_pointer_cast<IRenderConfig>(data.asObject())) {
        setAvatarConfig(config);
        return;
    }
    // An empty answer is no configuration to dress.
    avatarConfigByUriFault(data, reference);
}

void BaseShopAvatarController::avatarConfigByUriFault(const Value&, const std::shared_ptr<ObjectRefImpl>&) {
    log().warn("could not get a pet line item. Close shop.");
    if (auto f = facade()) f->deleteContext();
}

// --- owned items deleted from the inventory

void BaseShopAvatarController::lineItemRemoved(std::shared_ptr<ILineItem> lineItem) {
    ShopController::lineItemRemoved(lineItem);
    if (lineItem) deleteLineItemFromConfig(lineItem->id(), lineItem->product());
}

void BaseShopAvatarController::productIdWithCountRemoved(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                                         std::vector<int32_t> lineItemIds) {
    ShopController::productIdWithCountRemoved(productIdWithCount, lineItemIds);
    auto product = productIdWithCount
                       ? std::dynamic_pointer_cast<IProduct>(productIdWithCount->get("product").asObject())
                       : nullptr;
    for (int32_t id : lineItemIds) deleteLineItemFromConfig(id, product);
}

void BaseShopAvatarController::deleteLineItemFromConfig(int32_t lineItemId, std::shared_ptr<IProduct> product) {
    auto model = avatarProxy();
    if (!model || !product) return;
    const auto& config = model->avatarConfig();
    if (config && config->inventoryContainsProduct(product) && model->avatarRenderer())
        model->avatarRenderer()->removeLineItem(lineItemId, product);
    removeSelectedProduct(product);
}

void BaseShopAvatarController::removeSelectedProduct(const std::shared_ptr<IProduct>& product) {
    auto model = avatarProxy();
    if (!model) return;
    auto& selected = *model->selectedProducts();
    for (std::size_t i = selected.length(); i-- > 0;) {
        auto entry = std::dynamic_pointer_cast<IProduct>(selected.getItemAt(i).asObject());
        if (entry == product || (entry && product && entry->sku() == product->sku())) selected.removeItemAt(i);
    }
}

// --- small operations

void BaseShopAvatarController::setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction> action) {
    if (auto model = avatarProxy()) model->setPostPurchaseAction(std::move(action));
}

void BaseShopAvatarController::setHasChanges(bool value) {
    if (auto model = avatarProxy()) model->setHasChanges(value);
}

void BaseShopAvatarController::previewAppearanceOrAnimation(std::shared_ptr<IProduct> product) {
    auto model = avatarProxy();
    if (model && model->avatarRenderer()) model->avatarRenderer()->previewAppearanceOrAnimation(std::move(product));
}

void BaseShopAvatarController::stopPreviewAppearanceOrAnimation() {
    auto model = avatarProxy();
    if (model && model->avatarRenderer()) model->avatarRenderer()->stopPreviewAppearanceOrAnimation();
}

double BaseShopAvatarController::recalculatedPrice() const {
    auto model = avatarProxy();
    if (!model || !model->avatarConfig()) return 0;
    double sum = 0;
    if (auto lists = model->avatarConfig()->getComponentCollections())
        for (const Value& v : lists->items())
            if (auto list = v.as<ArrayCollection>())
                for (const Value& entry : list->items()) {
                    auto item = entry.as<ILineItem>();
                    if (!item || item->inPossession() || !item->product()) continue;
                    // An item without a price attribute adds nothing.
                    const Value price = attribute(*item->product(), "price");
                    if (!price.isNullish()) sum += platform::toInt32(price);
                }
    return sum;
}

// --- closing and the post-purchase state

ILocalModalDialogContainer* BaseShopAvatarController::shopContainer() const {
    auto f = facade();
    auto mediator =
        f ? std::dynamic_pointer_cast<ShopMediator>(f->retrieveMediator(Text(ShopMediator::NAME))) : nullptr;
    return mediator ? mediator->getShopContainer() : nullptr;
}

void BaseShopAvatarController::requestShopClose(std::shared_ptr<IResponder> responder) {
    closeResponder_ = std::move(responder);
    auto model = avatarProxy();
    if (!model || (!model->hasChanges() && !model->hasChangedAppearance())) {
        auto answer = std::move(closeResponder_);
        if (answer) answer->result(Value(nullptr));
        return;
    }
    showCloseQuestion();
}

void BaseShopAvatarController::showCloseQuestion() {
    auto* container = shopContainer();
    if (!container) return;
    if (closeLayer_) container->removeWindowLocalModalDialog(closeLayer_);
    closeLayer_ = std::make_shared<ConfirmInfoLayer>();
    closeLayer_->setResourceBundleName(Text(texts::shop::BUNDLE));
    closeLayer_->setMessageResource(Text(texts::shop::keys::closeShopConfirmText));
    std::weak_ptr<BaseShopAvatarController> weak = weakSelf<BaseShopAvatarController>();
    // The methods take the event's data, not the event.
    closeLayer_->addButton(Text(texts::shop::keys::closeShopConfirmYes),
                           platform::weakly(weak, [](BaseShopAvatarController* self, KalvoVMDataEvent& event) {
                               self->confirmShopClose(Value(event.data));
                           }));
    closeLayer_->addButton(Text(texts::shop::keys::closeShopConfirmNo),
                           platform::weakly(weak, [](BaseShopAvatarController* self, KalvoVMDataEvent& event) {
                               self->cancelOverlay(Value(event.data));
                           }));
    container->addWindowLocalModalDialog(closeLayer_);
}

void BaseShopAvatarController::cancelOverlay(const Value&) {
    if (auto* container = shopContainer(); container && closeLayer_)
        container->removeWindowLocalModalDialog(closeLayer_);
    closeLayer_.reset();
}

void BaseShopAvatarController::confirmShopClose(const Value& event) {
    cancelOverlay(event);
    if (auto answer = std::move(closeResponder_)) answer->result(Value(nullptr));
}

std::shared_ptr<IResponder> BaseShopAvatarController::followPostPurchase(std::shared_ptr<IResponder> framework) {
    std::weak_ptr<BaseShopAvatarController> weak = weakSelf<BaseShopAvatarController>();
    postPurchaseWaiting_ = framework;
    auto answered = weakly(&BaseShopAvatarController::stopWaitingFor, framework);
    return makeResponder(
        [weak, framework, answered](const Value& answer) mutable {
            const bool hide = answer.isText() && answer.asText().view() == IPostPurchaseActionProvider::HIDE_AND_BLOCK;
            if (!hide) answered();
            if (framework) framework->result(answer);
            if (!hide)
                platform::weakly(weak, [weak](BaseShopAvatarController* self) {
                    self->loop().later(platform::weakly(weak, &BaseShopAvatarController::cancelPostPurchase));
                })();
        },
        [weak, framework, answered](const Value& fault) mutable {
            answered();
            // The framework's responder hears the fault even when the controller is gone.
            platform::weakly(weak, [weak, &fault](BaseShopAvatarController* self) {
                auto f = self->facade();
                if (auto window = f ? std::dynamic_pointer_cast<LookStoringShopMediator>(
                                          f->retrieveMediator(Text(ShopMediator::NAME)))
                                    : nullptr)
                    window->postPurchaseFailed(fault);
                self->loop().later(platform::weakly(weak, &BaseShopAvatarController::cancelPostPurchase));
            })();
            if (framework) framework->fault(fault);
        });
}

void BaseShopAvatarController::stopWaitingFor(const std::shared_ptr<IResponder>& framework) {
    if (postPurchaseWaiting_ == framework) postPurchaseWaiting_.reset();
}

void BaseShopAvatarController::cancelPostPurchase() {
    auto f = facade();
    auto mediator =
        f ? std::dynamic_pointer_cast<ShopMediator>(f->retrieveMediator(Text(ShopMediator::NAME))) : nullptr;
    if (mediator) {
        mediator->removeOverlay();
        // The rendering that hid the menu and stopped the shop is over: the shop is used again.
        mediator->setMenuHidden(false);
        mediator->restoreInteractions();
    }
    auto model = avatarProxy();
    if (!model) return;
    if (model->postPurchaseAction()) {
        renderScreenCancel_ = {};
        model->setPostPurchaseAction(nullptr);
    }
    model->setAvatarIsRendering(false);
    // A rendering cancelled before its action answered: the purchase is over all the same, or the
    // shop would take no product and no purchase until it is closed.
    if (auto waiting = std::exchange(postPurchaseWaiting_, nullptr)) waiting->fault(Value(Text(RENDERING_CANCELLED)));
}

}  // namespace kalvo
