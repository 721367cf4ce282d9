#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/avatar/IAvatarRoom.h"
#include "module/world2/objects/IWorld2ContainerRoom.h"
#include "module/world2/pathfinding/IWorld2PathRoom.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/VectorObject.h"

namespace kalvo::platform {
class BitmapData;
}  // namespace kalvo::platform

namespace kalvo {

class InventoryInfo;
class InventoryInfoImpl;
class IProduct;
class LineItem;
class LineItemId;
class ObjectRef;
class P2D;
class World2ObjectComponent;
class World2PetAvatar;
class World2Tile;
class LineItemMoveInfoWindow;
class RoomSaveButNotValidReminder;
class UserRoomUpdateForm;
class HLOBubbleManager;
class PersistenceUtil;
class PropertyState;
class RoomSaveReminder;
class ShopService;
class World2ObjectContainer;
class World2ObjectContainerCfg;
class World2TileCfg;
class WorldBaseAvatar;

// The room model: what a decoded room file or room template becomes, and the member "Model"
// of its room context, through which the room's objects reach the room. Its own handlers on the
// tile, container and avatar lists run before every other listener, so the uid map, the avatar
// index and the parent links are up to date whenever anyone else sees a change.
class World2RoomImpl : public World2Room,
                       public WorldModelMember,
                       public IAvatarRoom,
                       public IWorld2PathRoom,
                       public IWorld2ContainerRoom,
                       public IWorld2RoomFurnishing {
public:
    static constexpr std::string_view MOST_FAMOUS = "mostFamous";
    static constexpr std::string_view HIGHEST_HOME_VALUE = "highestHomeValue";
    static constexpr std::string_view MOST_SOCIAL = "mostSocial";
    static constexpr int32_t PLACEABLE_AREA_PADDING = 10;
    static constexpr int32_t BITMAP_MAX_WIDTH_AND_HEIGHT = 8191;
    static constexpr int64_t BITMAP_MAX_PIXELS = 16777215;
    static constexpr int32_t PET_PER_ROOM_LIMIT = 5;
    static constexpr int LIST_PRIORITY = 999;
    static constexpr int64_t HIGHEST_IN_ROOM_RETRY_MS = 500;
    // Delay of the repeated "roomIncomplete" and of the integrity check of a room complete on joining.
    static constexpr int64_t DEFERRED_STEP_MS = 50;
    static constexpr std::string_view NO_METADATA_RETRY = "no metadata this is a retry";

    World2RoomImpl();
    ~World2RoomImpl() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- lists and their indexes
    void setBackgrounds(std::shared_ptr<ArrayCollection> list) override;
    // A repeated container, or a second one with the same uid, leaves the list: the first wins.
    void setObjects(std::shared_ptr<ArrayCollection> list) override;
    // Members lacking a screen position or an attitude leave the list.
    void setAvatars(std::shared_ptr<ArrayCollection> list) override;
    void addAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar);
    void removeAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar);
    // Containers taken out of objects while an edit on them is pending.
    const std::shared_ptr<ArrayCollection>& pendingObjectCollection() const { return pendingObjectCollection_; }
    // The uid a container taken out with that line item had; null when none.
    Text removedUidFor(int32_t lineItemId) const;

    // The uid the room gives a container that has none: its line item in hexadecimal, or random.
    static Text uidFor(const World2ObjectContainer& container);
    // A configured uid as the room keys it: its first 8 characters, upper-cased.
    static Text configuredUid(const Text& uid);

    // --- derived state
    // True exactly when no container is pending.
    bool isValid() const override;
    // Always fails: validity follows the pending containers alone.
    void setIsValid(bool value) override;
    // The second "-" field of the room id; 0 without a room id.
    int32_t owner() const;
    int32_t roomOwner() override { return owner(); }
    bool isPublicRoom() const;
    bool isEditing() const override;
    // A container with a SKU but no owned copy is not shown to a visitor of a private room.
    bool hidesContainer(const World2ObjectContainer& container) const;

    void setInventoryInfo(std::shared_ptr<InventoryInfo> info) override;
    void setUserIsOwner(bool value) override;
    void setFacade(std::shared_ptr<IContextFacade> facade) override;

    // --- highest in room
    void setMostFamousProfileId(int32_t id) override;
    void setMostValuableHomeProfileId(int32_t id) override;
    void setHighestReputationProfileId(int32_t id) override;

    // --- privileges and settings
    const std::shared_ptr<RoomInfo>& roomInfo() const { return roomInfo_; }
    void setRoomInfo(std::shared_ptr<RoomInfo> info) { roomInfo_ = std::move(info); }
    bool hasPrivilege(const Text& name) const;
    bool hloDoubleClick() const { return hloDoubleClick_; }
    void setHloDoubleClick(bool value);

    // Every object of the standing containers (pending ones excluded) that is of the type.
    ValueList getObjectsOfType(const ClassInfo& type) const;
    // Every persistable object of persistence type "HLO".
    ValueList getHloPersistableObjects() const;

    // --- new rooms and validation
    void initDefaults() override;
    std::shared_ptr<Array> validate() override;
    // The tile uri the restore table gives a room SKU (letter case counts); null when none.
    static Text restoredTileUri(std::string_view sku);
    // A configuration without any tile gets the tile the room's SKU names in the restore table;
    // the repair, or that none was possible, goes to the server log.
    void restoreMissingBackgroundTile();

    bool isReplacing() const override { return isReplacing_; }
    void setIsReplacing(bool value) { isReplacing_ = value; }
    bool immutable() const override { return immutable_; }
    void setImmutable(bool value) { immutable_ = value; }
    bool discardOnDispose() const { return discardOnDispose_; }
    void setDiscardOnDispose(bool value) { discardOnDispose_ = value; }
    const std::shared_ptr<ShopService>& shopService() const { return shopService_; }

    // --- configuration and loading
    // Builds missing tiles and containers from the configuration; tiles and containers already
    // there take their configuration. Items that must be fetched are counted until they arrive.
    void applyConfig(std::shared_ptr<Object> cfg, bool useWeakConfigs = false) override;
    // The first call builds the children from config; later calls complete a room that awaits
    // nothing, or announce its failed items again.
    void ensurePreInitialization();
    // The room context took the model.
    void initialize() override;
    bool roomComplete() const override { return roomComplete_; }
    void setRoomComplete(bool value);
    // Tiles and containers whose data is awaited (failed ones stay counted), and failed ones.
    int32_t pendingObjectDataCount() const { return pendingObjectDataCount_; }
    int32_t pendingObjectFaults() const { return pendingObjectFaults_; }
    void checkSuggestedHloHelp();
    // Before the room is stored: config follows the children, and items known by SKU alone get
    // their uri; that lookup throws the pending-data error ("uris pending") its caller waits on.
    void compact();
    // Builds the room again from its current configuration, every item loaded afresh from the
    // repository.
    void refreshRoom();
    // Drops the cached implementation objects of the products of the room and its items, so that
    // their next use loads them again.
    void invalidateProductImpls();
    // A property state for a container not in the room yet: applied when it arrives.
    void deferPropertyState(const Text& uid, std::shared_ptr<PropertyState> state);
    // How a property state is applied to the room (the per-room controller's rule).
    using PropertyStateRule = std::function<void(World2RoomImpl&, const std::shared_ptr<PropertyState>&)>;
    void setPropertyStateRule(PropertyStateRule rule) { propertyStateRule_ = std::move(rule); }
    // Present in an own room with an id once the room context took the model (unless replacing).
    const std::shared_ptr<PersistenceUtil>& persistenceUtil() const override { return persistenceUtil_; }
    // A container one of whose objects cannot be declared leaves objects: at once, or after the
    // walk over the room's objects in progress, each container once.
    void refuseObjectContainer(const std::shared_ptr<World2ObjectContainer>& container);
    // Runs the walk; containers refused meanwhile leave objects when the outermost walk ends.
    void walkObjects(const std::function<void()>& walk);

    // --- leaving an edited own room
    // Shows the save reminder for the refused operation; nothing while one is open.
    void showRoomSaveReminder(std::shared_ptr<Function> callback, ValueList params, bool suppressRoomStatus = false,
                              std::shared_ptr<Function> callbackSaveStarted = nullptr);
    void removeLeaveWindow();
    const std::shared_ptr<RoomSaveReminder>& saveReminder() const { return saveReminder_; }
    // Drops the edit marks of the line items; an edited room is loaded again when reload is set.
    void discardRoomChanges(bool reload = true);
    // Saving (World2RoomImplSaving.cpp). useOptionalSavedTarget takes over the refused operation
    // of the open save reminder; the trash holds the inventory informations whose line items are
    // deleted once the room is saved.
    virtual void commitChanges(bool useOptionalSavedTarget = false, bool suppressRoomStatus = false,
                               std::shared_ptr<ArrayCollection> inventoryInfosToDelete = nullptr);

    // --- integrity check
    // Runs the check once per model, unless replacing or without configuration.
    void integrityCheck();
    bool integrityCheckRan() const { return integrityCheckRan_; }
    // Persistable objects missing their server-owned state are re-declared for the line items
    // the shop confirms as this room's.
    void collectBrokenPersistableObjects();
    // Line items standing more than once in the room go to the server log, once per room id in
    // a run.
    void logObjectContainersWithDuplicateIds();
    // A full save lets the room's containers be examined again.
    static void forgetDuplicateLineItemCheck(const Text& isrn);

    // --- helpers of saving and adding products
    // The picture drawn smoothly at factor times its size (whole pixels, rounded down) as a
    // JPEG of quality 50.
    static std::vector<uint8_t> resizeAndCompress(const std::shared_ptr<platform::BitmapData>& picture, double factor);
    // The line item of an inventory information tagged "room".
    static std::shared_ptr<LineItemId> mapInventoryInfoToLineItemId(const std::shared_ptr<InventoryInfo>& info,
                                                                    int32_t index = 0, const Value& list = {});
    // Tints every object of the container that has a context red and fades it out (the server
    // moved its item elsewhere); the container itself stays where it is.
    static void highlightAndRemoveObjectContainer(const std::shared_ptr<World2ObjectContainer>& container);
    // Shows "implFault " and the fault's message at level DEBUG.
    static void implFault(const Value& fault, const Value& token = {});
    static void lineItemFault(const Value& fault, const Value& token = {});
    static void lineItemUpdateFault(const Value& fault, const Value& token = {});

    // --- adding products (World2RoomImplProducts.cpp)
    // Places an owned item unless a container of the room holds it already.
    void addLineItem(std::shared_ptr<LineItem> lineItem, bool throwHomeValue = false, bool dragObjectOnInit = false,
                     std::shared_ptr<Array> overrideTransients = nullptr) override;
    // A product or a line item: true when it was placed or nothing had to be placed; false when it
    // was refused or waits for its data (it is placed once the data arrives).
    bool addProduct(const Value& productOrLineItem, bool keepPosition = false, std::shared_ptr<P2D> point = nullptr,
                    bool throwHomeValue = false, bool dragObjectOnInit = false,
                    std::shared_ptr<Array> overrideTransients = nullptr);
    void addFromRepo(std::shared_ptr<ObjectRef> ref, bool keepPosition = false, std::shared_ptr<P2D> point = nullptr);
    // A container with this line item left the room.
    void removeLineItem(int32_t lineItemId);
    // A pet left the room while it is edited.
    void removePetLineItem(const std::shared_ptr<World2PetAvatar>& pet);
    // The microphones of the containers in room coordinates, rounded to whole pixels.
    std::shared_ptr<Array> getServerMicrophones();
    // In front of the own avatar, or about the room's centre without it.
    std::shared_ptr<P2D> findRandomizedObjectPositionNextToAvatar();

    // --- saving and its completion (World2RoomImplSaving.cpp)
    static constexpr int64_t SAVE_STEP_MS = 50;
    static constexpr int64_t HIGHLIGHT_REMOVE_MS = 3000;
    static constexpr uint32_t MAX_MOVED_ITEMS_COMMITS = 2;
    static constexpr int PREVIEW_WIDTH = 800;
    static constexpr int PREVIEW_HEIGHT = 600;
    // Loads the room template's picture for a room view that cannot be drawn; answers null when
    // the picture cannot be had. Per runtime; without one the fallback is never available.
    using FallBackPictureLoader =
        std::function<void(Text uri, std::function<void(std::shared_ptr<platform::BitmapData>)> done)>;
    static void setFallBackPictureLoader(FallBackPictureLoader loader);

    const std::shared_ptr<UserRoomUpdateForm>& userRoomForm() const { return userRoomForm_; }
    void setUserRoomForm(std::shared_ptr<UserRoomUpdateForm> form) { userRoomForm_ = std::move(form); }
    // The distinct bundle names that "%{bundle.key}" markers in the model's texts name.
    void collectBundles();
    const std::shared_ptr<RoomSaveButNotValidReminder>& roomNotValidDialog() const { return roomNotValidDialog_; }
    void closeRoomNotValid();
    // The answers of a full save and of a form-only save.
    void handleUserRoomUpdate(const Value& result);
    void handleSimpleUserRoomUpdate(const Value& result);
    void deleteInventoryInfosToDelete(ValueList lineItemMoveInfos);
    void sendCycleMessage(bool unblock = false);
    void doAfterCycleMessage();
    uint32_t repeatCount() const { return repeatCount_; }
    const ValueList& pendingLineItemMoveInfos() const { return pendingLineItemMoveInfos_; }
    bool saving() const { return saving_; }
    const std::shared_ptr<LineItemMoveInfoWindow>& lineItemMoveInfoWindow() const { return lineItemMoveInfoWindow_; }
    // The room context's bubble manager for the functional items at the tiles of its windows (the
    // moved items, the editor's trash); made when the model joins its context.
    const std::shared_ptr<HLOBubbleManager>& hloBubbleManager() const { return hloBubbleManager_; }
    static constexpr uint32_t MOVED_ITEM_BUBBLE_DELAY_MS = 300;

    void dispose() override;

private:
    // What travels between the steps of a full save.
    struct SaveStep {
        std::shared_ptr<Array> attachments;
        bool useOptionalSavedTarget = false;
        int32_t score = 0;
        std::shared_ptr<Function> delayedRoomChangeCallback;
        ValueList delayedRoomChangeArguments;
    };
    struct UpdateToken {
        std::shared_ptr<Function> delayedRoomChangeCallback;
        ValueList delayedRoomChangeArguments;
    };
    // --- saving
    bool inRoomContext() const { return facade() != nullptr; }
    void dispatchRoomEvent(std::string_view type);
    void onImageTest(std::shared_ptr<platform::BitmapData> picture);
    void continueWithChanges();
    void commitFormOnly();
    void commitFullSave();
    // The full save's paced steps, in order: adding the preview, taking the persistables,
    // preparing the form, sending it.
    void commitChangesContinuation1(SaveStep step);
    void commitChangesContinuation2(SaveStep step);
    void commitChangesContinuation2_1(SaveStep step, const ValueList* taken);
    void commitChangesContinuation3();
    void lineItemsLookedUp(SaveStep step, const ValueList& persistables, const Value& reply);
    void lineItemLookupFailed(const Value& fault);
    // Items known by SKU alone, grouped by it.
    using InfosBySku = std::vector<std::pair<Text, std::vector<std::shared_ptr<InventoryInfo>>>>;
    void productsBySkuArrived(const InfosBySku& bySku, const Value& reply);
    void listenToForm(bool fullSave);
    void formCommitted(bool fullSave, Event& e);
    void formFaulted(bool fullSave, Event& e);
    void stopListeningToForm();
    void handleUserRoomUpdateFault(const Value& fault, bool fullSave);
    // Ends a save that cannot go on: nothing is sent, the changes are kept.
    void abandonSave(const std::string& why);
    std::shared_ptr<ByteArray> picture(bool thumbnail);
    void removeRetaggedObjectContainers(const ValueList& moved);
    void trashDeleted(const std::shared_ptr<ArrayCollection>& trash, const ValueList& lineItemMoveInfos,
                      const Value& reply);
    void trashNotDeleted(const ValueList& lineItemMoveInfos, const Value& fault);
    // The moved items' window, or the cycle message when nothing moved.
    void afterTrash(ValueList moved);
    void showLineItemMoveInfoWindow(ValueList moved);
    void lineItemMoveInfoWindowClosed();
    void movedItemPointedAt(Event& e);
    void movedItemLeft(Event& e);
    void highlightRetaggedObjectContainers(const ValueList& moved);
    void onHighlightAndRemoveDone(std::vector<std::shared_ptr<World2ObjectContainer>> taken);
    void onSendCycleMessageFault(const Value& fault);
    void afterCycleTasks();
    // --- adding products
    void placeComponent(World2ObjectComponent& component, IProduct& product, const std::shared_ptr<LineItem>& lineItem,
                        bool keepPosition, const std::shared_ptr<P2D>& point, bool throwHomeValue,
                        bool dragObjectOnInit, const std::shared_ptr<Array>& overrideTransients);
    void placeTile(World2Tile& tile, IProduct& product, const std::shared_ptr<LineItem>& lineItem);
    // False when the pet limit refuses it.
    bool placePet(LineItem& lineItem);
    // --- loading
    void applyTileConfig(const Value& item, std::size_t index, bool useWeakConfigs);
    void applyContainerConfig(const Value& item, bool useWeakConfigs);
    void placeContainer(const std::shared_ptr<World2ObjectContainer>& container,
                        const std::shared_ptr<World2ObjectContainerCfg>& cfg, bool useWeakConfigs);
    void awaitItem(ItemPendingError& pending, const std::shared_ptr<Object>& cfg, bool isTile, bool useWeakConfigs);
    // The configuration's item arrived, or could not be had; both are named weakly, as awaitItem says.
    void itemArrived(const std::weak_ptr<Object>& weakCfg, bool isTile, bool useWeakConfigs);
    void itemLoadFailed(const std::weak_ptr<Object>& weakInfo, const Value& fault);
    void announceNoMetadataRetry();
    void tileArrived(const std::shared_ptr<World2TileCfg>& cfg, bool useWeakConfigs);
    void containerArrived(const std::shared_ptr<World2ObjectContainerCfg>& cfg, bool useWeakConfigs);
    void itemFailed(const Value& info, const std::string& why);
    bool leftOrDisposed(bool isTile) const;
    void applyDeferredPropertyStates(const Text& uid);
    void evaluateCompletion();
    void applyProductAttributes();
    void completionHloCalls();
    void trackFirstCompletion();
    std::shared_ptr<VectorObject> hloObjectList() const;
    void compactAnswered(const ItemPendingError& pending, const std::vector<std::pair<Text, ValueList>>& bySku,
                         const Value& reply);
    // --- leaving
    void reminderAnswered(const std::string& event);
    // --- integrity
    void lineItemResult(const ValueList& declarations, const Value& reply);
    void sendTemplateLog(std::string_view shortMessage, const std::string& details, std::string_view severity,
                         std::string_view faultCode);

    void tilesChanged(const Event& event);
    void objectsChanged(const Event& event);
    void avatarsChanged(const Event& event);
    void pendingChanged(const Event& event);
    void adoptContainer(World2ObjectContainer& container);
    void containerAdded(const Value& item);
    void containerRemoved(const Value& item);
    void indexAvatar(WorldBaseAvatar& avatar);
    Object* avatarIndex() const { return avatarsById().get(); }
    void setHighestInRoom(std::string_view kind, int32_t id);
    void markHighestInRoom(std::vector<std::string_view> kinds);
    void retryHighestInRoom();
    int32_t highestInRoomId(std::string_view kind) const;
    void readHloDoubleClick();
    bool mobileOwner() const;

    std::shared_ptr<RoomInfo> roomInfo_;
    std::shared_ptr<ArrayCollection> pendingObjectCollection_;
    std::shared_ptr<ShopService> shopService_;
    std::map<int32_t, Text> removedUidsByLineItemId_;
    std::map<std::string, std::vector<std::shared_ptr<PropertyState>>> asyncObjectUpdatesByUid_;
    PropertyStateRule propertyStateRule_;
    std::shared_ptr<PersistenceUtil> persistenceUtil_;
    int walkDepth_ = 0;
    std::vector<std::shared_ptr<World2ObjectContainer>> refusedContainers_;
    // The places each persistable had marked as changed when the save declared them.
    std::vector<std::pair<Value, std::vector<Text>>> declaredMarks_;
    void removeRefusedContainers();
    // Takes the container at index out of objects without handing its owned item back.
    void takeOutKeepingLineItem(std::size_t index);
    void rememberDeclaredMarks(const ValueList& persistables);
    void clearDeclaredMarks();
    std::shared_ptr<RoomSaveReminder> saveReminder_;
    std::vector<Subscription> reminderAnswers_;
    // --- saving
    std::shared_ptr<UserRoomUpdateForm> userRoomForm_;
    std::shared_ptr<HLOBubbleManager> hloBubbleManager_;
    std::shared_ptr<RoomSaveButNotValidReminder> roomNotValidDialog_;
    Subscription roomNotValidClose_;
    std::shared_ptr<ArrayCollection> inventoryInfosToDelete_;
    SaveStep continueChangeObjects_;
    bool suppressRoomStatus_ = false;
    bool fallBackImageCreated_ = false;
    std::shared_ptr<platform::BitmapData> fallBackBitmap_;
    std::optional<UpdateToken> updateToken_;
    uint32_t repeatCount_ = 0;
    ValueList pendingLineItemMoveInfos_;
    bool saving_ = false;
    std::vector<Subscription> formListeners_;
    std::shared_ptr<LineItemMoveInfoWindow> lineItemMoveInfoWindow_;
    std::vector<Subscription> windowListeners_;
    int32_t pendingObjectDataCount_ = 0;
    int32_t pendingObjectFaults_ = 0;
    bool roomComplete_ = false;
    bool integrityCheckRan_ = false;
    bool applyingConfig_ = false;
    // Set once the room context took the model: a model without context after that has left.
    bool hadContext_ = false;
    bool hloDoubleClick_ = true;
    bool immutable_ = false;
    bool isReplacing_ = false;
    bool discardOnDispose_ = false;
    // Set while the model itself takes containers out (a refresh, items the server moved or
    // refused): their owned items stay where the server has them.
    bool keepingLineItems_ = false;
    bool wasValid_ = true;
    PendingTimer chatTimeout_{};
    PendingTimers deferredSteps_;  // the save steps and the checks after loading
    std::vector<std::string_view> retryKinds_;
    Subscription tilesHandler_;
    Subscription objectsHandler_;
    Subscription avatarsHandler_;
    Subscription pendingHandler_;
};

}  // namespace kalvo
