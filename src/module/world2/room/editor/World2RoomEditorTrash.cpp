// The trash of the room editor: the bin, its drop test and its place, and the trash window.
#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/room/ShopTileOf.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/editor/RoomItemTrash.h"
#include "module/world2/room/editor/RoomItemTrashEvent.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using roommodel::availableContext;

constexpr std::string_view kToolBarHeightChanged = "toolBarHeightChanged";

// An item can go to the bin only with inventory information, a non-zero line item id and a sku.
// The id is what removeTrashItem later finds the entry by, and addObjectContainerToTrash puts the
// information on the list without testing it for null.
bool trashable(const World2ObjectContainer& container) {
    const auto& info = container.inventoryInfo();
    return info && info->lineItemId() != 0 && !info->sku().empty();
}

// The bin whitened while an item is held over it: every colour channel offset by +255.
platform::ColorTransform whitened() {
    platform::ColorTransform ct;
    ct.redOffset = 255;
    ct.greenOffset = 255;
    ct.blueOffset = 255;
    return ct;
}

}  // namespace

// Both heights are widened to double before they are added, so the sum cannot wrap as unsigned. A
// toolbar of 60 and a queue of 95 put the bin at 60 + 95 + 11 = 166.
double World2RoomEditorMediator::binBottom() const {
    return static_cast<double>(toolbarHeight_) + static_cast<double>(queuedItemsHeight_) + BIN_BOTTOM_GAP;
}

// Answers whether the held item would land in the bin, and keeps the bin's tint in step with that
// answer. A list not yet made counts as empty; with 49 entries another item is accepted, with 50
// it is refused even when the pointer is over the bin.
bool World2RoomEditorMediator::validateTrashBin(const std::shared_ptr<World2ObjectContainer>& container) {
    bool holds = container && trashBin_ && trashable(*container) &&
                 (!inventoryInfosToDelete_ || inventoryInfosToDelete_->length() < MAX_TRASH_ITEMS);
    if (holds) {
        const platform::Stage* stage = trashBin_->stage();
        // The bounds are measured only when none are kept. Whatever moves or resizes the bin must
        // clear trashBinRect_, or the pointer is tested against the old place.
        if (!trashBinRect_ && stage) trashBinRect_ = trashBin_->getBounds(nullptr);
        holds = stage && trashBinRect_ && trashBinRect_->contains(stage->mouseX(), stage->mouseY());
    }
    // isTrashing_ holds the previous answer, so the tint is set only when the pointer enters or
    // leaves the bin and not on each call in between.
    if (holds && !isTrashing_) {
        highlightBin(true);
        isTrashing_ = true;
    } else if (!holds && isTrashing_) {
        highlightBin(false);
        isTrashing_ = false;
    }
    return holds;
}

void World2RoomEditorMediator::highlightBin(bool on) {
    if (trashBin_) trashBin_->setColorTransform(on ? whitened() : platform::ColorTransform{});
}

// The container must not be null and must have inventory information; validateTrashBin checks both
// before it answers true.
void World2RoomEditorMediator::addObjectContainerToTrash(const std::shared_ptr<World2ObjectContainer>& container) {
    // A command still waiting with the item is dropped.
    dropCommand(container);
    // Its inventory information joins the list to delete.
    if (!inventoryInfosToDelete_) setTrashList(std::make_shared<ArrayCollection>());
    // The list takes its own shared reference before the container is deleted, so the entry does
    // not depend on the container living on.
    inventoryInfosToDelete_->addItem(Value(std::static_pointer_cast<Object>(container->inventoryInfo())));
    deleteObjectContainer(container);
    // The bin is no longer highlighted and shows whether it is full.
    highlightBin(false);
    updateBinFull();
    // Left true, this would make validateTrashBin take the next item held over the bin for one
    // already highlighted, and the bin would stay unwhitened.
    isTrashing_ = false;
}

// The old subscription goes first, so changes to a replaced list no longer reach the bin. Null is
// accepted and leaves no listener. The swap itself does not refresh the bin; callers do that.
void World2RoomEditorMediator::setTrashList(std::shared_ptr<ArrayCollection> list) {
    trashListListener_.reset();
    inventoryInfosToDelete_ = std::move(list);
    if (!inventoryInfosToDelete_) return;
    // Whatever takes an entry off (the window, the shop, a trashing) sets the bin's state.
    trashListListener_ = collectionEvents(*inventoryInfosToDelete_)
                             .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                               weakly(&World2RoomEditorMediator::updateBinFull));
}

void World2RoomEditorMediator::forgetTrashBinRect() {
    trashBinRect_.reset();
}

void World2RoomEditorMediator::trashWindowEvent(Event& e) {
    // Sharing ownership of the event keeps it alive while trashWindowAnswered takes down the
    // window that sent it.
    if (auto event = std::dynamic_pointer_cast<Event>(e.shared_from_this())) trashWindowAnswered(event);
}

// Uses the same limit as validateTrashBin, so the bin looks full at the length where further items
// are refused.
void World2RoomEditorMediator::updateBinFull() {
    if (trashBin_)
        trashBin_->setIsFull(inventoryInfosToDelete_ && inventoryInfosToDelete_->length() >= MAX_TRASH_ITEMS);
}

// --- the bin

void World2RoomEditorMediator::addTrashBin() {
    if (!trashBin_) {
        trashBin_ = std::make_shared<RoomItemTrashBin>();
        trashBin_->setStyle(Text("right"), Value(BIN_RIGHT));
        // Passed as a lookup, so the context is resolved whenever the bin calls it and no pointer
        // is held here.
        trashBin_->setBubbleManager([] { return availableContext(contexts::BubbleManager); });
        auto gui = availableContext(contexts::GuiManager);
        if (gui) {
            const double height = gui->as<IGuiManager>().toolbarHeight();
            // Fractions are cut off, so 60.8 becomes 60. Negative, NaN and infinite heights become
            // 0, because converting those to an unsigned integer is undefined.
            toolbarHeight_ = height > 0 && std::isfinite(height) ? static_cast<uint32_t>(height) : 0;
        }
        // Needs toolbarHeight_ from the lines above, and gives the bin its bottom distance before
        // the window is shown.
        placeBin();
        if (gui) gui->as<IGuiManager>().addChromelessWindow(trashBin_);
        binListeners_.push_back(trashBin_->addEventListener(
            Text(platform::MouseEvent::CLICK), weakly(&World2RoomEditorMediator::showTrashPopupIfTrashItems, false)));
        // The layout places the bin after it is shown and again when the screen changes: the drop
        // test must not read a stale rectangle.
        for (const char* type : {"xChanged", "yChanged", "resize"})
            binListeners_.push_back(
                trashBin_->addEventListener(Text(type), weakly(&World2RoomEditorMediator::forgetTrashBinRect)));
        if (auto bus = availableContext(WORLD_BUS)) {
            bus->as<IBus>().registerInterest(Text(kToolBarHeightChanged), busContextName_);
            // Remembers that the registration really took place, so removeTrashBin undoes it only
            // then.
            binInterest_ = true;
        }
    }
    trashBin_->setIsFull(false);
}

// Can be called without a bin. The list of items to delete is left alone, and the bin pointer is
// reset only after the GUI manager has been handed it for removal.
void World2RoomEditorMediator::removeTrashBin() {
    if (binInterest_) {
        binInterest_ = false;
        if (auto bus = availableContext(WORLD_BUS))
            bus->as<IBus>().unregisterInterest(Text(kToolBarHeightChanged), busContextName_);
    }
    if (binTween_) binTween_->kill();
    binTween_.reset();
    if (trashBin_)
        if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().removeChromelessWindow(trashBin_);
    binListeners_.clear();
    trashBin_.reset();
    trashBinRect_.reset();
    isTrashing_ = false;
}

// Moves the bin at once, without sliding. A tween still running is killed first, as its next step
// would overwrite the distance set here.
void World2RoomEditorMediator::placeBin() {
    trashBinRect_.reset();
    if (binTween_) binTween_->kill();
    binTween_.reset();
    if (trashBin_) trashBin_->setStyle(Text("bottom"), Value(binBottom()));
}

void World2RoomEditorMediator::setQueueHeight(uint32_t height) {
    // Kept even while there is no bin; addTrashBin places a later one by it.
    queuedItemsHeight_ = height;
    placeBin();
}

// Slides the bin to its new distance, where placeBin jumps. The height is stored before
// binBottom() is read for the target: with a queue of 95, a change from 60 to 80 moves the bin
// from 166 to 186.
void World2RoomEditorMediator::toolBarHeightChanged(double height) {
    toolbarHeight_ = height > 0 && std::isfinite(height) ? static_cast<uint32_t>(height) : 0;
    trashBinRect_.reset();
    if (binTween_) binTween_->kill();
    binTween_.reset();
    if (!trashBin_) return;
    binTween_ = platform::Tweens::current().to(
        trashBin_, BIN_MOVE_SECONDS,
        {{.name = Text("bottom"),
          .to = binBottom(),
          .get = [](Object& o) { return toNumber(static_cast<UIComponent&>(o).getStyle("bottom")); },
          .set =
              [forget = weakly(&World2RoomEditorMediator::forgetTrashBinRect)](Object& o, double v) mutable {
                  static_cast<UIComponent&>(o).setStyle(Text("bottom"), Value(v));
                  // The drop test reads the bin where it stands now.
                  forget();
              }}});
}

// --- the list and the window

bool World2RoomEditorMediator::showTrashPopupIfTrashItems(bool confirmMode) {
    if (!inventoryInfosToDelete_ || inventoryInfosToDelete_->length() == 0) return false;
    if (!trashWindow_) {
        trashWindow_ = std::make_shared<RoomItemTrashWindow>();
        trashWindow_->setInventoryInfos(inventoryInfosToDelete_);
        trashWindow_->setIsConfirmMode(confirmMode);
        for (const char* type :
             {RoomItemTrashEvent::ROOM_ITEM_TRASH_CONFIRMED, RoomItemTrashEvent::ROOM_ITEM_TRASH_DENIED})
            windowListeners_.push_back(
                trashWindow_->addEventListener(Text(type), weakly(&World2RoomEditorMediator::trashWindowEvent)));
        windowListeners_.push_back(trashWindow_->addEventListener(
            Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER), weakly(&World2RoomEditorMediator::trashTilePointedAt)));
        windowListeners_.push_back(trashWindow_->addEventListener(Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT),
                                                                  weakly(&World2RoomEditorMediator::trashTileLeft)));
        if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(trashWindow_);
    }
    return true;
}

void World2RoomEditorMediator::trashWindowAnswered(const std::shared_ptr<platform::Event>& e) {
    const auto* answer = dynamic_cast<const RoomItemTrashEvent*>(e.get());
    // The answer is copied into a fresh event for events(), with its inventory information when it
    // has any. The window is removed before the dispatch, so listeners find none open and can ask
    // for a new one.
    auto copy = answer ? std::make_shared<RoomItemTrashEvent>(answer->type(), answer->inventoryInfos())
                       : std::make_shared<RoomItemTrashEvent>(e->type());
    removeTrashWindow();
    events_->dispatchEvent(copy);
}

void World2RoomEditorMediator::trashTilePointedAt(Event& e) {
    e.stopPropagation();
    const ShopTileOf shown(e);
    // The room context's one bubble manager, which the room model keeps.
    const auto bubbles = room_ ? room_->hloBubbleManager() : nullptr;
    if (!bubbles || !shown.tile || !shown.product) return;
    // The items are the owner's, named to others in the bubble as they will see them.
    bubbles->showBubbleIfHLO(shown.tile, shown.product, TRASH_TILE_BUBBLE_DELAY_MS, Text("auto"), true);
}

void World2RoomEditorMediator::trashTileLeft(Event& e) {
    e.stopPropagation();
    if (const auto bubbles = room_ ? room_->hloBubbleManager() : nullptr) bubbles->removeBubble();
}

// Also clears the bubble when no window is open, since a tile's roll-out can no longer arrive once
// the listeners are gone.
void World2RoomEditorMediator::removeTrashWindow() {
    windowListeners_.clear();
    if (const auto bubbles = room_ ? room_->hloBubbleManager() : nullptr) bubbles->removeBubble();
    if (!trashWindow_) return;
    // The member is already null when the GUI manager is called, so code running during the
    // removal sees no window, while the local pointer keeps it alive until the end.
    auto window = std::move(trashWindow_);
    trashWindow_.reset();
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(window);
}

void World2RoomEditorMediator::removeTrashItem(int32_t lineItemId) {
    if (!inventoryInfosToDelete_) return;
    const auto& items = inventoryInfosToDelete_->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto info = items[i].as<InventoryInfo>();
        if (info && info->lineItemId() == lineItemId) {
            inventoryInfosToDelete_->removeItemAt(i);
            // Only the first match is taken off: ids 4, 7, 7 with 7 removed leave 4, 7. Leaving
            // the loop also matters because items refers to the list that has just changed.
            break;
        }
    }
    updateBinFull();
}

// Installs a new list instead of emptying the old one, so anyone still holding the old list keeps
// its entries.
void World2RoomEditorMediator::removeAllTrashItems() {
    setTrashList(std::make_shared<ArrayCollection>());
    if (trashBin_) trashBin_->setIsFull(false);
}

}  // namespace kalvo
