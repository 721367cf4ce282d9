#include "module/world2/objects/editingCommand/MoveEditingCommand.h"

#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"

namespace kalvo {

namespace {

std::shared_ptr<P2D> copyOf(const std::shared_ptr<P2D>& point) {
    if (!point) return nullptr;
    auto copy = std::make_shared<P2D>();
    copy->setX(point->x());
    copy->setY(point->y());
    return copy;
}

}  // namespace

const ClassInfo& MoveEditingCommand::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.world2::MoveEditingCommand",
                                 .base = &AbstractEditingCommand::classInfoStatic()});
    return info;
}

MoveEditingCommand::MoveEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                                       std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator,
                                       bool startedByMouse)
    : AbstractEditingCommand(std::move(container), std::move(editingMediator)), startedByMouse_(startedByMouse) {
    // A copy: a drag assigns new points, but a turn shifts the held point in place.
    if (this->container()) startPosition_ = copyOf(this->container()->position());
}

void MoveEditingCommand::undo() {
    if (!container() || !startPosition_) return;
    container()->setPosition(copyOf(startPosition_));
}

void MoveEditingCommand::dispose() {
    startPosition_.reset();
    AbstractEditingCommand::dispose();
}

}  // namespace kalvo
