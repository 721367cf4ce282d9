/*
 * Runs the shop window: it builds the view, switches it between named states and carries a
 * purchase from the button to its last answer. An opening call may record preselected tags, then
 * shows the window and enters a state, which swaps the menu and browse subviews and keeps the
 * preview and value ones. A purchase goes from the button to the inventory, then to the
 * controller's post-purchase action, and ends when that answers. transaction_ ties the answers to
 * the purchase that asked for them. initialize() must run first, since the view and the states are
 * made there.
 */
#include "framework/shop/controller/ShopMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "framework/shop/Shop.texts.h"
#include "framework/shop/controller/BundlePurchaser.h"
#include "framework/shop/controller/ShopBrowseMediators.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopSubviewMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/PreselectionProxy.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopAnswers.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shop/view/ShopWindow.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

// purchaseFaulted() compares this code in full, but looks for the next one anywhere inside the
// fault's code.
constexpr std::string_view kInsufficientCredit = "IllegalState.InsufficientCredit";
constexpr std::string_view kUniqueBought = "IllegalArgument.Product count for unique product is reached";
// The error code of a failed purchase.
constexpr int32_t kPurchaseFailedError = 29;

// A null list gives an empty vector, and entries that are not ProductTags are left out.
std::vector<std::shared_ptr<ProductTag>> tagsOf(const std::shared_ptr<ArrayCollection>& list) {
    std::vector<std::shared_ptr<ProductTag>> tags;
    if (list)
        for (const Value& v : list->items())
            if (auto tag = v.as<ProductTag>()) tags.push_back(tag);
    return tags;
}

std::shared_ptr<ArrayCollection> collectionOf(const std::vector<std::shared_ptr<ProductTag>>& tags) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& tag : tags) list->addItem(Value(tag));
    return list;
}

}  // namespace

ShopMediator::ShopMediator() = default;
ShopMediator::~ShopMediator() = default;

std::vector<const InterfaceDesc*> ShopMediator::listNotificationInterests() const {
    return {&IShop::desc, &IShopWithInventory::desc, &IShopContentEditor::desc};
}

// Sets up in an order that matters: class definitions, then the states made from them, then the
// view, then its listeners, and last the configuration, which may complete at once. Throws when
// the model or the controller has not been assigned.
void ShopMediator::initialize() {
    if (!shopProxy || !shopController) throw Error("ShopMediator needs its shop model and controller");
    // Either lookup may give null, for a missing proxy or one of another type; later uses test for
    // it.
    preselectionCatalogProxy_ =
        std::dynamic_pointer_cast<PreselectionProxy>(facade()->retrieveProxy(Text(PreselectionProxy::CATALOG_NAME)));
    preselectionInventoryProxy_ =
        std::dynamic_pointer_cast<PreselectionProxy>(facade()->retrieveProxy(Text(PreselectionProxy::INVENTORY_NAME)));
    // The states take their mediator classes from these definitions, so the defaults have to be in
    // before initializeStates().
    shopProxy->mediatorClassDefinitions().fillDefaults();
    initializeStates();
    // Only administrators and developers search the catalogue.
    if (userHasPrivilege("EDIT_OBJECTS") || userHasPrivilege("SHOW_DEBUG_INFO")) addShopAdminState();
    addFunctionalItemsState();

    flexView_ = createView();
    flexView_->initialize();
    viewEvents_.push_back(flexView_->addEventListener(Text("close"), weakly(&ShopMediator::closehandler)));
    viewEvents_.push_back(
        flexView_->addEventListener(Text(ShopWindow::PURCHASE_PRESSED), weakly(&ShopMediator::purchaseButtonPressed)));
    purchaseCondition_ = shopProxy->dispatcher()->addEventListener(Text(ShopEvent::IS_PURCHASE_ENABLED_CHANGED),
                                                                   weakly(&ShopMediator::purchaseEnabledChanged));
    // Carries the label from the model to the window:
    // ShopController::setCurrentPurchaseButtonLabel() changes just the model, and this listener
    // passes the new text on.
    viewEvents_.push_back(shopProxy->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<ShopMediator>(), [](ShopMediator* self, platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            if (change && change->property() == "currentPurchaseButtonLabel" && self->flexView_)
                self->flexView_->setPurchaseLabel(self->shopProxy->currentPurchaseButtonLabel());
        })));
    shopController->loadShopConfiguration();
    shopController->initializationDataArrived();
    // Sets the button's first state, which would otherwise wait for the first change event.
    purchaseEnabledChanged();
}

// Takes the subviews out first, while the window and its areas still exist, then drops the
// listeners, and lets go of the window last.
void ShopMediator::dispose() {
    removeSubview(menu_, MENU_SUBVIEW);
    removeSubview(browse_, BROWSE_SUBVIEW);
    removeSubview(preview_, PREVIEW_SUBVIEW);
    removeSubview(value_, VALUE_SUBVIEW);
    viewEvents_.clear();
    purchaseCondition_.reset();
    if (shown_ && flexView_)
        if (auto gui = guiManager()) gui->removeWindow(flexView_, false);
    shown_ = false;
    flexView_.reset();
    states_.clear();
}

std::shared_ptr<ShopWindow> ShopMediator::createView() {
    auto window = std::make_shared<ShopWindow>();
    window->setName(Text("ShopWindow"));
    return window;
}

std::shared_ptr<KalvoWindow> ShopMediator::window() const {
    return flexView_;
}

std::optional<IGuiManager::Stub> ShopMediator::guiManager() const {
    return available<IGuiManager>(contexts::GuiManager);
}

// A user already held in authUser_ wins. Otherwise the host is asked anew on each call and the
// answer is not stored, so a later change of user is seen.
std::shared_ptr<IUserData> ShopMediator::authUser() const {
    if (authUser_) return authUser_;
    auto host = available<IUserHost>(contexts::User);
    return host ? host->authUser() : nullptr;
}

bool ShopMediator::userHasPrivilege(std::string_view privilege) const {
    auto user = authUser();
    return user && user->hasPrivilege(Text(privilege));
}

// Pairs each state's name with the classes of its menu and browse subviews; setCurrentState()
// creates the subviews from them when the state is entered.
void ShopMediator::initializeStates() {
    const auto& d = shopProxy->mediatorClassDefinitions();
    states_.push_back(std::make_shared<ShopState>(Text(ShopState::STATE_INTRO), d.introMenuMediatorClass,
                                                  d.introBrowseMediatorClass));
    states_.push_back(std::make_shared<ShopState>(Text(ShopState::STATE_CATALOG), d.catalogMenuMediatorClass,
                                                  d.catalogBrowseMediatorClass));
    states_.push_back(std::make_shared<ShopState>(Text(ShopState::STATE_INVENTORY), d.inventoryMenuMediatorClass,
                                                  d.inventoryBrowseMediatorClass));
    states_.push_back(std::make_shared<ShopState>(Text(ShopState::STATE_DIRECT_PURCHASE),
                                                  d.directPurchaseMenuMediatorClass,
                                                  d.directPurchaseBrowseMediatorClass));
}

// Shares the catalogue's menu and differs in its browse class. openShopAsContentEditor() tests
// whether this state was added and falls back to the catalogue without it.
void ShopMediator::addShopAdminState() {
    states_.push_back(std::make_shared<ShopState>(
        Text(ShopState::STATE_ADMIN_SEARCH_RESULT), shopProxy->mediatorClassDefinitions().catalogMenuMediatorClass,
        ShopSubviewMediatorClass::of<ShopAdminBrowseMediator>("ShopAdminBrowseMediator")));
}

// Adds nothing here; without such a state openShopWithFunctionalItemsInventory() opens the
// catalogue.
void ShopMediator::addFunctionalItemsState() {}

// Gives the first state of that name, or null. The pointer leads into states_, so it is good just
// until that vector changes; a caller that goes on working should copy the shared_ptr, as
// setCurrentState() does.
const ShopStatePtr* ShopMediator::findState(std::string_view name) const {
    for (const auto& state : states_)
        if (state->name.view() == name) return &state;
    return nullptr;
}

// With the flag set, the tags may also be texts and are converted first. Without it, a null or
// empty array leaves an earlier catalogue preselection in place, and setCurrentState() then uses
// that one.
void ShopMediator::openShop(std::shared_ptr<Array> tags, bool flag) {
    if (flag) {
        preselectProductTagsFromActionLink(tags);
    } else if (tags && tags->length() > 0 && preselectionCatalogProxy_) {
        preselectionCatalogProxy_->setSelectedTags(std::make_shared<ArrayCollection>(ValueList(tags->items())));
    }
    openInventoryFlag_ = false;
    openFunctionalItemsInventoryFlag_ = false;
    // The state asked for is the program's one record of it: an earlier opening on the owned
    // items, of this shop or another, must not turn this opening into one.
    ShopProxy::setPreselectedShopState(Text(ShopState::STATE_CATALOG));
    showShop(ShopState::STATE_CATALOG);
}

void ShopMediator::openShopWithInventory(bool flag) {
    // With the preselection emptied, setCurrentState() resets the inventory's tags and restores
    // none.
    if (flag && preselectionInventoryProxy_) preselectionInventoryProxy_->clear();
    openInventoryFlag_ = true;
    ShopProxy::setPreselectedShopState(Text(ShopState::STATE_INVENTORY));
    showShop(ShopState::STATE_INVENTORY);
}

void ShopMediator::openShopWithFunctionalItemsInventory(bool flag) {
    // A shop without functional items (the room-template shop) opens as it always does; its
    // owned items never stand in for them.
    if (!findState(ShopState::STATE_FUNCTIONAL_ITEMS)) {
        openShop();
        return;
    }
    if (flag && preselectionInventoryProxy_) preselectionInventoryProxy_->clear();
    openFunctionalItemsInventoryFlag_ = true;
    showShop(ShopState::STATE_FUNCTIONAL_ITEMS);
}

void ShopMediator::openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                              std::shared_ptr<AvatarSex> otherSex) {
    // The buyer's name and the other sex belong to the avatar shop's own direct purchase.
    (void)userName;
    (void)otherSex;
    // Stored before the state is entered, because the state's subviews are created during
    // showShop().
    shopProxy->setDirectPurchaseData(Value(skus));
    showShop(ShopState::STATE_DIRECT_PURCHASE);
}

void ShopMediator::openShopAsContentEditor() {
    showShop(findState(ShopState::STATE_ADMIN_SEARCH_RESULT) ? ShopState::STATE_ADMIN_SEARCH_RESULT
                                                             : ShopState::STATE_CATALOG);
}

// Turns a mixed array into the catalogue's preselection: ProductTags are kept, texts with a colon
// are parsed, and the rest is skipped. From a ProductTag, the text "color:red" and the text "red",
// the first two make entries and the third is dropped. An array with nothing usable still replaces
// the earlier preselection with an empty list.
void ShopMediator::preselectProductTagsFromActionLink(const std::shared_ptr<Array>& tags) {
    if (!tags || !preselectionCatalogProxy_) return;
    auto list = std::make_shared<ArrayCollection>();
    for (const Value& v : tags->items()) {
        if (auto tag = v.as<ProductTag>()) {
            list->addItem(v);
            continue;
        }
        if (!v.isText() || v.asText().view().find(':') == std::string_view::npos) continue;
        list->addItem(Value(ProductTagImpl::createProductTagFromString(v.asText().view())));
    }
    preselectionCatalogProxy_->setSelectedTags(list);
}

void ShopMediator::showShop(std::string_view state) {
    if (!flexView_) return;
    // A window taken off the screen while a bought look was stored is put back, not only raised.
    if (!shown_ || !flexView_->parentRaw()) {
        shown_ = true;
        if (auto gui = guiManager()) gui->addWindow(flexView_, true);
    } else if (auto gui = guiManager()) {
        gui->bringWindowToFront(flexView_);
    }
    // Entered after the window is up; true asks for fresh tags when there is no preselection to
    // restore.
    setCurrentState(Text(state), true);
}

// Stores the tags with the proxy that belongs to the state, then enters the state, which applies
// them and empties the proxy again.
void ShopMediator::preselectProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags, const Text& state) {
    auto& preselection =
        state.view() == ShopState::STATE_INVENTORY ? preselectionInventoryProxy_ : preselectionCatalogProxy_;
    if (preselection) preselection->setSelectedTags(collectionOf(tags));
    setCurrentState(state, true);
}

// The base passes the tags straight to the controller; the model parameter is there for an
// override that needs it.
void ShopMediator::restorePreselectionImpl(IShopTagSelectionController& controller, ShopTagSelectionProxy&,
                                           const std::vector<std::shared_ptr<ProductTag>>& tags) {
    controller.setPreselectedProductTags(tags);
}

// Replaces the menu and browse subviews with those of the named state. The old ones go first, then
// the tags and the owned-item mode are set, and after that the new ones are created, so they start
// on a model that fits the state. An unknown name or a missing window logs a warning and changes
// nothing.
void ShopMediator::setCurrentState(const Text& state, bool flag) {
    const ShopStatePtr* found = findState(state.view());
    if (!found || !flexView_) {
        log().warn("the shop has no state {0}", {Value(state)});
        return;
    }
    // A copy of the shared_ptr, so the state outlives a change to states_ while the subviews are
    // exchanged.
    const ShopStatePtr shown = *found;
    removeSubview(menu_, MENU_SUBVIEW);
    removeSubview(browse_, BROWSE_SUBVIEW);
    currentState_ = state;
    const bool inventory = state.view() == ShopState::STATE_INVENTORY;
    // A caller's preselection counts once; otherwise the flag starts the state's tags afresh.
    IShopTagSelectionController* controller =
        inventory ? static_cast<IShopTagSelectionController*>(shopInventoryTagSelectionController.get())
                  : static_cast<IShopTagSelectionController*>(shopCatalogTagSelectionController.get());
    auto& preselection = inventory ? preselectionInventoryProxy_ : preselectionCatalogProxy_;
    ShopTagSelectionProxy* model = inventory ? static_cast<ShopTagSelectionProxy*>(shopInventoryTagSelectionProxy.get())
                                             : static_cast<ShopTagSelectionProxy*>(shopCatalogTagSelectionProxy.get());
    if (controller && model && preselection && !preselection->isEmpty()) {
        restorePreselectionImpl(*controller, *model, tagsOf(preselection->selectedTags()));
        // Emptied after use: entering the state again finds no preselection and, with the flag
        // set, resets the tags.
        preselection->clear();
    } else if (controller && flag) {
        controller->resetSelectedTags();
    }
    // Makes purchaseButtonPressed() use an owned item as it is while the inventory state is on.
    shopProxy->setOwnedItemAction(inventory);
    browseClass_ = shown->browseMediatorClass;
    menu_ = addSubview(shown->menuMediatorClass, MENU_SUBVIEW);
    browse_ = addSubview(browseClass_, BROWSE_SUBVIEW);
    // The preview and value subviews are made on the first state entered and then kept, so a
    // change of state does not rebuild them.
    if (!preview_) preview_ = addSubview(shopProxy->mediatorClassDefinitions().previewMediatorClass, PREVIEW_SUBVIEW);
    if (!value_) value_ = addSubview(shopProxy->mediatorClassDefinitions().kalvoValueMediatorClass, VALUE_SUBVIEW);
    if (browse_) browse_->updatePurchaseButtonLabel();
    purchaseEnabledChanged();
}

// Swaps just the browse subview within the current state; the menu, the selected tags and
// currentState_ stay as they are.
void ShopMediator::setCurrentBrowseStrategy(const ShopSubviewMediatorClass& mediatorClass) {
    removeSubview(browse_, BROWSE_SUBVIEW);
    browseClass_ = mediatorClass;
    browse_ = addSubview(browseClass_, BROWSE_SUBVIEW);
    if (browse_) browse_->updatePurchaseButtonLabel();
}

// Creates a subview, gives it its collaborators and panel, and registers it last, so it is
// complete when the facade gets it. An empty class, a missing facade or a failed creation gives
// null, and callers accept that. The window must exist when the subview has a panel.
std::shared_ptr<ShopSubviewMediator> ShopMediator::addSubview(const ShopSubviewMediatorClass& cls,
                                                              std::string_view memberName) {
    if (!cls || !facade()) return nullptr;
    auto subview = cls.create();
    if (!subview) return nullptr;
    subview->setMemberName(Text(memberName));
    subview->shopController = shopController;
    subview->shopProxy = shopProxy;
    subview->preselectionCatalogProxy = preselectionCatalogProxy_;
    subview->preselectionInventoryProxy = preselectionInventoryProxy_;
    subview->shopMediator = weakSelf<ShopMediator>();
    if (auto make = subview->UIClass()) subview->setPanel(make());
    if (const auto& panel = subview->panel()) {
        // A name other than the three tested lands in the value area.
        const auto& area = memberName == MENU_SUBVIEW      ? flexView_->menuArea()
                           : memberName == BROWSE_SUBVIEW  ? flexView_->browseArea()
                           : memberName == PREVIEW_SUBVIEW ? flexView_->previewArea()
                                                           : flexView_->valueArea();
        panel->setPercentWidth(100);
        panel->setPercentHeight(100);
        area->addChild(panel);
    }
    facade()->registerMediator(subview);
    return subview;
}

// Empties the caller's member, detaches the panel and unregisters the mediator. A null member is
// left alone, so calling it on a subview that was not created does no harm.
void ShopMediator::removeSubview(std::shared_ptr<ShopSubviewMediator>& subview, std::string_view memberName) {
    if (!subview) return;
    // The local reference keeps the subview alive to the end, while the member already reads as
    // null.
    auto gone = std::move(subview);
    subview.reset();
    if (const auto& panel = gone->panel(); panel && panel->parent()) panel->parent()->removeChild(panel);
    // Unregisters the name only if it still belongs to this subview; another mediator registered
    // under it stays.
    if (auto f = facade();
        f && f->retrieveMediator(Text(memberName)) == std::static_pointer_cast<IControllerMediator>(gone))
        f->removeMediator(Text(memberName));
}

ILocalModalDialogContainer* ShopMediator::getShopContainer() {
    return flexView_ ? flexView_->shopContainer() : nullptr;
}

// Holds one overlay at a time: the earlier one is taken off first, even when the new view is null.
void ShopMediator::addOverlay(const DisplayObjectPtr& view) {
    removeOverlay();
    if (!flexView_ || !view) return;
    overlay_ = view;
    flexView_->overlayArea()->addChild(view);
}

void ShopMediator::removeOverlay() {
    if (overlay_ && flexView_) flexView_->overlayArea()->removeChild(overlay_);
    overlay_.reset();
}

void ShopMediator::setMenuHidden(bool hidden) {
    menuHidden_ = hidden;
    if (flexView_) flexView_->setMenuVisible(!hidden);
}

// Not counted: a single restoreInteractions() undoes several calls. The flag also holds the
// purchase button off in purchaseEnabledChanged().
void ShopMediator::avoidInteractions() {
    interactionsAvoided_ = true;
    if (flexView_) flexView_->setEnabled(false);
    if (auto preview = std::dynamic_pointer_cast<ShopPreviewMediator>(preview_)) preview->avoidInteractions();
}

void ShopMediator::restoreInteractions() {
    interactionsAvoided_ = false;
    if (flexView_) flexView_->setEnabled(true);
    if (auto preview = std::dynamic_pointer_cast<ShopPreviewMediator>(preview_)) preview->restoreInteractions();
    // Runs after the flag is cleared, since it reads it; the button then follows the model again.
    purchaseEnabledChanged();
}

void ShopMediator::purchaseEnabledChanged() {
    if (flexView_ && shopProxy) flexView_->setPurchaseEnabled(shopProxy->isPurchaseEnabled() && !interactionsAvoided_);
}

// Starts one of three paths: an owned item goes straight to the post-purchase action, a single
// bundle goes through BundlePurchaser, and the rest goes to the inventory as a list, which may be
// empty. The latter two come back through purchaseAnswered() or purchaseFaulted().
void ShopMediator::purchaseButtonPressed() {
    if (!shopProxy || !shopController || !shopProxy->isPurchaseEnabled()) return;
    const auto current = shopProxy->currentLineItem();
    // Numbers the purchase for the guards below. If one press makes it 4 and the next makes it 5,
    // a late answer to the first compares 5 with its own 4 and is dropped.
    const uint64_t transaction = ++transaction_;
    std::weak_ptr<ShopMediator> weak = weakSelf<ShopMediator>();
    // An answer counts only for the purchase that is still running.
    auto sameTransaction = [transaction](ShopMediator& self) { return self.transaction_ == transaction; };
    auto postPurchase =
        makeResponder(platform::weaklyGuarded(weak, sameTransaction, &ShopMediator::postPurchaseAnswered),
                      platform::weaklyGuarded(weak, sameTransaction, &ShopMediator::postPurchaseFaulted));
    // An owned item is used as it is: nothing is bought.
    if (shopProxy->ownedItemAction() && current && current->inPossession()) {
        shopProxy->setIsTransactionInProgress(true);
        shopController->startPostPurchaseAction(postPurchase, false, nullptr, current);
        return;
    }
    const auto items = shopProxy->getPurchaseableLineItems();
    auto inventory = available<IInventory>(contexts::Inventory);
    // Tested before the purchase is marked as running; otherwise no answer would come to end it.
    if (!inventory) return;
    // A change that costs nothing (owned clothes, another style, a figure) is bought all the same:
    // the inventory answers it with nothing bought, and the post-purchase action stores the look.
    const bool nothingToBuy = items.empty();
    // Set before the request is sent, as the answer may come at once and end the transaction.
    // Meanwhile ShopController ignores new selections.
    shopProxy->setIsTransactionInProgress(true);
    boughtProduct_ = nothingToBuy ? nullptr : items.front()->product();
    auto sent = std::make_shared<ArrayCollection>();
    for (const auto& item : items) sent->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
    auto purchased =
        makeResponder(platform::weaklyGuarded(weak, sameTransaction,
                                              [sent, nothingToBuy](ShopMediator* self, const Value& answer) {
                                                  self->purchaseAnswered(sent, answer, nothingToBuy);
                                              }),
                      platform::weaklyGuarded(weak, sameTransaction, &ShopMediator::purchaseFaulted));
    // The model's own tag comes first; if it is empty, the type of the first item's product
    // decides. With nothing to buy and no tag in the model it stays empty.
    Text tag = shopProxy->inventoryTag();
    if (tag.empty() && boughtProduct_) tag = inventory->getInventoryTag(boughtProduct_->type2());
    // A bundle buys its sub-products with it, in one purchase.
    if (const auto& first = nothingToBuy ? nullptr : items.front(); first && items.size() == 1 && first->product() &&
                                                                    first->product()->subProducts() &&
                                                                    first->product()->subProducts()->length() > 0) {
        BundlePurchaser(tag, first, purchased, PurchaseType::SHOP).purchase();
        return;
    }
    inventory->purchase(tag, sent, purchased, PurchaseType::SHOP);
}

// Goes from the inventory's answer to the post-purchase action. One item sent and none returned
// ends the transaction; none sent and none returned, with nothingToBuy true, goes on with an empty
// list and a null first item.
void ShopMediator::purchaseAnswered(const std::shared_ptr<ArrayCollection>& sent, const Value& answer,
                                    bool nothingToBuy) {
    auto bought = std::make_shared<ArrayCollection>(shopanswers::listItems(platform::resultOf(answer)));
    // Items were sent and none came back (they were owned already, or their update failed):
    // nothing follows. A free change goes on to its post-purchase action.
    if (bought->length() == 0 && !nothingToBuy) return endTransaction();
    auto first = bought->length() > 0 ? std::dynamic_pointer_cast<ILineItem>(bought->getItemAt(0).asObject()) : nullptr;
    // Falls back to the item that was sent when the first entry returned is no line item.
    if (!first && sent->length() > 0) first = std::dynamic_pointer_cast<ILineItem>(sent->getItemAt(0).asObject());
    // Still the number of the purchase being answered, because the guard in
    // purchaseButtonPressed() compared the two just before this call.
    const uint64_t transaction = transaction_;
    std::weak_ptr<ShopMediator> weak = weakSelf<ShopMediator>();
    auto sameTransaction = [transaction](ShopMediator& self) { return self.transaction_ == transaction; };
    shopController->startPostPurchaseAction(
        makeResponder(platform::weaklyGuarded(weak, sameTransaction, &ShopMediator::postPurchaseAnswered),
                      platform::weaklyGuarded(weak, sameTransaction, &ShopMediator::postPurchaseFaulted)),
        true, bought, first);
}

// May run several times for one purchase: the hook gets every answer, the marker included, and the
// first answer that is not the marker ends the transaction.
void ShopMediator::postPurchaseAnswered(const Value& answer) {
    purchaseResultImpl({answer});
    // The marker keeps the purchase running until the final answer.
    if (answer.isText() && answer.asText().view() == IPostPurchaseActionProvider::HIDE_AND_BLOCK) return;
    endTransaction();
}

void ShopMediator::postPurchaseFaulted(const Value&) {
    log().warn("the action after the purchase failed");
    endTransaction();
}

// Empty hook for subclasses, called before the transaction ends.
void ShopMediator::purchaseResultImpl(const ValueList&) {}

void ShopMediator::endTransaction() {
    if (shopProxy) shopProxy->setIsTransactionInProgress(false);
}

// Sorts the refusals. For the two known ones the transaction ends before the message is shown, so
// the shop can be used again once it is dismissed.
void ShopMediator::purchaseFaulted(const Value& fault) {
    const Text code = shopanswers::faultCodeOf(fault);
    if (code.view() == kInsufficientCredit) {
        endTransaction();
        return showNotEnoughMoney();
    }
    if (code.view().find(kUniqueBought) != std::string_view::npos) {
        endTransaction();
        return showUniqueOwned();
    }
    // Any other refusal leaves the purchase in an unknown state: the client stops (fatal), and the
    // button stays off so nothing more is bought meanwhile.
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorCode(ErrorLevel::FATAL, kPurchaseFailedError);
}

// Offers to buy coins or to cancel. Without a window there is no container to hold the dialog, and
// nothing is shown.
void ShopMediator::showNotEnoughMoney() {
    auto* container = getShopContainer();
    if (!container) return;
    auto layer = std::make_shared<ConfirmInfoLayer>();
    layer->setResourceBundleName(Text(SHOP_BUNDLE));
    layer->setMessageResource(Text(texts::shop::keys::notEnoughMoney));
    // Finds the dialog through the event's data and does not capture the layer, whose own buttons
    // hold this handler; a captured shared_ptr would make the layer keep itself alive.
    auto close = platform::weakly(weakSelf<ShopMediator>(), [](ShopMediator* self, KalvoVMDataEvent& event) {
        auto data = event.data.asObject();
        auto overlay = data ? data->get("overlay").as<ConfirmInfoLayer>() : nullptr;
        if (!overlay) return;
        if (auto* c = self->getShopContainer()) c->removeWindowLocalModalDialog(overlay);
    });
    layer->addButton(Text(texts::shop::keys::buyCoins), [close](KalvoVMDataEvent& event) mutable {
        // The dialog goes first, then billing is looked up; its screen opens when the proxy is
        // there.
        close(event);
        Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
            if (auto billing = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                billing->as<IBilling>().showBillingScreen();
        });
    });
    layer->addButton(Text(texts::shop::keys::cancel), close);
    dialog_ = layer;
    container->addWindowLocalModalDialog(layer);
}

void ShopMediator::showUniqueOwned() {
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::INFO, texts::toolbar::UniqueItemBought());
}

// Asks the controller for leave to close. A fault has no handler here, so the window stays open
// and may ask again. If two requests are under way, the first grant sets closing_ and the guard
// drops the second.
void ShopMediator::requestClose() {
    if (closing_ || !shopController) return;
    shopController->requestShopClose(makeResponder(
        platform::weaklyGuarded(
            weakSelf<ShopMediator>(), [](ShopMediator& self) { return !self.closing_ && self.inContext(); },
            &ShopMediator::closeGranted),
        nullptr));
}

void ShopMediator::closehandler(platform::Event&) {
    requestClose();
}

void ShopMediator::closeGranted(const Value& answer) {
    // Set before the context is deleted, so a close event raised on the way out does not ask
    // again.
    closing_ = true;
    closeResult(answer);
}

// The base ends the whole shop by deleting its context; an override can do something with the
// answer first.
void ShopMediator::closeResult(const Value&) {
    if (auto f = facade()) f->deleteContext();
}

}  // namespace kalvo
