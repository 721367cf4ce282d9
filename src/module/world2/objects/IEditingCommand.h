#pragma once

#include <memory>

#include "module/world2/objects/RoomDisplayInterfaces.h"

namespace kalvo {

class World2ObjectContainer;

// A change of one placed item that is under way (a move, a turn). The room editor holds at most
// one of them in the room's map of pending commands, keyed by the item, and undoes it when
// another item starts to change. Commands are Objects, since the room's map holds them as values;
// dispose drops the item and the editing member.
class IEditingCommand : public IDisposable {
public:
    // Puts the item back as it was before the command.
    virtual void undo() = 0;
    virtual std::shared_ptr<World2ObjectContainer> container() const = 0;
};

// The member "ObjectEditing" of a container-editing context, as the room editor sees it: it gets
// the layer its menu goes into, and makes the first placement test of a newly placed item.
class IObjectEditingMember {
public:
    static constexpr const char* NAME = "ObjectEditing";
    virtual ~IObjectEditingMember() = default;
    virtual void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& overlay) = 0;
    virtual void initialValidation() = 0;
};

}  // namespace kalvo
