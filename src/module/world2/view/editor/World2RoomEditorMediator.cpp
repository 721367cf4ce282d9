/*
 * Describes the room editor's mediator to the class system, with a factory to create it, and names
 * the tool bar height interface as the one notification it is interested in. Its event dispatcher
 * is made together with the mediator.
 */
#include "module/world2/view/editor/World2RoomEditorMediator.h"

#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/view/editor/RoomItemTrash.h"
#include "platform/display/Shape.h"
#include "platform/ui/tweens/Tween.h"

namespace kalvo {

// The dispatcher is made here and not in initialize, so events_ is set before any other method can
// run.
World2RoomEditorMediator::World2RoomEditorMediator() : events_(std::make_shared<platform::EventDispatcher>()) {}
World2RoomEditorMediator::~World2RoomEditorMediator() = default;

const ClassInfo& World2RoomEditorMediator::classInfoStatic() {
    // The factory returns the common Object type, so code that has just the description can create
    // a mediator without knowing the class.
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<World2RoomEditorMediator>());
                                 }});
    return info;
}

// The list holds the address of the interface's static descriptor, so it stays valid after the
// mediator is gone.
std::vector<const InterfaceDesc*> World2RoomEditorMediator::listNotificationInterests() const {
    return {&IToolBarHeightInformant::desc};
}

void World2RoomEditorMediator::initialize() {}
void World2RoomEditorMediator::dispose() {}
void World2RoomEditorMediator::setObjectContainerPending(const std::shared_ptr<IEditingCommand>&) {}
void World2RoomEditorMediator::commitPendingObjectContainer(const std::shared_ptr<World2ObjectContainer>&) {}
bool World2RoomEditorMediator::validateContainer(const std::shared_ptr<World2ObjectContainer>&) { return false; }
void World2RoomEditorMediator::deleteObjectContainer(const std::shared_ptr<World2ObjectContainer>&) {}
void World2RoomEditorMediator::createObjectContainerEditingContext(const std::shared_ptr<World2ObjectContainer>&) {}
void World2RoomEditorMediator::destroyObjectContainerEditingContext(const std::shared_ptr<World2ObjectContainer>&) {}
void World2RoomEditorMediator::showPlaceableArea() {}
void World2RoomEditorMediator::hidePlaceableArea() {}
bool World2RoomEditorMediator::showTrashPopupIfTrashItems(bool) { return false; }
void World2RoomEditorMediator::removeTrashItem(int32_t) {}
void World2RoomEditorMediator::removeAllTrashItems() {}
void World2RoomEditorMediator::toolBarHeightChanged(double) {}
// A null mask means that there is no area to show; callers have to check for it before reading.
const PlaceableAreaMask* World2RoomEditorMediator::placeableArea() { return nullptr; }
double World2RoomEditorMediator::binBottom() const { return 0; }

}  // namespace kalvo
