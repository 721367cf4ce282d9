#pragma once

#include <memory>

#include "module/world2/objects/IEditingCommand.h"

namespace kalvo {

class World2ObjectContainer;

// What an item's editing member needs of the room editor (the member "RoomEditorMediator" of the
// item's room context): the placement test and the pending protocol of changes under way. The
// room editor's member serves it; a stand-in may take its place where only the item is tested.
class IObjectContainerEditor {
public:
    virtual ~IObjectContainerEditor() = default;
    // True when the item may stand where it is, or is held over the trash bin.
    virtual bool validateContainer(const std::shared_ptr<World2ObjectContainer>& container) = 0;
    // Undoes the change that waits, then takes the command's item out of the room as pending.
    virtual void setObjectContainerPending(const std::shared_ptr<IEditingCommand>& command) = 0;
    // Puts the item back when it is valid, then tries every other pending item.
    virtual void commitPendingObjectContainer(const std::shared_ptr<World2ObjectContainer>& container = nullptr) = 0;
    // Removes the item from the room, and with it its editing context.
    virtual void deleteObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) = 0;
};

// The seat behaviour of an object context (member "SeatComposite"): it stands the sitter up
// before the item is moved, turned or deleted.
class ISeatComposite {
public:
    virtual ~ISeatComposite() = default;
    virtual void doStandUp() = 0;
};

}  // namespace kalvo
