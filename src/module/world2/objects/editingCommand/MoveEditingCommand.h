#pragma once

#include <memory>

#include "module/world2/objects/editingCommand/AbstractEditingCommand.h"

namespace kalvo {

class P2D;

// A move of a placed item: its undo puts the item back where it stood when the move began.
class MoveEditingCommand : public AbstractEditingCommand {
public:
    // startedByMouse: the drag began with a press on the item (not from the menu or on arrival).
    MoveEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                       std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator, bool startedByMouse);

    // A new point, so the move back is announced and every object follows it.
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void undo() override;
    void dispose() override;

    bool startedByMouse() const { return startedByMouse_; }
    // Where the item stood when the command was made; null when it had no position.
    const std::shared_ptr<P2D>& startPosition() const { return startPosition_; }

private:
    bool startedByMouse_;
    std::shared_ptr<P2D> startPosition_;
};

}  // namespace kalvo
