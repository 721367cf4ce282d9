#pragma once

#include <memory>

#include "module/world2/objects/editingCommand/AbstractEditingCommand.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

class P2D;
class World2Shadow;

// A turn of a placed item to another facing (also the hold on an item its first placement test
// found misplaced): its undo puts back the facing, the content and the place the item had when
// the command was made. The objects themselves come back, so they keep their uids and state.
class RotateEditingCommand : public AbstractEditingCommand {
public:
    RotateEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                         std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void undo() override;
    void dispose() override;

    const Text& startAttitude() const { return attitude_; }

private:
    bool locked_ = false;
    Text attitude_;
    Text name_;
    std::shared_ptr<ArrayCollection> objects_;
    std::shared_ptr<ArrayCollection> boundary_;
    std::shared_ptr<P2D> contextMenuAnchor_;
    std::shared_ptr<World2Shadow> shadow_;
    std::shared_ptr<P2D> position_;
};

}  // namespace kalvo
