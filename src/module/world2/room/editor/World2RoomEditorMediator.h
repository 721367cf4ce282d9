#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "module/world2/objects/IEditingCommand.h"
#include "module/world2/objects/IObjectContainerEditor.h"
#include "module/world2/room/RoomViewMembers.h"
#include "module/world2/room/controller/RoomDebugOverlays.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class IContextFacade;
class RoomItemTrashBin;
class RoomItemTrashWindow;
class World2ObjectContainer;
class World2RoomContainer;
class World2RoomImpl;
namespace platform {
class BitmapData;
class DisplayObject;
class Shape;
class Tween;
}  // namespace platform

// The placeable area of a room as a mask: every pixel the polygon does not wholly cover is
// forbidden ground, the padding to the right of and below the polygon included. Edge pixels are
// decided by a fixed coverage rule, so the mask is the same on every machine.
class PlaceableAreaMask {
public:
    static constexpr int32_t PADDING = 10;
    static constexpr int32_t MAX_SIDE = 8191;
    static constexpr int64_t MAX_PIXELS = 16777215;
    // Alpha of a mask pixel at and above which the pixel is forbidden.
    static constexpr uint8_t FORBIDDEN_ALPHA = 2;

    // Builds the mask of the polygon (room pixels, list order, closed back to the first point).
    // A polygon whose padded extent exceeds the limits builds no mask: valid() is false.
    static PlaceableAreaMask build(const std::vector<std::pair<double, double>>& polygon);

    bool valid() const { return !alpha_.empty(); }
    int32_t maxX() const { return maxX_; }
    int32_t maxY() const { return maxY_; }
    // The mask's alpha at (x, y); 255 outside the mask.
    uint8_t alphaAt(int32_t x, int32_t y) const;
    bool forbidden(int32_t x, int32_t y) const { return alphaAt(x, y) >= FORBIDDEN_ALPHA; }
    // True when the outline (a filled polygon, room pixels) covers some forbidden pixel. Only the
    // outline's pixels at non-negative coordinates inside the mask are compared; an outline beyond
    // the mask's right or bottom edge, or wholly left of or above the origin, is forbidden at once.
    bool touchesForbidden(const std::vector<std::pair<double, double>>& outline) const;
    // The mask as a picture (alpha as described, green 255 on forbidden pixels), for the overlay.
    std::shared_ptr<platform::BitmapData> toBitmap() const;

private:
    int32_t maxX_ = 0;
    int32_t maxY_ = 0;
    std::vector<uint8_t> alpha_;
};

// The member "RoomEditorMediator" of an own room's context: the room's edit mode (the context
// state "editing"). While editing, each placed item has an editing context of its own; items being
// moved or standing at a forbidden place are pending, out of the room's list of placed items, until
// they stand well again; and the trash bin takes bought items off the room for good once the room
// is saved. Its trash events ("roomItemTrashConfirmed", "roomItemTrashDenied") are raised on
// events().
class World2RoomEditorMediator : public Mediator,
                                 public IToolBarHeightInformant,
                                 public IPlaceableAreaOverlays,
                                 public IRoomEditorTrash,
                                 public IObjectContainerEditor,
                                 public IRoomItemTrashEditor {
public:
    static constexpr std::string_view NAME = "RoomEditorMediator";
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2RoomEditorMediator";
    static constexpr std::string_view EDITING = "editing";
    static constexpr std::string_view EDITOR_TYPE = contexts::ContainerEditor;
    static constexpr std::string_view SHOP_FACTORY = contexts::WorldShopFactory;
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;
    static constexpr std::string_view WORLD = contexts::World;
    static constexpr std::string_view EDIT_ROOMS = "EDIT_ROOMS";
    // The editor sees changes of the placed items ahead of the room model (999) and the room view.
    static constexpr int OBJECTS_PRIORITY = 1000;
    static constexpr uint32_t MAX_TRASH_ITEMS = 50;
    static constexpr double BIN_RIGHT = 30;
    static constexpr double BIN_BOTTOM_GAP = 11;
    static constexpr uint32_t QUEUE_HEIGHT = 95;
    static constexpr double BIN_MOVE_SECONDS = 0.35;

    World2RoomEditorMediator();
    ~World2RoomEditorMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void initialize() override;
    void dispose() override;

    // --- placing items (called by the items' editing members)
    // Makes the command's item pending; the command that waited before is undone first.
    void setObjectContainerPending(const std::shared_ptr<IEditingCommand>& command) override;
    // Puts the given pending item back when it stands well (or into the trash when it is dropped
    // on the bin), then tries every pending item once.
    void commitPendingObjectContainer(const std::shared_ptr<World2ObjectContainer>& container = nullptr) override;
    // True when the item may stand where it is, or is held over the trash bin (which whitens it).
    bool validateContainer(const std::shared_ptr<World2ObjectContainer>& container) override;
    void deleteObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) override;
    void createObjectContainerEditingContext(const std::shared_ptr<World2ObjectContainer>& container);
    void destroyObjectContainerEditingContext(const std::shared_ptr<World2ObjectContainer>& container);

    // --- debugging overlay of the placeable area
    void showPlaceableArea() override;
    void hidePlaceableArea() override;

    // --- trash
    // Opens the trash window when the list has entries; true when it has.
    bool showTrashPopupIfTrashItems(bool confirmMode = false);
    void removeTrashItem(int32_t lineItemId) override;
    void removeAllTrashItems() override;
    void toolBarHeightChanged(double height) override;

    // --- state
    platform::EventDispatcher& events() { return *events_; }
    const std::shared_ptr<World2RoomImpl>& room() const { return room_; }
    const std::vector<std::shared_ptr<IContextFacade>>& activeEditingContexts() const { return activeEditingContexts_; }
    // The mask, built on first use; null while it cannot be built.
    const PlaceableAreaMask* placeableArea();
    int32_t maxX() const { return mask_ ? mask_->maxX() : 0; }
    int32_t maxY() const { return mask_ ? mask_->maxY() : 0; }
    const std::shared_ptr<ArrayCollection>& inventoryInfosToDelete() const { return inventoryInfosToDelete_; }
    const std::shared_ptr<RoomItemTrashBin>& trashBin() const { return trashBin_; }
    const std::shared_ptr<RoomItemTrashWindow>& trashWindow() const { return trashWindow_; }
    static constexpr uint32_t TRASH_TILE_BUBBLE_DELAY_MS = 300;
    bool isTrashing() const { return isTrashing_; }
    uint32_t queuedItemsHeight() const { return queuedItemsHeight_; }
    uint32_t toolbarHeight() const { return toolbarHeight_; }
    // The bin's distance from the bottom edge it stands at, or moves to.
    double binBottom() const;

private:
    bool isEditingState() const;
    void enterEditing(bool full);
    void leaveEditing();
    void stateEntered(platform::Event& e, bool entering);
    void objectsChanged(platform::Event& e);
    void placeableAreaChanged();
    void followPlaceableArea();
    void rebuildMask();
    // The placement test alone: the outline against the mask.
    bool placementValid(const std::shared_ptr<World2ObjectContainer>& container);
    void hasChangesChanged();
    void editingContextReady(const std::shared_ptr<IContextFacade>& context);
    std::shared_ptr<World2RoomContainer> roomView() const;
    void startQueue();
    void stopQueue();
    void setQueueHeight(uint32_t height);
    void worldCall(std::string_view op, ValueList args);
    // Puts one pending item back (or, when dropped is set and the pointer is over the bin, into the
    // trash); false when it stays pending.
    bool commitOne(const std::shared_ptr<World2ObjectContainer>& container, bool dropped);
    // Disposes the item's waiting command and forgets it.
    void dropCommand(const std::shared_ptr<World2ObjectContainer>& container);
    // --- trash
    bool validateTrashBin(const std::shared_ptr<World2ObjectContainer>& container);
    void addObjectContainerToTrash(const std::shared_ptr<World2ObjectContainer>& container);
    void addTrashBin();
    void removeTrashBin();
    void placeBin();
    void highlightBin(bool on);
    void trashWindowAnswered(const std::shared_ptr<platform::Event>& e);
    void removeTrashWindow();
    void trashTilePointedAt(Event& e);
    void trashTileLeft(Event& e);
    void updateBinFull();
    void setTrashList(std::shared_ptr<ArrayCollection> list);
    void shopFactoryResolved(const std::vector<Value>& proxies);
    void stateChanged(bool entering, platform::Event& e);
    void forgetTrashBinRect();
    void trashWindowEvent(platform::Event& e);
    Value queueChanged(Args args);
    void editingContextCompleted(const std::weak_ptr<IContextFacade>& editing);

    std::shared_ptr<platform::EventDispatcher> events_;
    std::shared_ptr<World2RoomImpl> room_;
    std::optional<PlaceableAreaMask> mask_;
    bool maskBuilt_ = false;
    std::shared_ptr<platform::DisplayObject> placeableOverlay_;
    std::vector<std::shared_ptr<IContextFacade>> activeEditingContexts_;
    std::vector<std::weak_ptr<World2ObjectContainer>> loadedContexts_;
    std::shared_ptr<ArrayCollection> inventoryInfosToDelete_;
    std::shared_ptr<RoomItemTrashBin> trashBin_;
    std::optional<platform::Rectangle> trashBinRect_;
    std::shared_ptr<RoomItemTrashWindow> trashWindow_;
    std::shared_ptr<platform::Tween> binTween_;
    bool isTrashing_ = false;
    bool disposed_ = false;
    bool queueStarted_ = false;
    bool binInterest_ = false;
    uint32_t queuedItemsHeight_ = 0;
    uint32_t toolbarHeight_ = 0;
    Text busContextName_;
    std::shared_ptr<Function> queueListener_;

    Subscription objectsListener_;
    Subscription placeableListener_;
    Subscription placeableItemsListener_;
    Subscription hasChangesListener_;
    Subscription enterStateListener_;
    Subscription exitStateListener_;
    std::vector<Subscription> contextListeners_;
    std::vector<Subscription> binListeners_;
    std::vector<Subscription> windowListeners_;
    Subscription trashListListener_;
};

}  // namespace kalvo
