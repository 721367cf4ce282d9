#pragma once

#include <memory>

#include "module/world2/objects/IEditingCommand.h"
#include "platform/value/Object.h"

namespace kalvo {

class World2ObjectContainer;
class World2ObjectContainerEditingMediator;

// The container a change is about and the editing member that made it.
class AbstractEditingCommand : public Object, public IEditingCommand {
public:
    AbstractEditingCommand(std::shared_ptr<World2ObjectContainer> container,
                           std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator);

    // Fails with "OVERRIDE IT": each kind knows what it changed.
    void undo() override;
    void dispose() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<World2ObjectContainer> container() const override { return container_; }
    void setContainer(std::shared_ptr<World2ObjectContainer> container) { container_ = std::move(container); }
    std::shared_ptr<World2ObjectContainerEditingMediator> editingMediator() const { return editingMediator_.lock(); }

private:
    std::shared_ptr<World2ObjectContainer> container_;
    // The mediator lives in the item's editing context; the command must not keep it alive.
    std::weak_ptr<World2ObjectContainerEditingMediator> editingMediator_;
};

}  // namespace kalvo
