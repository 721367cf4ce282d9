/*
 * Extends the shop's general view mediators for furniture. Each browse mediator owns one
 * TileBubbles, attaches it to the panel in setPanel, creates it with the facade after the base
 * class has initialized, and disposes it after the base class. The intro mediator also fetches hot
 * items ahead whenever the intro items change. The inventory mediator gathers the move infos from
 * deletion answers and shows them in modal dialogs, which it tracks until they close. The menu
 * mediator turns the choice of one particular root tag into a change of shop state.
 */
#include "module/shopFurniture/ShopFurnitureBrowseMediators.h"

#include <algorithm>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/IShopClients.h"
#include "framework/shop/model/ShopAnswers.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "module/shopFurniture/InteractiveObjectPrefetch.h"
#include "module/shopFurniture/ShopFurnitureBrowsers.h"
#include "module/shopFurniture/TileBubbles.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {

// Casting to the base pointer gives the factories of all the browser classes the same return type.
// Each call of the factory makes a new browser.
template <class Browser>
ShopSubviewMediator::UIFactory browserClass() {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<Browser>()); };
}

constexpr std::string_view HOT_ITEMS = "HOT_ITEMS";

// The container kind of an intro page entry: an enumeration, whose value arrives as its "val".
bool isHotItems(const Value& container) {
    // A missing link on the way, such as an entry without a type or a val that isn't text, makes
    // the answer false instead of an error.
    auto object = container.asObject();
    auto kind = object ? object->get("type").asObject() : nullptr;
    const Value val = kind ? kind->get("val") : Value();
    return val.isText() && val.asText().view() == HOT_ITEMS;
}

}  // namespace

// --- intro

ShopFurnitureIntroBrowseMediator::ShopFurnitureIntroBrowseMediator() : bubbles_(std::make_shared<TileBubbles>()) {}

void ShopFurnitureIntroBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // The bubbles let go of the old panel before the base class replaces it. The parameter has
    // been moved from by the time they attach again, so the new panel is read from panel_.
    bubbles_->attach(nullptr);
    ShopIntroBrowseMediator::setPanel(std::move(panel));
    bubbles_->attach(panel_);
}

void ShopFurnitureIntroBrowseMediator::initialize() {
    log().info("initialize");
    ShopIntroBrowseMediator::initialize();
    bubbles_->create(facade());
    // Without a proxy there is neither a source of change events nor a list of intro items to
    // fetch from.
    if (!shopProxy) return;
    // The listener gets a weak pointer, so the subscription doesn't keep the mediator alive.
    std::weak_ptr<ShopFurnitureIntroBrowseMediator> weak = weakSelf<ShopFurnitureIntroBrowseMediator>();
    changeWatchers.push_back(shopProxy->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weak, [](ShopFurnitureIntroBrowseMediator* self, platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            // The proxy signals other properties through the same event type, so the name decides
            // whether the hot items are fetched again.
            if (change && change->property() == "shopIntroItems") self->prefetchHotItems();
        })));
    // Items that were already set before the listener was added cause no further event, so they
    // are fetched here.
    prefetchHotItems();
}

void ShopFurnitureIntroBrowseMediator::prefetchHotItems() {
    const auto& containers = shopProxy ? shopProxy->shopIntroItems() : nullptr;
    if (!containers) return;
    for (const Value& container : containers->items()) {
        if (!isHotItems(container)) continue;
        // isHotItems has already found an object in this container, so asObject can be
        // dereferenced without another test.
        const Value items = container.asObject()->get("items");
        if (!items.isNullish()) prefetchInteractiveObjects(shopanswers::listItems(items));
        // Ends the search even if this container had no items. With one container of another kind,
        // then a hot-items one without items, then a hot-items one holding five, nothing is
        // fetched.
        return;
    }
}

void ShopFurnitureIntroBrowseMediator::dispose() {
    log().info("dispose");
    ShopIntroBrowseMediator::dispose();
    bubbles_->dispose();
}

// --- catalogue

ShopFurnitureCatalogBrowseMediator::ShopFurnitureCatalogBrowseMediator()
    : bubbles_(std::make_shared<TileBubbles>(true)) {}

ShopSubviewMediator::UIFactory ShopFurnitureCatalogBrowseMediator::UIClass() const {
    // This browser fetches each page's interactive objects ahead when its data change, so the
    // mediator needs no prefetch of its own, unlike the intro one.
    return browserClass<ShopFurnitureCatalogBrowser>();
}

void ShopFurnitureCatalogBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // Same order as in the intro mediator: detach, let the base class store the panel, attach to
    // the stored one.
    bubbles_->attach(nullptr);
    ShopCatalogBrowseMediator::setPanel(std::move(panel));
    bubbles_->attach(panel_);
}

void ShopFurnitureCatalogBrowseMediator::initialize() {
    log().info("initialize");
    ShopCatalogBrowseMediator::initialize();
    bubbles_->create(facade());
}

void ShopFurnitureCatalogBrowseMediator::dispose() {
    log().info("dispose");
    ShopCatalogBrowseMediator::dispose();
    bubbles_->dispose();
}

// --- owned items

ShopFurnitureInventoryBrowseMediator::ShopFurnitureInventoryBrowseMediator()
    : bubbles_(std::make_shared<TileBubbles>()) {}

ShopSubviewMediator::UIFactory ShopFurnitureInventoryBrowseMediator::UIClass() const {
    // This browser also fetches a page as soon as its data are set, not just on a change.
    return browserClass<ShopFurnitureInventoryBrowser>();
}

void ShopFurnitureInventoryBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    bubbles_->attach(nullptr);
    ShopInventoryBrowseMediator::setPanel(std::move(panel));
    bubbles_->attach(panel_);
}

void ShopFurnitureInventoryBrowseMediator::initialize() {
    log().info("initialize");
    ShopInventoryBrowseMediator::initialize();
    bubbles_->create(facade());
}

void ShopFurnitureInventoryBrowseMediator::dispose() {
    log().info("dispose");
    ShopInventoryBrowseMediator::dispose();
    bubbles_->dispose();
}

void ShopFurnitureInventoryBrowseMediator::onLineItemRemove(InventoryItemEvent& event) {
    // The tile goes: its bubble with it.
    bubbles_->removeBubble();
    ShopInventoryBrowseMediator::onLineItemRemove(event);
}

// Handles the answer to a single removal. The base class goes first; then, if the result is a
// LineItemMoveInfo, a dialog with that one entry opens. lineItemMoveInfos_ isn't involved, so a
// single removal doesn't mix with an aggregated deletion.
void ShopFurnitureInventoryBrowseMediator::lineItemRemoveResult(std::shared_ptr<ILineItem> lineItem,
                                                                const Value& result) {
    ShopInventoryBrowseMediator::lineItemRemoveResult(std::move(lineItem), result);
    if (auto moved = platform::resultOf(result).as<LineItemMoveInfo>()) showMoveInfos({Value(moved)});
}

void ShopFurnitureInventoryBrowseMediator::deleteInventoryItemsByProductIdWithCount(KalvoVMDataEvent& event) {
    // Emptied before the deletions go out, so that no answer can come in before it.
    lineItemMoveInfos_.clear();
    ShopInventoryBrowseMediator::deleteInventoryItemsByProductIdWithCount(event);
}

void ShopFurnitureInventoryBrowseMediator::lineItemProductIdWithCountRemoveResult(
    std::shared_ptr<ProductIdWithCount> productIdWithCount, const Value& result) {
    // Entries of another type are left out. The infos are stored before the base class is called,
    // so that they are already in the list should that call lead to finishDeleteAggregation. Two
    // answers with two infos and one info thus end up in one dialog listing three.
    if (auto answer = platform::resultOf(result).asObject())
        for (const Value& info : shopanswers::listItems(answer->get("lineItemMoveInfos")))
            if (info.as<LineItemMoveInfo>()) lineItemMoveInfos_.push_back(info);
    ShopInventoryBrowseMediator::lineItemProductIdWithCountRemoveResult(std::move(productIdWithCount), result);
}

void ShopFurnitureInventoryBrowseMediator::finishDeleteAggregation() {
    ShopInventoryBrowseMediator::finishDeleteAggregation();
    // The exchange hands over the gathered infos and leaves the member empty, so finishing again
    // without new answers opens no second dialog.
    if (!lineItemMoveInfos_.empty()) showMoveInfos(std::exchange(lineItemMoveInfos_, {}));
}

// The result holds its own shared pointers: it keeps the windows alive and doesn't change when a
// dialog closes later.
std::vector<std::shared_ptr<KalvoWindow>> ShopFurnitureInventoryBrowseMediator::moveInfoWindows() const {
    std::vector<std::shared_ptr<KalvoWindow>> windows;
    for (const auto& dialog : moveDialogs_) windows.push_back(dialog.window);
    return windows;
}

void ShopFurnitureInventoryBrowseMediator::showMoveInfos(ValueList infos) {
    // The window is the room's: the world makes it.
    auto world = available<ILineItemMoveInfoWindowFactory>(contexts::World);
    auto made = world ? world->createLineItemMoveInfoWindow(std::make_shared<Array>(std::move(infos))) : nullptr;
    // Without the world, or without a window from it, the infos go unshown; they aren't kept for a
    // later try.
    if (!made) return;
    MoveDialog dialog{std::move(made), {}};
    // The tiles in its rows show the interactive-object bubble as the browser's do.
    dialog.events = bubbles_->follow(dialog.window);
    auto weak = weakSelf<ShopFurnitureInventoryBrowseMediator>();
    // Only the address is needed, to find the entry again in moveDialogClosed. A shared pointer
    // bound into the window's own listener would let the window keep itself alive.
    const KalvoWindow* shown = dialog.window.get();
    dialog.events.push_back(dialog.window->addEventListener(
        Text("close"), weakly(&ShopFurnitureInventoryBrowseMediator::moveDialogClosed, shown)));
    // The window is copied because the dialog is moved from on the next line. The entry is stored
    // before the window is shown, so a close event during addModalDialog already finds it.
    auto window = dialog.window;
    moveDialogs_.push_back(std::move(dialog));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(window);
}

void ShopFurnitureInventoryBrowseMediator::moveDialogClosed(const KalvoWindow* window) {
    auto it = std::find_if(moveDialogs_.begin(), moveDialogs_.end(),
                           [window](const MoveDialog& dialog) { return dialog.window.get() == window; });
    // A window without an entry, for instance one whose close event comes a second time, is
    // ignored.
    if (it == moveDialogs_.end()) return;
    // Moving the entry out keeps the window alive after the erase, so that it can still be passed
    // to the gui manager. As the entry is gone by then, another close event raised by the removal
    // finds nothing and returns.
    auto closed = std::move(*it);
    moveDialogs_.erase(it);
    closed.events.clear();
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(closed.window);
}

// --- direct purchase

ShopFurnitureDirectPurchaseBrowseMediator::ShopFurnitureDirectPurchaseBrowseMediator()
    : bubbles_(std::make_shared<TileBubbles>()) {}

ShopSubviewMediator::UIFactory ShopFurnitureDirectPurchaseBrowseMediator::UIClass() const {
    return browserClass<ShopFurnitureDirectPurchaseBrowser>();
}

void ShopFurnitureDirectPurchaseBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // The bubbles must be off the old panel before the base class swaps it, as in the other browse
    // mediators.
    bubbles_->attach(nullptr);
    ShopDirectPurchaseBrowseMediator::setPanel(std::move(panel));
    bubbles_->attach(panel_);
}

void ShopFurnitureDirectPurchaseBrowseMediator::initialize() {
    ShopDirectPurchaseBrowseMediator::initialize();
    bubbles_->create(facade());
}

void ShopFurnitureDirectPurchaseBrowseMediator::dispose() {
    ShopDirectPurchaseBrowseMediator::dispose();
    bubbles_->dispose();
}

// --- administrators' search results

ShopAdminFurnitureBrowseMediator::ShopAdminFurnitureBrowseMediator() : bubbles_(std::make_shared<TileBubbles>()) {}

// This view doesn't override UIClass, so it keeps the browser of its base class and adds only the
// bubbles.
void ShopAdminFurnitureBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    bubbles_->attach(nullptr);
    ShopAdminBrowseMediator::setPanel(std::move(panel));
    bubbles_->attach(panel_);
}

void ShopAdminFurnitureBrowseMediator::initialize() {
    log().info("initialize");
    ShopAdminBrowseMediator::initialize();
    bubbles_->create(facade());
}

void ShopAdminFurnitureBrowseMediator::dispose() {
    log().info("dispose");
    ShopAdminBrowseMediator::dispose();
    bubbles_->dispose();
}

// --- owned items' menu

void ShopFurnitureInventoryMenuMediator::initialize() {
    log().info("initialize");
    ShopInventoryMenuMediator::initialize();
}

void ShopFurnitureInventoryMenuMediator::dispose() {
    log().info("dispose");
    ShopInventoryMenuMediator::dispose();
}

void ShopFurnitureInventoryMenuMediator::rootTagSelectedHandler(ShopTagEvent& event) {
    // Only a selection of exactly this one tag counts. An empty list, a null tag, or this tag
    // together with a second one goes to the base class. The size is tested first because front()
    // must not be called on an empty list.
    const bool functionalItems =
        event.tags.size() == 1 && event.tags.front() && event.tags.front()->identifier().view() == FUNCTIONAL_ITEMS_TAG;
    if (!functionalItems) return ShopInventoryMenuMediator::rootTagSelectedHandler(event);
    // From here on the selection is dealt with without the base handler, so the event is kept from
    // travelling further.
    event.stopPropagation();
    if (auto* client = shopStateClient()) client->setCurrentState(Text(ShopState::STATE_FUNCTIONAL_ITEMS), false);
    // The menu shows the entry as chosen without reacting to its own tag change.
    ignoreTagChange = true;
    if (shopTagSelectionController) shopTagSelectionController->setRootTag(event.tags);
    // The flag covers only the changes signalled while setRootTag runs; leaving it set would also
    // silence later ones.
    ignoreTagChange = false;
}

}  // namespace kalvo
