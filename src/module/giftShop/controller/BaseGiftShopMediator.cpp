/*
 * Runs the gift shop window from its category tabs to the sent gift. The categories need two
 * loads, the shop configuration and the resource cache, which may end in either order; primeTags()
 * goes on when both have ended, and the tabs are built once the canvas is on screen too. A chosen
 * product is kept in selectedProduct_, sendGift() checks it together with the form, and
 * commitGift() sends the form, whose outcome comes back as an event. Subclasses supply the shop
 * type and the store for the category nodes. dispose() clears panel_, which the later handlers
 * test first.
 */
#include "module/giftShop/controller/BaseGiftShopMediator.h"

#include <map>
#include <stdexcept>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/utils/UserTaskTrigger.h"
#include "domain/Shared.gen.h"
#include "domain/WorldServices.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/forms/FormBase.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/FormUtil.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "framework/shop/controller/IShopConfigurationLoader.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/view/IShopProductsTile.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/giftShop/GiftShop.texts.h"
#include "module/giftShop/events/ShopCategoryChangeEvent.h"
#include "module/giftShop/model/GiftShopCategoryData.h"
#include "module/giftShop/view/GiftShopAlertPreviewCanvas.h"
#include "module/giftShop/view/GiftShopCanvas.h"
#include "module/giftShop/view/GiftShopProducts.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/controller/ShopProductInfoOpener.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::giftShop {

namespace {

constexpr std::string_view kInsufficientCredit = "IllegalState.InsufficientCredit";
constexpr std::string_view kUserNotFound = "IllegalState.UserNotFound";

// Anything but the two list kinds gives an empty list, so callers can loop without a test of their
// own.
ValueList itemsOf(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

}  // namespace

BaseGiftShopMediator::BaseGiftShopMediator() = default;
BaseGiftShopMediator::~BaseGiftShopMediator() = default;

// Gives null for a missing node as well as for a node whose "tag" is no ProductTag.
std::shared_ptr<ProductTag> BaseGiftShopMediator::tagOf(const std::shared_ptr<Object>& node) {
    return node ? node->get("tag").as<ProductTag>() : nullptr;
}

// Entries that are not objects are dropped, so the nodes in the result are never null.
BaseGiftShopMediator::Nodes BaseGiftShopMediator::childrenOf(const Value& list) {
    Nodes nodes;
    for (const Value& item : itemsOf(list))
        if (auto node = item.asObject()) nodes.push_back(node);
    return nodes;
}

// Needs panel_ to be set. The subscription is kept in panelListeners_, which dispose() clears.
void BaseGiftShopMediator::listenToPanel(const char* type, void (BaseGiftShopMediator::*handler)(Event&)) {
    panelListeners_.push_back(panel_->addEventListener(Text(type), weakly(handler)));
}

// --- opening

void BaseGiftShopMediator::openPremiumMembershipDialog(Event&) {
    // The VIP dialog's module may still be loading: it opens once its context is there.
    Contexts::resolve({Text(contexts::PremiumMembership)}, [](const std::vector<Value>&) {
        // The context is looked up again when the callback runs, and nothing opens if it is not
        // available then.
        if (auto vip = Contexts::available(contexts::PremiumMembership))
            vip->as<IPremiumMembership>().openPremiumMembershipDialog();
    });
}

void BaseGiftShopMediator::initialize() {
    adminProductInfoOpener_ = std::make_shared<ShopProductInfoOpener>(facade());
    panel_ = std::make_shared<GiftShopPanel>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(panel_));
    adminProductInfoOpener_->setPanel(panel_);
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    // This subscription is kept apart from panelListeners_ so that formCommitResult() can end
    // sending while the close button goes on working.
    sendGiftListener_ =
        panel_->addEventListener(Text(GiftShopCanvas::SEND_GIFT), weakly(&BaseGiftShopMediator::onSendGift));
    listenToPanel(AddProductEvent::ADD_PRODUCT, &BaseGiftShopMediator::onAddProduct);
    listenToPanel("close", &BaseGiftShopMediator::onClose);
    listenToPanel(GiftShopCanvas::OPEN_PREMIUM_MEMBERSHIP, &BaseGiftShopMediator::openPremiumMembershipDialog);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
        // The window is added last, when the panel already has its listeners.
        gui->addWindow(panel_);
        gui->moveWindowIfCloseButtonHidden(panel_);
    }
}

// --- the categories

void BaseGiftShopMediator::loadShopConfiguration() {
    // The cache is loaded when it does not run yet; the tags wait for it.
    if (!manageableResourceManager_) {
        // A failure left over from an earlier attempt would make primeTags() fall back to unprimed
        // tags while this new request is still running.
        cacheFailed_ = false;
        Contexts::resolve({Text(contexts::ManageabaleResourceCache)}, weakly(&BaseGiftShopMediator::cacheResolved),
                          weakly(&BaseGiftShopMediator::cacheFailed));
    }
    // Category nodes that were stored before are used at once, without another configuration load.
    if (getProductTagNodes()) return initIfCreatedAndProductTagNodesAvailable();
    // One load at a time: a second receiver while the first load runs waits for it.
    if (loader_) return;
    loader_ = IShopConfigurationLoader::create(getShopType());
    readConfiguration(loader_);
}

// Reads the configuration, or waits for it: while it is pending, config() throws ItemPendingError
// and this method is registered to run again with the same loader. The comparison with loader_
// drops a retry that comes after dispose() or after another load has taken its place.
void BaseGiftShopMediator::readConfiguration(std::shared_ptr<IShopConfigurationLoader> loader) {
    if (!loader || loader != loader_) return;
    std::shared_ptr<Object> config;
    try {
        config = std::static_pointer_cast<Object>(loader->config());
    } catch (ItemPendingError& pending) {
        std::weak_ptr<BaseGiftShopMediator> weak = weakSelf<BaseGiftShopMediator>();
        // The retry runs only while the mediator still exists and is in its context.
        pending.addResponder(makeResponder(platform::weaklyGuarded(
                                               weak, [](BaseGiftShopMediator& self) { return self.inContext(); },
                                               &BaseGiftShopMediator::readConfiguration, loader),
                                           weakly(&BaseGiftShopMediator::configurationFailed)));
        return;
    } catch (const Error& failed) {
        log().warn(std::string("the gift shop's categories could not be loaded: ") + failed.what());
        loader_.reset();
        return;
    }
    // The configuration is in hand, so the loader is released; loader_ must be empty for a later
    // load to start.
    loader->dispose();
    loader_.reset();
    auto menu = config ? config->get("menuConfiguration").asObject() : nullptr;
    // The categories are the children of the first menu root only. With roots A (children b, c)
    // and D (child e), the nodes are b and c. A missing menu gives an empty list, not null, so the
    // shop still goes on to initialize, without tabs.
    const Nodes roots = childrenOf(menu ? menu->get("menu") : Value());
    auto nodes = std::make_shared<Nodes>(roots.empty() ? Nodes{} : childrenOf(roots.front()->get("children")));
    // Nodes without a tag stay in the node list but add nothing here, so the two lists can differ
    // in length. That is why primeResult() matches by identifier and not by position.
    auto tags = makeArray();
    for (const auto& node : *nodes)
        if (auto tag = tagOf(node)) tags->push(Value(tag));
    tagsToPrime_ = tags;
    nodesToPrime_ = nodes;
    primeTags();
}

// An empty answer, or one that comes after the mediator has left its context, leaves the manager
// unset.
void BaseGiftShopMediator::cacheResolved(const std::vector<Value>& proxies) {
    if (proxies.empty() || !inContext()) return;
    manageableResourceManager_ = proxies[0].as<CallProxy>();
    primeTags();
}

void BaseGiftShopMediator::cacheFailed() {
    log().warn("the resource cache could not be loaded: the gift shop's categories keep their own texts");
    // The flag turns waiting into the fallback. If the configuration is still loading, primeTags()
    // returns now and finds the flag when readConfiguration() calls it.
    cacheFailed_ = true;
    primeTags();
}

// The meeting point of the two loads, called as each of them ends. Without tags and nodes it waits
// for the configuration; with them but without the cache manager it waits for the cache, unless
// that has failed.
void BaseGiftShopMediator::primeTags() {
    if (!tagsToPrime_ || !nodesToPrime_) return;
    if (!manageableResourceManager_) {
        if (!cacheFailed_) return;
        // Without the cache the categories show with the texts they came with, in this window
        // only: they stay out of the category cache, so the next shop asks the cache again.
        tagsToPrime_.reset();
        unprimedNodes_ = std::move(nodesToPrime_);
        initIfCreatedAndProductTagNodesAvailable();
        return;
    }
    // Moving both lists out empties the members, so another call returns at the first test and the
    // same tags are not primed twice. The responder below keeps the nodes alive until the answer.
    auto tags = std::move(tagsToPrime_);
    auto nodes = std::move(nodesToPrime_);
    std::weak_ptr<BaseGiftShopMediator> weak = weakSelf<BaseGiftShopMediator>();
    auto primed = makeResponder(
        platform::weaklyGuarded(
            weak, [](BaseGiftShopMediator& self) { return self.inContext(); },
            [nodes](BaseGiftShopMediator* self, const Value& answer) { self->primeResult(answer, nodes); }),
        // Without primed tags the shop shows no categories; closing works as usual.
        weakly(&BaseGiftShopMediator::primeFailed));
    manageableResourceManager_->as<IManageableResourceCacheManager>().primeResources(
        std::make_shared<ClassObject>(ProductTagImpl::classInfoStatic()), tags, PrimeType::LOCALIZED_AND_RESOLVED,
        primed);
}

void BaseGiftShopMediator::configurationFailed() {
    // With loader_ empty, the next loadShopConfiguration() can try again.
    loader_.reset();
}

void BaseGiftShopMediator::primeFailed() {
    log().warn("the gift shop's category tags could not be primed");
}

// Puts the primed tags into the nodes. The answer may be a dictionary keyed by identifier or a
// plain list, for which an index by identifier is built first. A node whose tag has no identifier
// or no primed match keeps the tag it came with.
void BaseGiftShopMediator::primeResult(const Value& answer, const std::shared_ptr<Nodes>& nodes) {
    const Value result = platform::resultOf(answer);
    auto keyed = result.as<DictionaryCollection>();
    std::map<std::string, std::shared_ptr<ProductTag>> byIdentifier;
    if (!keyed)
        for (const Value& item : itemsOf(result))
            if (auto tag = item.as<ProductTag>(); tag && !tag->identifier().isNull())
                byIdentifier[tag->identifier().str()] = tag;
    for (const auto& node : *nodes) {
        auto tag = tagOf(node);
        if (!tag || tag->identifier().isNull()) continue;
        const Value key(tag->identifier());
        std::shared_ptr<ProductTag> primed;
        if (keyed && keyed->hasKey(key))
            primed = keyed->itemByKey(key).as<ProductTag>();
        else if (auto found = byIdentifier.find(tag->identifier().str()); found != byIdentifier.end())
            primed = found->second;
        if (primed) node->set(Text("tag"), Value(primed));
    }
    // The nodes are stored first because the next call reads them back through
    // getProductTagNodes().
    setProductTagNodes(nodes);
    initIfCreatedAndProductTagNodesAvailable();
}

// Can be called whenever one of its conditions may have changed: it returns until the canvas has a
// parent and nodes exist, and isInitialized_ lets the work happen once. Stored nodes win over the
// unprimed ones, which serve only when the cache failed.
void BaseGiftShopMediator::initIfCreatedAndProductTagNodesAvailable() {
    auto nodes = getProductTagNodes();
    if (!nodes) nodes = unprimedNodes_;
    if (!panel_ || !panel_->giftShopCanvas() || !panel_->giftShopCanvas()->parent() || !nodes || isInitialized_) return;
    isInitialized_ = true;
    auto tabs = createTabConfigs(*nodes);
    panel_->giftShopCanvas()->setTabConfigs(tabs);
    if (tabs && tabs->length() > 0) {
        // The first tab's category is chosen by a direct call with an event made here, so products
        // are set without a click.
        ShopCategoryChangeEvent first(Text(ShopCategoryChangeEvent::SHOP_CATEGORY_CHANGE),
                                      std::dynamic_pointer_cast<TabConfig>(tabs->getItemAt(0).asObject()));
        changeShopCategory(first);
    }
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && panel_) gui->bringWindowToFront(panel_);
}

std::shared_ptr<ArrayCollection> BaseGiftShopMediator::createTabConfigs(const Nodes& nodes) {
    auto tabs = std::make_shared<ArrayCollection>();
    for (const auto& node : nodes) {
        auto tag = tagOf(node);
        auto tab = std::make_shared<TabConfig>(tag ? tag->label() : Text(""));
        tab->shopViewType = Text(TabConfig::USE_SHOP_VIEW);
        if (tag && tag->image()) tab->tabIcon = Value(std::static_pointer_cast<Object>(tag->image()));
        tab->tabIconWidth = 24;
        tab->tabIconHeight = 24;
        // The node travels with its tab; changeShopCategory() reads it back to find the tag to
        // filter by.
        tab->data = Value(node);
        tab->toolTip = tag ? tag->title() : Text();
        tabs->addItem(Value(tab));
    }
    return tabs;
}

// Builds the product filter from the tab's own tag followed by the additional tags: tag T with
// extras A and B gives T, A, B. The panel then gets new pageable data for that filter.
void BaseGiftShopMediator::changeShopCategory(ShopCategoryChangeEvent& event) {
    event.stopImmediatePropagation();
    if (!panel_ || !event.tabConfig) return;
    auto node = event.tabConfig->data.asObject();
    auto filter = std::make_shared<ArrayCollection>();
    if (auto tag = tagOf(node)) filter->addItem(Value(tag));
    for (const auto& extra : getAdditionalTags(node)) filter->addItem(Value(extra));
    auto category = GiftShopCategoryData::create(filter, event.tabConfig->label, getPetType());
    category->setPageableGiftData(AbstractPageableData::create<PageableGiftData>(filter));
    panel_->setCurrentPageableGiftData(category->pageableGiftData());
}

// Adds no tags by default; a subclass can narrow a category by returning some for the node.
std::vector<std::shared_ptr<ProductTag>> BaseGiftShopMediator::getAdditionalTags(const std::shared_ptr<Object>&) {
    return {};
}

// This and the next two methods throw here, so a concrete shop must supply all three:
// loadShopConfiguration() asks for the stored nodes first and for the shop type when there are
// none.
std::shared_ptr<ShopType> BaseGiftShopMediator::getShopType() const {
    throw Error("Must override!");
}

void BaseGiftShopMediator::setProductTagNodes(std::shared_ptr<Nodes>) {
    throw Error("Must override!");
}

std::shared_ptr<BaseGiftShopMediator::Nodes> BaseGiftShopMediator::getProductTagNodes() const {
    throw Error("Must override!");
}

// --- choosing a product

void BaseGiftShopMediator::onAddProduct(Event& event) {
    // An event of another type selects nothing, but its propagation is stopped all the same.
    auto* add = dynamic_cast<AddProductEvent*>(&event);
    if (add) handleGiftProductSelection(Value(), add->product);
    event.stopImmediatePropagation();
}

void BaseGiftShopMediator::handleGiftProductSelection(const Value&, std::shared_ptr<IProduct> product) {
    takeProduct(product);
}

// Shows the product in the preview and opens the message dialog. The selection is set before the
// dialog opens, and sendGift() takes its SKU from there.
void BaseGiftShopMediator::takeProduct(const std::shared_ptr<IProduct>& product) {
    if (!panel_ || !product) return;
    auto canvas = panel_->giftShopCanvas();
    auto owner = std::static_pointer_cast<Object>(weakSelf<BaseGiftShopMediator>().lock());
    canvas->giftShopAlertPreview()->setImageUrl(Value(ProductUtils::getImage(product.get(), owner)));
    selectedProduct_ = product;
    canvas->showMessageDialog();
}

// Finds the tile by object identity, so another object for the same product does not match. A
// product that none of the present tiles shows gives null, which refuseProduct() accepts.
std::shared_ptr<platform::UIComponent> BaseGiftShopMediator::tileOf(const std::shared_ptr<IProduct>& product) const {
    if (!panel_ || !product) return nullptr;
    auto tile = panel_->giftShopCanvas()->giftShopProducts()->productsTile();
    for (int i = 0; i < tile->tileCount(); ++i) {
        auto renderer = tile->tileAt(i);
        auto* item = dynamic_cast<platform::IListItemRenderer*>(renderer.get());
        auto shown = item ? std::dynamic_pointer_cast<IProduct>(item->data().asObject()) : nullptr;
        if (shown == product) return renderer;
    }
    return nullptr;
}

// A null Text means the product may be given. The edit privilege of the signed-in user skips the
// checks, then VIP is tested before level, so a product that fails both shows the VIP text. With
// "reqLevel" 10, a sender at level 7 gets the level text.
Text BaseGiftShopMediator::refusalFor(const std::shared_ptr<IProduct>& product, const IBaseProfileInfo& sender) const {
    if (authUser_ && authUser_->hasPrivilege(Text(Privilege::EDIT_OBJECTS_VALUE))) return Text();
    const Value required = ProductUtils::getAttributeValue(product.get(), "reqLevel");
    auto status = sender.vipStatus();
    // A missing status counts as no VIP.
    const bool vip = status && status->val().view() != VipStatus::NONE_VALUE;
    if (ProductUtils::hasPositiveAttribute(product.get(), "isVip") && !vip) return texts::shop::VIPRestriction();
    if (ProductUtils::hasAttributeIntBiggerThan(product.get(), "reqLevel", sender.level()))
        return texts::toolbar::levelDependentUser2UserGift(required);
    return Text();
}

// The bubble needs a visible tile, but the preview and the selection are cleared even when there
// is none.
void BaseGiftShopMediator::refuseProduct(const std::shared_ptr<IProduct>& product, const Text& text) {
    if (auto tile = std::dynamic_pointer_cast<ProductItemRenderer>(tileOf(product))) tile->addBubble(text);
    if (panel_) panel_->giftShopCanvas()->giftShopAlertPreview()->setImageUrl(Value::null());
    selectedProduct_.reset();
}

void BaseGiftShopMediator::receiverReplaced() {
    if (!panel_) return;
    auto canvas = panel_->giftShopCanvas();
    if (canvas->messageDialogShown()) canvas->hideMessageDialog();
    canvas->giftShopAlertPreview()->setImageUrl(Value::null());
    // Without a selection sendGift() returns false, so a product has to be chosen again for the
    // new receiver.
    selectedProduct_.reset();
}

// --- sending

void BaseGiftShopMediator::onSendGift(Event& event) {
    sendGift(&event);
}

// Checks the form and fills in the SKU but sends nothing itself; true means the gift is ready to
// commit. The validators all run even after an error, and one error result is enough for false.
bool BaseGiftShopMediator::sendGift(Event* event) {
    if (event) event->stopImmediatePropagation();
    if (!form_) return false;
    int errors = 0;
    for (const FormFieldValidator& entry : form_->validators())
        if (entry.validator)
            for (const ValidationResult& result : entry.validator->validate())
                if (result.isError) ++errors;
    const Text sku = selectedProduct_ ? selectedProduct_->sku() : Text();
    // The field is written even without a selection, as null, so the SKU of an earlier product
    // does not stay in the form.
    form_->set(Text("sku"), sku.isNull() ? Value::null() : Value(sku));
    return errors == 0 && !sku.isNull() && !sku.empty();
}

bool BaseGiftShopMediator::commitGift() {
    if (!form_) return false;
    // Raised before the commit: if the outcome arrived during the call, raising it afterwards
    // would leave it set with nothing under way. A commit that does not start lowers it again.
    isGiftSending_ = true;
    if (FormUtil::commitFormAtDestination(*form_, Text("GiftService"), Text("sendGift"))) return true;
    isGiftSending_ = false;
    return false;
}

// Listeners of the former form go first, so its late events no longer reach this mediator. A null
// form leaves none attached, and sendGift() and commitGift() then return false.
void BaseGiftShopMediator::attachForm(std::shared_ptr<FormBase> form) {
    removeFormListener();
    form_ = std::move(form);
    if (!form_) return;
    formListeners_.push_back(
        form_->addEventListener(Text(FormEvent::COMMITED), weakly(&BaseGiftShopMediator::formCommitResult)));
    formListeners_.push_back(
        form_->addEventListener(Text(FormEvent::COMMITFAULT), weakly(&BaseGiftShopMediator::formCommitFault)));
    if (panel_) panel_->giftShopCanvas()->giftShopAlertPreview()->setForm(form_);
}

void BaseGiftShopMediator::removeFormListener() {
    formListeners_.clear();
}

void BaseGiftShopMediator::formCommitResult(Event&) {
    // Lowered before the panel test, so the flag does not stay up when the window is already gone.
    isGiftSending_ = false;
    if (!panel_) return;
    // After a sent gift this mediator no longer reacts to the send event or to the form.
    sendGiftListener_.reset();
    removeFormListener();
    auto canvas = panel_->giftShopCanvas();
    canvas->send()->setEnabled(true);
    canvas->setCurrentState(Text(GiftShopCanvas::CONFIRMATION_STATE));
    canvas->hideMessageDialog();
    // The callback holds its own copy of the trigger and does not need the mediator, so the task
    // is still reported if the shop closes before the task manager resolves.
    const Text trigger(UserTaskTrigger::TRIGGER_GIVE_A_GIFT);
    Contexts::resolve({Text(contexts::UserTaskManager)}, [trigger](const std::vector<Value>&) {
        auto tasks = Contexts::available(contexts::UserTaskManager);
        if (!tasks) return;
        try {
            tasks->as<IUserTaskManager>().taskCompleted(trigger);
        } catch (const std::exception& e) {
            // The error is thrown on with the trigger's name in it, which the original message may
            // lack.
            throw Error("task trigger " + trigger.str() + " failed: " + e.what());
        }
    });
}

// Sorts the fault by its code, from the special cases to the general one. The send button is
// enabled before that, so the user can try again after a fault that leaves the shop open.
void BaseGiftShopMediator::formCommitFault(Event& event) {
    isGiftSending_ = false;
    if (!panel_) return;
    panel_->giftShopCanvas()->send()->setEnabled(true);
    auto* fault = dynamic_cast<FormEvent*>(&event);
    if (!fault || fault->result.isNullish()) return;
    const Text code = faultCodeOf(fault->result);
    if (code.view() == kInsufficientCredit) {
        // With billing switched off, the fault ends here without a screen or message.
        if (!features::on(features::billing)) return;
        Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>&) {
            if (auto billing = Contexts::available(contexts::Billing)) billing->as<IBilling>().showBillingScreen();
        });
        return;
    }
    if (code.view() == kUserNotFound) {
        // The receiver does not exist, so the shop closes; the form's listeners are dropped before
        // the context is deleted.
        removeFormListener();
        return closeView();
    }
    // Tested before the field violations and the general error, because those would leave the user
    // able to send again.
    if (isLostAnswer(code)) return stopOnLostAnswer();
    // Violations of the message show on its field.
    if (!fault->extendedData.isNullish()) return;
    // Reached only when no case above applied and the fault carries no extended data.
    showGeneralError();
}

bool BaseGiftShopMediator::isLostAnswer(const Text& code) {
    // "Channel.Call.Failed" is a request that went out and whose answer never came back, as when
    // the connection drops after the server took the call.
    return code.view() == "Call.Failed" || code.view() == "Channel.Call.Failed";
}

void BaseGiftShopMediator::stopOnLostAnswer() {
    // The server may have taken the coins: as with a lost purchase, the client stops rather than
    // leave the user guessing or let him send again.
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorCode(ErrorLevel::FATAL, MONEY_CALL_LOST);
}

void BaseGiftShopMediator::showGeneralError() {
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::WARNING, texts::toolbar::generalServerError(Text("")));
}

// --- closing

void BaseGiftShopMediator::onClose(Event& event) {
    closeView(&event);
}

// The event is optional because formCommitFault() closes the shop without one. Closing means
// deleting the context.
void BaseGiftShopMediator::closeView(Event* event) {
    if (event) event->stopImmediatePropagation();
    if (auto context = facade()) context->deleteContext();
}

// Releases what the mediator holds, and can run when parts of it were never set. Emptying the
// cache manager, the waiting lists and the loader leaves late answers nothing to work on.
void BaseGiftShopMediator::dispose() {
    if (adminProductInfoOpener_) adminProductInfoOpener_->dispose();
    adminProductInfoOpener_.reset();
    manageableResourceManager_.reset();
    tagsToPrime_.reset();
    nodesToPrime_.reset();
    unprimedNodes_.reset();
    if (loader_) loader_->dispose();
    loader_.reset();
    // The window is removed while panel_ is still set, and only if it is on screen; panel_ is
    // released further down.
    if (panel_ && panel_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(panel_);
    sendGiftListener_.reset();
    panelListeners_.clear();
    authUser_.reset();
    panel_.reset();
    viewComponent_ = Value();
    removeFormListener();
    form_.reset();
    selectedProduct_.reset();
}

}  // namespace kalvo::giftShop
