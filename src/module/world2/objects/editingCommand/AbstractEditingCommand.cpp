/*
 * Holds what the editing commands share: the container strongly, the editing mediator weakly.
 */
#include "module/world2/objects/editingCommand/AbstractEditingCommand.h"

#include "domain/room/Room.gen.h"
#include "module/world2/objects/controller/World2ObjectContainerEditingMediator.h"
#include "platform/value/Error.h"

namespace kalvo {

AbstractEditingCommand::AbstractEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                                               std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator)
    : container_(std::move(container)), editingMediator_(std::move(editingMediator)) {}

void AbstractEditingCommand::undo() {
    throw Error(Text("OVERRIDE IT"));
}

// From here on container() and editingMediator() return null, and the undo of a move or a turn
// then returns without changing anything.
void AbstractEditingCommand::dispose() {
    container_.reset();
    editingMediator_.reset();
}

}  // namespace kalvo
