/*
 * Runs the edit mode of a room, from the context's state events to the clean-up on leaving.
 * Entering edit mode starts the shop queue, gives the room's objects an editing context each and
 * puts the room, its view and the world into their editing form; leaving takes this back. An item
 * being edited moves from the room's object list to a pending list together with its command, and
 * returns or goes to the trash once its place passes the validity checks. The pending flag on the
 * item ties these steps together: objectsChanged ignores flagged items, so the order of setting
 * the flag and changing a list matters.
 */
#include "module/world2/room/editor/World2RoomEditorMediator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/objects/IWorld2ObjectContainerProxy.h"
#include "module/world2/pathfinding/IWorld2PathMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/editor/RoomItemTrash.h"
#include "module/world2/room/editor/RoomItemTrashEvent.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::ignoring;

auto& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.view.editor.World2RoomEditorMediator");
}

// Compares identity, not content: two distinct objects with equal data do not match.
bool sameObject(const Value& value, const Object* object) {
    return value.asObject().get() == object;
}

// Gives the first position of the object, or nullopt when the list does not hold it. Position 0 is
// a valid answer, so callers test the optional itself and not the number.
std::optional<std::size_t> indexOf(const ArrayCollection& list, const Object* object) {
    const auto& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (sameObject(items[i], object)) return i;
    return std::nullopt;
}

Value valueOf(const std::shared_ptr<World2ObjectContainer>& container) {
    return Value(std::static_pointer_cast<Object>(container));
}

// Reads the points of a list and shifts each by (dx, dy): with a shift of (100, 50), the point
// (10, 20) becomes (110, 70). Entries that are not points are skipped and a null list gives no
// points, so the result can be shorter than the list.
std::vector<std::pair<double, double>> pointsOf(const std::shared_ptr<ArrayCollection>& list, double dx = 0,
                                                double dy = 0) {
    std::vector<std::pair<double, double>> points;
    if (!list) return points;
    for (const Value& item : list->items())
        if (auto p = item.as<P2D>()) points.emplace_back(p->x() + dx, p->y() + dy);
    return points;
}

// Finds the object an editing context works on through its "Model" proxy. The answer is null for a
// null context or a proxy of another kind, so callers must check it.
std::shared_ptr<World2ObjectContainer> containerOfContext(const std::shared_ptr<IContextFacade>& context) {
    auto proxy = context ? std::dynamic_pointer_cast<IWorld2ObjectContainerProxy>(context->retrieveProxy(Text("Model")))
                         : nullptr;
    return proxy ? proxy->container() : nullptr;
}

}  // namespace

World2RoomEditorMediator::World2RoomEditorMediator() : events_(std::make_shared<platform::EventDispatcher>()) {}
World2RoomEditorMediator::~World2RoomEditorMediator() = default;

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2RoomEditorMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(
                                         std::make_shared<World2RoomEditorMediator>());
                                 }});
    return info;
}

std::vector<const InterfaceDesc*> World2RoomEditorMediator::listNotificationInterests() const {
    return {&IToolBarHeightInformant::desc};
}

// --- life

void World2RoomEditorMediator::initialize() {
    auto context = facade();
    if (!context) return;
    busContextName_ = context->getContext();
    // The cast leaves room_ null when the "Model" proxy is of another kind. The state listeners
    // below are added all the same, which is why the other methods test room_ before using it.
    room_ = std::dynamic_pointer_cast<World2RoomImpl>(context->retrieveProxy(Text("Model")));
    if (room_) {
        if (const auto& objects = room_->objects())
            objectsListener_ = collectionEvents(*objects).addEventListener(
                Text(CollectionEvent::COLLECTION_CHANGE), weakly(&World2RoomEditorMediator::objectsChanged), false,
                OBJECTS_PRIORITY);
        hasChangesListener_ =
            room_->addEventListener(Text("hasChangesChanged"), weakly(&World2RoomEditorMediator::hasChangesChanged));
        placeableListener_ = room_->addEventListener(Text("placeableAreaChanged"),
                                                     weakly(&World2RoomEditorMediator::placeableAreaChanged));
        followPlaceableArea();
    }
    enterStateListener_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_ENTER_STATE),
                                                    weakly(&World2RoomEditorMediator::stateChanged, true));
    exitStateListener_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_EXIT_STATE),
                                                   weakly(&World2RoomEditorMediator::stateChanged, false));
    // The context may be in the editing state already, in which case no enter event would follow
    // for it. This short form fetches the queue and makes the editing contexts, but leaves out
    // ghost mode, the view changes and the trash.
    if (isEditingState()) enterEditing(false);
}

// Releases everything in steps that still need the room and the facade, and only then sets
// disposed_ and lets the room go. A second call returns at once.
void World2RoomEditorMediator::dispose() {
    if (disposed_) return;
    // The trash goes.
    removeTrashBin();
    removeTrashWindow();
    setTrashList(nullptr);
    // The listeners on the room model go.
    objectsListener_.reset();
    placeableListener_.reset();
    placeableItemsListener_.reset();
    hasChangesListener_.reset();
    enterStateListener_.reset();
    exitStateListener_.reset();
    stopQueue();
    // The editing contexts of the objects go, the last made first.
    contextListeners_.clear();
    // The list is moved to a local first, so that code running during deleteContext finds no
    // active contexts and cannot disturb this loop.
    auto contexts = std::move(activeEditingContexts_);
    activeEditingContexts_.clear();
    loadedContexts_.clear();
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it) (*it)->deleteContext();
    // The placeable area and its overlay go.
    hidePlaceableArea();
    placeableOverlay_.reset();
    mask_.reset();
    maskBuilt_ = false;
    // From here on late answers are turned away: the state events, the shop factory and the
    // completion of an editing context all test this flag.
    disposed_ = true;
    room_.reset();
}

bool World2RoomEditorMediator::isEditingState() const {
    auto context = facade();
    return context && context->currentState() == EDITING;
}

// Serves both the enter and the exit event, told apart by the flag bound when the listener was
// added. Changes that concern another state, or arrive after dispose, have no effect.
void World2RoomEditorMediator::stateEntered(platform::Event& e, bool entering) {
    const auto* event = dynamic_cast<const KalvoVMEvent*>(&e);
    if (!event || event->trgName != EDITING || disposed_) return;
    if (entering)
        enterEditing(true);
    else
        leaveEditing();
}

// Looks the view up anew on each call instead of keeping it. A missing context, mediator or view
// component gives null, so every caller checks the result.
std::shared_ptr<World2RoomContainer> World2RoomEditorMediator::roomView() const {
    auto context = facade();
    auto view = context ? context->retrieveMediator(Text("Mediator")) : nullptr;
    auto mediator = std::dynamic_pointer_cast<IMediator>(view);
    return mediator ? mediator->getViewComponent().as<World2RoomContainer>() : nullptr;
}

// A call is dropped without notice while the world context is unavailable; callers get no sign of
// it.
void World2RoomEditorMediator::worldCall(std::string_view op, ValueList args) {
    if (auto world = availableContext(WORLD)) world->call(op, Args(args.data(), args.size()));
}

// --- entering and leaving edit mode

void World2RoomEditorMediator::enterEditing(bool full) {
    // The shop factory is fetched; every object without an editing context gets one.
    startQueue();
    // Walks a copy of the object list, because making a context runs other code that might change
    // the list during the loop.
    if (room_ && room_->objects())
        for (const Value& item : ValueList(room_->objects()->items())) {
            auto container = item.as<World2ObjectContainer>();
            if (!container) continue;
            // loadedContexts_ holds weak references, so it does not keep a removed object alive.
            // An object counts as loaded only if its reference still locks to the same container,
            // which keeps a second entry into edit mode from making its context twice.
            const bool loaded = std::any_of(loadedContexts_.begin(), loadedContexts_.end(),
                                            [&](const auto& held) { return held.lock() == container; });
            if (loaded) continue;
            loadedContexts_.push_back(container);
            createObjectContainerEditingContext(container);
        }
    // The short entry from initialize ends here; without a room there is nothing to put into
    // editing form either.
    if (!full || !room_) return;
    // The world hears that the room is edited.
    if (auto bus = availableContext(WORLD_BUS)) bus->call("handleRoomEnterEditingMode", {});
    // The room goes into ghost mode.
    worldCall("setGhostMode", {Value(room_->isrn()), Value(true)});
    // Bubbles and help icons hide while the room view edits.
    if (!room_->isrn().empty())
        if (auto view = roomView()) {
            for (auto id : {World2RoomContainer::BUBBLES, World2RoomContainer::HLO_STATE_ICON_CONTAINER,
                            World2RoomContainer::HLO_STATE_ICONS_NO_ANI_CONTAINER})
                if (auto layer = view->layer(id)) layer->setVisible(false);
            view->setIsEditing(true);
        }
    // The path grid shows its editing form.
    if (auto path =
            std::dynamic_pointer_cast<IWorld2PathMediator>(facade()->retrieveMediator(Text(IWorld2PathMediator::NAME))))
        path->drawEditing();
    // 6. Edit tags an earlier, unsaved edit left on the server go.
    if (const auto& shop = room_->shopService()) shop->clearEditTags(ignoring());
    addTrashBin();
    // The trash starts empty.
    setTrashList(std::make_shared<ArrayCollection>());
}

// Undoes the full entry: queue, editing contexts, ghost mode, hidden layers, path grid and trash.
// Each part tolerates its target being absent, so it also works after the short entry.
void World2RoomEditorMediator::leaveEditing() {
    stopQueue();
    // The editing contexts of the objects go.
    contextListeners_.clear();
    // The completion listeners are gone and the member list is empty before the first context is
    // deleted, so a context that ends here cannot be taken for an active one. loadedContexts_ is
    // emptied too, otherwise the next entry would skip these objects.
    auto contexts = std::move(activeEditingContexts_);
    activeEditingContexts_.clear();
    loadedContexts_.clear();
    for (const auto& context : contexts) context->deleteContext();
    // The room leaves ghost mode.
    if (room_) worldCall("setGhostMode", {Value(room_->isrn()), Value(false)});
    // Bubbles and help icons show again.
    if (auto view = roomView()) {
        for (auto id : {World2RoomContainer::BUBBLES, World2RoomContainer::HLO_STATE_ICON_CONTAINER,
                        World2RoomContainer::HLO_STATE_ICONS_NO_ANI_CONTAINER})
            if (auto layer = view->layer(id)) layer->setVisible(true);
        view->setIsEditing(false);
    }
    // The path grid hides its editing form.
    if (auto context = facade())
        if (auto path = std::dynamic_pointer_cast<IWorld2PathMediator>(
                context->retrieveMediator(Text(IWorld2PathMediator::NAME))))
            path->hideEditing();
    // The trash goes.
    removeTrashBin();
    removeTrashWindow();
    setTrashList(nullptr);
}

// The factory is asked for by context name and handed to shopFactoryResolved, so the queue is not
// yet running when this returns.
void World2RoomEditorMediator::startQueue() {
    Contexts::resolve({Text(SHOP_FACTORY)}, weakly(&World2RoomEditorMediator::shopFactoryResolved));
}

void World2RoomEditorMediator::stateChanged(bool entering, Event& e) {
    stateEntered(e, entering);
}

void World2RoomEditorMediator::shopFactoryResolved(const std::vector<Value>& proxies) {
    auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
    // A factory that arrives after edit mode ended starts nothing.
    if (disposed_ || !proxy || !isEditingState()) return;
    // Two requests can be open at once, for example after leaving and entering again quickly. The
    // first answer starts the queue and the flag makes the second one do nothing.
    if (queueStarted_) return;
    queueStarted_ = true;
    IShopFurnitureFactory::Stub factory(proxy);
    factory.initFurnitureQueueMediator(room_);
    // The same function object is kept for every start, because stopQueue must pass the very
    // listener that was added in order to remove it.
    if (!queueListener_) queueListener_ = std::make_shared<Function>(weakly(&World2RoomEditorMediator::queueChanged));
    factory.factoryAddEventListener(Text(ShopItemQueueMediatorEvent::ITEMS_CHANGED), queueListener_);
}

// Turns the queue's item state into a height: QUEUE_HEIGHT while it has items, 0 when it is empty.
// A call without the expected event changes nothing.
Value World2RoomEditorMediator::queueChanged(Args args) {
    auto event = args.size() > 0 ? args[0].as<ShopItemQueueMediatorEvent>() : nullptr;
    if (event) setQueueHeight(event->hasItems() ? QUEUE_HEIGHT : 0);
    return Value();
}

// Can be called whether or not the queue was started; the height goes back to 0 either way. The
// flag is cleared even if the factory is no longer available, so that a later entry can start a
// fresh queue.
void World2RoomEditorMediator::stopQueue() {
    if (queueStarted_) {
        queueStarted_ = false;
        if (auto factory = availableContext(SHOP_FACTORY)) {
            IShopFurnitureFactory::Stub stub(factory);
            stub.killFurnitureQueueMediator();
            if (queueListener_)
                stub.factoryRemoveEventListener(Text(ShopItemQueueMediatorEvent::ITEMS_CHANGED), queueListener_);
        }
    }
    setQueueHeight(0);
}

void World2RoomEditorMediator::hasChangesChanged() {
    if (room_) worldCall("bounceAvatars", {Value(room_->isrn())});
}

// --- following the placed items

void World2RoomEditorMediator::objectsChanged(platform::Event& e) {
    // The cast is unchecked, so this handler may be registered for collection change events only.
    const auto& change = static_cast<const CollectionEvent&>(e);
    const bool add = change.kind() == CollectionChangeKind::Add;
    const bool remove = change.kind() == CollectionChangeKind::Remove;
    // Other kinds of change, such as a reset, are left alone: they neither make nor end editing
    // contexts.
    if (!add && !remove) return;
    for (const Value& item : change.items()) {
        auto container = item.as<World2ObjectContainer>();
        // A pending item only passes through the list: it keeps its editing context.
        if (!container || container->isPending()) continue;
        if (add) {
            if (isEditingState()) createObjectContainerEditingContext(container);
            continue;
        }
        if (isEditingState()) destroyObjectContainerEditingContext(container);
        // A removal gives the items that still wait another chance. Called without a container,
        // this is only the sweep: each pending item is judged by its place and none can go into
        // the trash.
        commitPendingObjectContainer();
    }
}

// --- editing contexts

void World2RoomEditorMediator::createObjectContainerEditingContext(
    const std::shared_ptr<World2ObjectContainer>& container) {
    auto context = facade();
    if (!context || !container || disposed_) return;
    // The name joins the room context's URI and the object's uid, so it is unique per object in
    // this room: with the URI "room" and the uid "17" it is "room::17_Editor".
    const Text name(context->getContextUri().str() + "::" + container->uid().str() + "_Editor");
    if (context->contextExists(name)) {
        logger().warn("an editing context " + name.str() + " exists already");
        return;
    }
    auto editing = context->createContext(name, Text(EDITOR_TYPE), {makeObjectContainerProxy(container)});
    if (!editing) return;
    // Listed before it is ready, because editingContextCompleted accepts only contexts found in
    // this list.
    activeEditingContexts_.push_back(editing);
    // A context may be complete on return from createContext, and then no completion event can be
    // waited for; otherwise the listener below finishes the work. It holds the context weakly, so
    // that waiting does not keep a deleted context alive.
    if (editing->initialized()) {
        editingContextReady(editing);
        return;
    }
    contextListeners_.push_back(
        editing->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE),
                                  weakly(&World2RoomEditorMediator::editingContextCompleted, std::weak_ptr(editing))));
}

void World2RoomEditorMediator::editingContextCompleted(const std::weak_ptr<IContextFacade>& editing) {
    auto ready = editing.lock();
    if (disposed_ || !ready) return;
    // Only a context that is still active.
    const auto& active = activeEditingContexts_;
    if (std::find(active.begin(), active.end(), ready) != active.end()) editingContextReady(ready);
}

// Connects a finished editing context with the room: its member draws into the room overlay if the
// view has one, and an object that asks for validation gets its first check. The container is set
// first so that the check runs with its drawing place known. A context without such a member is
// left as it is.
void World2RoomEditorMediator::editingContextReady(const std::shared_ptr<IContextFacade>& context) {
    auto member =
        std::dynamic_pointer_cast<IObjectEditingMember>(context->retrieveMediator(Text(IObjectEditingMember::NAME)));
    if (!member) return;
    auto view = roomView();
    if (auto overlay = view ? view->layer(World2RoomContainer::ROOM_OVERLAY) : nullptr) member->setContainer(overlay);
    auto container = containerOfContext(context);
    if (container && container->needsValidation()) member->initialValidation();
}

void World2RoomEditorMediator::destroyObjectContainerEditingContext(
    const std::shared_ptr<World2ObjectContainer>& container) {
    auto found = std::find_if(activeEditingContexts_.begin(), activeEditingContexts_.end(),
                              [&](const auto& context) { return containerOfContext(context) == container; });
    // Dead references are swept out along with this object's own. This happens even if no context
    // is found below, so the object can be loaded again later.
    std::erase_if(loadedContexts_, [&](const auto& held) {
        auto c = held.lock();
        return !c || c == container;
    });
    if (found == activeEditingContexts_.end()) return;
    // A hold of its own, since the erase drops the list's pointer. The context leaves the list
    // before it is deleted, so code running during the deletion no longer finds it there.
    auto context = *found;
    activeEditingContexts_.erase(found);
    context->deleteContext();
}

// --- pending items

void World2RoomEditorMediator::setObjectContainerPending(const std::shared_ptr<IEditingCommand>& command) {
    auto container = command ? command->container() : nullptr;
    auto held = std::dynamic_pointer_cast<Object>(command);
    // The command must also be an Object, because it is stored as a Value in the dictionary. If
    // any of the three is missing, nothing at all is changed.
    if (!room_ || !container || !held) return;
    room_->setHasChanges(true);
    // 2. The command that waits is undone: at most one waits at a time.
    if (auto commands = std::dynamic_pointer_cast<Dictionary>(room_->pendingObjectContainers())) {
        // A copy of the entries, since the loop removes keys from the dictionary it came from. The
        // copy also keeps each command alive until its turn is over.
        const auto waiting = commands->entries();
        for (const auto& [key, value] : waiting) {
            auto* waitingCommand = value.asPtr<IEditingCommand>();
            auto waitingContainer = key.as<World2ObjectContainer>();
            if (waitingCommand) waitingCommand->undo();
            if (waitingContainer) commitPendingObjectContainer(waitingContainer);
            commands->remove(key);
            if (waitingCommand) waitingCommand->dispose();
        }
    }
    // The item waits as pending, out of the room's objects, with its command.
    container->setIsPending(true);
    // The flag is already set at this point, so objectsChanged passes over the removal and the
    // item keeps its editing context. In the other order, the context would be destroyed in the
    // middle of the edit.
    if (const auto& objects = room_->objects())
        if (auto at = indexOf(*objects, container.get())) objects->removeItemAt(*at);
    // Fetched again because the room may have had no dictionary so far; one is then made and
    // handed to the room.
    auto commands = std::dynamic_pointer_cast<Dictionary>(room_->pendingObjectContainers());
    if (!commands) {
        commands = std::make_shared<Dictionary>();
        room_->setPendingObjectContainers(commands);
    }
    commands->set(valueOf(container), Value(held));
    const auto& pending = room_->pendingObjectCollection();
    // The check keeps an item from being listed twice when a further command is set for one that
    // already waits.
    if (pending && !indexOf(*pending, container.get())) pending->addItem(valueOf(container));
}

// Ends the waiting of one item and tells whether it did. The trash is tried first, and only for a
// dropped item; otherwise the place must be valid. If neither holds, false is returned and the
// item stays pending with its flag and its command, so the edit can still be undone.
bool World2RoomEditorMediator::commitOne(const std::shared_ptr<World2ObjectContainer>& item, bool dropped) {
    // Its own hold: trashing the item ends its editing context, whose member may own the pointer
    // passed in.
    const auto container = item;
    const auto& pending = room_ ? room_->pendingObjectCollection() : nullptr;
    if (!pending || !container) return false;
    // The trash test stands behind the dropped flag because it also changes the look of the bin;
    // items judged in a sweep must not touch it.
    const bool toTrash = dropped && validateTrashBin(container);
    if (!toTrash && !placementValid(container)) return false;
    if (auto at = indexOf(*pending, container.get())) pending->removeItemAt(*at);
    if (toTrash) {
        addObjectContainerToTrash(container);
    } else {
        // Still flagged pending, so that nobody takes it for a new item.
        if (const auto& objects = room_->objects()) objects->addItemAt(valueOf(container), 0);
        dropCommand(container);
    }
    // Cleared last: while the item goes back into the object list, the set flag makes
    // objectsChanged skip the addition, and no second editing context is attempted.
    container->setIsPending(false);
    return true;
}

// Forgets the command of an item whose edit is settled and disposes of it without undoing it. An
// item without a command is fine.
void World2RoomEditorMediator::dropCommand(const std::shared_ptr<World2ObjectContainer>& container) {
    auto commands = room_ ? std::dynamic_pointer_cast<Dictionary>(room_->pendingObjectContainers()) : nullptr;
    if (!commands) return;
    const Value key = valueOf(container);
    const Value* command = commands->find(key);
    if (!command) return;
    // The pointer from find refers to the dictionary's entry, which the removal ends. This copy
    // keeps the command alive until it is disposed of.
    const Value held = *command;
    commands->remove(key);
    if (auto* disposable = held.asPtr<IEditingCommand>()) disposable->dispose();
}

void World2RoomEditorMediator::commitPendingObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    if (!room_ || !room_->pendingObjectCollection()) return;
    if (container) {
        // Asked before the commit, since a successful commitOne takes the item out of the list and
        // the answer would change.
        const bool wasPending = indexOf(*room_->pendingObjectCollection(), container.get()).has_value();
        if (wasPending) commitOne(container, true);
        // The trash test whitens the bin while it holds; a drop elsewhere restores it.
        else
            validateTrashBin(nullptr);
    }
    // Sweep: every other pending item once, judged by its place alone; only the dropped item can
    // go into the trash.
    for (const Value& item : ValueList(room_->pendingObjectCollection()->items())) {
        auto other = item.as<World2ObjectContainer>();
        // The loop walks a copy, so an item may have been settled by an earlier step in the
        // meantime; it must still be in the live list. The dropped item is skipped, as it had its
        // turn above.
        if (!other || other == container || !indexOf(*room_->pendingObjectCollection(), other.get())) continue;
        commitOne(other, false);
    }
}

void World2RoomEditorMediator::deleteObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    if (!room_ || !container) return;
    const auto& objects = room_->objects();
    if (!objects) return;
    if (auto at = indexOf(*objects, container.get())) {
        // 1. An ordinary removal.
        objects->removeItemAt(*at);
    } else {
        // 2. A pending item passes through the list so that its removal is processed as one.
        objects->addItem(valueOf(container));
        // The flag falls between the addition and the removal: objectsChanged skips the first, as
        // the item is still pending, and acts on the second by ending the editing context.
        container->setIsPending(false);
        if (auto again = indexOf(*objects, container.get())) objects->removeItemAt(*again);
    }
    // It waits no longer.
    if (const auto& pending = room_->pendingObjectCollection())
        if (auto at = indexOf(*pending, container.get())) pending->removeItemAt(*at);
    if (auto commands = std::dynamic_pointer_cast<Dictionary>(room_->pendingObjectContainers()))
        commands->remove(valueOf(container));
}

// --- validity

bool World2RoomEditorMediator::validateContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    // Over the bin an item counts as valid whatever the room's boundaries say. The bin is asked
    // first, so its look follows the item on each check.
    if (validateTrashBin(container)) return true;
    return placementValid(container);
}

// Judges a place in two steps: a rough test whether the item's box meets the room view's bounds,
// then the exact outline against the placeable area mask. Whatever is missing, be it the view, its
// boundaries layer or the mask, makes the place invalid.
bool World2RoomEditorMediator::placementValid(const std::shared_ptr<World2ObjectContainer>& container) {
    if (!container) return false;
    auto view = roomView();
    auto boundaries = view ? view->layer(World2RoomContainer::BOUNDARIES) : nullptr;
    if (!boundaries) return false;
    const auto& position = container->position();
    const auto outline = pointsOf(container->boundary(), position ? position->x() : 0, position ? position->y() : 0);
    // Fewer than three points enclose no area. This check also guards outline[0] below, which an
    // empty outline does not have.
    if (outline.size() < 3) return false;
    // The outline stands in the boundaries layer, that is in room coordinates.
    double left = outline[0].first, right = left, top = outline[0].second, bottom = top;
    for (const auto& [x, y] : outline) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // An outline reaching to infinity is refused here, before such numbers get into the matrix and
    // the mask test.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return false;
    // All four corners are transformed, because under a rotation or skew any of them can become
    // the outermost one. The box is then taken anew from the results.
    const auto matrix = boundaries->concatenatedMatrix();
    const platform::Point corners[] = {matrix.transformPoint({left, top}), matrix.transformPoint({right, top}),
                                       matrix.transformPoint({left, bottom}), matrix.transformPoint({right, bottom})};
    double sl = corners[0].x, sr = sl, st = corners[0].y, sb = st;
    for (const auto& p : corners) {
        sl = std::min(sl, p.x);
        sr = std::max(sr, p.x);
        st = std::min(st, p.y);
        sb = std::max(sb, p.y);
    }
    // Takes position and size, not two corners: under a matrix that doubles, a box from (10, 40)
    // to (30, 60) spans (20, 80) to (60, 120) and becomes {20, 80, 40, 40}.
    const platform::Rectangle screen{sl, st, sr - sl, sb - st};
    if (!screen.intersects(view->getBounds(nullptr))) return false;
    const PlaceableAreaMask* mask = placeableArea();
    // The mask is asked with the outline in room coordinates, not with the transformed box.
    return mask && !mask->touchesForbidden(outline);
}

// --- the mask

void World2RoomEditorMediator::followPlaceableArea() {
    // The old listener goes first, since the room may now hold a different list or none. Without
    // an area nothing is followed until placeableAreaChanged comes again.
    placeableItemsListener_.reset();
    if (!room_ || !room_->placeableArea()) return;
    placeableItemsListener_ =
        collectionEvents(*room_->placeableArea())
            .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), weakly(&World2RoomEditorMediator::rebuildMask));
}

// Handles the replacement of the whole list, while changes inside the followed list reach
// rebuildMask directly. The new list must be followed here, or its later changes would go
// unnoticed.
void World2RoomEditorMediator::placeableAreaChanged() {
    followPlaceableArea();
    rebuildMask();
}

void World2RoomEditorMediator::rebuildMask() {
    // Built again on the next use; an overlay on screen shows the new mask at once.
    mask_.reset();
    maskBuilt_ = false;
    if (placeableOverlay_) {
        // Hiding is needed first: showPlaceableArea returns at once while an overlay exists, and
        // the old picture would stay.
        hidePlaceableArea();
        showPlaceableArea();
    }
}

// Builds the mask on first use and keeps it. The pointer leads into mask_, so it must not be held
// across a rebuildMask or dispose.
const PlaceableAreaMask* World2RoomEditorMediator::placeableArea() {
    if (!maskBuilt_ && room_) {
        // Set before the outcome is known: an area too large for a mask is then tried and logged
        // once, not on every placement check. Until the area changes the answer stays null, and
        // placementValid refuses every place.
        maskBuilt_ = true;
        auto mask = PlaceableAreaMask::build(pointsOf(room_->placeableArea()));
        if (mask.valid())
            mask_ = std::move(mask);
        else
            logger().error("the placeable area of room " + room_->isrn().str() + " is too large for a mask (" +
                           std::to_string(mask.maxX()) + " x " + std::to_string(mask.maxY()) +
                           " pixels): no item can be placed");
    }
    return mask_ ? &*mask_ : nullptr;
}

void World2RoomEditorMediator::showPlaceableArea() {
    auto view = roomView();
    auto boundaries = view ? view->layer(World2RoomContainer::BOUNDARIES) : nullptr;
    // At most one overlay exists at a time; a call while one is shown does nothing.
    if (!boundaries || placeableOverlay_) return;
    const PlaceableAreaMask* mask = placeableArea();
    auto picture = mask ? mask->toBitmap() : nullptr;
    if (!picture) return;
    placeableOverlay_ = std::make_shared<platform::Bitmap>(picture);
    placeableOverlay_->setName(Text("placeableOverlay"));
    // In the boundaries layer the picture shares the coordinates in which placementValid reads the
    // outlines.
    boundaries->addChild(placeableOverlay_);
}

void World2RoomEditorMediator::hidePlaceableArea() {
    if (!placeableOverlay_) return;
    // The overlay may have lost its parent already, so it is taken off only if it still has one;
    // the reference is dropped in both cases, which lets showPlaceableArea make a new one.
    if (auto parent = placeableOverlay_->parent()) parent->removeChild(placeableOverlay_);
    placeableOverlay_.reset();
}

}  // namespace kalvo
