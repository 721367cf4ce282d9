#include "module/world2/objects/editingCommand/RotateEditingCommand.h"

#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

RotateEditingCommand::RotateEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                                           std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator)
    : AbstractEditingCommand(std::move(container), std::move(editingMediator)) {
    const auto c = this->container();
    if (!c) return;
    // A turn replaces these fields by new values and shifts the position point in place, so the
    // held values stay as they are now; the position is copied.
    locked_ = c->locked();
    attitude_ = c->attitude();
    name_ = c->name();
    objects_ = c->objects();
    boundary_ = c->boundary();
    contextMenuAnchor_ = c->contextMenuAnchor();
    shadow_ = c->shadow();
    position_ = c->position() ? c->position()->clone() : nullptr;
}

void RotateEditingCommand::undo() {
    const auto c = container();
    if (!c) return;
    c->setLocked(locked_);
    c->setAttitude(attitude_);
    c->setName(name_);
    c->setBoundary(boundary_);
    c->setContextMenuAnchor(contextMenuAnchor_);
    c->setShadow(shadow_);
    // Only a list that was replaced is written back: writing the same list would make the room
    // view build the objects' contexts anew for nothing.
    if (c->objects() != objects_) c->setObjects(objects_);
    if (position_ && (!c->position() || c->position()->x() != position_->x() || c->position()->y() != position_->y()))
        c->setPosition(position_->clone());
}

void RotateEditingCommand::dispose() {
    objects_.reset();
    boundary_.reset();
    contextMenuAnchor_.reset();
    shadow_.reset();
    position_.reset();
    AbstractEditingCommand::dispose();
}

}  // namespace kalvo
