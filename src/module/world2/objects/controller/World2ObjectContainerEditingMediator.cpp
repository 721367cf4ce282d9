/*
 * Lets a user edit one item of a room in place: a context menu over the item starts drags, turns,
 * deletion and editor forms. Setup decides whether editing is allowed, then binds listeners to
 * each object's view once that object's context is complete; pointer events on those views drive
 * timers that show, hide and tint, and the menu's mode events start the actions. Drags and turns
 * mark the container pending with the room editor, change it, and then commit it. The flags
 * isEditing_, dragging_ and rotating_ tie these paths together: the first keeps the menu up, the
 * others refuse a second start. Replacing the object list drops the bindings and waits and builds
 * them again for the new objects.
 */
#include "module/world2/objects/controller/World2ObjectContainerEditingMediator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/PersistableInterfaces.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/objects/EditorFactories.h"
#include "module/world2/objects/IInventoryInfoImplData.h"
#include "module/world2/objects/IObjectContainerEditor.h"
#include "module/world2/objects/IWorld2ContainerRoom.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2ObjectContainerProxy.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/editingCommand/MoveEditingCommand.h"
#include "module/world2/objects/editingCommand/RotateEditingCommand.h"
#include "module/world2/objects/editors/ObjectEditorView.h"
#include "module/world2/objects/events/InvalidationEvent.h"
#include "module/world2/objects/events/SetEditingModeEvent.h"
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/proxy/ObjectUtil.h"
#include "texts/Shared.texts.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/IWorld2RoomContainer.h"

namespace kalvo {

namespace {

using platform::MouseEvent;

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger(World2ObjectContainerEditingMediator::classInfoStatic());
}

EventLoop& loop() {
    return EventLoop::current();
}

double now() {
    return static_cast<double>(loop().getTimer());
}

std::shared_ptr<CallProxy> availableContext(std::string_view name) {
    return Contexts::available(name);
}

// Builds a new point on each call, so the container is not handed one that some other holder could
// change later.
std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// What a reference holds; throws ItemPendingError while it loads.
Value dataOf(ObjectRef& ref) {
    if (auto* loading = dynamic_cast<IDataLoadingReference*>(&ref)) return loading->getData();
    return ref.data();
}

// An absent object comes back as a null value without a call to the copier, so optional parts of a
// turned item, such as its shadow or boundary, can be passed through untested.
Value deepCopy(const std::shared_ptr<Object>& object) {
    if (!object) return Value::null();
    return ObjectUtil::getInstance().copyObject(Value(object));
}

// A part counts as interactive through the interface or by being one of two concrete types;
// interactiveObject uses this to find content that reacts to clicks itself.
bool isInteractivePart(const Value& part) {
    return part.asPtr<IInteractive>() || part.as<World2SharedVideoPart>() || part.as<World2ConstraintPart>();
}

// Ends the remaining listeners on the same display as well as the way up to the parents, so among
// handlers of one view the priority decides who still sees the event.
void stop(Event& e) {
    e.stopImmediatePropagation();
}

// A bubble that is null, is no display object or has left the stage counts as gone, so callers may
// keep an old pointer and ask here.
bool onScreen(const std::shared_ptr<IBubble>& bubble) {
    auto* display = dynamic_cast<platform::DisplayObject*>(bubble.get());
    return display && display->stage() != nullptr;
}

}  // namespace

World2ObjectContainerEditingMediator::World2ObjectContainerEditingMediator() = default;
World2ObjectContainerEditingMediator::~World2ObjectContainerEditingMediator() = default;

// The order is clockwise in steps of an eighth, and nextFacing counts positions in it, so
// reordering the list would change which way an item turns.
const std::vector<Text>& World2ObjectContainerEditingMediator::facings() {
    static const std::vector<Text> list{Text("N"), Text("NE"), Text("E"), Text("SE"),
                                        Text("S"), Text("SW"), Text("W"), Text("NW")};
    return list;
}

// Walks away from the current facing and returns the first one offered. With N current and N, E
// and W offered, clockwise passes NE and gives E, while counterclockwise passes NW and gives W.
// The current facing is not tried, so an item that offers just that one gets an empty text. A
// current facing that is not in the list is treated as N.
Text World2ObjectContainerEditingMediator::nextFacing(const Text& current, bool ccw, const std::vector<Text>& offered) {
    const auto& list = facings();
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == current) start = i;
    const std::size_t n = list.size();
    for (std::size_t step = 1; step < n; ++step) {
        // Going back is written as going forward by n - step, which keeps the unsigned index from
        // dropping below zero: from NE (1), two steps back is (1 + 6) % 8 = 7, NW.
        const std::size_t position = ccw ? n - step : step;
        const Text& facing = list[(start + position) % n];
        if (std::find(offered.begin(), offered.end(), facing) != offered.end()) return facing;
    }
    return Text();
}

// Invalid is red, a little weaker under the pointer; valid under the pointer is slightly brighter.
// Valid without the pointer sets no offset, so the default transform takes an earlier tint away.
platform::ColorTransform World2ObjectContainerEditingMediator::tintFor(bool valid, bool rollOver) {
    platform::ColorTransform t;
    auto offsets = [&t](double r, double g, double b) {
        t.redOffset = r;
        t.greenOffset = g;
        t.blueOffset = b;
    };
    if (!valid && !rollOver) offsets(225, 25, 25);
    if (!valid && rollOver) offsets(200, 1, 1);
    if (valid && rollOver) offsets(25, 25, 25);
    return t;
}

// The dragging_ test keeps the end of a drag, with its commit, from running a second time for a
// release that comes after it.
void World2ObjectContainerEditingMediator::released(Event& e) {
    auto* m = dynamic_cast<MouseEvent*>(&e);
    if (m && dragging_) pointerReleased(*m);
}

// --- lifecycle

void World2ObjectContainerEditingMediator::initialize() {
    // A missing context or container is an error, since the rest of the setup reads the container.
    // A missing User context is tolerated: userData_ stays empty and counts as having no
    // privilege.
    auto context = facade();
    if (!context) throw Error("the editing member needs its context");
    if (auto user = availableContext(contexts::User)) userData_ = user->as<IUserHost>().authUser();
    auto proxy = std::dynamic_pointer_cast<World2ObjectContainerProxy>(context->retrieveProxy(Text("Model")));
    container_ = proxy ? proxy->container() : nullptr;
    if (!container_) throw Error("the editing context holds no container as \"Model\"");
    directions_ = facings();
    containerListeners_.push_back(container_->addEventListener(
        Text("isPendingChanged"),
        live([](World2ObjectContainerEditingMediator& self, Event&) { self.pendingChanged(); })));
    containerListeners_.push_back(container_->addEventListener(
        Text("objectsChanged"),
        live([](World2ObjectContainerEditingMediator& self, Event& e) { self.objectsReplaced(e); })));
    followObjects();

    // An unlocked item may be edited here by anyone, a locked one only with the EDIT_ROOMS
    // privilege. This must be settled before bindHintListeners, because an object that is already
    // complete reaches bindHint at once, and that reads the flag.
    isEditingAllowed_ = !container_->locked() || (userData_ && userData_->hasPrivilege(Text(EDIT_ROOMS)));
    bindHintListeners();
    if (isEditingAllowed_) {
        menu_ = World2ObjectContainerContextMenu::create();
        viewComponent_ = Value(std::static_pointer_cast<Object>(menu_));
        menu_->setHasRightToEditObject(isEditingAllowed_);
        menu_->setObjectIsLocked(container_->locked());
        menu_->setEditorMode(features::on(features::editor));
        const auto& info = container_->inventoryInfo();
        const bool hasSku = info && !info->sku().empty();
        menu_->setHasSku(hasSku);
        // The tooltip falls back from the SKU to the URI; without inventory info it reads "URI:
        // null".
        menu_->setSkuOrUriTooltip(
            Text(hasSku ? "SKU: " + info->sku().str() : "URI: " + (info ? info->uri().str() : std::string("null"))));
        menuMode_ = menu_->addEventListener(Text(SetEditingModeEvent::SET_EDITING_MODE),
                                            live([](World2ObjectContainerEditingMediator& self, Event& e) {
                                                if (auto* mode = dynamic_cast<SetEditingModeEvent*>(&e))
                                                    self.modeChanged(mode->mode);
                                            }));
        // Comes after the menu exists, since it tells the menu whether there are custom editors,
        // and it also binds the editing listeners of the objects.
        buildEditors();
    } else if (interactiveObject()) {
        // Nobody may edit the item, yet its content would take the clicks meant for the room.
        for (const auto& object : objects()) whenComplete(object, Listeners::Passive);
    }
}

// The flag is set before anything is torn down, so a call that comes back in during the teardown
// returns at once. Listeners go first, so the removals further down no longer reach the handlers
// of this member through them.
void World2ObjectContainerEditingMediator::dispose() {
    if (disposed_) return;
    disposed_ = true;
    containerListeners_.clear();
    objectListListener_.reset();
    unbindAll();
    waiting_.clear();
    hintListeners_.clear();
    passiveListeners_.clear();
    arrivalListeners_.clear();
    rootListeners_.clear();
    // -1 stands for no cursor set. A member disposed in the middle of a drag still has its hand
    // cursor registered, and it would stay on screen without this.
    if (cursorId_ != -1) {
        if (auto* sm = platform::SystemManager::topLevel()) sm->cursorManager().removeCursor(cursorId_);
        cursorId_ = -1;
    }
    if (transparent_) {
        if (auto parent = transparent_->parent()) parent->removeChild(transparent_);
        transparent_.reset();
    }
    if (menu_) {
        if (auto parent = menu_->parent()) parent->removeChild(menu_);
        menuRoll_.clear();
        menuMode_.reset();
        menu_->dispose();
    }
    proxyContainer_.reset();
    menu_.reset();
    viewComponent_ = Value();
    container_.reset();
    for (PendingTimer* timer : {&showTimer_, &hideTimer_, &validationTimer_, &retintTimer_}) stopTimer(*timer);
    directions_.clear();
    editors_.clear();
    passiveObjects_.clear();
}

void World2ObjectContainerEditingMediator::stopTimer(PendingTimer& timer) {
    timer.reset();
}

// The overlay is held weakly. While it is unset or gone showMenu does nothing, and since a drag
// needs the menu on stage, none can start either.
void World2ObjectContainerEditingMediator::setContainer(
    const std::shared_ptr<platform::DisplayObjectContainer>& overlay) {
    proxyContainer_ = overlay;
}

// --- the room and the objects

std::shared_ptr<IObjectContainerEditor> World2ObjectContainerEditingMediator::roomEditor() const {
    // Looked up anew on each call, because the container can join or leave a room during the life
    // of this member. The result is null outside a room, so callers have to test it.
    auto room = roomContext();
    if (!room) return nullptr;
    return std::dynamic_pointer_cast<IObjectContainerEditor>(room->retrieveMediator(Text(ROOM_EDITOR)));
}

std::shared_ptr<IContextFacade> World2ObjectContainerEditingMediator::roomContext() const {
    auto room = container_ ? container_->parent() : nullptr;
    auto* member = dynamic_cast<WorldModelMember*>(room.get());
    return member ? member->facade() : nullptr;
}

// Returns a list of its own with shared ownership, so callers can go on looping over it while the
// container's list is replaced. Entries of another type are left out, so an index here can differ
// from the index in the container.
std::vector<std::shared_ptr<World2Object>> World2ObjectContainerEditingMediator::objects() const {
    std::vector<std::shared_ptr<World2Object>> list;
    if (!container_ || !container_->objects()) return list;
    for (const auto& item : container_->objects()->items())
        if (auto object = item.as<World2Object>()) list.push_back(std::move(object));
    return list;
}

// An object that is interactive itself wins over one that merely has an interactive part, even if
// it comes later. With A holding a video part and B interactive, the result is B; without B it is
// A.
std::shared_ptr<World2Object> World2ObjectContainerEditingMediator::interactiveObject() const {
    std::shared_ptr<World2Object> withPart;
    for (const auto& object : objects()) {
        if (dynamic_cast<IInteractive*>(object.get())) return object;
        if (withPart || !object->children()) continue;
        for (const auto& part : object->children()->items())
            if (isInteractivePart(part)) {
                withPart = object;
                break;
            }
    }
    return withPart;
}

// The view is reached through the object's own context and its member "Mediator", so it is null
// until the object has joined a context and that member is there.
std::shared_ptr<World2ObjectSprite> World2ObjectContainerEditingMediator::viewOf(const World2Object& object) {
    auto* member = dynamic_cast<const WorldModelMember*>(&object);
    auto context = member ? member->facade() : nullptr;
    if (!context) return nullptr;
    auto mediator = std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")));
    return mediator ? mediator->view() : nullptr;
}

bool World2ObjectContainerEditingMediator::contextComplete(const World2Object& object) {
    auto* member = dynamic_cast<const WorldModelMember*>(&object);
    auto context = member ? member->facade() : nullptr;
    return context && context->currentState().view() == RoomObjectStates::COMPLETE;
}

// --- listeners on the objects' views

void World2ObjectContainerEditingMediator::followObjects() {
    // The subscription is on the list, not on the container, so it has to be renewed when the
    // container gets another list. The old one is dropped first, even if there is no new list to
    // follow.
    objectListListener_.reset();
    if (!container_ || !container_->objects()) return;
    objectListListener_ =
        collectionEvents(*container_->objects())
            .addEventListener(
                Text(platform::CollectionEvent::COLLECTION_CHANGE),
                live([](World2ObjectContainerEditingMediator& self, Event& e) { self.objectListChanged(e); }));
}

// Handles single objects that come and go in the same list; other kinds of change are ignored. An
// added object whose view is not there yet is passed on by bindEditing to the waiting path.
void World2ObjectContainerEditingMediator::objectListChanged(Event& e) {
    auto* change = dynamic_cast<platform::CollectionEvent*>(&e);
    if (!change) return;
    if (change->kind() == CollectionChangeKind::Add) {
        for (const auto& item : change->items())
            if (auto object = item.as<World2Object>(); object && isEditingAllowed_) bindEditing(object);
    } else if (change->kind() == CollectionChangeKind::Remove) {
        for (const auto& item : change->items())
            if (auto object = item.as<World2Object>()) unbindEditing(*object);
    }
}

void World2ObjectContainerEditingMediator::objectsReplaced(Event&) {
    // A new list (a turn, or its undo): the old objects' views go with their contexts.
    unbindAll();
    // The map is keyed by object address. An entry left over from a dropped object could match a
    // new object at the same address, and whenComplete would then think that one was being waited
    // for and never arm it.
    waiting_.clear();
    followObjects();
    bindHintListeners();
    if (isEditingAllowed_)
        for (const auto& object : objects()) whenComplete(object, Listeners::Editing);
}

// Runs the binding of the given kind at once if the object's context is complete, and otherwise
// waits for a sign of progress and asks again. Each event removes the wait and calls this method
// afresh, so it goes round until the context is complete, however many states lie between.
void World2ObjectContainerEditingMediator::whenComplete(const std::shared_ptr<World2Object>& object, Listeners kind) {
    if (!object) return;
    if (contextComplete(*object)) return objectCompleted(object, kind);
    const auto key = object.get();
    // One wait per object and kind is enough, since a second one would bind twice. Different kinds
    // may wait side by side: an editable item with interactive content has both an Editing and a
    // Hint entry for the same object.
    auto range = waiting_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.kind == kind) return;
    Waiting wait;
    wait.kind = kind;
    // The listener hangs on the object itself, so a strong pointer in it would keep the object
    // alive through its own listener.
    std::weak_ptr<World2Object> weakObject = object;
    auto again = live([weakObject, kind](World2ObjectContainerEditingMediator& self, Event&) {
        auto o = weakObject.lock();
        if (!o) return;
        // Re-arm on the object's current context; a completed one binds at once.
        auto found = self.waiting_.equal_range(o.get());
        for (auto it = found.first; it != found.second; ++it)
            if (it->second.kind == kind) {
                self.waiting_.erase(it);
                break;
            }
        self.whenComplete(o, kind);
    });
    // An object without a context has no state to listen to yet. This event tells that it got one,
    // and the next round then adds the listener for the context's states.
    wait.facade = object->addEventListener(Text("facadeChanged"), again);
    if (auto* member = dynamic_cast<WorldModelMember*>(object.get()); member && member->facade())
        wait.state = member->facade()->addEventListener(Text(KalvoVMEvent::CONTEXT_ENTER_STATE), again);
    wait.waited = true;
    waiting_.emplace(key, std::move(wait));
}

void World2ObjectContainerEditingMediator::objectCompleted(const std::shared_ptr<World2Object>& object,
                                                           Listeners kind) {
    switch (kind) {
        case Listeners::Editing: {
            // Has to be read before bindEditing, which adds the entry. Only a first binding tints
            // here, red when the container is pending; initialValidation follows, so its result is
            // the tint that stays.
            const bool waited = bound_.find(object.get()) == bound_.end();
            bindEditing(object);
            if (waited && container_) tint(!container_->isPending());
            if (container_ && container_->needsValidation()) initialValidation();
            break;
        }
        case Listeners::Hint:
            bindHint(object);
            break;
        case Listeners::Passive:
            makePassive(object);
            break;
    }
}

// Does nothing for an object that is already bound, so the different paths that lead here
// (completion, an added object, rebuilt editors) cannot give a view its handlers twice.
void World2ObjectContainerEditingMediator::bindEditing(const std::shared_ptr<World2Object>& object) {
    if (!object || disposed_ || bound_.count(object.get())) return;
    auto view = viewOf(*object);
    if (!view) return whenComplete(object, Listeners::Editing);
    // Kept for arrivedOnStage, which places a newly arrived item by half this size. The values are
    // cut to whole numbers, and with several objects the one bound last sets them.
    containerWidth_ = static_cast<int32_t>(view->width());
    containerHeight_ = static_cast<int32_t>(view->height());
    view->setProxyNeedsInteractivity(true);
    if (auto frame = std::dynamic_pointer_cast<World2UserImageObjectSprite>(view)) frame->setUseHandCursor(false);
    Bound bound;
    bound.view = view;
    // The subscriptions are stored in the entry for this object, so erasing the entry from bound_
    // is what takes the handlers off the view.
    auto on = [&](const char* type, int priority, auto handler) {
        bound.handlers.push_back(view->addEventListener(Text(type), live(handler), false, priority));
    };
    // The room would take these for clicks on the floor or on the object itself.
    on(MouseEvent::CLICK, HANDLER_PRIORITY, [](World2ObjectContainerEditingMediator& self, Event& e) {
        if (auto* m = dynamic_cast<MouseEvent*>(&e)) self.clicked(*m);
    });
    on(MouseEvent::MOUSE_DOWN, DRAG_PRIORITY, [](World2ObjectContainerEditingMediator& self, Event& e) {
        if (auto* m = dynamic_cast<MouseEvent*>(&e)) self.startDrag(m);
    });
    // Records the press for cases where startDrag returns early, for example because the menu is
    // not up. When a drag does begin, startDrag stores the time itself and stops the event.
    on(MouseEvent::MOUSE_DOWN, 0,
       [](World2ObjectContainerEditingMediator& self, Event&) { self.mouseDownTimer_ = now(); });
    for (const char* type : {MouseEvent::DOUBLE_CLICK, MouseEvent::MOUSE_WHEEL, MouseEvent::MOUSE_OVER,
                             MouseEvent::MOUSE_OUT, MouseEvent::MOUSE_MOVE})
        on(type, HANDLER_PRIORITY, [](World2ObjectContainerEditingMediator&, Event& e) { stop(e); });
    on(MouseEvent::ROLL_OVER, HANDLER_PRIORITY, [](World2ObjectContainerEditingMediator& self, Event& e) {
        self.rolledOverItem();
        stop(e);
    });
    on(MouseEvent::ROLL_OUT, HANDLER_PRIORITY, [](World2ObjectContainerEditingMediator& self, Event& e) {
        self.rolledOutOfItem();
        stop(e);
    });
    if (!container_->dragOnInit()) {
        on(MouseEvent::MOUSE_UP, HANDLER_PRIORITY, [](World2ObjectContainerEditingMediator&, Event& e) { stop(e); });
    } else if (!draggedOnArrival_) {
        // An item to be dragged on arrival may already be on the stage or may still be on its way
        // there. The first case starts the drag now, the second when the view is added to the
        // stage.
        if (view->stage() && view->parent()) {
            // The entry is stored before the drag starts, so that if starting it leads back to
            // bindEditing, the object is found to be bound.
            bound_.emplace(object.get(), std::move(bound));
            return arrivedOnStage(view);
        }
        // Held weakly because the listener belongs to this same view; a strong pointer would make
        // the view keep itself alive.
        std::weak_ptr<World2ObjectSprite> weakView = view;
        arrivalListeners_.push_back(view->addEventListener(
            Text(Event::ADDED_TO_STAGE), live([weakView](World2ObjectContainerEditingMediator& self, Event&) {
                if (auto v = weakView.lock()) self.arrivedOnStage(v);
            })));
    }
    bound_.emplace(object.get(), std::move(bound));
}

// Gives the view back its normal pointer behaviour, if it still exists, and drops the handlers
// with the entry. An object that was never bound is ignored.
void World2ObjectContainerEditingMediator::unbindEditing(const World2Object& object) {
    auto it = bound_.find(&object);
    if (it == bound_.end()) return;
    if (auto view = it->second.view.lock()) {
        view->setProxyNeedsInteractivity(false);
        if (auto frame = std::dynamic_pointer_cast<World2UserImageObjectSprite>(view)) frame->setUseHandCursor(true);
    }
    bound_.erase(it);
}

// Works from the stored views and does not touch the keys, so it can run after the objects
// themselves are gone.
void World2ObjectContainerEditingMediator::unbindAll() {
    for (auto& [object, bound] : bound_) {
        if (auto view = bound.view.lock()) {
            view->setProxyNeedsInteractivity(false);
            if (auto frame = std::dynamic_pointer_cast<World2UserImageObjectSprite>(view))
                frame->setUseHandCursor(true);
        }
    }
    bound_.clear();
}

// All objects of the container get the hint listener, not just the interactive one, so a click on
// any piece of the item can bring the hint. An item without interactive content needs none.
void World2ObjectContainerEditingMediator::bindHintListeners() {
    hintListeners_.clear();
    if (!interactiveObject()) return;
    for (const auto& object : objects()) whenComplete(object, Listeners::Hint);
}

void World2ObjectContainerEditingMediator::bindHint(const std::shared_ptr<World2Object>& object) {
    // An editable item's own click handler makes the hint test.
    if (isEditingAllowed_) return;
    auto view = viewOf(*object);
    if (!view) return;
    hintListeners_.push_back(view->addEventListener(Text(MouseEvent::CLICK),
                                                    live([](World2ObjectContainerEditingMediator& self, Event& e) {
                                                        if (auto* m = dynamic_cast<MouseEvent*>(&e)) self.clicked(*m);
                                                    }),
                                                    false, HANDLER_PRIORITY));
}

// Switching off both the view and its children lets the pointer through to what lies behind, as
// either one alone would still leave something to catch clicks.
void World2ObjectContainerEditingMediator::makePassive(const std::shared_ptr<World2Object>& object) {
    auto view = viewOf(*object);
    if (!view) return;
    view->setMouseEnabled(false);
    view->setMouseChildren(false);
    passiveObjects_.push_back(object);
}

// Collects factories for the objects, their parts and the persistables, and then binds the
// objects. No form is made here; showCustomEditors calls the factories when the user opens them.
void World2ObjectContainerEditingMediator::buildEditors() {
    editors_.clear();
    const bool editRooms = userData_ && userData_->hasPrivilege(Text(EDIT_ROOMS));
    auto& factories = EditorFactories::getInstance();
    auto add = [&](const std::shared_ptr<Object>& item) {
        if (!item) return;
        const ClassInfo& cls = item->classInfo();
        // With EDIT_ROOMS the editor meant for room editors is preferred, and the owner's editor
        // is the fallback when the class has none. Without the privilege just the owner's is
        // looked up.
        EditorFactories::Factory factory = editRooms ? factories.editorEditor(cls) : nullptr;
        if (!factory) factory = factories.ownerEditor(cls);
        if (factory) editors_.push_back({item, factory});
    };
    for (const auto& object : objects()) {
        add(object);
        if (object->children())
            for (const auto& part : object->children()->items()) add(part.asObject());
    }
    addPersistablesEditors();
    if (menu_ && !editors_.empty()) menu_->setHasCustomEditor(true);
    for (const auto& object : objects()) {
        // An object that was bound earlier gets no tint from objectCompleted, so complete ones are
        // tinted here. The others get theirs when their context completes.
        const bool complete = contextComplete(*object);
        whenComplete(object, Listeners::Editing);
        if (complete) tint(!container_->isPending());
    }
}

void World2ObjectContainerEditingMediator::addPersistablesEditors() {
    if (!container_) return;
    // Each persistable once, however it is reached: the walk does not enter what it collects.
    ValueList persistables;
    ObjectUtil::getInstance().collectObjectsByType<IPersistable>(Value(std::static_pointer_cast<Object>(container_)),
                                                                 persistables);
    auto entries = makeArray();
    for (const auto& persistable : persistables) persistable.asPtr<IPersistable>()->addEditors(entries);
    // A persistable describes an editor as a record with the edited object under "obj" and a
    // function under "editor". A record that lacks either is skipped, so one bad entry does not
    // cost the others.
    for (const auto& entry : entries->items()) {
        const auto record = entry.asObject();
        if (!record) continue;
        auto obj = record->get(Text("obj")).asObject();
        auto make = record->get(Text("editor")).as<Function>();
        if (!obj || !make) continue;
        editors_.push_back({obj, [make]() -> std::shared_ptr<platform::DisplayObject> {
                                return make->call({}).as<platform::DisplayObject>();
                            }});
    }
}

// --- the menu

platform::Point World2ObjectContainerEditingMediator::pointerIn(const platform::DisplayObject& display) const {
    // Gives the pointer in the display's own coordinates, so zoom and scrolling are already taken
    // out. A display off the stage gives 0, 0, which is not a pointer position.
    const auto* stage = display.stage();
    if (!stage) return {0, 0};
    return display.globalToLocal({stage->mouseX(), stage->mouseY()});
}

// A parent alone is not enough: startDrag hangs its listeners on the menu's stage and would have
// none.
bool World2ObjectContainerEditingMediator::menuOnStage() const {
    return menu_ && menu_->stage() != nullptr;
}

void World2ObjectContainerEditingMediator::rolledOverItem() {
    if (isEditingAllowed_ && !showTimer_.pending())
        showTimer_ = loop().setTimeout(SHOW_DELAY_MS, live([](World2ObjectContainerEditingMediator& s) {
                                           // The handle is emptied before the work, so the next
                                           // roll-over finds no timer pending and can set a new
                                           // one.
                                           s.showTimer_ = {};
                                           s.showTimerFired();
                                       }));
    setHasRollOver(true);
}

// If the pointer leaves before the menu came up, cancelling the show timer is all that is needed.
// Otherwise the menu gets a delay before it goes, which leaves time to move from the item onto the
// menu, where the roll-over stops the hide timer.
void World2ObjectContainerEditingMediator::rolledOutOfItem() {
    if (showTimer_.pending()) {
        stopTimer(showTimer_);
    } else if (!hideTimer_.pending()) {
        hideTimer_ = loop().setTimeout(HIDE_DELAY_MS, live([](World2ObjectContainerEditingMediator& s) {
                                           s.hideTimer_ = {};
                                           s.hideTimerFired();
                                       }));
    }
    setHasRollOver(false);
}

// A menu that is already up is left where it is; showing it again would make it jump to the
// pointer.
void World2ObjectContainerEditingMediator::showTimerFired() {
    if (menu_ && !menu_->parent() && proxyContainer_.lock()) showMenu();
}

void World2ObjectContainerEditingMediator::hideTimerFired() {
    hideMenu();
}

void World2ObjectContainerEditingMediator::showMenu() {
    auto overlay = proxyContainer_.lock();
    if (!menu_ || !overlay) return;
    const platform::Point p = pointerIn(*overlay);
    // Keep the menu's size on screen at any zoom of the room view.
    double sx = 1;
    double sy = 1;
    for (auto ancestor = overlay->parent(); ancestor; ancestor = ancestor->parent()) {
        if (dynamic_cast<IWorld2RoomContainer*>(ancestor.get())) {
            // The inverse of the room's zoom cancels it out: at a scale of 0.5 the menu is drawn
            // at 2. A scale of zero is passed over, as it cannot be inverted, and leaves 1.
            if (ancestor->scaleX() != 0) sx = 1 / ancestor->scaleX();
            if (ancestor->scaleY() != 0) sy = 1 / ancestor->scaleY();
            break;
        }
    }
    menu_->setScaleX(sx);
    menu_->setScaleY(sy);
    // The offset is multiplied as well, so the distance from the pointer is the same on screen at
    // any zoom: at a scale of 0.5 it is twice as long in overlay units.
    menu_->setX(p.x + MENU_OFFSET * sx);
    menu_->setY(p.y - MENU_OFFSET * sy);
    overlay->addChild(menu_);
    // The menu is reused, so the roll listeners from the last time it was shown go before new ones
    // are added.
    menuRoll_.clear();
    menuRoll_.push_back(menu_->addEventListener(Text(MouseEvent::ROLL_OVER),
                                                live([](World2ObjectContainerEditingMediator& self, Event&) {
                                                    if (self.hideTimer_.pending()) self.stopTimer(self.hideTimer_);
                                                    self.setHasRollOver(true);
                                                })));
    menuRoll_.push_back(menu_->addEventListener(
        Text(MouseEvent::ROLL_OUT), live([](World2ObjectContainerEditingMediator& self, Event&) {
            if (!self.hideTimer_.pending())
                self.hideTimer_ =
                    loop().setTimeout(HIDE_DELAY_MS, self.live([](World2ObjectContainerEditingMediator& s) {
                        s.hideTimer_ = {};
                        s.hideTimerFired();
                    }));
            self.setHasRollOver(false);
        })));
}

// While isEditing_ is set the menu stays, whatever timer fires, because a drag, a turn or an open
// form depends on it. Code that wants the menu gone has to clear the flag first, as the CLOSE mode
// does.
void World2ObjectContainerEditingMediator::hideMenu() {
    if (isEditing_ || !isEditingAllowed_ || !menu_) return;
    if (auto parent = menu_->parent()) parent->removeChild(menu_);
    menuRoll_.clear();
    menu_->changeEditingMode(Text());
}

// The tint waits for a short delay that each change starts again. Moving from the item to the menu
// gives a roll-out and then a roll-over; if both fall within the delay, the item is tinted once,
// with the last value, and does not flicker.
void World2ObjectContainerEditingMediator::setHasRollOver(bool value) {
    if (hasRollOver_ == value) return;
    hasRollOver_ = value;
    stopTimer(retintTimer_);
    retintTimer_ = loop().setTimeout(RETINT_DELAY_MS, live([](World2ObjectContainerEditingMediator& s) {
                                         s.retintTimer_ = {};
                                         if (s.container_) s.tint(!s.container_->isPending());
                                     }));
}

void World2ObjectContainerEditingMediator::modeChanged(const Text& mode) {
    using Menu = World2ObjectContainerContextMenu;
    const std::string_view m = mode.view();
    // A null mode means that nothing is being edited any more, and it lets the hide timer take the
    // menu away. Modes not named below change nothing.
    if (mode.isNull()) {
        isEditing_ = false;
    } else if (m == Menu::ROTATE_LEFT || m == Menu::ROTATE_RIGHT) {
        startTurn(m == Menu::ROTATE_LEFT);
    } else if (m == Menu::MOVE_BUTTON) {
        // No press on the item started this drag, so there is no event to stop, and the move
        // command is told so by the null.
        startDrag(nullptr);
    } else if (m == Menu::DELETE_OBJECT) {
        deleteItem();
    } else if (m == Menu::CLOSE) {
        // Must come before hideMenu, which refuses to act while editing is on.
        isEditing_ = false;
        hideMenu();
    } else if (m == Menu::EDIT_OBJECT) {
        openEditorTool(false);
    } else if (m == Menu::EDIT_PROPERTIES) {
        openEditorTool(true);
    } else if (m == Menu::EDIT_CUSTOM) {
        showCustomEditors();
    }
}

// --- tints

void World2ObjectContainerEditingMediator::tint(bool valid) {
    // Validity belongs to the container as a whole, so its objects share one transform. Objects
    // without a context are passed over here and tinted after theirs completes.
    const auto transform = tintFor(valid, hasRollOver_);
    for (const auto& object : objects()) {
        auto* member = dynamic_cast<WorldModelMember*>(object.get());
        auto context = member ? member->facade() : nullptr;
        if (!context) continue;
        if (auto view = std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator"))))
            view->setColorTransform(transform);
    }
}

// A change of the pending flag in either direction removes the red tint. The checks that find the
// place unfit put it back afterwards.
void World2ObjectContainerEditingMediator::pendingChanged() {
    tint(true);
}

// Checks an item that came into the room with a request for validation. Outside a room there is
// nothing to check against, so the request stays set for a later completion. An item that does not
// fit becomes pending and red; without a room editor it is taken as fitting.
void World2ObjectContainerEditingMediator::initialValidation() {
    if (!container_) return;
    if (!container_->parent()) {
        container_->setNeedsValidation(true);
        return;
    }
    auto editor = roomEditor();
    if (editor && !editor->validateContainer(container_)) {
        editor->setObjectContainerPending(
            std::make_shared<RotateEditingCommand>(container_, weakSelf<World2ObjectContainerEditingMediator>()));
        // Has to follow the call that makes the item pending: the pending event leads to
        // pendingChanged, which would tint the item as valid over the red.
        tint(false);
    } else {
        tint(true);
    }
    if (container_) container_->setNeedsValidation(false);
}

// Called at intervals during a drag, so the colour follows the place the item is over at the
// moment.
void World2ObjectContainerEditingMediator::validateObject() {
    auto editor = roomEditor();
    if (!container_ || !editor) return;
    tint(editor->validateContainer(container_));
}

// --- moving

void World2ObjectContainerEditingMediator::standUpSitters() {
    // A seat or bed has a member "SeatComposite" in its own context, and other objects have none
    // and are passed over. Callers do this before the item moves, turns or goes, as the sitter is
    // drawn with the object.
    for (const auto& object : objects()) {
        auto* member = dynamic_cast<WorldModelMember*>(object.get());
        auto context = member ? member->facade() : nullptr;
        if (!context) continue;
        if (auto seat = std::dynamic_pointer_cast<ISeatComposite>(context->retrieveMediator(Text("SeatComposite"))))
            seat->doStandUp();
    }
}

void World2ObjectContainerEditingMediator::announceInvalidation(std::string_view kind) {
    // The two kinds form a pair around a drag: REMOVE goes out while the item is still at its old
    // place, ADD once it is at the new one. Without a room nobody is told.
    if (auto room = roomContext()) room->dispatchEvent(std::make_shared<InvalidationEvent>(Text(kind), container_));
}

// Starts a drag from a press on the item, from the menu's move button or on arrival; the last two
// pass no event. It is refused while another drag runs, since the stage listeners and the cursor
// exist once.
void World2ObjectContainerEditingMediator::startDrag(MouseEvent* event) {
    if (!container_ || dragging_) return;
    if (!menuOnStage()) {
        // A drag needs the menu, that is, a pointer that rested on the item; an item just bought
        // shows it under the pointer at once.
        if (!container_->dragOnInit() || !menu_) return;
        showMenu();
        if (!menuOnStage()) return;
    }
    auto* sm = platform::SystemManager::of(*menu_);
    // A cursor that is still registered is kept, because there is room for one id and a second
    // cursor would leave the first impossible to remove.
    if (cursorId_ == -1 && sm)
        cursorId_ = sm->cursorManager().setCursor(dragHandCursor, platform::CursorManagerPriority::HIGH);
    standUpSitters();
    auto* stage = menu_->stage();
    rootListeners_.clear();
    auto moved = live([](World2ObjectContainerEditingMediator& self, Event& e) {
        auto* m = dynamic_cast<MouseEvent*>(&e);
        if (m && self.dragging_) self.pointerMoved(*m);
    });
    // A release ends a drag even after dispose.
    auto released = weakly(&World2ObjectContainerEditingMediator::released);
    // Capture listeners miss what happens over the bare stage, where the stage is the target.
    const Object* bare = stage;
    // The listeners sit on the stage, not on the view, so the drag goes on when a fast pointer
    // leaves the item behind.
    rootListeners_.push_back(stage->addEventListener(Text(MouseEvent::MOUSE_MOVE), moved, true, ROOT_MOVE_PRIORITY));
    rootListeners_.push_back(stage->addEventListener(Text(MouseEvent::MOUSE_MOVE), [moved, bare](Event& e) mutable {
        if (e.target() == bare) moved(e);
    }));
    rootListeners_.push_back(stage->addEventListener(Text(MouseEvent::MOUSE_UP), released, true));
    rootListeners_.push_back(stage->addEventListener(Text(MouseEvent::MOUSE_UP), [released, bare](Event& e) mutable {
        if (e.target() == bare) released(e);
    }));
    announceInvalidation(InvalidationEvent::REMOVE);
    // Taken in the coordinates of the menu's parent, the same that pointerMoved measures in, so
    // the first step is not distorted by the zoom.
    if (auto parent = menu_->parent()) mouseDownPosition_ = pointerIn(*parent);
    if (container_->dragOnInit()) {
        // The square is drawn around its own origin, so pointerMoved can place it with the menu's
        // x and y and no further offset.
        transparent_ = std::make_shared<platform::Shape>();
        transparent_->graphics().beginFill(0x000000, 0);
        transparent_->graphics().drawRect(-ARRIVAL_SQUARE / 2, -ARRIVAL_SQUARE / 2, ARRIVAL_SQUARE, ARRIVAL_SQUARE);
        transparent_->graphics().endFill();
        if (auto overlay = proxyContainer_.lock()) overlay->addChild(transparent_);
    }
    stopTimer(validationTimer_);
    // The check runs on an interval instead of on each pointer move, so a burst of moves does not
    // cost a validation for each of them.
    validationTimer_ = loop().setInterval(VALIDATION_INTERVAL_MS,
                                          live([](World2ObjectContainerEditingMediator& s) { s.validateObject(); }));
    dragging_ = true;
    // An item that is already pending, for example because it did not fit, keeps the command it is
    // pending with.
    if (!container_->isPending())
        if (auto editor = roomEditor())
            editor->setObjectContainerPending(std::make_shared<MoveEditingCommand>(
                container_, weakSelf<World2ObjectContainerEditingMediator>(), event != nullptr));
    // Keeps hideMenu from taking the menu off the overlay during the drag; pointerMoved needs the
    // menu's parent and would stop moving the item.
    isEditing_ = true;
    // Counts the time for the hint from the start of the drag, so a short press still passes as a
    // click while a long drag does not bring up the hint.
    mouseDownTimer_ = now();
    if (event) stop(*event);
}

void World2ObjectContainerEditingMediator::pointerMoved(MouseEvent&) {
    if (interactivityWarningBubble_ && onScreen(interactivityWarningBubble_))
        if (auto bubbles = availableContext(contexts::BubbleManager))
            bubbles->as<IBubbleManager>().removeBubble(interactivityWarningBubble_);
    auto parent = menu_ ? menu_->parent() : nullptr;
    if (!parent || !container_) return;
    const platform::Point p = pointerIn(*parent);
    // Steps are measured from the last pointer position, not from the start of the drag. If the
    // pointer goes from 100, 40 to 107, 38, an item at 300, 200 moves to 307, 198. A container
    // without a position counts as being at 0, 0.
    const double dx = p.x - mouseDownPosition_.x;
    const double dy = p.y - mouseDownPosition_.y;
    mouseDownPosition_ = p;
    const auto& old = container_->position();
    container_->setPosition(point((old ? old->x() : 0) + dx, (old ? old->y() : 0) + dy));
    // The menu takes the same step, so it keeps its place beside the item and is still under the
    // pointer at the release.
    menu_->setX(menu_->x() + dx);
    menu_->setY(menu_->y() + dy);
    if (transparent_) {
        transparent_->setX(menu_->x());
        transparent_->setY(menu_->y());
    }
}

// Ends the drag in a fixed order: cursor first, which must go even if the container is gone, then
// the check timer, the ADD notice, the stage listeners and the commit. A member without a
// container just lets go of the stage.
void World2ObjectContainerEditingMediator::pointerReleased(MouseEvent& e) {
    e.stopPropagation();
    dragging_ = false;
    if (cursorId_ != -1) {
        if (auto* sm = platform::SystemManager::topLevel()) sm->cursorManager().removeCursor(cursorId_);
        cursorId_ = -1;
    }
    if (disposed_ || !container_) {
        rootListeners_.clear();
        return;
    }
    if (container_->dragOnInit()) {
        // Arrival happens once. From now on the item needs its menu for a drag, like one that was
        // in the room before.
        container_->setDragOnInit(false);
        if (transparent_) {
            if (auto parent = transparent_->parent()) parent->removeChild(transparent_);
            transparent_.reset();
        }
    }
    stopTimer(validationTimer_);
    announceInvalidation(InvalidationEvent::ADD);
    rootListeners_.clear();
    // The place is handed to the room editor only now, with the final position set. Until then the
    // item has merely been moved on screen as pending.
    if (container_->isPending())
        if (auto editor = roomEditor()) editor->commitPendingObjectContainer(container_);
    // From here on the hide timer may take the menu away again.
    isEditing_ = false;
}

void World2ObjectContainerEditingMediator::arrivedOnStage(const std::shared_ptr<World2ObjectSprite>& view) {
    // Several objects of one item can arrive, and each would call this; the flag lets the first
    // one start the drag, and dropping the arrival listeners silences the rest.
    if (draggedOnArrival_ || !container_ || !container_->dragOnInit()) return;
    auto parent = view->parent();
    if (!parent || !view->stage()) return;
    draggedOnArrival_ = true;
    arrivalListeners_.clear();
    const platform::Point p = pointerIn(*parent);
    // Puts the position half the view's size beyond the pointer: with the pointer at 200, 150 and
    // a view of 80 by 60 it becomes 240, 180. Dividing by 2.0 keeps the half of an odd size.
    container_->setPosition(point(p.x + containerWidth_ / 2.0, p.y + containerHeight_ / 2.0));
    startDrag(nullptr);
}

// --- deleting, hints and the editor tool

void World2ObjectContainerEditingMediator::deleteItem() {
    auto room = container_ ? container_->parent() : nullptr;
    auto* roomModel = dynamic_cast<const IWorld2ContainerRoom*>(room.get());
    // An immutable room refuses before anything is touched, so the sitters stay seated and the
    // room is not marked as changed.
    if (roomModel && roomModel->immutable()) {
        if (auto errors = availableContext(contexts::ErrorManager))
            errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO, Text(IMMUTABLE_DELETE_TEXT));
        return;
    }
    standUpSitters();
    if (roomModel) room->setHasChanges(true);
    // Deleting removes this editing context, and with it this member: keep what is needed.
    auto keep = shared_from_this();
    // A pointer of its own, since dispose empties container_ and would otherwise pull the argument
    // away from deleteObjectContainer while it runs.
    auto container = container_;
    if (auto editor = roomEditor()) editor->deleteObjectContainer(container);
    isEditing_ = true;
}

// Explains once, on a short click, how to use content that editing keeps from reacting. The event
// is stopped before the tests, so the room does not get the click even when no hint is shown.
void World2ObjectContainerEditingMediator::clicked(MouseEvent& e) {
    stop(e);
    const double t = now();
    // NaN means that no press was recorded, and such a click counts as recent. Otherwise it must
    // come less than HINT_CLICK_MS after the press, which rules out the click at the end of a long
    // drag.
    const bool recent = std::isnan(mouseDownTimer_) || mouseDownTimer_ + HINT_CLICK_MS > t;
    if (!recent || wasHintBubbleShown_) return;
    auto interactive = interactiveObject();
    if (!interactive) return;
    if (interactivityWarningBubble_ && onScreen(interactivityWarningBubble_)) return;
    auto view = viewOf(*interactive);
    auto bubbles = availableContext(contexts::BubbleManager);
    if (!view || !bubbles) return;
    const Text text = texts::toolbar::RoomEditorHelp();
    interactivityWarningBubble_ = bubbles->as<IBubbleManager>().createTimoutBubble(
        HINT_SECONDS, view, Text("auto"), Value(text), Value::null(), true, nullptr, true);
    // Set only after the bubble was made, so a click that found no view or no bubble manager
    // leaves the hint for a later one.
    wasHintBubbleShown_ = true;
}

// Opens either the container as it stands in the room (properties) or the thing it came from. For
// the latter the info's own URI is tried first, then the product's, and if both are empty the
// inventory info itself is edited.
void World2ObjectContainerEditingMediator::openEditorTool(bool properties) {
    auto host = availableContext(EDITOR_HOST);
    if (!host || !container_) return;
    auto editor = host->as<IEditorHost>();
    if (properties) {
        editor.editObject(Value(std::static_pointer_cast<Object>(container_)), nullptr, false, false);
        return;
    }
    const auto& info = container_->inventoryInfo();
    if (!info) return;
    Text uri = info->uri();
    if (uri.empty() && info->product() && info->product()->productImpl()) uri = info->product()->productImpl()->uri();
    if (uri.empty()) {
        editor.editObject(Value(std::static_pointer_cast<Object>(info)));
        return;
    }
    // A private copy, loaded afresh: the tool edits what the repository holds now.
    auto ref = std::make_shared<ObjectRefImpl>(uri, true);
    ref->invalidate();
    editor.editObject(Value(std::static_pointer_cast<Object>(ref)));
}

void World2ObjectContainerEditingMediator::showCustomEditors() {
    if (!menu_) return;
    // Keeps the menu, which holds the forms, from hiding while the pointer is elsewhere.
    isEditing_ = true;
    for (const auto& entry : editors_) {
        auto form = entry.editor ? entry.editor() : nullptr;
        if (!form) continue;
        // Forms of this base type get the edited object here; any other form is used as its
        // factory returned it.
        if (auto* view = dynamic_cast<ObjectEditorView*>(form.get())) view->setData(entry.obj);
        menu_->customContainer()->addChild(form);
    }
}

// --- turning

void World2ObjectContainerEditingMediator::startTurn(bool ccw) {
    if (rotating_ || !container_) return;
    standUpSitters();
    rotating_ = true;
    if (menu_) menu_->setIsRotating(true);
    isEditing_ = true;
    resolveInventoryInfo(ccw);
}

// Makes sure the product behind the item is loaded, and then goes on to the facing. It can run
// several times for one turn: while data is pending it leaves a responder that calls it again from
// the top, so it must not change anything that a repeat would spoil.
void World2ObjectContainerEditingMediator::resolveInventoryInfo(bool ccw) {
    if (disposed_ || !container_) return;
    const auto& info = container_->inventoryInfo();
    if (!info) return endTurn(false);
    // Info without a product is first told that its data is wanted, and the product is read again
    // afterwards. If there is still none, the turn ends with the item unchanged.
    if (!info->product())
        if (auto* impl = dynamic_cast<IInventoryInfoImplData*>(info.get())) impl->hasImplData(true);
    auto product = info->product();
    auto ref = product ? product->productImpl() : nullptr;
    if (!ref) return endTurn(false);
    try {
        (void)dataOf(*ref);
    } catch (ItemPendingError& pending) {
        pending.addResponder(
            makeResponder(live([ccw](World2ObjectContainerEditingMediator& self) { self.resolveInventoryInfo(ccw); }),
                          live([](World2ObjectContainerEditingMediator& self) {
                              // The product cannot be had: the turn ends without a change.
                              self.endTurn(false);
                          })));
        return;
    }
    ccw_ = ccw;
    chooseNextFacing(ccw);
}

// Picks the next facing the product offers and swaps the item's content for it. This too is
// entered again when the facing's data arrives, so the choice is made afresh from the container's
// attitude, which has not changed by then.
void World2ObjectContainerEditingMediator::chooseNextFacing(bool ccw) {
    if (disposed_ || !container_) return;
    const auto& info = container_->inventoryInfo();
    auto product = info ? info->product() : nullptr;
    auto ref = product ? product->productImpl() : nullptr;
    Value data;
    if (ref) {
        // Data that cannot be read becomes an empty value, which fails the type test below and
        // ends the turn.
        data = readOr([&] { return dataOf(*ref); }, Value());
    }
    auto component = data.as<World2ObjectComponent>();
    if (!component) return endTurn(false);

    std::vector<Text> offered;
    const auto& references = component->attitudeReferences();
    if (references)
        for (const auto& [facing, value] : references->members().entries())
            if (!value.isNullish()) offered.emplace_back(facing);
    if (!references) {
        if (auto errors = availableContext(contexts::ErrorManager))
            errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO, texts::world::ObjectNotAvailable());
    }
    auto editor = roomEditor();
    // The item becomes pending before its content is touched, so that both outcomes below, new
    // content or none, are settled by a commit.
    if (editor)
        editor->setObjectContainerPending(
            std::make_shared<RotateEditingCommand>(container_, weakSelf<World2ObjectContainerEditingMediator>()));

    const Text target = nextFacing(container_->attitude(), ccw, offered);
    bool waited = false;
    if (!target.empty()) {
        // Safe to reach without testing references: when it is null nothing was offered, and
        // target is then empty.
        const Value* reference = references->members().find(target.view());
        auto facingRef = reference ? reference->as<ObjectRef>() : nullptr;
        Value held;
        if (facingRef) {
            try {
                held = dataOf(*facingRef);
            } catch (ItemPendingError& pending) {
                waited = true;
                pending.addResponder(makeResponder(
                    live([ccw](World2ObjectContainerEditingMediator& self) { self.chooseNextFacing(ccw); }),
                    live([](World2ObjectContainerEditingMediator& self) {
                        // The facing cannot be had: the turn ends, the item stays pending.
                        self.endTurn(false);
                    })));
            }
        }
        if (!waited) {
            // The room gets a copy, so editing the item does not change the object held by the
            // reference, which serves later turns as well.
            auto copy = ObjectUtil::getInstance().copyObject(held).as<World2ObjectContainer>();
            // An empty copy leaves the item pending where it is.
            if (copy) replaceContent(copy);
        }
    } else if (container_ && container_->isPending() && editor) {
        // No other facing: the item goes back as it was.
        editor->commitPendingObjectContainer(container_);
    }
    endTurn(waited);
}

// Turns the item by giving the container the content made for another facing, while its place and
// the identity of its objects carry over. The old objects and the config are captured first,
// because both change once the new list is set.
void World2ObjectContainerEditingMediator::replaceContent(const std::shared_ptr<World2ObjectContainer>& target) {
    unbindAll();
    auto cfg = std::dynamic_pointer_cast<World2ObjectContainerCfg>(container_->getConfig());
    const auto old = objects();

    // The menu's anchor stays where it was on screen.
    const auto& from = container_->contextMenuAnchor();
    const auto& to = target->contextMenuAnchor();
    if (cfg && cfg->position()) {
        // Adds the old anchor and takes off the new one: with x at 100, an old anchor at 30 and a
        // new one at 50, x becomes 80, and 80 + 50 is again 130. A missing anchor counts as 0.
        cfg->position()->setX(cfg->position()->x() + (from ? from->x() : 0) - (to ? to->x() : 0));
        cfg->position()->setY(cfg->position()->y() + (from ? from->y() : 0) - (to ? to->y() : 0));
    }
    if (cfg) cfg->setAttitude(target->attitude());

    std::vector<std::shared_ptr<World2Object>> targets;
    if (target->objects())
        for (const auto& item : target->objects()->items())
            if (auto object = item.as<World2Object>()) targets.push_back(object);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Old and new objects are matched by index. New ones beyond the old count keep their own
        // uid and transients, which is logged and does not stop the turn.
        if (i >= old.size()) {
            logger()->debug(UNBALANCED_TEXT);
            break;
        }
        targets[i]->setUid(old[i]->uid());
        targets[i]->setTransients(deepCopy(old[i]->transients()).asObject());
    }
    std::set<std::string> seen;
    for (const auto& object : targets) {
        // A uid taken over from an old object can equal the one an unmatched new object brought
        // along. The later of the two gets a new one, so uids stay unique within the item.
        if (!seen.insert(object->uid().str()).second) object->setUid(ObjectUtil::getInstance().createShortUID());
        seen.insert(object->uid().str());
    }

    container_->setLocked(target->locked());
    container_->setAttitude(target->attitude());
    container_->setName(target->name());
    container_->setBoundary(deepCopy(target->boundary()).as<ArrayCollection>());
    container_->setContextMenuAnchor(deepCopy(target->contextMenuAnchor()).as<P2D>());
    container_->setShadow(deepCopy(target->shadow()).as<World2Shadow>());
    // Replacing the list makes the room view drop the old objects' contexts and make the new ones.
    container_->setObjects(deepCopy(target->objects()).as<ArrayCollection>());

    const auto fresh = objects();
    // The container now holds copies of the targets, so the transients are set once more on those
    // copies. Objects that can copy state on a turn then take it from the old object at the same
    // index.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (i < targets.size()) fresh[i]->setTransients(deepCopy(targets[i]->transients()).asObject());
        if (auto* copier = dynamic_cast<IWorld2ObjectRotateCopier*>(fresh[i].get()); copier && i < old.size())
            copier->copyOnRotate(old[i]);
    }
    // Applied after the content, so the corrected position and the new attitude are what the
    // container ends up with.
    if (cfg) container_->applyConfig(cfg);

    auto editor = roomEditor();
    if (editor) editor->commitPendingObjectContainer(container_);
    // The commit can lead to this member being disposed, so the container is tested again before
    // it is used.
    if (disposed_ || !container_) return;
    bindHintListeners();
    buildEditors();
    if (!editor) return;
    // If the first commit ended the pending state, the item is made pending again, so the last
    // commit finds it pending with the new content, listeners and editors in place.
    if (!container_->isPending())
        editor->setObjectContainerPending(
            std::make_shared<RotateEditingCommand>(container_, weakSelf<World2ObjectContainerEditingMediator>()));
    editor->commitPendingObjectContainer(container_);
}

void World2ObjectContainerEditingMediator::endTurn(bool waited) {
    // A turn that waits for its facing stays under way, so a second entry is ignored meanwhile.
    if (!waited) {
        rotating_ = false;
        if (menu_) menu_->setIsRotating(false);
    }
    // Cleared even while the turn waits for data, so the menu may hide in the meantime although
    // rotating_ still holds off another turn.
    isEditing_ = false;
}

}  // namespace kalvo
