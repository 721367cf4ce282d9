#pragma once

#include <memory>

#include "domain/room/RoomObjects.fwd.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo {

class InventoryInfo;

// Room items whose properties the server keeps apart from the room file, through the
// persistence strategy of their type key. The wire classes leave every operation abstract; the
// client classes hand most of them to the strategy.
class IPersistable {
public:
    virtual ~IPersistable() = default;
    virtual bool hasUpdatedProperty() const = 0;
    virtual void setHasUpdatedProperty(bool value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& updatedProperties() const = 0;
    virtual void setUpdatedProperties(std::shared_ptr<ArrayCollection> value) = 0;

    virtual void applyProductAttributes(std::shared_ptr<Object> attributes) = 0;
    virtual void addEditors(std::shared_ptr<Array> editors) = 0;
    virtual std::shared_ptr<ArrayCollection> getAttributeHints() = 0;
    virtual Text getPropertyDeclarationID() = 0;
    // "children." followed by the uid of the container that holds the item.
    virtual Text getPath() = 0;
    virtual Text getIsrn() = 0;
    virtual std::shared_ptr<InventoryInfo> getRelatedInventoryInfo() = 0;
    virtual std::shared_ptr<ArrayCollection> getAddPropertyDeclarations() = 0;
    virtual std::shared_ptr<ArrayCollection> getUpdatePropertyDeclarations() = 0;
    virtual std::shared_ptr<ArrayCollection> getRemovePropertyDeclarations() = 0;
};

class IPersistableObject : public IPersistable {
public:
    virtual const Text& ptype() const = 0;
    virtual void setPtype(Text value) = 0;
};

class IInheritAttributes {
public:
    virtual ~IInheritAttributes() = default;
    virtual void applyAttributes(std::shared_ptr<Object> attributes) = 0;
    virtual Text getAttributeKey() = 0;
};

// An object of a container copied from a product's template container takes its state from the
// template's object at the same index.
class IWorld2ObjectRotateCopier {
public:
    virtual ~IWorld2ObjectRotateCopier() = default;
    virtual void copyOnRotate(std::shared_ptr<World2Object> source) = 0;
};

}  // namespace kalvo
