/*
 * Fills one room's view from its model and keeps the two in step: tiles become sprites, while
 * objects and avatars each get a child context whose view is put into a layer of the room
 * container. Filling waits for two signals, the container's creation and the context's completion,
 * and whichever comes second starts it. From then on collection events add and remove single
 * entries, and dispose takes everything out again while room and container are still held. Calls
 * from elsewhere reach an avatar through its key in the room's avatar table and the context of its
 * model. Arrow keys, ambient sound, passing animations and pictures of the room are handled here
 * too.
 */
#include "module/world2/room/controller/World2RoomMediator.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomContextNames.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/avatar/AvatarDirectionFiles.h"
#include "module/world2/avatar/IRouletteOverlay.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/objects/IWorld2ObjectMediator.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/pathfinding/IWorld2PathMediator.h"
#include "module/world2/pathfinding/depthsorting/ISapSorter.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/UseMouseModalDialog.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "module/world2/room/view/World2TileSprite.h"
#include "platform/display/BitmapData.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/geom/Matrix.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/LogLevel.h"
#include "uikit/view/sound/KalvoSound.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::itemsOf;

constexpr double kPi = 3.14159265358979323846;
// Names under which an avatar's context holds its body view and its overlay; member looks them up
// there.
constexpr std::string_view kAvatarMediator = "World2AvatarMediator";
constexpr std::string_view kOverlayMediator = "OverlayMediator";

auto& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.view.World2RoomMediator");
}

// Gives the receiver a point of its own, so that moving one avatar or action later does not shift
// whatever the point was read from. Null stays null.
std::shared_ptr<P2D> copyOf(const std::shared_ptr<P2D>& p) {
    if (!p) return nullptr;
    auto copy = std::make_shared<P2D>();
    copy->setX(p->x());
    copy->setY(p->y());
    return copy;
}

// Null both when there is no user context and when that context has no signed-on user, so callers
// need one check only.
std::shared_ptr<IUserData> signedOnUser() {
    auto user = availableContext(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

// Whether the look of the user's avatar has one animation file per direction; none while its
// compact profile is still loading (the cache fetches it meanwhile).
std::optional<bool> lookHasSeparateDirectionFiles(int32_t profileId) {
    // Without a profile cache the answer is a plain false, which still lets an idle avatar turn.
    // The empty optional is kept for a profile that is on its way, and onKeyUp then ignores the
    // key instead of deciding on missing data.
    auto cache = availableContext(contexts::ProfileManager);
    if (!cache) return false;
    std::shared_ptr<IBaseProfileInfo> profile;
    if (!readIfLoaded([&] { profile = cache->as<IProfileHost>().getBaseProfileInfo(profileId); })) return std::nullopt;
    return profile && avatarDirHasSeparateDirectionFiles(profile->avatarDir().view());
}

// Standing idle an avatar can face any way; dancing and waving only when its look has a file for
// each direction, since a single file shows one side whatever the facing.
bool turnsWhile(std::string_view actionType, bool separateDirectionFiles) {
    if (actionType == AvatarActionType::IDLE_VALUE) return true;
    return separateDirectionFiles &&
           (actionType == AvatarActionType::DANCE_VALUE || actionType == AvatarActionType::WAVE_VALUE);
}

bool startsWith(const Text& text, std::string_view prefix) {
    return text.view().substr(0, prefix.size()) == prefix;
}

// Finds a mediator by name and returns it only if it implements T. A null context, an unknown name
// and a mediator of another type all give null, which lets callers chain this onto a context that
// may be gone.
template <class T>
std::shared_ptr<T> member(const std::shared_ptr<IContextFacade>& context, std::string_view name) {
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<T>(context->retrieveMediator(Text(name)));
}

// The context an object or avatar lives in is reached through its model, which is registered there
// as a proxy. Null when the value is no proxy or its model has no facade, so removal and frontier
// calls can pass over such entries.
std::shared_ptr<IContextFacade> contextOf(const Value& model) {
    auto proxy = model.as<IProxy>();
    return proxy ? proxy->facade() : nullptr;
}

// A key released in a text input that holds text belongs to that input.
bool typedIntoText(const platform::Event& e) {
    // An input that is still empty does not claim the key: an arrow released there goes on to turn
    // the avatar, but once the input holds a single character the arrow is left to the text.
    const auto* field = dynamic_cast<const TextField*>(e.target());
    return field && field->type() == TextFieldType::Input && !field->text().empty();
}

}  // namespace

// One registry per runtime, so factories registered in one runtime are not seen by another.
RoomAnimations& RoomAnimations::getInstance() {
    return platform::perRuntime<RoomAnimations>();
}

// Makes a new clip at each call through the factory stored for the id. An id without a factory
// gives null, which hostRoomAnimation logs.
std::shared_ptr<platform::DisplayObject> RoomAnimations::create(std::string_view id) const {
    const auto it = factories_.find(id);
    return it == factories_.end() ? nullptr : it->second();
}

World2RoomMediator::World2RoomMediator() = default;
World2RoomMediator::~World2RoomMediator() = default;

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2RoomMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2RoomMediator>());
                                 }});
    return info;
}

void World2RoomMediator::containerCreated(Event& e) {
    // Creation events of other targets, such as a child inside the container, must not count:
    // filling the room relies on the container's own layers being there.
    if (e.target() == container_.get()) containerCreationCompleted();
}

void World2RoomMediator::keyUp(Event& e) {
    // The cast holds because this handler is attached to KEY_UP alone.
    onKeyUp(static_cast<KeyboardEvent&>(e));
}

// Runs one of the place methods once a context that was not ready at creation completes. The
// context comes in as a weak pointer and may have died meanwhile; lock then gives null, and the
// place methods find no view in it and return.
void World2RoomMediator::placeLate(void (World2RoomMediator::*place)(const std::shared_ptr<IContextFacade>&),
                                   const std::weak_ptr<IContextFacade>& context) {
    if (!disposed_) (this->*place)(context.lock());
}

std::vector<const InterfaceDesc*> World2RoomMediator::listNotificationInterests() const {
    return {&IWorld2RoomImpl::desc, &IOwnAvatarController::desc, &IAvatarController::desc,
            &IWorld2RoomShopOpener::desc};
}

// --- life

void World2RoomMediator::initialize() {
    // Order matters here: the creation listener is attached before the container is given its
    // room, and the own avatar's key is set before contextCompleted can run, because
    // createChildren uses that key to tell the user's avatar from the others.
    auto context = facade();
    room_ = std::dynamic_pointer_cast<World2RoomImpl>(context->retrieveProxy(Text("Model")));
    soundEffectManager_ = availableContext(SOUND_CONTEXT);
    if (room_) {
        // A room that is already complete starts its sound at once; otherwise the listener below
        // waits for the complete event.
        if (room_->roomComplete()) startAmbientSound();
        roomCompleteListener_ =
            room_->addEventListener(Text("complete"), weakly(&World2RoomMediator::startAmbientSound));
        roomListeners_.push_back(room_->addEventListener(Text("ambientSoundNameChanged"),
                                                         weakly(&World2RoomMediator::ambientSoundNameChanged)));
        room_->ensurePreInitialization();
    }
    container_ = std::make_shared<World2RoomContainer>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(container_));
    containerCreation_ =
        container_->addEventListener(Text("creationComplete"), weakly(&World2RoomMediator::containerCreated));
    container_->setRoom(room_);
    // A view that the declarations add joins its context when the context has just completed.
    if (!context->initialized())
        contextCompleteListener_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE),
                                                             weakly(&World2RoomMediator::contextCompleted));
    // Kept as a member because dispose must unregister from the bus under exactly the name used
    // here.
    busContextName_ = context->getContext();
    registerBusInterests(true);
    // Keys have the form Avatar plus the profile id, so user 42 gets Avatar42. With nobody signed
    // on the key stays empty, and avatarByKey then finds no own avatar.
    if (auto user = signedOnUser()) ownAvatarKey_ = Text("Avatar" + std::to_string(user->profileId()));
    if (context->initialized()) contextCompleted();
    // The storage host's script grant is made once for the client, at start-up.
}

// Adds or withdraws this context's interest in the bus calls named below. The flag makes a
// repeated call with the same value do nothing, and it changes only when a bus was found, so it
// tells what was really registered.
void World2RoomMediator::registerBusInterests(bool on) {
    auto bus = availableContext(WORLD_BUS);
    if (!bus || (on == busInterests_)) return;
    busInterests_ = on;
    for (const char* name : {"addRollOverOverlay", "addChatBubbleComponent", "bruteSort"}) {
        if (on)
            bus->as<IBus>().registerInterest(Text(name), busContextName_);
        else
            bus->as<IBus>().unregisterInterest(Text(name), busContextName_);
    }
}

// Takes the room apart in dependency order. Stopping the sound needs the room's sound name, and
// removeChildren needs both room and container, so those pointers are released only near the end.
// A second call returns at once.
void World2RoomMediator::dispose() {
    if (disposed_) return;
    // The room's listeners go first, so that changes to the model during the teardown do not start
    // a sound again.
    roomListeners_.clear();
    roomCompleteListener_.reset();
    if (room_ && !room_->ambientSoundName().empty() && soundEffectManager_)
        soundEffectManager_->as<ISoundEffect>().stopSound(room_->ambientSoundName());
    removeChildren();
    // From here on late contexts are no longer placed, and addObject and addAvatar refuse new
    // entries.
    disposed_ = true;
    containerCreation_.reset();
    if (container_) {
        container_->dispose();
        if (auto parent = container_->parent()) parent->removeChild(container_);
    }
    keyListener_.reset();
    contextCompleteListener_.reset();
    lateContexts_.clear();
    registerBusInterests(false);
    container_.reset();
    viewComponent_ = Value();
    room_.reset();
    panelMediator_.reset();
}

// --- the holder and readiness

void World2RoomMediator::setContainer(std::shared_ptr<platform::UIComponent> container) {
    // Puts the room's container into the holder given by the caller. Does nothing before
    // initialize or after dispose, when there is no container.
    if (!container_ || !container) return;
    const auto parent = container->parent();
    // A holder counts as a preview by its own name, or by its parent's class name containing the
    // preview component's name.
    const bool previewHolder =
        container->name() == PREVIEW_ID ||
        (parent && parent->classInfo().qualifiedName().find(PREVIEW_COMPONENT) != std::string_view::npos);
    // Set before addChild, so the container already knows its mode when it joins the holder.
    container_->setIsShopPreview(previewHolder);
    container->addChild(container_);
}

bool World2RoomMediator::isPreview() const {
    // False as long as the container has no parent, which is why containerCreationCompleted tests
    // for a parent as well before it adds the members of a full room.
    const auto parent = container_ ? container_->parent() : nullptr;
    return parent && parent->name() == PREVIEW_ID;
}

bool World2RoomMediator::hasRoomId() const {
    return room_ && !room_->isrn().empty();
}

// Creates a member from its class name and registers it in the room's context. Null does not
// always mean failure: an unknown class gives null, but so does a member that joined as a proxy,
// since there is no mediator to hand back.
std::shared_ptr<IControllerMediator> World2RoomMediator::addMemberByClass(std::string_view className) {
    const ClassInfo* cls = runtime().classes().findClass(className);
    if (!cls) {
        logger().debug("no member class " + std::string(className) + " in this client");
        return nullptr;
    }
    Value instance = cls->create({});
    // The movement manager is a data member: it joins as a proxy.
    if (auto proxy = instance.as<IProxy>(); proxy && !instance.as<IControllerMediator>()) {
        // A proxy already registered under that name stays, and the new instance is dropped.
        if (!facade()->retrieveProxy(proxy->getProxyName())) facade()->registerProxy(proxy);
        return nullptr;
    }
    auto made = instance.as<IControllerMediator>();
    if (made) facade()->registerMediator(made);
    return made;
}

void World2RoomMediator::containerCreationCompleted() {
    // Creation is handled once; dropping the subscription keeps a later event from filling the
    // room again.
    containerCreation_.reset();
    if (disposed_) return;
    if (hasRoomId()) {
        // Keys are heard on the stage, not on the container, so they arrive whatever has the
        // focus. A room without id gets no key handling.
        if (auto* stage = container_->stage()) {
            keyListener_ = stage->addEventListener(Text(KeyboardEvent::KEY_UP), weakly(&World2RoomMediator::keyUp));
        }
    }
    roomContainerComplete_ = true;
    // Pathfinding and avatar movement are registered before createChildren, so they are in the
    // context by the time avatars and objects are made. A preview goes without them.
    if (container_->parent() && !isPreview()) {
        facade()->registerMediator(makeWorld2PathMediator());
        addMemberByClass(AVATAR_MOVEMENT_MANAGER);
    }
    createChildren();
}

void World2RoomMediator::contextCompleted() {
    contextCompleteListener_.reset();
    if (disposed_) return;
    // Panning, and zoom where the isAir feature is on, are only for rooms with an id. They join
    // before the room is filled.
    if (hasRoomId()) {
        addMemberByClass(PANNING);
        if (features::on(features::isAir)) addMemberByClass(ZOOM);
    }
    contextComplete_ = true;
    createChildren();
}

// --- filling the room

void World2RoomMediator::createChildren() {
    // Called at the end of both readiness handlers. The first call finds the other flag still
    // false and returns; the second does the work. If the context completes first, for instance,
    // nothing happens until the container is created.
    if (!contextComplete_ || !roomContainerComplete_ || !room_) return;
    auto context = facade();
    // A replacing model opens in editing.
    if (room_->isReplacing() && context->currentState() != EDITING) context->setCurrentState(Text(EDITING));
    // The tiles show, and follow the list of tiles.
    if (const auto& tiles = room_->backgrounds()) {
        backgroundsListener_ = collectionEvents(*tiles).addEventListener(
            Text(CollectionEvent::COLLECTION_CHANGE), weakly(&World2RoomMediator::backgroundsChanged));
        // The loop runs over a copy of the list, so a change to the list during the loop cannot
        // upset the iteration.
        for (const Value& tile : ValueList(tiles->items())) {
            // The tile is given its room before its sprite is made from it.
            if (auto t = tile.as<World2Tile>()) t->setParent(room_);
            addTileDisplay(tile);
        }
    }
    // The view follows the list of objects.
    if (const auto& objects = room_->objects())
        objectsListener_ = collectionEvents(*objects).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                                       weakly(&World2RoomMediator::objectsChanged));
    // The avatars show, and the view follows their list; one that cannot be shown leaves it.
    if (const auto& avatars = room_->avatars()) {
        // Listening must start before the loop below, because an entry removed there is cleaned up
        // by avatarsChanged.
        avatarsListener_ = collectionEvents(*avatars).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                                       weakly(&World2RoomMediator::avatarsChanged));
        // Cuts the six letters of the prefix off the key, so Avatar42 leaves 42, the form in which
        // an avatar states its profile id.
        const Text own = ownAvatarKey_.empty() ? Text() : Text(ownAvatarKey_.view().substr(6));
        // The index moves on only when an entry stays. With A, B and C in the list and B refused
        // at index 1, the removal shifts C to index 1 and the loop looks at that index again;
        // counting on would skip C.
        for (std::size_t i = 0; i < avatars->length() && !disposed_;) {
            auto avatar = avatars->getItemAt(i).as<WorldBaseAvatar>();
            if (!avatar) {
                ++i;
                continue;
            }
            // A model still at the off-screen point it was made with has no place yet.
            auto model = std::dynamic_pointer_cast<World2AvatarImpl>(avatar);
            // Each avatar gets its own copy of the default position. Sharing the point would let
            // one avatar's move change the default and every other avatar placed there.
            if (!avatar->screenPosition() || (model && model->unplaced()))
                avatar->setScreenPosition(copyOf(room_->defaultAvatarPosition()));
            // Everyone but the signed-on user is passed as already present. With nobody signed on
            // the own id is empty, so an avatar with any id counts as present.
            if (addAvatar(avatar, avatar->profileId().view() != own.view())) {
                ++i;
                continue;
            }
            // The removal reaches avatarsChanged, which deletes the entry's context; the next
            // entry moves into this place.
            avatars->removeItemAt(i);
        }
    }
    // The objects show.
    if (const auto& objects = room_->objects())
        for (const Value& item : ValueList(objects->items()))
            if (auto container = item.as<World2ObjectContainer>()) addObjectContainer(container);
    // A preview shows no more.
    if (isPreview()) return;
    // The room's owner, or an editor in a room without id, gets the room editor.
    const Text& isrn = room_->isrn();
    // The first case needs both ownership and an id that begins with 0; the second needs an empty
    // id together with the EDIT_ROOMS privilege. An editor already in the context is not added
    // twice.
    if ((room_->userIsOwner() && startsWith(isrn, "0")) || (isrn.empty() && room_->hasPrivilege(Text("EDIT_ROOMS")))) {
        if (!context->retrieveMediator(Text(ROOM_EDITOR_NAME))) addMemberByClass(ROOM_EDITOR);
        if (isrn.empty() && room_->facade() && room_->facade()->currentState() == EDITING)
            context->setCurrentState(Text(EDITING));
    }
    // A user's room gets its panel.
    if (startsWith(isrn, "0")) panelMediator_ = addMemberByClass(USER_ROOM_PANEL);
}

void World2RoomMediator::removeChildren() {
    // The same condition as in createChildren: if the room was never filled, there is nothing to
    // take out.
    if (!contextComplete_ || !roomContainerComplete_ || !room_) return;
    // The tiles go.
    backgroundsListener_.reset();
    if (auto background = container_ ? container_->roomBackground() : nullptr) {
        // The number of tiles in the model limits the loop, and each round takes the child at
        // index 0. With three tiles and five children the first three go and the other two stay,
        // so tile displays must come first in the background.
        const std::size_t tiles = room_->backgrounds() ? room_->backgrounds()->length() : 0;
        for (std::size_t i = 0; i < tiles && background->numChildren() > 0; ++i) {
            auto display = background->getChildAt(0);
            background->removeChild(display);
            if (auto* disposable = dynamic_cast<IDisposable*>(display.get())) disposable->dispose();
        }
    }
    // The objects go.
    objectsListener_.reset();
    // Works on a copy of the list, since disposing and removing containers may change the list
    // itself. A null list is passed over.
    auto takeOut = [this](const std::shared_ptr<ArrayCollection>& list) {
        if (!list) return;
        for (const Value& item : ValueList(list->items())) {
            auto container = item.as<World2ObjectContainer>();
            if (!container) continue;
            if (auto impl = std::dynamic_pointer_cast<World2ObjectContainerImpl>(container)) impl->dispose();
            removeObjectContainer(container);
        }
    };
    takeOut(room_->objects());
    // The pending objects go too.
    takeOut(room_->pendingObjectCollection());
    // A fresh dictionary leaves the room with no pending containers on record.
    room_->setPendingObjectContainers(std::make_shared<Dictionary>());
    // The avatars go.
    avatarsListener_.reset();
    // The listener was dropped just before, so the avatars' contexts are deleted by this loop
    // alone. The list itself keeps its entries.
    if (const auto& avatars = room_->avatars())
        for (const Value& item : ValueList(avatars->items())) removeAvatar(item);
}

// Appends the sprite after those already there. Removal by position in backgroundsChanged depends
// on this match between list order and child order.
void World2RoomMediator::addTileDisplay(const Value& tile) {
    auto background = container_ ? container_->roomBackground() : nullptr;
    auto model = tile.as<World2Tile>();
    if (!background || !model) return;
    background->addChild(World2TileSprite::make(model));
}

void World2RoomMediator::backgroundsChanged(platform::Event& e) {
    const auto& change = static_cast<const CollectionEvent&>(e);
    auto background = container_ ? container_->roomBackground() : nullptr;
    if (!background) return;
    // Only additions and removals are followed; other kinds of change leave the sprites as they
    // are.
    if (change.kind() == CollectionChangeKind::Add) {
        for (const Value& tile : change.items()) addTileDisplay(tile);
    } else if (change.kind() == CollectionChangeKind::Remove) {
        // The tile displays stand in list order, so the removal's place in the list is theirs.
        for (std::size_t i = 0; i < change.items().size(); ++i) {
            // The index stays the same in each round because the following children move down.
            // Removing two tiles at location 2 takes the child at index 2 twice. A negative
            // location is read as 0, and the loop stops when no child is left there.
            const auto at = static_cast<std::size_t>(std::max(0, change.location()));
            if (at >= static_cast<std::size_t>(background->numChildren())) break;
            auto display = background->getChildAt(at);
            background->removeChild(display);
            if (auto* disposable = dynamic_cast<IDisposable*>(display.get())) disposable->dispose();
        }
    }
}

// --- objects

void World2RoomMediator::objectsChanged(platform::Event& e) {
    const auto& change = static_cast<const CollectionEvent&>(e);
    const bool add = change.kind() == CollectionChangeKind::Add;
    if (!add && change.kind() != CollectionChangeKind::Remove) return;
    for (const Value& item : change.items()) {
        auto container = item.as<World2ObjectContainer>();
        // Pending containers are kept out of both adding and removing here; removeChildren clears
        // them from their own collection.
        if (!container || container->isPending()) continue;
        if (add) {
            addObjectContainer(container);
        } else {
            removeObjectContainer(container);
        }
    }
}

void World2RoomMediator::addObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    // The subscription is stored beside the container it belongs to, so erasing the entry also
    // ends the listening. The container is followed before its present objects are added.
    followedContainers_.push_back(
        {container,
         container->addEventListener(Text("objectsChanged"), weakly(&World2RoomMediator::containerObjectsReplaced))});
    if (const auto& objects = container->objects())
        for (const Value& object : ValueList(objects->items())) addObject(object);
}

void World2RoomMediator::removeObjectContainer(const std::shared_ptr<World2ObjectContainer>& container) {
    // Drops this container's entry and, in the same pass, entries whose container no longer
    // exists. Without this a removed container could still bring objects into the room by
    // replacing its list.
    std::erase_if(followedContainers_, [&](const FollowedContainer& f) {
        auto held = f.container.lock();
        return !held || held == container;
    });
    if (const auto& objects = container->objects())
        for (const Value& object : ValueList(objects->items())) removeObject(object);
}

void World2RoomMediator::containerObjectsReplaced(platform::Event& e) {
    const auto& change = static_cast<const PropertyChangeEvent&>(e);
    // The old objects go before the new ones come. An object in both lists loses its context and
    // gets a new one; the other way round, addObject would find the name taken and refuse it, and
    // the removal would then delete its only context.
    for (const Value& object : itemsOf(change.oldValue())) removeObject(object);
    for (const Value& object : itemsOf(change.newValue())) addObject(object);
}

// Gives an object a child context with the object itself as model, then shows its view. Values
// that are not both an object and a proxy are ignored, as is everything after dispose.
void World2RoomMediator::addObject(const Value& item) {
    auto object = item.as<World2Object>();
    auto model = item.as<IProxy>();
    if (!object || !model || disposed_) return;
    auto container = object->parent();
    // The name is built from the room's context, the container's uid and the object's uid; an
    // object without a parent gets an empty container part. Two objects with the same parts would
    // collide, and the check below keeps the first.
    const Text name = RoomContextNames::objectContextName(facade()->getContextUri().view(),
                                                          container ? container->uid().view() : std::string_view(),
                                                          object->uid().view());
    if (facade()->contextExists(name)) {
        logger().warn("Unable to create context for room object ('" + name.str() +
                      "'), because a context with that name already exists.\nIf this happens often, please "
                      "investigate why two objects of this room share one name.");
        return;
    }
    const Text type = RoomContextNames::objectDeclaration(object->type().view());
    if (type.isNull()) return;  // refused, with its warning
    auto context = facade()->createContext(name, type, {model});
    if (!context) return;
    // A context may be ready on return or complete later. Placing needs its view mediator, so an
    // unfinished context is placed from its completion event instead.
    if (context->initialized()) {
        placeObject(context);
        return;
    }
    // The handler holds the context weakly, so waiting for completion does not keep a deleted
    // context alive. The subscriptions stay in this list until dispose.
    lateContexts_.push_back(context->addEventListener(
        Text(KalvoVMEvent::CONTEXT_COMPLETE),
        weakly(&World2RoomMediator::placeLate, &World2RoomMediator::placeObject, std::weak_ptr(context))));
}

void World2RoomMediator::placeObject(const std::shared_ptr<IContextFacade>& context) {
    // The view goes into the room's content and its shadow into a layer of its own. Returns
    // quietly when the context has no such view or the room's container is gone.
    auto view = member<IWorld2ParentableShadowedMediator>(context, IWorld2ObjectMediator::NAME);
    if (!view || !container_) return;
    view->setContainer(container_->roomContent());
    view->setShadowContainer(container_->layer(World2RoomContainer::SHADOWS));
}

void World2RoomMediator::removeObject(const Value& item) {
    // Unregistering comes before the deletion, while the object still has its context. Only
    // persistable objects are unregistered.
    if (item.as<World2PersistableObject>())
        if (auto hlo = availableContext(HLO_MANAGER)) hlo->call("unregisterObject", {item});
    if (auto context = contextOf(item)) context->deleteContext();
}

// --- avatars and pets

bool World2RoomMediator::addAvatar(const std::shared_ptr<WorldBaseAvatar>& avatar, bool alreadyPresent) {
    // Gives an avatar or pet its context and view. False means it cannot be shown, and
    // createChildren then takes it off the list. True can also mean that its context is still
    // loading, in which case it is not yet known whether a view will be found.
    auto model = std::dynamic_pointer_cast<IProxy>(avatar);
    if (!model || disposed_) return false;
    auto pet = std::dynamic_pointer_cast<World2PetAvatarImplImpl>(avatar);
    const Text name = RoomContextNames::avatarContextName(facade()->getContextUri().view(), avatar->profileId().view());
    // A pet's declaration depends on its class as well as its type; for other avatars the class
    // part is empty.
    const Text type =
        RoomContextNames::avatarDeclaration(avatar->type().view(), pet ? pet->petClass().view() : std::string_view());
    if (type.isNull()) return false;
    auto context = facade()->createContext(name, type, {model});
    if (!context) return false;
    if (!context->initialized()) {
        lateContexts_.push_back(context->addEventListener(
            Text(KalvoVMEvent::CONTEXT_COMPLETE),
            weakly(&World2RoomMediator::placeLate, &World2RoomMediator::placeAvatar, std::weak_ptr(context))));
        return true;
    }
    auto view = member<IWorld2LayerMediator>(context, kAvatarMediator);
    // Set before the view is placed, so the flag is in force when the avatar first appears.
    if (alreadyPresent)
        if (auto user = std::dynamic_pointer_cast<World2Avatar>(avatar)) user->setSupressNextBeam(true);
    if (!view) {
        const auto user = signedOnUser();
        // The closing dash makes the id match as a whole: user 12 gives 0-12-, which is not the
        // beginning of a room id such as 0-123-5.
        const std::string ownRoom = "0-" + std::to_string(user ? user->profileId() : 0) + "-";
        // The alert and the removal of the pet are limited to users with the debug privilege in a
        // room of their own; for anyone else the avatar is refused without a message.
        if (room_->hasPrivilege(Text("SHOW_DEBUG_INFO")) && startsWith(room_->isrn(), ownRoom)) {
            if (auto petModel = std::dynamic_pointer_cast<World2PetAvatar>(avatar)) {
                KalvoAlert::show(LogLevel::ERROR, Text("error creating context for pet of class " +
                                                       petModel->petClass().str() + " probably the class is unknown"));
                room_->removePetLineItem(petModel);
            }
        }
        return false;
    }
    placeAvatar(context);
    return true;
}

void World2RoomMediator::placeAvatar(const std::shared_ptr<IContextFacade>& context) {
    auto view = member<IWorld2LayerMediator>(context, kAvatarMediator);
    if (!view || !container_) return;
    // Every avatar view goes into the same content as the objects, while the overlay is optional
    // and gets two layers, one above and one for the avatar's background.
    view->setContainer(container_->roomContent());
    if (auto overlay = member<IWorld2OverlayMediator>(context, kOverlayMediator)) {
        overlay->setContainer(container_->layer(World2RoomContainer::ROOM_OVERLAY));
        overlay->setRoomBackground(container_->layer(World2RoomContainer::AVATAR_BACKGROUND));
    }
}

void World2RoomMediator::removeAvatar(const Value& item) {
    if (auto context = contextOf(item)) context->deleteContext();
}

void World2RoomMediator::avatarsChanged(platform::Event& e) {
    const auto& change = static_cast<const CollectionEvent&>(e);
    if (change.kind() == CollectionChangeKind::Add) {
        for (const Value& item : change.items())
            if (auto avatar = item.as<WorldBaseAvatar>()) addAvatar(avatar);
    } else if (change.kind() == CollectionChangeKind::Remove) {
        for (const Value& item : change.items()) {
            // The context is deleted first, while the avatar still has its parent; only then is
            // the link to the room cut.
            removeAvatar(item);
            if (auto avatar = item.as<WorldBaseAvatar>()) avatar->setParent(nullptr);
        }
    }
}

// --- the ambient sound

void World2RoomMediator::playAmbientSound(const Text& name) {
    // An empty name means a room without sound. A name is described to the sound manager only the
    // first time, so returning to an earlier sound reuses its entry.
    if (name.empty() || !soundEffectManager_) return;
    auto sounds = soundEffectManager_->as<ISoundEffect>();
    if (!sounds.hasSound(name)) sounds.addSound(name, std::make_shared<KalvoSoundDescription>(name, 1, nullptr, false));
    sounds.playSound(name, AMBIENT_LOOPS);
}

void World2RoomMediator::startAmbientSound() {
    // Also runs directly from initialize when the room is already complete. When the complete
    // event calls it, that subscription is given up after the sound has started.
    if (room_) playAmbientSound(room_->ambientSoundName());
    roomCompleteListener_.reset();
}

void World2RoomMediator::ambientSoundNameChanged(platform::Event& e) {
    const auto& change = static_cast<const PropertyChangeEvent&>(e);
    // The name to stop comes from the event, because the room already holds the new one. If the
    // new name is empty, the old sound ends and nothing follows.
    const Text old = toDisplayText(change.oldValue());
    if (!change.oldValue().isNullish() && !old.empty() && soundEffectManager_)
        soundEffectManager_->as<ISoundEffect>().stopSound(old);
    if (room_) playAmbientSound(room_->ambientSoundName());
}

// --- layers for others

void World2RoomMediator::addChatBubbleComponent(std::shared_ptr<platform::DisplayObject> view) {
    if (auto layer = container_ ? container_->layer(World2RoomContainer::BUBBLE_CHAT) : nullptr; layer && view)
        layer->addChild(view);
}

void World2RoomMediator::addRollOverOverlay(std::shared_ptr<platform::DisplayObject> view) {
    if (auto layer = container_ ? container_->layer(World2RoomContainer::ROOM_OVERLAY) : nullptr; layer && view)
        layer->addChild(view);
}

void World2RoomMediator::bruteSort() {
    // Asks for a full sort at once, provided the room's content is a layer that supports it;
    // otherwise the call has no effect.
    if (auto content = std::dynamic_pointer_cast<ISapSortingLayer>(container_ ? container_->roomContent() : nullptr))
        content->brute();
}

void World2RoomMediator::addIframe(const std::shared_ptr<platform::DisplayObject>& display) {
    if (auto layer = container_ ? container_->layer(World2RoomContainer::IFRAME_CONTAINER) : nullptr; layer && display)
        layer->addChild(display);
}

void World2RoomMediator::removeIframe(const std::shared_ptr<platform::DisplayObject>& display) {
    auto layer = container_ ? container_->layer(World2RoomContainer::IFRAME_CONTAINER) : nullptr;
    // The parent check leaves a display alone if it was never added here or has since moved to
    // another parent.
    if (layer && display && display->parent().get() == layer.get()) layer->removeChild(display);
}

// --- avatars' calls

std::shared_ptr<WorldBaseAvatar> World2RoomMediator::avatarByKey(std::string_view key) const {
    // Looks up a key such as Avatar42 in the room's table. Null for an empty key, an unknown key,
    // or a room that has no table, so callers can use the result without testing the room first.
    if (!room_ || !room_->avatarsById() || key.empty()) return nullptr;
    const Value* found = room_->avatarsById()->members().find(key);
    return found ? found->as<WorldBaseAvatar>() : nullptr;
}

// The way from an avatar to the calls its own context answers. An avatar whose model is in no
// context gives null, and the callers then drop the call.
std::shared_ptr<CallProxy> World2RoomMediator::avatarContext(const std::shared_ptr<WorldBaseAvatar>& avatar) const {
    auto model = std::dynamic_pointer_cast<IProxy>(avatar);
    auto context = model ? model->facade() : nullptr;
    return context ? context->callProxy() : nullptr;
}

void World2RoomMediator::makeAvatarMove(std::shared_ptr<P2D> target, std::shared_ptr<IWorld2AvatarContainerPart> seat,
                                        bool walkIn, bool lie) {
    if (auto proxy = avatarContext(avatarByKey(ownAvatarKey_.view())))
        proxy->as<IOwnAvatarController>().makeAvatarMove(std::move(target), std::move(seat), walkIn, lie);
}

void World2RoomMediator::makeAvatarMoveById(Text avatarId, std::shared_ptr<P2D> target,
                                            std::shared_ptr<IWorld2AvatarContainerPart> seat) {
    // Moves any avatar of the room, not just the user's; it is always sent with walkIn false.
    if (auto proxy = avatarContext(avatarByKey(avatarId.view())))
        proxy->as<IOwnAvatarController>().makeAvatarMove(std::move(target), std::move(seat), false);
}

std::shared_ptr<P2D> World2RoomMediator::getAvatarPosition(uint32_t profileId) {
    auto avatar = avatarByKey("Avatar" + std::to_string(profileId));
    // Returns a copy, so the caller cannot move the avatar by changing the point. Null if the
    // avatar is absent or has no position.
    return avatar ? copyOf(avatar->screenPosition()) : nullptr;
}

void World2RoomMediator::playRouletteWinAnimation(std::shared_ptr<Array> profileIds) {
    if (!profileIds) return;
    for (const Value& id : profileIds->items()) {
        auto avatar = avatarByKey("Avatar" + toDisplayText(id).str());
        auto model = std::dynamic_pointer_cast<IProxy>(avatar);
        // Ids without an avatar in the room, and avatars without a roulette overlay, are passed
        // over, and the rest still play.
        if (auto overlay = member<IRouletteOverlay>(model ? model->facade() : nullptr, kOverlayMediator))
            overlay->playRouletteAnimation();
    }
}

void World2RoomMediator::displayRouletteBetLevels(std::shared_ptr<Object> betLevels) {
    if (!betLevels) return;
    // Through the avatar's setter, which tells its overlay; anything but a level is passed over.
    for (const auto& [id, level] : betLevels->members().entries()) {
        auto avatar = std::dynamic_pointer_cast<World2AvatarImpl>(avatarByKey("Avatar" + id.str()));
        if (auto bet = level.as<BetLevel>(); avatar && bet) avatar->setBetLevel(bet);
    }
}

void World2RoomMediator::clearRouletteBetLevels() {
    if (!room_ || !room_->avatars()) return;
    for (const Value& item : room_->avatars()->items())
        if (auto avatar = item.as<World2AvatarImpl>()) avatar->setBetLevel(BetLevel::ZERO);
}

void World2RoomMediator::openWorldShop(std::shared_ptr<Array> tags, bool flag, bool functionalItems) {
    auto panel = std::dynamic_pointer_cast<Object>(panelMediator_);
    auto context = facade();
    // The panel is not called directly; its presence only shows that something on the room context
    // will answer.
    if (!panel || !context) return;
    // The panel answers these on the room context.
    if (functionalItems)
        context->callProxy()->call("openShopWithFunctionalItemsInventory", {});
    else
        context->callProxy()->call("openShop",
                                   {tags ? Value(std::static_pointer_cast<Object>(tags)) : Value::null(), Value(flag)});
}

// --- the arrow keys

double World2RoomMediator::turnedRoll(double roll, bool left) {
    // Keeps the angle between minus pi and pi. A sum of 3.5 is above pi and becomes 3.5 minus
    // 6.283, about -2.783, which is the same direction. One correction is enough while the old
    // angle is in range and the step is less than a full turn.
    double next = roll + (left ? TURN_STEP : -TURN_STEP);
    if (next > kPi) next -= 2 * kPi;
    if (next < -kPi) next += 2 * kPi;
    return next;
}

void World2RoomMediator::onKeyUp(KeyboardEvent& e) {
    // Keys typed into a text are not the room's.
    if (disposed_ || typedIntoText(e)) return;
    // A first session's first arrow key tells the user to use the mouse.
    const uint32_t key = e.keyCode;
    // The range test needs the four arrow codes to be consecutive, with left as the lowest and
    // down as the highest.
    const bool arrow = key >= KEY_LEFT && key <= KEY_DOWN;
    if (arrow && !hasSeenUseMouseAlert_) {
        auto user = signedOnUser();
        auto profile = user ? user->profile() : nullptr;
        if (profile && profile->sessionCount() == 1) {
            // Set before the dialog is built, so the hint comes at most once for this room view.
            // The key is not used up: a left or right arrow goes on to turn the avatar.
            hasSeenUseMouseAlert_ = true;
            if (auto gui = availableContext(contexts::GuiManager)) {
                auto dialog = std::make_shared<UseMouseModalDialog>();
                dialog->setOnClose([](const std::shared_ptr<UseMouseModalDialog>& shown) {
                    if (auto stack = availableContext(contexts::GuiManager))
                        stack->as<IGuiManager>().removeModalDialog(shown);
                });
                gui->as<IGuiManager>().addModalDialog(dialog);
            }
        }
    }
    // A key hides the avatar names.
    if (auto overlay = container_ ? container_->layer(World2RoomContainer::ROOM_OVERLAY) : nullptr)
        if (auto names = overlay->getChildByName("namesContainer")) overlay->removeChild(names);
    // Left and right turn the own avatar.
    if (key != KEY_LEFT && key != KEY_RIGHT) return;
    auto user = signedOnUser();
    if (!user) return;
    const auto separate = lookHasSeparateDirectionFiles(user->profileId());
    // The look is not known yet, so this key press is dropped; a later one works once the profile
    // has loaded.
    if (!separate) return;
    auto avatar = std::dynamic_pointer_cast<World2AvatarImpl>(avatarByKey(ownAvatarKey_.view()));
    if (!avatar || avatar->id() != user->profileId()) return;
    auto* current = dynamic_cast<IAvatarAction*>(avatar->currentAction().get());
    // An action without a type cannot be judged and stops the turn. An idle avatar passes in any
    // case, a waving one only with separate direction files.
    if (!current || !current->type() || !turnsWhile(current->type()->val().view(), *separate)) return;
    // It turns one step where it stands, played here and sent to the room.
    auto attitude = std::make_shared<Attitude>();
    // A new attitude is made, so the avatar's present one stays unchanged until the action is
    // played. An avatar without an attitude turns from 0.
    attitude->setRoll(turnedRoll(avatar->attitude() ? avatar->attitude()->roll() : 0, key == KEY_LEFT));
    auto action = std::make_shared<AvatarPositionAction>();
    action->setAttitude(attitude);
    action->setPosition(copyOf(avatar->screenPosition()));
    // The number follows the current action's, so after action 7 the turn is number 8. The type
    // keeps its value, so a dancing avatar goes on dancing in the new direction.
    action->setSequenceId(current->sequenceId() + 1);
    action->setType(std::make_shared<AvatarActionType>(current->type()->val()));
    // Played here and, in a room with an id, sent to the room.
    avatar->setOwnActionQueue(
        std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(action))}));
}

// --- frontiers, animations

void World2RoomMediator::callFrontiers(bool show) {
    // Works on copies of both lists, so a frontier call that changes the room does not break the
    // loops. Objects without a context or view are skipped.
    if (!room_ || !room_->objects()) return;
    for (const Value& item : ValueList(room_->objects()->items())) {
        auto container = item.as<World2ObjectContainer>();
        if (!container || !container->objects()) continue;
        for (const Value& object : ValueList(container->objects()->items())) {
            auto view = member<IWorld2ObjectMediator>(contextOf(object), IWorld2ObjectMediator::NAME);
            if (!view) continue;
            try {
                if (show)
                    view->showFrontier();
                else
                    view->hideFrontier();
            } catch (const std::exception& e) {
                // One object's frontier does not stop the others'.
                logger().debug(std::string("frontier of a room object failed: ") + e.what());
            }
        }
    }
}

void World2RoomMediator::showFrontiers() {
    callFrontiers(true);
}
void World2RoomMediator::hideFrontiers() {
    callFrontiers(false);
}

// Shows a registered clip at the given point and takes it away when it reports complete. An
// unknown id is logged even if there is no layer to show it in.
void World2RoomMediator::hostRoomAnimation(const Text& id, double x, double y) {
    auto layer = container_ ? container_->layer(World2RoomContainer::INTERACTIONS) : nullptr;
    auto clip = RoomAnimations::getInstance().create(id.view());
    if (!clip) {
        logger().debug("no room animation " + id.str());
        return;
    }
    if (!layer) return;
    clip->setX(x);
    clip->setY(y);
    layer->addChild(clip);
    // The listener belongs to the clip, so it refers to the clip weakly; a strong pointer would
    // make the clip keep itself alive.
    std::weak_ptr<platform::DisplayObject> weakClip = clip;
    // The subscription sits in a shared holder that the handler also owns. That keeps the
    // listening alive after this method returns, and resetting it in the handler ends it after one
    // complete event.
    auto done = std::make_shared<Subscription>();
    *done = clip->addEventListener(Text("complete"), [weakClip, done](Event& e) {
        e.stopPropagation();
        if (auto c = weakClip.lock())
            if (auto parent = c->parent()) parent->removeChild(c);
        done->reset();
    });
}

// --- pictures of the room

double World2RoomMediator::findCaptureOffset(double size, double roomSize, double centre) {
    // Places a window of the given size around the centre without leaving the room. For size 200
    // in a room of 1000, centre 50 would give -50 and becomes 0, centre 400 gives 300, and centre
    // 950 would end at 1050, so the window is pushed back to 800.
    if (centre < roomSize / 2) return centre - size / 2 > 0 ? centre - size / 2 : 0;
    if (centre + size / 2 < roomSize) return centre - size / 2;
    return roomSize - size;
}

std::shared_ptr<platform::BitmapData> World2RoomMediator::drawRoom(std::shared_ptr<platform::BitmapData> picture,
                                                                   const platform::Matrix& matrix) {
    auto masked = container_ ? container_->layer(World2RoomContainer::MASKED_CONTENTS) : nullptr;
    auto overlay = container_ ? container_->layer(World2RoomContainer::ROOM_OVERLAY) : nullptr;
    // With no contents to draw, the picture is returned as it was made.
    if (!masked) return picture;
    // The overlay, which holds the avatar names and roll-overs, is hidden only while drawing, so
    // it does not appear in the picture.
    if (overlay) overlay->setVisible(false);
    try {
        picture->draw(*masked, matrix, nullptr, platform::BlendMode::Normal, nullptr, true);
    } catch (const platform::SecurityError& e) {
        // A refused draw must show the overlay again too, or it would stay hidden in the live
        // room. Null tells the caller that nothing usable was drawn.
        if (overlay) overlay->setVisible(true);
        logger().warn("bitmap.draw error: " + e.stackTrace());
        return nullptr;
    }
    if (overlay) overlay->setVisible(true);
    return picture;
}

// Takes a cut of the room, width by height in room units, and scales the result. The cut is
// centred on the user's avatar if it is there and has a position, otherwise on the middle of the
// room.
std::shared_ptr<platform::BitmapData> World2RoomMediator::takeSnapShot(double scale, int width, int height) {
    if (!room_) return nullptr;
    double cx = room_->w() / 2.0, cy = room_->h() / 2.0;
    if (auto own = avatarByKey(ownAvatarKey_.view()); own && own->screenPosition()) {
        cx = own->screenPosition()->x();
        cy = own->screenPosition()->y();
    }
    const double ox = findCaptureOffset(width, room_->w(), cx);
    const double oy = findCaptureOffset(height, room_->h(), cy);
    // Rounded down to whole pixels: a width of 333 at scale 0.5 gives 166. A size that falls to 0
    // yields no picture.
    const int pw = static_cast<int>(std::floor(width * scale));
    const int ph = static_cast<int>(std::floor(height * scale));
    if (pw <= 0 || ph <= 0) return nullptr;
    auto picture = std::make_shared<platform::BitmapData>(pw, ph, false, SNAPSHOT_FILL);
    platform::Matrix matrix;
    // The shift comes before the scaling, so the offsets are in room units. With an offset of 300
    // and scale 0.5, room point 400 lands at pixel 50.
    matrix.translate(-ox, -oy);
    matrix.scale(scale, scale);
    return drawRoom(picture, matrix);
}

std::shared_ptr<platform::ByteArray> World2RoomMediator::takeSnapShotJPG(double scale, int width, int height) {
    auto picture = takeSnapShot(scale, width, height);
    if (!picture) return nullptr;
    return std::make_shared<platform::ByteArray>(platform::JpegCodec::encode(*picture, JPEG_QUALITY));
}

// Fills the requested size with as much of the room as fits, centred, cutting off what lies beyond
// the edges. Null only for a missing room or sizes that are not positive.
std::shared_ptr<platform::BitmapData> World2RoomMediator::takeSnapShotMax(int width, int height) {
    if (!room_ || width <= 0 || height <= 0) return nullptr;
    auto background = container_ ? container_->roomBackground() : nullptr;
    double rw = room_->w(), rh = room_->h();
    // A room that states no size is measured by its background instead.
    if (rw == 0 && background) rw = background->contentWidth();
    if (rh == 0 && background) rh = background->contentHeight();
    if (rw <= 0 || rh <= 0) return nullptr;
    // The larger ratio covers the whole picture, where the smaller would leave bars. For 200 by
    // 100 from a room of 1000 by 800 the ratios are 0.2 and 0.125, so the scale is 0.2.
    const double scale = std::max(width / rw, height / rh);
    auto picture = std::make_shared<platform::BitmapData>(width, height, true, 0);
    platform::Matrix matrix;
    // In that example the picture shows 1000 by 500 room units, so the shift is 0 across and -150
    // down, which cuts 150 off the top and the bottom alike.
    matrix.translate(-(rw - width / scale) / 2, -(rh - height / scale) / 2);
    matrix.scale(scale, scale);
    auto drawn = drawRoom(picture, matrix);
    // Unlike takeSnapShot, a refused draw does not give null here: the caller gets the picture in
    // the size it asked for, without the room in it.
    return drawn ? drawn : picture;
}

}  // namespace kalvo
