// Reads arbitrary bytes as a room file (one AMF3 value) followed by the repository objects that its
// items name (one AMF3 object from name to object: the tiles, the item containers by
// "<uri>/<facing>", the components by "<uri>"), loads the room into its model and its view in a
// headless client, and has the own avatar walk to, sit on and lie on every object; another
// avatar then plays the same sitting and lying as a movement from the room would bring it, and
// every object is clicked once. A file may be refused with an Error where the client's room
// loader refuses it; anything that escapes the loop afterwards, as it would end the client, is a
// finding, as is every crash.
//
// Nothing goes to the network: every stored-content address is blanked before the room loads, names
// resolve to a failure, and repository objects come from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/ClientClassAliases.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/cache/InstanceCache.h"
#include "core/features/FeatureHost.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "core/user/ViewPort.h"
#include "domain/content/References.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/avatar/ActionCreator.h"
#include "module/world2/avatar/OwnAvatarScript.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/OverlayMediator.h"
#include "module/world2/avatar/controller/OwnOverlayMediator.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/controller/World2OwnAvatarMediator.h"
#include "module/world2/avatar/view/AvatarMovementManager.h"
#include "module/world2/objects/DeclaredWorldMembers.h"
#include "module/world2/objects/IActionQueueExecutor.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/composites/BedMediator.h"
#include "module/world2/objects/composites/ObjectBehaviours.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/controller/World2UserRoomEditingStateWatcherMediator.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "module/world2/pathfinding/PathFindingTypeBridges.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/AvatarStandInMediator.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/controller/World2RoomPanningMediator.h"
#include "module/world2/room/controller/World2RoomZoomMediator.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/ContextManager.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "runtime/proxy/ObjectUtil.h"
#include "uikit/ClientTypeBridges.h"

namespace {

using namespace kalvo;

// SignedOnUser reports this id, and playRoom gives the same id to the first avatar it adds, so the
// signed-on user and that avatar belong together. Lookups in the room use it as "Avatar1001".
constexpr int32_t kOwnId = 1001;
constexpr int32_t kOtherId = 1002;
// This one name has to agree in three places: the user's current room, the address of the room
// context, and the room itself, whose own isrn from the input is overwritten with it.
constexpr const char* kIsrn = "1-4242-0";
// How long one walk, sit or lie may take on the client's clock, and the step the clock moves by.
constexpr int64_t kPlayMs = 4000;
// With this step a play of 4000 ms takes at most 40 turns of the loop. A smaller step checks the
// end condition more often but makes each input slower.
constexpr int64_t kStepMs = 100;
// More objects than this are loaded and shown, but only these are played with.
constexpr std::size_t kPlayedObjects = 12;

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

// The signed-on user: no privileges, no friends, no money.
class SignedOnUser : public IUserData {
public:
    bool hasProfileData() override { return true; }
    bool roomChangePending() override { return false; }
    Text currentRoom() override { return Text(kIsrn); }
    int32_t currentWorld() override { return 1; }
    int32_t profileId() override { return kOwnId; }
    Text name() override { return Text("Fuzzy"); }
    bool isAdmin() override { return false; }
    Text affiliate() override { return Text(); }
    std::shared_ptr<ICommonLinkInfo> commonLinkInfo() override { return nullptr; }
    int32_t invitationsRequiredForNextLevel() override { return 0; }
    void setInvitationsRequiredForNextLevel(int32_t) override {}
    int32_t currentDomain() override { return 0; }
    int32_t balance() override { return 0; }
    int32_t rate() override { return 0; }
    Text environment() override { return Text("testing"); }
    // Both getters hand out the same object, so a change made through one is seen through the
    // other.
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    std::shared_ptr<IMyProfileInfo> getProfileProxy() override { return profile_; }
    bool hasPrivilege(Text) override { return false; }
    bool hasIntristicPrivilege(Text) override { return false; }
    std::shared_ptr<ViewPort> viewport() override { return viewport_; }
    void setViewport(std::shared_ptr<ViewPort> value) override { viewport_ = std::move(value); }
    void requestFriendship(int32_t, Text, bool) override {}
    void acceptFriendship(int32_t) override {}
    void cancelFriendship(int32_t) override {}

private:
    // Left with its default fields. The own id comes from profileId() and is not written into this
    // object.
    std::shared_ptr<MyProfileInfo> profile_ = std::make_shared<MyProfileInfo>();
    std::shared_ptr<ViewPort> viewport_;
};

// Offers the signed-on user as the IUserHost of the user context. The interface descriptor in its
// interests names what it answers for, and each call to authUser() gives the same user object, so
// a viewport set on it is still there on the next call.
class UserHost : public ControllerMediator, public IUserHost {
public:
    Text getMediatorName() const override { return Text("UserHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<SignedOnUser> user_ = std::make_shared<SignedOnUser>();
};

// Repository objects from the input, by name; any other name is unavailable.
class InputObjects : public IInstanceCache {
public:
    explicit InputObjects(Value byName) : byName_(std::move(byName)) {}
    Value getObject(const Text& url, int32_t) override { return find(url); }
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t) override {
        // A null reference and an unknown name give the same result, a null Value, and neither
        // throws from here.
        return ref ? find(ref->uri()) : Value();
    }
    void invalidate(const std::shared_ptr<ObjectRef>&) override {}
    // The status stays 200 even when the last lookup found nothing, so a missing object shows only
    // in the null Value.
    int32_t httpStatus() const override { return 200; }

private:
    Value find(const Text& name) const {
        // The input may end after the room, or its second value may be something other than an
        // object. The map is then null and each name counts as missing. A null name is turned away
        // before its view is taken.
        auto map = byName_.asObject();
        const Value* found = map && !name.isNull() ? map->members().find(name.view()) : nullptr;
        return found ? *found : Value();
    }
    Value byName_;
};

// Every name fails to resolve, in a later turn as the server's answer would come.
class NoNames : public IReferenceResolver {
public:
    bool resolve(const Text&, std::shared_ptr<IResponder> responder) override {
        // The fault is queued rather than raised inside resolve(), so the caller has returned
        // before its responder runs. The lambda holds a shared reference, which keeps the
        // responder alive until that turn, and a null responder is skipped there.
        platform::EventLoop::current().later([responder] {
            if (responder) responder->fault(Value(Text("no names here")));
        });
        return false;
    }
    void invalidate(const Text&) override {}
};

// Builds the context declarations from the DeclaredWorldMembers tables and returns them in written
// form. Members of one context type are gathered into a single script that runs on
// contextComplete; the separate scripts of the second table are then added to the state and event
// they name.
std::vector<uint8_t> declarations(ClassRegistry& classes) {
    registerDeclarationClasses(classes);
    DeclarationFile file;
    file.scriptsVersion = Text("1");
    // Holding the declarations by shared pointer keeps the references returned by the lambda below
    // valid while this vector grows.
    std::vector<std::shared_ptr<ContextDeclaration>> byType;
    // Finds the declaration of a type or makes it. A new one starts with the state "initialized"
    // in first place, and the member loop further down relies on that when it takes
    // states.front().
    auto declaration = [&](std::string_view type) -> ContextDeclaration& {
        for (auto& d : byType)
            if (d->name.view() == type) return *d;
        auto d = std::make_shared<ContextDeclaration>();
        d->name = Text(type);
        d->states.push_back({Text("initialized"), {}});
        byType.push_back(d);
        return *d;
    };
    std::map<std::string, std::string> adds;
    // The map sorts by type name, so this list keeps the order in which the types first appear in
    // the table. The declarations are then written in that order.
    std::vector<std::string> order;
    for (const auto& m : DeclaredWorldMembers::all) {
        const std::string type(m.contextType);
        if (!adds.count(type)) order.push_back(type);
        // Each script is added with a leading space, so two members a and b of one type collect as
        // " a b" and become "(seq a b)" below, which keeps their table order.
        adds[type] += " " + DeclaredWorldMembers::memberScript(m);
    }
    for (const auto& type : order)
        declaration(type).states.front().second.handlers.push_back(
            {Text("contextComplete"), Script::parse("(seq" + adds[type] + ")")->tree()});
    for (const auto& s : DeclaredWorldMembers::scripts) {
        auto& d = declaration(s.contextType);
        auto state = std::find_if(d.states.begin(), d.states.end(),
                                  [&](const auto& entry) { return entry.first.view() == s.state; });
        // A state that the type does not have yet is appended. The iterator is taken again from
        // insert(), because the insertion may invalidate the old one and the next line uses it.
        if (state == d.states.end()) state = d.states.insert(d.states.end(), {Text(s.state), {}});
        // Handlers are appended, so a script for contextComplete in "initialized" stands after the
        // handler that adds the type's members.
        state->second.handlers.push_back({Text(s.event), Script::parse(s.script)->tree()});
    }
    for (auto& d : byType) file.declarations.push_back(d);
    return writeDeclarationFile(file, classes);
}

// Registers the classes behind the declared members. It has to run before contexts are created
// from the declarations, so a member newly named in the tables needs its class here or in
// objectBehaviourClasses().
void registerMembers(ClassRegistry& classes) {
    for (const ClassInfo* cls : {&BusMediator::classInfoStatic(),
                                 &World2RoomMediator::classInfoStatic(),
                                 &AvatarStandInMediator::classInfoStatic(),
                                 &World2AvatarMediator::classInfoStatic(),
                                 &World2OwnAvatarMediator::classInfoStatic(),
                                 &World2RoomPanningMediator::classInfoStatic(),
                                 &World2RoomZoomMediator::classInfoStatic(),
                                 &AvatarMovementManager::classInfoStatic(),
                                 &OverlayMediator::classInfoStatic(),
                                 &OwnOverlayMediator::classInfoStatic(),
                                 &World2ObjectMediator::classInfoStatic(),
                                 &World2ChairObjectMediator::classInfoStatic(),
                                 &World2BedObjectMediator::classInfoStatic(),
                                 &World2MicroPhoneMediator::classInfoStatic(),
                                 &World2InteractiveObjectMediator::classInfoStatic(),
                                 &World2HttpLinkObjectMediator::classInfoStatic(),
                                 &World2DoorObjectMediator::classInfoStatic(),
                                 &World2UserImageObjectMediator::classInfoStatic(),
                                 &SeatMediator::classInfoStatic(),
                                 &InteractiveSeatMediator::classInfoStatic(),
                                 &BedMediator::classInfoStatic(),
                                 &InteractiveBedMediator::classInfoStatic(),
                                 &World2UserRoomEditingStateWatcherMediator::classInfoStatic()})
        classes.registerClass(*cls);
    for (const ClassInfo* cls : objectBehaviourClasses()) classes.registerClass(*cls);
}

// The stored-content addresses of everything decoded go: a room file names any host it likes.
void blankAddresses(const Value& root) {
    // The references are collected first and changed afterwards, so the walk over the graph is
    // finished before anything in it is altered.
    ValueList refs;
    ObjectUtil::getInstance().collectObjectsByType(
        root, [](const Value& v) { return v.as<ResourceRef>() || v.as<ObjectRef>() || v.as<ExternalResourceRef>(); },
        refs);
    for (const Value& v : refs) {
        // The qualified calls bypass virtual dispatch, so the base setter runs even where a
        // derived class overrides it. The three tests are independent, not alternatives: a value
        // that matches more than one type is blanked through each of them.
        if (auto r = v.as<ResourceRef>()) r->ResourceRef::setPublicUrl(Text());
        if (auto r = v.as<ObjectRef>()) r->ObjectRef::setPublicUrl(Text());
        if (auto r = v.as<ExternalResourceRef>()) r->setPublicUrl(Text());
    }
}

// A headless client with the signed-on user, the world bus, the declared room, object and avatar
// members, and an 1024 x 768 stage.
struct Client {
    // Members are built from top to bottom and destroyed in reverse, so the runtime has to stay
    // first: the scope, the loop's clock, the stage and the facade are all gone before it. The
    // clock likewise precedes the loop that is built on it.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    // Client time moves when the loop is advanced, not with the wall clock, so seconds of walking
    // cost no real waiting.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop& loop = platform::EventLoop::install(runtime, std::make_shared<platform::EventLoop>(clock, 3));
    platform::StagePtr stage = std::make_shared<platform::Stage>(1024, 768);
    // Ties the stage to the loop's frames. The lambda holds this, so a Client must not be copied
    // or moved. Declared after the stage, the subscription ends before the stage is destroyed.
    Subscription ticks = loop.onFrame([this] { stage->tick(); });
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<platform::SystemManager> systemManager;
    std::shared_ptr<platform::Canvas> layer;

    // The order matters: classes and type bridges are registered first, then the repository and
    // the facade are made, then the script host and the declarations are put in place, and the
    // first contexts are created last, when what they are built from is available.
    Client() {
        PangoTextLayout::install(runtime);
        ClientClassAliases::registerAll(runtime.classes());
        registerMembers(runtime.classes());
        registerClientTypeBridges(TypeBridges::of(runtime));
        registerPathFindingTypeBridges(TypeBridges::of(runtime));
        features::disable(features::mobile);
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
        auto& manager = facade->getContextManager();
        installScriptHost(manager);
        OwnAvatarScript::registerCommand(ScriptHost::getInstance());
        // The declarations go in as written bytes and are attached before the first createContext
        // call, so the contexts made below and the room context made later find them.
        const auto bytes = declarations(runtime.classes());
        manager.attachContextDeclarationCache(bytes);
        ResourceRefImpl::setResolver(std::make_shared<NoNames>());
        facade->createContext(contexts::User, Text(), {}, {std::make_shared<UserHost>()});
        facade->createContext(contexts::WorldBus, Text(), {}, {std::make_shared<BusMediator>()});
        systemManager = platform::SystemManager::create(stage);
        layer = std::make_shared<platform::Canvas>();
        systemManager->setApplication(layer);
        // Runs one frame with the empty layer in place before a room is added to it.
        loop.runFrames(1);
    }
    ~Client() {
        // This body runs before the members are destroyed, so the runtime and the loop still exist
        // while the display, the contexts and the repository go. The facade is released before the
        // repository, the reverse of how they were made.
        systemManager->setApplication(nullptr);
        layer.reset();
        facade.reset();
        repository.reset();
        stage->removeChildren();
    }

    // Runs the loop for ms of clock time, or until done holds.
    void play(
        int64_t ms, const std::function<bool()>& done = [] { return false; }) {
        // The condition is checked before each step, so a play whose condition already holds moves
        // no time at all. A length that is not a multiple of the step is rounded up: 250 ms takes
        // three steps and moves the clock by 300.
        for (int64_t t = 0; t < ms && !done(); t += kStepMs) loop.advance(kStepMs);
    }
};

// Makes an avatar that stands idle at the given point, with that idle action as the whole of its
// queue. Without a point it gets the coordinates of a fresh P2D.
std::shared_ptr<World2AvatarImpl> makeAvatar(int32_t id, const std::shared_ptr<P2D>& at) {
    auto avatar = std::make_shared<World2AvatarImpl>();
    avatar->setProfileId(Text(std::to_string(id)));
    avatar->setType(Text("Avatar"));
    auto action = std::make_shared<AvatarPositionAction>();
    action->setType(std::make_shared<AvatarActionType>(Text(AvatarActionType::IDLE_VALUE)));
    action->setAttitude(std::make_shared<Attitude>());
    // The coordinates are copied into a new point, so two avatars made from the same start do not
    // share it, and neither holds the room's default position.
    auto p = std::make_shared<P2D>();
    if (at) {
        p->setX(at->x());
        p->setY(at->y());
    }
    action->setPosition(p);
    action->setIM(true);
    avatar->setActionQueue(
        std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(action))}));
    // The screen position is a clone, so moving the avatar does not also move the position stored
    // in its idle action.
    avatar->setScreenPosition(p->clone());
    avatar->setAttitude(std::make_shared<Attitude>());
    return avatar;
}

// Gives the part an avatar sits on, or null for an object that is neither chair nor bed. A bed
// gives its sitting part for lying too; playRoom asks for lying with a separate flag.
std::shared_ptr<IWorld2AvatarContainerPart> seatPartOf(const World2Object& object) {
    if (auto* chair = dynamic_cast<const World2ChairObjectImpl*>(&object)) return chair->getAvatarContainerPart();
    if (auto* bed = dynamic_cast<const World2BedObjectImpl*>(&object)) return bed->getAvatarSitContainerPart();
    return nullptr;
}

// Goes from the object to its context, to the member named "Mediator", to the sprite. The result
// is null if the object has no context or that member is of another type, so callers must check
// it.
std::shared_ptr<World2ObjectSprite> viewOf(const World2Object& object) {
    auto context = seating::contextOf(&object);
    auto mediator = context
                        ? std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                        : nullptr;
    return mediator ? mediator->view() : nullptr;
}

std::vector<std::shared_ptr<World2Object>> objectsOf(const World2RoomImpl& room) {
    std::vector<std::shared_ptr<World2Object>> found;
    if (!room.objects()) return found;
    for (const Value& c : ValueList(room.objects()->items())) {
        // The collections come from the input and may hold anything. Entries that are not
        // containers, containers without a list and entries that are not objects are passed over.
        auto container = c.as<World2ObjectContainer>();
        if (!container || !container->objects()) continue;
        for (const Value& o : ValueList(container->objects()->items()))
            if (auto object = o.as<World2Object>()) found.push_back(object);
    }
    return found;
}

// Where the avatar goes for an object: the stand point of its seat, else where it stands.
std::shared_ptr<P2D> destinationOf(const World2Object& object) {
    // Both the part and the view are needed to compute a stand point, and even then there may be
    // none. The object's own position is used next, as a clone so the avatar's target is not the
    // object's point. Null means that neither avatar is sent there.
    auto part = seatPartOf(object);
    auto view = viewOf(object);
    if (part && view)
        if (auto stand = seating::standPoint(*part, object, *view)) return stand;
    return object.screenPosition() ? object.screenPosition()->clone() : nullptr;
}

// With ROOM_FUZZ_VERBOSE set, what each play did goes to stderr: to see that inputs get far.
void note(const std::string& line) {
    static const bool verbose = std::getenv("ROOM_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "room_fuzz: %s\n", line.c_str());
}

// Formats one line for note(). An avatar with neither a typed action nor a position reads "avatar
// 1001 - at -", and one that is not in the room reads "no avatar 1001".
std::string stateOf(const World2RoomImpl& room, int32_t id) {
    auto avatar =
        room.avatarsById() ? room.avatarsById()->get("Avatar" + std::to_string(id)).as<WorldBaseAvatar>() : nullptr;
    if (!avatar) return "no avatar " + std::to_string(id);
    auto current = avatar->currentAction();
    const auto& at = avatar->screenPosition();
    return "avatar " + std::to_string(id) + " " +
           (current && current->type() ? current->type()->val().str() : std::string("-")) + " at " +
           (at ? std::to_string(at->x()) + "," + std::to_string(at->y()) : std::string("-"));
}

// Opens the room in a context of its own, shows it, adds both avatars and plays with up to twelve
// objects in turn. State carries over from one object to the next: the avatars start each walk
// where the previous play left them.
void playRoom(Client& client, const std::shared_ptr<World2RoomImpl>& room) {
    auto context =
        client.facade->createContext(Text(std::string(contexts::WorldRoom) + kIsrn), contexts::World2Room, {room});
    // Gives the context up to three steps to initialize and goes on as soon as it has.
    client.play(kStepMs * 3, [&] { return context->initialized(); });
    auto view = std::dynamic_pointer_cast<World2RoomMediator>(context->retrieveMediator(Text("Mediator")));
    if (!view) return;
    auto holder = std::make_shared<platform::Canvas>();
    holder->setPercentWidth(100);
    holder->setPercentHeight(100);
    holder->setClipContent(false);
    // The holder is on the stage before the view receives it, so whatever the view puts inside is
    // displayed from the start.
    client.layer->addChild(holder);
    view->setContainer(holder);
    const auto start = room->defaultAvatarPosition();
    room->addAvatar(makeAvatar(kOwnId, start));
    auto other = makeAvatar(kOtherId, start);
    room->addAvatar(other);
    // The parts report 1000 ms after their display is made when they have nothing to load.
    client.play(3000);

    // Either cast may give null. The matching part of the loop below is then skipped, and the
    // clicks still happen.
    auto own = std::dynamic_pointer_cast<IOwnAvatarController>(view);
    auto path = std::dynamic_pointer_cast<IPathMediator>(context->retrieveMediator(Text("PathMediator")));
    // Tells play() when the own avatar has come to rest, which makes 4000 ms an upper limit for a
    // move. A missing avatar, action or type also counts as at rest, since there is nothing left
    // to wait for.
    auto settled = [&] {
        auto self = room->avatarsById()
                        ? room->avatarsById()->get("Avatar" + std::to_string(kOwnId)).as<WorldBaseAvatar>()
                        : nullptr;
        auto current = self ? self->currentAction() : nullptr;
        if (!current || !current->type()) return true;
        const Text type = current->type()->val();
        return type == AvatarActionType::IDLE_VALUE || type == AvatarActionType::SIT_VALUE ||
               type == AvatarActionType::LIE_VALUE;
    };
    auto objects = objectsOf(*room);
    note(std::to_string(objects.size()) + " objects; room complete " + (room->roomComplete() ? "yes" : "no") + "; " +
         stateOf(*room, kOwnId));
    // Cut down after the note, so the note gives the full number: with 30 objects it says 30 and
    // 12 are played. The list shares ownership, so an object that leaves the room during the play
    // stays valid here.
    if (objects.size() > kPlayedObjects) objects.resize(kPlayedObjects);
    for (const auto& object : objects) {
        auto to = destinationOf(*object);
        auto part = seatPartOf(*object);
        if (own && to) {
            // Step 0 passes no part and is a plain walk, step 1 passes the part to sit on, and
            // step 2 passes it with the lying flag. For an object without a seat the part is null
            // in all three, so the last step asks to lie where there is nothing to lie on.
            for (int step = 0; step < 3; ++step) {
                own->makeAvatarMove(to, step == 0 ? nullptr : part, false, step == 2);
                client.play(kPlayMs, settled);
                note(object->uid().str() +
                     (step == 0   ? " walk: "
                      : step == 1 ? " sit: "
                                  : " lie: ") +
                     stateOf(*room, kOwnId));
            }
        }
        // The other avatar sits and lies there as the own avatar's movement would make it on another client.
        if (path && to) {
            for (bool lie : {false, true}) {
                if (auto list = ActionCreator::getInstance().moveAvatar(path.get(), other, nullptr, to, 0, part, false,
                                                                        nullptr, false, false, lie))
                    other->applyActionQueue(list);
                // Runs the full 4000 ms, because settled looks at the own avatar and could end
                // this play before the other one has moved.
                client.play(kPlayMs);
                note(object->uid().str() + (lie ? " other lies: " : " other sits: ") + stateOf(*room, kOtherId));
            }
        }
        // The view is looked up again, as the plays before may have changed it. The click goes
        // straight to the sprite without a hit test on the stage, so an object covered by others
        // is clicked as well.
        if (auto objectView = viewOf(*object)) {
            objectView->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
            client.play(kPlayMs, settled);
        }
    }
    context->deleteContext();
    // One more step lets work that the deletion queued run while the holder is still on the stage.
    client.play(kStepMs);
    client.layer->removeChild(holder);
}

}  // namespace

// Works in two stages with different rules. While the input is read and prepared, an Error is a
// refusal and ends the run quietly; once the room is being played, an escaping exception aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Declared first so that it is destroyed last: the room and both decoded values are released
    // while the client's runtime still exists.
    Client client;
    Value file, objects;
    // AMF3 can refer back to objects already read, so the decoded graphs may contain cycles that
    // reference counting alone would not free. This guard takes them apart on each way out,
    // including the early returns.
    struct Unlink {
        Value& a;
        Value& b;
        ~Unlink() {
            platform::unlinkGraph(a);
            platform::unlinkGraph(b);
        }
    } unlink{file, objects};
    std::shared_ptr<World2RoomImpl> room;
    try {
        platform::Amf3Reader reader(std::span<const uint8_t>(data, size), client.runtime.classes());
        file = reader.readValue();
        // The second value is optional. Without it objects stays null, and lookups of repository
        // objects find nothing.
        if (!reader.atEnd()) objects = reader.readValue();
        // What the room loader refuses or mends before the room joins its context.
        room = file.as<World2RoomImpl>();
        // Refused here are a first value that is not a room and a room without a walkable area.
        if (!room || !room->walkableArea()) return 0;
        blankAddresses(file);
        blankAddresses(objects);
        ObjectRefImpl::setInstanceCache(std::make_shared<InputObjects>(objects));
        // Replaces whatever name the input gave, so the room matches the user's current room and
        // its context address.
        room->setIsrn(Text(kIsrn));
        // The room is about to receive two avatars, so a missing list is replaced with an empty
        // one.
        if (!room->avatars()) room->setAvatars(std::make_shared<ArrayCollection>());
    } catch (const Error&) {
        return 0;
    }
    try {
        playRoom(client, room);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "room_fuzz: an error escaped the client's loop: %s\n", e.what());
        // libFuzzer treats an abort as a crash and keeps the input, while a normal return would
        // let the error pass unnoticed.
        std::abort();
    }
    return 0;
}
