#include "module/world2/objects/editingCommand/MoveEditingCommand.h"

#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"

namespace kalvo {

MoveEditingCommand::MoveEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                                       std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator,
                                       bool startedByMouse)
    : AbstractEditingCommand(std::move(container), std::move(editingMediator)), startedByMouse_(startedByMouse) {
    // A copy: a drag assigns new points, but a turn shifts the held point in place.
    if (this->container() && this->container()->position()) startPosition_ = this->container()->position()->clone();
}

void MoveEditingCommand::undo() {
    if (!container() || !startPosition_) return;
    container()->setPosition(startPosition_->clone());
}

void MoveEditingCommand::dispose() {
    startPosition_.reset();
    AbstractEditingCommand::dispose();
}

}  // namespace kalvo
