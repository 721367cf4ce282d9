#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/world2/room/WorldModelMember.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class ShopService;
class World2ObjectContainer;
class WorldBaseAvatar;

// The room model: what a decoded room file or room template becomes, and the member "Model"
// of its room context, through which the room's objects reach the room. Its own handlers on the
// tile, container and avatar lists run before every other listener, so the uid map, the avatar
// index and the parent links are up to date whenever anyone else sees a change.
class World2RoomImpl : public World2Room, public WorldModelMember {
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
    bool isPublicRoom() const;
    bool isEditing() const;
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

    bool isReplacing() const { return isReplacing_; }
    void setIsReplacing(bool value) { isReplacing_ = value; }
    bool immutable() const { return immutable_; }
    void setImmutable(bool value) { immutable_ = value; }
    bool discardOnDispose() const { return discardOnDispose_; }
    void setDiscardOnDispose(bool value) { discardOnDispose_ = value; }
    const std::shared_ptr<ShopService>& shopService() const { return shopService_; }

    void dispose() override;

private:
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
    int32_t highestInRoomId(std::string_view kind) const;
    void readHloDoubleClick();
    bool mobileOwner() const;

    std::shared_ptr<RoomInfo> roomInfo_;
    std::shared_ptr<ArrayCollection> pendingObjectCollection_;
    std::shared_ptr<ShopService> shopService_;
    std::map<int32_t, Text> removedUidsByLineItemId_;
    bool hloDoubleClick_ = true;
    bool immutable_ = false;
    bool isReplacing_ = false;
    bool discardOnDispose_ = false;
    bool wasValid_ = true;
    TimerHandle chatTimeout_{};
    std::vector<std::string_view> retryKinds_;
    Subscription tilesHandler_;
    Subscription objectsHandler_;
    Subscription avatarsHandler_;
    Subscription pendingHandler_;
};

}  // namespace kalvo
