#pragma once

#include <memory>

#include "domain/room/RoomObjects.api.h"
#include "domain/room/RoomObjects.fwd.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo {

class InventoryInfo;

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
