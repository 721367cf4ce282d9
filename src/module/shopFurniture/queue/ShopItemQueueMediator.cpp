/*
 * Puts bought items into the bar and takes them out again. An added item brings up the bar if
 * there is none, then enters it directly or through a flight whose completion event adds it.
 * Presses in the bar and the removal calls from outside meet in removed(), which releases the
 * item's hold and takes the bar down after the last one. bar_ is null while no bar exists, so it
 * is checked before use; flights_ keeps the fly-ins under way and animation_ the latest one, even
 * after it has landed.
 */
#include "module/shopFurniture/queue/ShopItemQueueMediator.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/shop/IInventoryShopState.h"
#include "core/shop/ShopItemQueueMediatorEvent.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "framework/shopWorld/controller/IWorldShopFactoryEvents.h"
#include "module/shopFurniture/ShopFurniture.texts.h"
#include "module/shopFurniture/queue/FromShopToQueueAnimation.h"
#include "module/shopFurniture/queue/ShopItemQueueCanvas.h"
#include "module/shopFurniture/queue/ShopItemQueueEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/tweens/Tween.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

namespace {

// Where a fly-in starts: beside the shop window's preview.
constexpr double kStartOffsetX = 253, kStartOffsetY = -5;
// Where it lands: the bar's first tile.
constexpr double kTargetX = 78, kTargetAboveToolbar = 36;

Value titleOf(const ILineItem& item) {
    return ProductUtils::getAttributeValue(item.product().get(), "title", Value(Text("")));
}

}  // namespace

ShopItemQueueMediator::ShopItemQueueMediator() = default;
ShopItemQueueMediator::~ShopItemQueueMediator() = default;

void ShopItemQueueMediator::dispose() {
    // Every item still in flight lands before the bar goes, so none is left on the screen.
    killAllFlights();
    // The method itself sends no ITEMS_CHANGED and releases no holds; only the bar and what
    // belongs to it goes.
    removeBar();
}

// Lands every fly-in at once, in the order they started. bar_ must still exist at this point, or
// the items have nowhere to land.
void ShopItemQueueMediator::killAllFlights() {
    // The list is emptied before any flight is killed, so code reached from killAnimation() finds
    // no half-handled entries.
    auto flights = std::move(flights_);
    flights_.clear();
    for (auto& [flight, listening] : flights) {
        // The listener goes first: a completion event sent during the kill would otherwise add the
        // same item a second time through flightComplete.
        listening.reset();
        if (flight) {
            const auto item = flight->lineItem();
            flight->killAnimation();
            if (item && bar_) bar_->addItem(item);
        }
    }
    // The latest one may be fading out after its landing: it leaves the screen now.
    if (animation_) animation_->killAnimation();
    animation_ = nullptr;
}

// The state belongs to the item's tag, so items with different tags can have different states.
// Without an inventory the result is null, which callers must check.
std::shared_ptr<IInventoryShopState> ShopItemQueueMediator::shopStateOf(const ILineItem& item) const {
    auto inventory = available<IInventory>(contexts::Inventory);
    return inventory ? inventory->getShopState(item.tag()) : nullptr;
}

// One event object goes to both audiences: first to the listeners of events(), then to the world
// shop factory if this context has one.
void ShopItemQueueMediator::sendItemsChanged(bool hasItems) {
    auto event =
        std::make_shared<ShopItemQueueMediatorEvent>(Text(ShopItemQueueMediatorEvent::ITEMS_CHANGED), hasItems);
    dispatcher_->dispatchEvent(event);
    auto own = facade();
    if (auto factory = own ? std::dynamic_pointer_cast<IWorldShopFactoryEvents>(
                                 own->retrieveMediator(Text(IWorldShopFactoryEvents::MEMBER)))
                           : nullptr)
        factory->dispatchFactoryEvent(event);
}

// The bar is built only when there is none, while the chat is asked to dock on every call.
void ShopItemQueueMediator::showBar() {
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!bar_) {
        bar_ = std::make_shared<ShopItemQueueCanvas>();
        const double toolbar = gui ? gui->toolbarHeight() : 0;
        // The bar overlaps the toolbar by BAR_OFFSET: a toolbar 60 high gives a bottom of 60 - 15
        // = 45.
        bar_->setStyle(Text("bottom"), Value(toolbar - BAR_OFFSET));
        auto handler = weakly(&ShopItemQueueMediator::barEvent);
        barListening_.push_back(bar_->addEventListener(Text(ShopItemQueueEvent::ITEM_CLICKED), handler));
        barListening_.push_back(bar_->addEventListener(Text(ShopItemQueueEvent::ITEM_REMOVE_CLICKED), handler));
        if (gui) {
            gui->addUiInFrontOf(bar_, Text("links"));
            gui->hideMiniBar();
            // Set only when the GUI took the bar and hid the mini bar, so that removeBar() undoes
            // just what was done.
            barOnScreen_ = true;
        }
        if (auto bus = available<IBus>(contexts::WorldBus); bus && facade())
            bus->registerInterest(Text("toolBarHeightChanged"), facade()->getContext());
    }
    if (auto chat = available<IChat>(contexts::Chat)) chat->dockChatIfExpanded();
}

// Undoes showBar() and may be called without a bar; then only the chat is asked to expand.
void ShopItemQueueMediator::removeBar() {
    if (bar_) {
        barListening_.clear();
        if (barOnScreen_) {
            if (auto* parent = bar_->parentRaw()) parent->removeChild(bar_.get());
            if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->showMiniBar();
            barOnScreen_ = false;
        }
        // Not tied to barOnScreen_, because showBar() registers the interest even when there was
        // no GUI to show the bar.
        if (auto bus = available<IBus>(contexts::WorldBus); bus && facade())
            bus->unregisterInterest(Text("toolBarHeightChanged"), facade()->getContext());
    }
    bar_ = nullptr;
    if (auto chat = available<IChat>(contexts::Chat)) chat->expandChatIfDocked();
}

// The bar comes first because it answers whether the item is already queued. A repeated item leads
// to an information message and no event; a null item does nothing.
void ShopItemQueueMediator::addItemToQueue(std::shared_ptr<ILineItem> item, bool) {
    if (!item) return;
    showBar();
    if (bar_->hasItem(item)) {
        const Value title = titleOf(*item);
        // The English text stands in while the "shop" bundle is not loaded in this context.
        const Text text = texts::shop::itemAllreadyAddedToQueue(title);
        if (auto errors = available<IErrorManager>(contexts::ErrorManager))
            errors->showErrorText(ErrorLevel::INFO, text);
        return;
    }
    // With this feature on, the item enters the bar at once, without a flight and without
    // holdLineItemId.
    if (features::on(features::lessIsMoreUI))
        bar_->addItem(item);
    else
        flyIn(item);
    // Sent when the item is accepted, which for a fly-in is before it lands in the bar.
    sendItemsChanged(true);
}

// Holds the item's id in its shop state until removed() releases it, then starts the flight. On a
// stage of 1000 by 600 with a toolbar 60 high it goes from (753, 295) to (78, 504).
void ShopItemQueueMediator::flyIn(const std::shared_ptr<ILineItem>& item) {
    if (auto state = shopStateOf(*item)) state->holdLineItemId(item->id());
    auto gui = available<IGuiManager>(contexts::GuiManager);
    const double width = gui ? gui->stageWidth() : 0, height = gui ? gui->stageHeight() : 0;
    const double toolbar = gui ? gui->toolbarHeight() : 0;
    const platform::Point start{width * 0.5 + kStartOffsetX, height * 0.5 + kStartOffsetY};
    const platform::Point target{kTargetX, height - toolbar - kTargetAboveToolbar};
    auto flight = FromShopToQueueAnimation::create(start, target, item);
    animation_ = flight;
    // The handler gets a weak pointer so that it does not own the flight it listens to.
    Subscription listening = flight->addEventListener(
        Text(ShopItemQueueEvent::SHOP_QUEUE_ANIMATION_COMPLETE),
        weakly(&ShopItemQueueMediator::flightComplete, std::weak_ptr<FromShopToQueueAnimation>(flight)));
    // Listener and entry are in place before the flight reaches the stage, so its completion
    // cannot be missed.
    flights_.emplace_back(flight, std::move(listening));
    if (gui) gui->addRawDisplayObject(flight);
}

// Ends the bookkeeping of one flight and puts its item into the bar. animation_ is left alone,
// since the flight may still be fading out.
void ShopItemQueueMediator::flightComplete(const std::weak_ptr<FromShopToQueueAnimation>& flight,
                                           platform::Event& event) {
    // The locked pointer also keeps the flight alive while its entry is erased in the middle of
    // its own event.
    const auto done = flight.lock();
    std::erase_if(flights_, [&](const auto& entry) { return entry.first == done; });
    auto* complete = dynamic_cast<ShopItemQueueEvent*>(&event);
    if (complete && complete->lineItem && bar_) bar_->addItem(complete->lineItem);
}

void ShopItemQueueMediator::killAnimation() {
    // Every fly-in lands at once: an earlier one must not be left without its item in the bar.
    killAllFlights();
}

void ShopItemQueueMediator::barEvent(platform::Event& event) {
    auto* queueEvent = dynamic_cast<ShopItemQueueEvent*>(&event);
    if (!queueEvent || !queueEvent->lineItem) return;
    // Only two event types are subscribed in showBar(), so anything but a click is a removal.
    if (event.type().view() == ShopItemQueueEvent::ITEM_CLICKED)
        itemClicked(queueEvent->lineItem);
    else
        removeItemFromQueue(queueEvent->lineItem);
}

// By default a press does the same as the delete button; a variant can override it.
void ShopItemQueueMediator::itemClicked(const std::shared_ptr<ILineItem>& item) {
    removeItemFromQueue(item);
}

void ShopItemQueueMediator::removeItemFromQueue(std::shared_ptr<ILineItem> item) {
    if (!item) return;
    // Only an item the bar really held goes on to removed(); otherwise no hold is released and the
    // call ends in the log.
    if (bar_ && bar_->removeItem(item)) {
        removed(item);
        return;
    }
    const Text sku = item->product() ? item->product()->sku() : Text("");
    log().error("Tried to remove the lineitem '" + sku.str() +
                "' from the shop item queue, but it is not part of the queue.");
}

void ShopItemQueueMediator::removeItemFromQueueBySku(Text sku) {
    if (!bar_) return;
    // All matches leave the bar before the first removed() runs. If three matches were the whole
    // queue, the first call takes the bar down and the other two only release their holds.
    for (const auto& item : bar_->removeItemsBySku(sku)) removed(item);
}

// Must run after the item has left the bar, because hasItems() decides here whether the queue has
// ended.
void ShopItemQueueMediator::removed(const std::shared_ptr<ILineItem>& item) {
    auto state = shopStateOf(*item);
    if (state) state->removeHoldLineItem(item->id());
    if (bar_ && !bar_->hasItems()) {
        // Listeners hear of the empty queue while the bar still exists.
        sendItemsChanged(false);
        removeBar();
        if (state) state->clearHoldItemsList();
    }
}

void ShopItemQueueMediator::toolBarHeightChanged(double height) {
    if (!bar_) return;
    auto& tweens = platform::Tweens::current();
    // A slide still running would go on writing the same style, so it is stopped before the new
    // one starts from the current position.
    tweens.killTweensOf(bar_.get());
    auto get = [](Object& target) { return static_cast<platform::UIComponent&>(target).getStyleNumber("bottom", 0); };
    auto set = [](Object& target, double v) {
        static_cast<platform::UIComponent&>(target).setStyle(Text("bottom"), Value(v));
    };
    // Slides the bar in 0.35 seconds; a new toolbar height of 90 gives a bottom of 75. The
    // unchecked casts above hold because the target is the bar itself.
    tweens.to(bar_, BAR_TWEEN_SECONDS, {platform::TweenValue{Text("bottom"), height - BAR_OFFSET, get, set}});
}

}  // namespace kalvo
