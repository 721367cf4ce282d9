#pragma once

#include <cstdint>
#include <memory>

#include "domain/room/Geometry.fwd.h"
#include "domain/room/Room.fwd.h"
#include "domain/room/RoomObjects.fwd.h"
#include "domain/support/BaseInterfaces.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

class InventoryInfo;

// The role interfaces of the room's items. Accessors have the signatures of the wire classes'
// generated ones, which implement them; an item type held as an interface elsewhere (a parent,
// an object component type) is named by its wire class here.

// An item the room view orders by depth: frontier is its front line, points relative to
// screenPosition from left to right; an item without one is not depth-sorted. Implementers
// announce "frontierChanged" and "screenPositionChanged".
class IDepthSortable {
public:
    virtual ~IDepthSortable() = default;
    virtual const std::shared_ptr<ArrayCollection>& frontier() const = 0;
    virtual void setFrontier(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<P2D>& screenPosition() const = 0;
    virtual void setScreenPosition(std::shared_ptr<P2D> value) = 0;
};

// A display object that shows one depth-sorted item; its item is fixed when it is made. It
// announces "displayInvalidated" when its drawn content changed.
class IDepthSortedDisplay {
public:
    virtual ~IDepthSortedDisplay() = default;
    virtual std::shared_ptr<IDepthSortable> host() const = 0;
    virtual void setHost(std::shared_ptr<IDepthSortable> value) = 0;
};

class IWorld2Room : public IConfigSeperator, public IDefaultInitializer, public IValidateable {
public:
    virtual ~IWorld2Room() = default;
    virtual int32_t api() const = 0;
    virtual void setApi(int32_t value) = 0;
    virtual const Text& isrn() const = 0;
    virtual void setIsrn(Text value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& bundles() const = 0;
    virtual void setBundles(std::shared_ptr<ArrayCollection> value) = 0;
    virtual uint32_t w() const = 0;
    virtual void setW(uint32_t value) = 0;
    virtual uint32_t h() const = 0;
    virtual void setH(uint32_t value) = 0;
    virtual bool userIsOwner() const = 0;
    virtual void setUserIsOwner(bool value) = 0;
    virtual bool hasChanges() const = 0;
    virtual void setHasChanges(bool value) = 0;
    virtual bool isValid() const = 0;
    virtual void setIsValid(bool value) = 0;
    virtual const std::shared_ptr<World2ComponentType>& type() const = 0;
    virtual void setType(std::shared_ptr<World2ComponentType> value) = 0;
    virtual const std::shared_ptr<InventoryInfo>& inventoryInfo() const = 0;
    virtual void setInventoryInfo(std::shared_ptr<InventoryInfo> value) = 0;
    virtual uint32_t ppm() const = 0;
    virtual void setPpm(uint32_t value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& walkableArea() const = 0;
    virtual void setWalkableArea(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& placeableArea() const = 0;
    virtual void setPlaceableArea(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<P2D>& defaultAvatarPosition() const = 0;
    virtual void setDefaultAvatarPosition(std::shared_ptr<P2D> value) = 0;
    virtual const std::shared_ptr<Attitude>& defaultAngle() const = 0;
    virtual void setDefaultAngle(std::shared_ptr<Attitude> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& backgrounds() const = 0;
    virtual void setBackgrounds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& objects() const = 0;
    virtual void setObjects(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<Object>& children() const = 0;
    virtual void setChildren(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& avatars() const = 0;
    virtual void setAvatars(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<Object>& avatarsById() const = 0;
    virtual void setAvatarsById(std::shared_ptr<Object> value) = 0;
    virtual bool connected() const = 0;
    virtual void setConnected(bool value) = 0;
    virtual const std::shared_ptr<Object>& pendingObjectContainers() const = 0;
    virtual void setPendingObjectContainers(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<RadioConfig>& radioConfig() const = 0;
    virtual void setRadioConfig(std::shared_ptr<RadioConfig> value) = 0;
    virtual int32_t mostFamousProfileId() const = 0;
    virtual void setMostFamousProfileId(int32_t value) = 0;
    virtual int32_t mostValuableHomeProfileId() const = 0;
    virtual void setMostValuableHomeProfileId(int32_t value) = 0;
    virtual int32_t highestReputationProfileId() const = 0;
    virtual void setHighestReputationProfileId(int32_t value) = 0;
    virtual const std::shared_ptr<World2RoomCfg>& config() const = 0;
    virtual void setConfig(std::shared_ptr<World2RoomCfg> value) = 0;
    virtual const Text& ambientSoundName() const = 0;
    virtual void setAmbientSoundName(Text value) = 0;
    virtual const Text& roomIntroScreenKey() const = 0;
    virtual void setRoomIntroScreenKey(Text value) = 0;
    virtual const Text& gradientStartColor() const = 0;
    virtual void setGradientStartColor(Text value) = 0;
    virtual const Text& gradientEndColor() const = 0;
    virtual void setGradientEndColor(Text value) = 0;
    virtual int32_t petLimit() const = 0;
    virtual void setPetLimit(int32_t value) = 0;
    virtual const std::shared_ptr<World2Attitudes>& defaultAttitude() const = 0;
    virtual void setDefaultAttitude(std::shared_ptr<World2Attitudes> value) = 0;
};

class IWorld2Tile : public IConfigSeperator, public IDefaultInitializer, public IValidateable {
public:
    virtual ~IWorld2Tile() = default;
    virtual const std::shared_ptr<InventoryInfo>& inventoryInfo() const = 0;
    virtual void setInventoryInfo(std::shared_ptr<InventoryInfo> value) = 0;
    virtual const std::shared_ptr<Object>& resource() const = 0;
    virtual void setResource(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<P2D>& position() const = 0;
    virtual void setPosition(std::shared_ptr<P2D> value) = 0;
    virtual const std::shared_ptr<World2ComponentType>& type() const = 0;
    virtual void setType(std::shared_ptr<World2ComponentType> value) = 0;
    virtual std::shared_ptr<World2Room> parent() const = 0;
    virtual void setParent(std::shared_ptr<World2Room> value) = 0;
    virtual const std::shared_ptr<World2Attitudes>& defaultAttitude() const = 0;
    virtual void setDefaultAttitude(std::shared_ptr<World2Attitudes> value) = 0;
};

class IWorld2ObjectContainer : public IConfigSeperator, public IDefaultInitializer, public IValidateable {
public:
    virtual ~IWorld2ObjectContainer() = default;
    virtual bool locked() const = 0;
    virtual void setLocked(bool value) = 0;
    virtual const Text& uid() const = 0;
    virtual void setUid(Text value) = 0;
    virtual const Text& attitude() const = 0;
    virtual void setAttitude(Text value) = 0;
    virtual const std::shared_ptr<InventoryInfo>& inventoryInfo() const = 0;
    virtual void setInventoryInfo(std::shared_ptr<InventoryInfo> value) = 0;
    virtual const Text& name() const = 0;
    virtual void setName(Text value) = 0;
    virtual const std::shared_ptr<P2D>& position() const = 0;
    virtual void setPosition(std::shared_ptr<P2D> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& objects() const = 0;
    virtual void setObjects(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<Object>& children() const = 0;
    virtual void setChildren(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& boundary() const = 0;
    virtual void setBoundary(std::shared_ptr<ArrayCollection> value) = 0;
    virtual std::shared_ptr<World2Room> parent() const = 0;
    virtual void setParent(std::shared_ptr<World2Room> value) = 0;
    virtual bool needsValidation() const = 0;
    virtual void setNeedsValidation(bool value) = 0;
    virtual const std::shared_ptr<P2D>& contextMenuAnchor() const = 0;
    virtual void setContextMenuAnchor(std::shared_ptr<P2D> value) = 0;
    virtual bool isPending() const = 0;
    virtual void setIsPending(bool value) = 0;
    virtual const std::shared_ptr<World2Shadow>& shadow() const = 0;
    virtual void setShadow(std::shared_ptr<World2Shadow> value) = 0;
    virtual bool dragOnInit() const = 0;
    virtual void setDragOnInit(bool value) = 0;
};

class IWorld2Object : public IConfigSeperator, public IDefaultInitializer, public IDepthSortable, public IValidateable {
public:
    virtual ~IWorld2Object() = default;
    virtual const Text& uid() const = 0;
    virtual void setUid(Text value) = 0;
    virtual const Text& type() const = 0;
    virtual void setType(Text value) = 0;
    virtual bool explicitMouseInteractivity() const = 0;
    virtual void setExplicitMouseInteractivity(bool value) = 0;
    virtual bool explicitMousePassivity() const = 0;
    virtual void setExplicitMousePassivity(bool value) = 0;
    virtual const std::shared_ptr<P2D>& position() const = 0;
    virtual void setPosition(std::shared_ptr<P2D> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& hitArea() const = 0;
    virtual void setHitArea(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& area() const = 0;
    virtual void setArea(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& children() const = 0;
    virtual void setChildren(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const Text& tooltip() const = 0;
    virtual void setTooltip(Text value) = 0;
    virtual std::shared_ptr<World2ObjectContainer> parent() const = 0;
    virtual void setParent(std::shared_ptr<World2ObjectContainer> value) = 0;
    virtual const std::shared_ptr<Object>& transients() const = 0;
    virtual void setTransients(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<Object>& properties() const = 0;
    virtual void setProperties(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<P2D>& anchor() const = 0;
    virtual void setAnchor(std::shared_ptr<P2D> value) = 0;
};

class IWorld2Part : public IConfigSeperator, public IValidateable {
public:
    virtual ~IWorld2Part() = default;
    virtual const std::shared_ptr<Object>& resource() const = 0;
    virtual void setResource(std::shared_ptr<Object> value) = 0;
    virtual const std::shared_ptr<P2D>& offset() const = 0;
    virtual void setOffset(std::shared_ptr<P2D> value) = 0;
    virtual std::shared_ptr<World2Object> parent() const = 0;
    virtual void setParent(std::shared_ptr<World2Object> value) = 0;
    virtual const Text& type() const = 0;
    virtual void setType(Text value) = 0;
    virtual bool adoptIntoObjectContext() const = 0;
    virtual void setAdoptIntoObjectContext(bool value) = 0;
    virtual const Value& transform() const = 0;
    virtual void setTransform(Value value) = 0;
};

// A seat part of chairs, beds and pet baskets. Positions are relative to the object; viewpoints
// are facings 0 (north-west) to 7 (west), clockwise.
class IWorld2AvatarContainerPart : public virtual IWorld2Part {
public:
    virtual const std::shared_ptr<P2D>& standPosition() const = 0;
    virtual void setStandPosition(std::shared_ptr<P2D> value) = 0;
    virtual uint32_t standViewpoint() const = 0;
    virtual void setStandViewpoint(uint32_t value) = 0;
    virtual const std::shared_ptr<P2D>& sitPosition() const = 0;
    virtual void setSitPosition(std::shared_ptr<P2D> value) = 0;
    virtual uint32_t sitViewpoint() const = 0;
    virtual void setSitViewpoint(uint32_t value) = 0;
    virtual const Text& petFollowerId() const = 0;
    virtual void setPetFollowerId(Text value) = 0;
};

// Marks room objects and parts that react to clicks.
class IInteractive {
public:
    virtual ~IInteractive() = default;
};

}  // namespace kalvo
