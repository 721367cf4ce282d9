#pragma once

#include <memory>
#include <string_view>

#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/RoomKindRules.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// Room objects that answer some of their operations by name, for a container's
// broadcastFunctionToChildren.
class INamedOperations {
public:
    virtual ~INamedOperations() = default;
    // False when the object has no operation of that name.
    virtual bool callOperation(std::string_view name, Args args) = 0;
};

namespace roomobject {

// Assigns a new point to screenPosition: the container's position plus the object's own, or the
// object's own without a container or container position. An object without a position keeps
// its screen position.
void updateScreenPosition(World2Object& object);

// Parents the parts of a parts list to their object and follows the list's changes ahead of
// every other listener: added parts get the object as parent, removed ones none.
class PartsParenting {
public:
    // Unparents the held list's parts, stores the new list through store and parents its parts;
    // when one element cannot be parented, an empty list replaces the new one (parents already
    // set stay set).
    template <class Store>
    void write(World2Object& object, std::shared_ptr<ArrayCollection> parts, Store&& store) {
        release(object);
        store(parts);
        if (!parts) return;
        follow(object, *parts);
        if (!adoptAll(object, *parts)) {
            listChanges_.reset();
            auto empty = std::make_shared<ArrayCollection>();
            store(empty);
            follow(object, *empty);
        }
    }

private:
    void release(World2Object& object);
    void follow(World2Object& object, ArrayCollection& parts);
    bool adoptAll(World2Object& object, const ArrayCollection& parts);

    Subscription listChanges_;
};

}  // namespace roomobject

// The skeleton every room object kind keeps, over its wire class: the member "Model" of the
// object's context (facade writes announce "facadeChanged"), the screen position that follows
// the object's and its container's position, the parenting of its parts and the generic
// validation. A kind adds its texts through addKindProblems.
template <class Wire>
class World2ObjectModel : public Wire, public WorldModelMember, public INamedOperations {
public:
    // Stores the context handle, then announces "facadeChanged" on every write.
    void setFacade(std::shared_ptr<IContextFacade> facade) override {
        WorldModelMember::setFacade(std::move(facade));
        this->dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::FACADE_CHANGED)));
    }

    // Moves the listener on "positionChanged" from the previous container to the new one, then
    // recomputes the screen position.
    void setParent(std::shared_ptr<World2ObjectContainer> container) override {
        containerPosition_.reset();
        Wire::setParent(container);
        if (container)
            containerPosition_ =
                container->addEventListener(Text("positionChanged"), [this](Event&) { updateScreenPosition(); });
        updateScreenPosition();
    }

    void setChildren(std::shared_ptr<ArrayCollection> parts) override {
        parts_.write(*this, std::move(parts),
                     [this](std::shared_ptr<ArrayCollection> list) { Wire::setChildren(std::move(list)); });
    }

    // Called by the context when the object joins it as "Model": the screen position follows the
    // object's own moves from now on.
    void initialize() override {
        ownPosition_ = this->addEventListener(Text("positionChanged"), [this](Event&) { updateScreenPosition(); });
        updateScreenPosition();
    }
    // Called by the context when the object leaves it. The listener on the container stays until
    // the parent is next written.
    void dispose() override { ownPosition_.reset(); }

    std::shared_ptr<Array> validate() override {
        auto problems = makeArray();
        addKindProblems(*problems);
        return problems;
    }

    void updateScreenPosition() { roomobject::updateScreenPosition(*this); }

    bool callOperation(std::string_view name, Args) override {
        if (name == "initDefaults") {
            this->initDefaults();
        } else if (name == "validate") {
            validate();
        } else if (name == "updateScreenPosition") {
            updateScreenPosition();
        } else {
            return false;
        }
        return true;
    }

protected:
    // The generic texts; kinds replace or extend them.
    virtual void addKindProblems(Array& problems) { roomkinds::addObjectProblems(*this, problems); }
    void stopFollowingContainer() { containerPosition_.reset(); }

private:
    Subscription ownPosition_;
    Subscription containerPosition_;
    roomobject::PartsParenting parts_;
};

}  // namespace kalvo
