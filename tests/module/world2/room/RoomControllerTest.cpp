/*
 * Drives room controllers through entering, running and leaving a room, then checks property state
 * paths and the autoclicker overlay on their own. The main fixture registers recording mediators
 * in the contexts around the controller and lets a test world answer the remote calls, so a test
 * starts a controller, pumps the loop until a condition holds and compares what was heard. Room
 * service handlers and call counts are shared by the rooms of one test, so handlers must be set
 * before a controller starts and counts are compared with an earlier reading. Movements and
 * property states are delivered through the handler maps the controller registered itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomMessages.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2RoomLoader.h"
#include "module/world2/room/controller/World2RoomController.h"
#include "module/world2/room/controller/World2RoomControllerBase.h"
#include "module/world2/room/view/AutoclickerPreventionCanvas.h"
#include "platform/log/Log.h"
#include "platform/loop/Random.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/LogTestSupport.h"
#include "support/client/RPCTestFixture.h"
#include "support/client/RecordingMember.h"
#include "support/ui/KalvoWindowFixture.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {
namespace {

using testing::RoomBuilder;
using testing::typedObject;
using testing::WorldCall;
using testing::WorldReply;

// The signed-on user's profile id, also passed to the controllers that start() makes. It decides
// which expectations mean the user: Avatar42 is the own avatar, and a player record with id 42 is
// the own record.
constexpr int32_t kOwnId = 42;
constexpr const char* kWorld = contexts::World.data();
constexpr const char* kRoomService = "RoomService";

// The world controller as a per-room controller calls it back.
class RecordingHost : public ControllerMediator, public IRoomChangeHost {
public:
    Text getMediatorName() const override { return Text("Model"); }
    void initialize() override {}
    void dispose() override {}
    void initiateRoomChange() override { calls.push_back("initiate"); }
    // The call is recorded before the callback runs, so a callback that looks at calls finds the
    // commit there. The check is needed because calling an empty std::function throws.
    void commitRoomChange() override {
        calls.push_back("commit");
        if (onCommit) onCommit();
    }
    // The second argument shows up as a " quiet" suffix and the third is not recorded. As count()
    // compares whole lines, a quiet cancel of 1-4-0 is not counted under "cancel 1-4-0".
    void cancelRoomChange(Text room, bool doNotShowChooser, bool) override {
        calls.push_back("cancel " + room.str() + (doNotShowChooser ? " quiet" : ""));
    }
    std::size_t count(const std::string& call) const { return std::ranges::count(calls, call); }
    std::vector<std::string> calls;
    std::function<void()> onCommit;
};

class SignedOnUser : public Recording<IUserData> {
public:
    bool hasProfileData() override { return true; }
    int32_t profileId() override { return kOwnId; }
    Text name() override { return Text("own"); }
    int32_t currentDomain() override { return 1; }
    int32_t currentWorld() override { return world; }
    bool hasIntristicPrivilege(Text privilege) override { return privilege == "INTRINSIC"; }
    // World 1 matches the world id that roomInfo() sets, so entering a room announces no world
    // change by default. A test that wants a changeWorld notice puts another number here before
    // entering.
    int32_t world = 1;
};

// "com.kalvo::User": the signed-on user and the privileges the room gave.
class RecordingUser : public ControllerMediator, public IUserHost, public Recording<IUserController> {
public:
    Text getMediatorName() const override { return Text("UserController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IUserHost::desc, &IUserController::desc};
    }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    // One call becomes one comma-separated line, so the vector tells how often privileges were
    // handed over as well as which ones. An empty collection leaves an empty line, which is
    // different from no call.
    void updatePrivileges(std::shared_ptr<ArrayCollection> privileges) override {
        std::string line;
        for (const Value& v : privileges->items()) line += (line.empty() ? "" : ",") + v.asText().str();
        // The parameter hides the member of the same name, so without this-> the line would be
        // aimed at the collection passed in.
        this->privileges.push_back(line);
    }
    std::shared_ptr<SignedOnUser> user = std::make_shared<SignedOnUser>();
    std::vector<std::string> privileges;
};

class RecordingProfiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Kept as "profileId@isrn", for example "7@1-8-0", in order of arrival. The flag is dropped,
    // so a test cannot tell from this list which value it had.
    void updateOnlineStatus(std::shared_ptr<IOnlineStatus> status, bool) override {
        online.push_back(std::to_string(status->profileId()) + "@" + status->isrn().str());
    }
    void invalidateBaseProfileInfos(std::shared_ptr<Array> ids, bool) override {
        for (const Value& v : ids->items()) invalidated.push_back(platform::toInt32(v));
    }
    std::shared_ptr<ArrayCollection> roomUserProfileIds() override { return ids; }
    // The pointer is kept as it comes, without copying the collection. That lets a test check that
    // the profile host and the controller share one collection and not two with equal contents.
    void setRoomUserProfileIds(std::shared_ptr<ArrayCollection> value) override { ids = std::move(value); }
    std::vector<std::string> online;
    std::vector<int32_t> invalidated;
    std::shared_ptr<ArrayCollection> ids;
};

// The world bus, as the room change's listeners hear it.
class RecordingBus : public ControllerMediator,
                     public Recording<IRoomChangeListener>,
                     public Recording<ITopBar>,
                     public Recording<IRoomChooser>,
                     public Recording<IChat>,
                     public Recording<IUserController> {
public:
    Text getMediatorName() const override { return Text("Bus"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoomChangeListener::desc, &ITopBar::desc, &IRoomChooser::desc, &IChat::desc, &IUserController::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void enterRoom(Text room) override { heard.push_back("enterRoom " + room.str()); }
    void leaveRoom(Text room) override { heard.push_back("leaveRoom " + room.str()); }
    void leaveBlacklisted() override { heard.push_back("leaveBlacklisted"); }
    void updateRoomInfo(std::shared_ptr<RoomInfo> info) override {
        heard.push_back("updateRoomInfo " + info->isrn().str());
    }
    void closeRoomChooser(std::shared_ptr<platform::Event>) override { heard.push_back("closeRoomChooser"); }
    void changeWorld(int32_t world) override { heard.push_back("changeWorld " + std::to_string(world)); }
    void kicked() override { heard.push_back("kicked"); }
    // Only the first id of the array is written down, so a notice naming several avatars would
    // look like one naming a single avatar.
    void avatarLeft(std::shared_ptr<Array> ids) override {
        heard.push_back("avatarLeft " + ids->items().at(0).asText().str());
    }
    // One list for the five interfaces, so the order of notices can be compared across them: an
    // enterRoom from one interface followed by a closeRoomChooser from another is a single
    // expected sequence.
    std::vector<std::string> heard;
};

// Views and dialogs are held by shared pointer, so they outlive their removal and can be compared
// by identity afterwards. Removing a dialog adds it to removed and leaves it in dialogs, which
// makes the size of dialogs a count of how often one was shown.
class RecordingGui : public ControllerMediator, public Recording<IGuiManager> {
public:
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void addRoom(std::shared_ptr<platform::DisplayObject> view) override { rooms.push_back(view); }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        dialogs.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override { removed.push_back(dialog); }
    std::vector<std::shared_ptr<platform::DisplayObject>> rooms;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> removed;
};

class RecordingHelp : public ControllerMediator, public Recording<IHelpObjectController> {
public:
    Text getMediatorName() const override { return Text("HelpObjectController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IHelpObjectController::desc};
    }
    void initialize() override {}
    void dispose() override {}
    // Builds a line such as "-10 children.c1.children.o1", with " force" added when the flag is
    // set. Tests compare the whole line, so the delta, the key and the flag are checked together.
    void setHelpDeltaByObjectKey(int32_t delta, Text key, bool force) override {
        calls.push_back(std::to_string(delta) + " " + key.str() + (force ? " force" : ""));
    }
    void flush() override { ++flushes; }
    std::vector<std::string> calls;
    int flushes = 0;
};

// The messaging manager's room side: connections wait for the test unless it answers them at once.
class RoomMessaging : public ControllerMediator, public IMessagingManagerControl, public Recording<IMessagingManager> {
public:
    Text getMediatorName() const override { return Text("MessagingManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMessagingManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // --- IMessagingManagerControl
    void addPiggyBackedMessages(const std::shared_ptr<Array>&) override {}
    void disconnectMessaging(bool) override {}
    // Goes into the same list as connecting and the adding and removing of handlers, so that the
    // order between those steps can be checked.
    void disconnectRoom(Text room) override { events.push_back("disconnectRoom " + room.str()); }
    void setCredentials(Text, Text) override {}
    bool paused() const override { return false; }
    void setPaused(bool) override {}
    // --- IMessagingManager
    void connectRoom(Text room, std::shared_ptr<IResponder> responder) override {
        events.push_back("connectRoom " + room.str());
        // Without the hold the responder is answered inside this call, so the controller learns
        // that its channel is open before connectRoom returns. With the hold it stays in held
        // until the test calls result() on it, which lets the channel arrive after the room file
        // or the state.
        if (holdConnections)
            held.push_back(responder);
        else
            responder->result(Value());
    }
    void addRoomHandlers(Text room, std::shared_ptr<Object> handlers) override {
        events.push_back("addRoomHandlers " + room.str());
        maps.push_back(handlers);
    }
    // The map is found by pointer, not by contents, so the controller has to hand back the very
    // object it added. Any other object leaves maps unchanged, and deliver() would go on calling
    // the old handlers.
    void removeRoomHandlers(Text room, std::shared_ptr<Object> handlers) override {
        events.push_back("removeRoomHandlers " + room.str());
        std::erase(maps, handlers);
    }
    void sendToRoom(Text, Text subtopic, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        // A message of another class than AsyncMessage is recorded with a null pointer, since the
        // cast fails quietly. The responder is left unanswered, so whoever sent the message hears
        // neither a result nor a fault.
        sent.push_back({subtopic.str(), std::dynamic_pointer_cast<platform::AsyncMessage>(message)});
    }
    // A room message as the room channel hands it to the handler maps.
    void deliver(const AsyncMessagePtr& message) {
        const Text type = message->header(RoomMessages::TYPE_HEADER).asText();
        auto event = std::make_shared<platform::MessageEvent>(Text(platform::MessageEvent::MESSAGE), message);
        // Loops over a copy because a handler may leave the room, and with that add or remove maps
        // while the loop is running. A map with no handler for the message's type is passed over.
        for (const auto& map : std::vector(maps))
            if (auto handler = MessageHandlerDescriptor::handlerOf(map->get(type.view()))) {
                const Value args[] = {Value(std::static_pointer_cast<Object>(event))};
                handler->call(Args(args, 1));
            }
    }
    // Has to be set before the controller starts, as connectRoom reads it at the moment of the
    // call. Turning it off later does not answer responders already waiting in held.
    bool holdConnections = false;
    std::vector<std::shared_ptr<IResponder>> held;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<Object>> maps;
    struct Sent {
        std::string subtopic;
        AsyncMessagePtr message;
    };
    std::vector<Sent> sent;
};

// An RPC manager that does its service lookup as usual but takes the test's RoomMessaging where it
// would create its own messaging manager. That puts connections, handler maps and sent messages in
// the test's hands.
class RoomRPCManager : public RPCManager {
public:
    using RPCManager::RPCManager;
    static std::shared_ptr<RoomRPCManager> make(Text urls, std::shared_ptr<IUserData> user,
                                                std::shared_ptr<RoomMessaging> messaging) {
        auto m = std::make_shared<RoomRPCManager>(std::move(urls), std::move(user), nullptr);
        // Must be set before startLookup(): the lookup leads to createMessagingManager(), which
        // would otherwise hand out a null pointer. This is also why a factory is used and not the
        // inherited constructor alone.
        m->messaging_ = std::move(messaging);
        m->startLookup();
        return m;
    }

protected:
    std::shared_ptr<IControllerMediator> createMessagingManager() override { return messaging_; }

private:
    std::shared_ptr<RoomMessaging> messaging_;
};

// A room of the server or the local room, entered against the test world: the repository serves
// its room file, the room service (bound to the room) answers, the contexts around the world
// controller record what they hear.
class RoomControllerTest : public rpctest::RPCManagerTest {
protected:
    // The members are built by their initialisers before this body runs, so the recorders can be
    // handed out here. The body then goes from the inside out: type bridges and classes, the RPC
    // manager and its messaging, the reference resolver, and last the contexts a room controller
    // talks to.
    RoomControllerTest() : repository(world, "s1.kalvo.test") {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto& classes = runtime.classes();
        // The room files name their class by alias. Binding the room's alias to the implementation
        // class lets a file written by putRoomFile() be read back as a World2RoomImpl, and the P2D
        // alias does the same for the points inside it.
        classes.registerAlias(World2Room::ALIAS, World2RoomImpl::classInfoStatic());
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerClass(EmailService::classInfoStatic());
        classes.registerClass(RoomService::classInfoStatic());
        rpc = RoomRPCManager::make(Text(world.brokerUrls()), user->user, messaging);
        auto rpcFacade = facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        // The messaging manager joins once the core services are found, long before any room change.
        wait([&] { return rpcFacade->retrieveMediator(Text("MessagingManager")) != nullptr; });
        // The repository service is looked up each time the resolver asks, not once here. The
        // lambda captures the fixture, so the resolver must not be used after the fixture is gone.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(rpc->getRemoteService(Text("ObjectRepository")));
        });
        // The resolver is static state, shared by the resource references of the whole process.
        // The destructor sets it back to null, or the next test would reach into a destroyed
        // fixture.
        ResourceRefImpl::setResolver(resolver);
        world.setHandler("EmailService", "log", [](const WorldCall&) { return WorldReply::ok(); });
        // Controllers are later registered in this same facade, beside host, whose list shows
        // their initiate, commit and cancel calls.
        worldFacade = facade->createContext(Text(kWorld), Text(), {}, {host});
        client.context(contexts::User, user);
        client.context(contexts::ProfileManager, profiles);
        client.context(contexts::WorldBus, bus);
        client.context(contexts::GuiManager, gui);
        client.context(World2RoomControllerBase::HLO_MANAGER, help);
    }
    // The constructor ignores the result of its wait, and gtest's ASSERT macros cannot be used in
    // a constructor. Checking here stops a test whose messaging never joined before its body runs,
    // with a clear cause in place of later timeouts.
    void SetUp() override {
        ASSERT_TRUE(facade->contextExists(contexts::RPCManager));
        ASSERT_TRUE(Contexts::get(contexts::RPCManager)->facade()->retrieveMediator(Text("MessagingManager")));
    }
    ~RoomControllerTest() override {
        // Controllers still registered are taken out while the recorders and the loop are alive,
        // so their leave calls can still be sent. Those a test removed through remove() are no
        // longer in the list.
        for (const auto& c : controllers) worldFacade->removeMediator(c->getMediatorName());
        // Calls nobody waits for (leaves, log records) come back before the client goes.
        loop->runUntil([&] { return HttpClient::of(runtime).activeTransfers() == 0; }, rpctest::kWait);
        // The condition is never true, so the loop runs for its whole limit. This gives callbacks
        // queued by the last finished transfers a turn before the resolver is cleared.
        loop->runUntil([] { return false; }, 50);
        ResourceRefImpl::setResolver(nullptr);
    }

    // Alternates one frame with a slice of the loop, because some steps of a room change advance
    // with frames and others with network answers. There are at most 400 rounds with a limit of 25
    // each, so 10000 in total before it gives up. The condition is called many times and should
    // have no side effects; the last call catches one that came true in the final round.
    bool waitFrames(const std::function<bool()>& until) {
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }

    static std::string basePath(const std::string& isrn) { return "/Rooms/" + isrn; }

    // Domain 1 and world 1 agree with the signed-on user, so a plain entry crosses neither. The
    // base path is the one putRoomFile() uses; if the two differed, the loader would ask for a
    // file that was never stored.
    std::shared_ptr<RoomInfo> roomInfo(const std::string& isrn, ValueList privileges = {}) {
        auto info = std::make_shared<RoomInfo>();
        info->setIsrn(Text(isrn));
        info->setRoomBasePath(Text(basePath(isrn)));
        info->setVersion(Text("3"));
        info->setDomainId(1);
        info->setWorldId(1);
        info->setPrivileges(std::make_shared<ArrayCollection>(std::move(privileges)));
        // Only this one id is marked local. Tests that want a room without the room service use it
        // together with World2RoomControllerBase.
        info->setIsLocal(isrn == "1-666-0");
        return info;
    }

    // The room file of the room, with a default position unless none is given.
    void putRoomFile(const std::string& isrn, bool withPosition = true) {
        // The two points are opposite corners of the walkable area, from (0, 0) to (600, 400). The
        // default position (310, 320) lies inside it and turns up again in the expected avatar
        // positions.
        std::vector<std::pair<const char*, Value>> members = {
            {"walkableArea", RoomBuilder::list({RoomBuilder::point(0, 0), RoomBuilder::point(600, 400)})}};
        if (withPosition) members.emplace_back("defaultAvatarPosition", RoomBuilder::point(310, 320));
        // The repository key comes from the loader's own naming function, so the tests keep
        // working if the naming of room files changes.
        repository.put(World2RoomLoader::roomFileName(Text(basePath(isrn))).str(),
                       RoomBuilder::bytes(typedObject(World2Room::ALIAS, std::move(members)), runtime.classes()));
    }

    // Only the exact type "Pet" picks the pet class. Everything else becomes an ordinary avatar,
    // also the empty type that one test uses to see how the controller fills it in. The id is
    // stored as text, since pet ids such as "7-1" are not numbers.
    static Value player(const char* id, const char* type, std::vector<std::pair<const char*, Value>> more = {}) {
        more.emplace_back("profileId", Value(Text(id)));
        more.emplace_back("type", Value(Text(type)));
        const bool pet = std::string_view(type) == "Pet";
        return typedObject(pet ? World2PetAvatar::ALIAS : World2Avatar::ALIAS, std::move(more));
    }
    static Value roomState(ValueList players, ValueList states = {}) {
        return typedObject("com.kalvo.domain.RoomState", {{"players", RoomBuilder::list(std::move(players))},
                                                          {"propertyStates", RoomBuilder::list(std::move(states))}});
    }

    // The room service (the lookup sends each room's calls to the world's one "RoomService"): a
    // reservation, the state given, and the entry; each room served sets them anew.
    void serveRoom(const std::string&, Value state = Value()) {
        const std::string destination = kRoomService;
        // Undefined stands for a room with nobody in it: a real RoomState with empty lists. A null
        // value would not be replaced and would reach the controller as the answer.
        if (state.isUndefined()) state = roomState({});
        world.replaceHandler(destination, "reserve",
                             [](const WorldCall&) { return WorldReply::ok(Value(Text("res-1"))); });
        // The state is captured by value, so repeated requests get the same players whatever the
        // caller does with its own copy. A test that wants one operation to fail has to replace
        // its handler after serveRoom(), because this function sets them all back to success.
        world.replaceHandler(destination, "getRoomState", [state](const WorldCall&) { return WorldReply::ok(state); });
        world.replaceHandler(destination, "enter", [](const WorldCall&) { return WorldReply::ok(); });
        world.replaceHandler(destination, "leave", [](const WorldCall&) { return WorldReply::ok(); });
        world.replaceHandler(destination, "changeAvatar", [](const WorldCall&) { return WorldReply::ok(); });
    }

    // Registering the controller is what begins the room change, so the room file and the service
    // handlers must be in place by then. The controller is put on the list first, so that the
    // destructor removes it even if the test stops early. The template argument chooses between
    // the server-backed controller and its base class.
    template <class C = World2RoomController>
    std::shared_ptr<C> start(const std::shared_ptr<RoomInfo>& info) {
        auto controller = std::make_shared<C>(info, Text(), kOwnId, Text("uct-1"));
        controllers.push_back(controller);
        worldFacade->registerMediator(controller);
        return controller;
    }
    // Enters the room and waits for the end of the change.
    template <class C = World2RoomController>
    std::shared_ptr<C> enter(const std::string& isrn, ValueList privileges = {}, Value state = Value()) {
        // The base controller enters without the room service, so handlers are set up only for the
        // server-backed one. Leaving them out for local rooms also means an unexpected call would
        // not be answered with success.
        if constexpr (std::is_same_v<C, World2RoomController>) serveRoom(isrn, state);
        putRoomFile(isrn);
        auto controller = start<C>(roomInfo(isrn, std::move(privileges)));
        // A canceled change ends the wait too, so a refused entry fails quickly instead of using
        // up the whole limit. The check is not fatal and the controller is returned in any case,
        // so a caller that depends on a finished entry asserts enterComplete() itself.
        EXPECT_TRUE(waitFrames([&] { return controller->enterComplete() || controller->roomChangeCanceled(); }));
        return controller;
    }
    // Taking the mediator out disposes the controller, and with it the context of its room.
    // Erasing it from the list keeps the destructor from removing the same name a second time.
    void remove(const std::shared_ptr<World2RoomControllerBase>& controller) {
        worldFacade->removeMediator(controller->getMediatorName());
        std::erase(controllers, controller);
    }
    // A room's context is named by a common prefix followed by the room id. Its presence is the
    // visible sign that the set-up ran, and its absence that it has not run yet or has been
    // undone.
    bool roomContextExists(const std::string& isrn) {
        return facade->contextExists(Text(std::string(contexts::WorldRoom) + isrn));
    }
    std::vector<std::string> logRecords() const {
        std::vector<std::string> out;
        for (const auto& call : world.calls("EmailService", "log")) out.push_back(call.arguments);
        return out;
    }
    // Counts since the start of the test over every room it entered, as the rooms share one
    // service. Tests that enter several rooms take a reading first and compare the difference.
    std::size_t callCount(const char* operation) const { return world.calls(kRoomService, operation).size(); }

    testing::RepositoryService repository;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<RoomMessaging> messaging = std::make_shared<RoomMessaging>();
    std::shared_ptr<RoomRPCManager> rpc;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::shared_ptr<RecordingUser> user = std::make_shared<RecordingUser>();
    std::shared_ptr<RecordingProfiles> profiles = std::make_shared<RecordingProfiles>();
    std::shared_ptr<RecordingBus> bus = std::make_shared<RecordingBus>();
    std::shared_ptr<RecordingGui> gui = std::make_shared<RecordingGui>();
    std::shared_ptr<RecordingHelp> help = std::make_shared<RecordingHelp>();
    std::shared_ptr<IContextFacade> worldFacade;
    std::vector<std::shared_ptr<World2RoomControllerBase>> controllers;
};

// --- the road of a room change

TEST_F(RoomControllerTest, TheSetUpRunsOnceWhicheverOfFileStateAndChannelComesLast) {
    enum Arrival { File, State, Channel };
    // next_permutation goes through every order only when it starts from the sorted one, which is
    // the order of the enum here. Three arrivals give 3! = 6 rounds, and the check on n after the
    // loop confirms that none was missed.
    std::array<Arrival, 3> order = {File, State, Channel};
    int n = 0;
    messaging->holdConnections = true;
    do {
        const std::string isrn = "1-7-" + std::to_string(n++);
        std::string trace = isrn;
        for (auto a : order) trace += a == File ? " file" : a == State ? " state" : " channel";
        SCOPED_TRACE(trace);
        const std::string fileUri = World2RoomLoader::roomFileName(Text(basePath(isrn))).str();
        const std::string stateKey = "state" + isrn;
        serveRoom(isrn);
        // Holds the answer of the getRoomState call with number n. n has already been raised for
        // this round's room id, so room 1-7-0 scripts call 1 and room 1-7-1 call 2, which fits
        // because each room asks once. The answer itself stays the handler's; only its delivery
        // waits for the key.
        world.script(kRoomService, "getRoomState", n, [&] {
            WorldReply r = WorldReply::asUsual();
            r.holdKey = stateKey;
            return r;
        }());
        putRoomFile(isrn);
        // The hold has to be placed before the controller starts, or the file could arrive before
        // the order under test begins.
        repository.hold(fileUri);
        messaging->held.clear();
        host->calls.clear();
        const std::size_t entersBefore = callCount("enter");
        auto controller = start(roomInfo(isrn));
        EXPECT_EQ(host->calls, std::vector<std::string>{"initiate"});
        ASSERT_TRUE(controller->roomChannelPending());
        // Waits until the state request is parked at the world. From here on file, state and
        // channel are all outstanding, so the order in which they come is decided by the loop
        // below alone.
        ASSERT_TRUE(waitFrames([&] { return world.waitingCount(stateKey) == 1; }));
        for (std::size_t i = 0; i < order.size(); ++i) {
            switch (order[i]) {
                case File:
                    repository.release(fileUri);
                    ASSERT_TRUE(waitFrames([&] { return controller->room() != nullptr; }));
                    break;
                case State:
                    world.release(stateKey);
                    // When the state comes last, the set-up uses it up at once and
                    // roomStatePresent() may already be false again at the next look. Waiting for
                    // enterComplete() as well keeps that order from timing out.
                    ASSERT_TRUE(
                        waitFrames([&] { return controller->roomStatePresent() || controller->enterComplete(); }));
                    break;
                case Channel:
                    ASSERT_EQ(messaging->held.size(), 1u);
                    messaging->held[0]->result(Value());
                    break;
            }
            // After the first and the second arrival nothing may have been set up: no room context
            // and no enter call. The third is left out, since it is the one that starts the
            // set-up.
            if (i + 1 < order.size()) {
                EXPECT_FALSE(roomContextExists(isrn)) << "after arrival " << i;
                EXPECT_EQ(callCount("enter"), entersBefore);
            }
        }
        ASSERT_TRUE(waitFrames([&] { return controller->enterComplete(); }));
        EXPECT_TRUE(roomContextExists(isrn));
        EXPECT_EQ(callCount("enter"), entersBefore + 1);
        EXPECT_EQ(host->count("commit"), 1u);
        // The set-up takes the state away when it runs. That is what makes a repeated
        // initializeroom() harmless: it finds no state and returns without a second enter call.
        EXPECT_FALSE(controller->roomStatePresent());
        // A later call finds no state and sets nothing up again.
        controller->initializeroom();
        EXPECT_EQ(callCount("enter"), entersBefore + 1);
        remove(controller);
        EXPECT_FALSE(roomContextExists(isrn));
    } while (std::next_permutation(order.begin(), order.end(), [](Arrival a, Arrival b) { return a < b; }));
    EXPECT_EQ(n, 6);
}

TEST_F(RoomControllerTest, TheRoomServiceIsAskedInOrderAndTheEntryIsAnnouncedWithTheOwnAvatarPlaced) {
    auto controller = enter("1-9-0", {Value(Text("SHOW_X"))});
    ASSERT_TRUE(controller->enterComplete());
    // The world records calls to its other services as well, such as the repository and the log,
    // so the list is narrowed to the room service before the order is compared.
    const auto all = world.calls();
    std::vector<std::string> order;
    for (const auto& c : all)
        if (c.destination == kRoomService) order.push_back(c.operation);
    EXPECT_EQ(order, (std::vector<std::string>{"reserve", "getRoomState", "enter"}));
    // getRoomState and enter carry the reservation.
    EXPECT_NE(world.calls(kRoomService, "getRoomState")[0].arguments.find("res-1"), std::string::npos);
    EXPECT_NE(world.calls(kRoomService, "enter")[0].arguments.find("res-1"), std::string::npos);
    // The full list is compared, so a changeWorld notice would fail here. None is due, because the
    // room and the user are both in world 1.
    EXPECT_EQ(bus->heard, (std::vector<std::string>{"enterRoom 1-9-0", "updateRoomInfo 1-9-0", "closeRoomChooser"}));
    EXPECT_EQ(user->privileges, std::vector<std::string>{"SHOW_X"});
    EXPECT_EQ(gui->rooms.size(), 1u);
    // The handlers go in before the connection is made. In the opposite order a message arriving
    // right after connecting would find no handler and be lost.
    EXPECT_EQ(messaging->events[0], "addRoomHandlers 1-9-0");
    EXPECT_EQ(messaging->events[1], "connectRoom 1-9-0");
    // The own avatar stands at the room's default position, marked as placed on entering.
    auto own = controller->room()->avatarsById()->get("Avatar42").as<World2AvatarImpl>();
    ASSERT_TRUE(own);
    EXPECT_EQ(own.get(), controller->userAvatar().get());
    ASSERT_EQ(own->actionQueue()->length(), 1u);
    auto placed = own->actionQueue()->getItemAt(0).as<AvatarPositionAction>();
    EXPECT_TRUE(placed->iM());
    EXPECT_EQ(placed->type()->val(), "IDLE");
    EXPECT_EQ(placed->position()->x(), 310);
    EXPECT_EQ(placed->position()->y(), 320);
    // The coordinates are equal but the object is another one. If the avatar shared the room's
    // point, walking away would move the default position for everyone placed later.
    EXPECT_NE(placed->position().get(), controller->room()->defaultAvatarPosition().get());
    EXPECT_EQ(profiles->ids.get(), controller->roomUserProfileIds().get());
    ASSERT_EQ(controller->roomUserProfileIds()->length(), 1u);
    EXPECT_EQ(platform::toInt32(controller->roomUserProfileIds()->getItemAt(0)), kOwnId);
    // The mark holds the user in the room until the avatar plays another action.
    own->setCurrentAction(placed);
    EXPECT_FALSE(controller->isRoomChangeAccepted());
    placed->setIM(false);
    EXPECT_TRUE(controller->isRoomChangeAccepted());
    // The world changes with a room of another world.
    user->user->world = 2;
    enter("1-9-1");
    EXPECT_EQ(bus->heard.back(), "changeWorld 1");
}

TEST_F(RoomControllerTest, ALocalRoomIsEnteredWithoutServerAndWithoutTheEntryNoticesAtTheDefaultOrFallbackPlace) {
    struct Case {
        const char* name;
        bool withPosition;
        double x, y;
    };
    // The first case takes the position from the room file. The second stores a file without one,
    // and the controller falls back to (200, 200).
    for (const Case& c : {Case{"default position", true, 310, 320}, Case{"no default position", false, 200, 200}}) {
        SCOPED_TRACE(c.name);
        bus->heard.clear();
        putRoomFile("1-666-0", c.withPosition);
        auto controller = start<World2RoomControllerBase>(roomInfo("1-666-0"));
        ASSERT_TRUE(waitFrames([&] { return controller->enterComplete(); }));
        // A local room gives no enterRoom or updateRoomInfo notice; closing the chooser is the
        // single thing the bus hears.
        EXPECT_EQ(bus->heard, std::vector<std::string>{"closeRoomChooser"});
        EXPECT_EQ(controller->getMediatorName(), "RoomController1-666-0");
        auto placed = controller->userAvatar()->actionQueue()->getItemAt(0).as<AvatarPositionAction>();
        EXPECT_EQ(placed->position()->x(), c.x);
        EXPECT_EQ(placed->position()->y(), c.y);
        EXPECT_TRUE(roomContextExists("1-666-0"));
        // Both cases use the same room id and so the same mediator name, RoomController1-666-0.
        // The first controller must be gone before the second is registered.
        remove(controller);
    }
    // Checked after both cases: no reservation was asked for, and messaging saw neither handlers
    // nor a connection.
    EXPECT_TRUE(world.calls(kRoomService, "reserve").empty());
    EXPECT_TRUE(messaging->events.empty());
}

TEST_F(RoomControllerTest, EveryPlayerOfTheStateIsAddedAndTheOwnRecordIsTakenOver) {
    // The state lists user 7, then the own record, then user 9 with an empty type. Having the own
    // record in the middle shows that handling it does not end the loop over the players.
    putRoomFile("1-8-0");
    serveRoom("1-8-0",
              roomState({player("7", "Avatar"),
                         player("42", "Avatar",
                                {{"hasVoiceConnection", Value(true)},
                                 {"hasWebcam", Value(true)},
                                 {"actionQueue", RoomBuilder::list({typedObject("com.kalvo.domain.AvatarPositionAction",
                                                                                {{"position", RoomBuilder::point(5, 6)},
                                                                                 {"sequenceId", Value(3)}})})}}),
                         player("9", "")}));
    auto controller = start(roomInfo("1-8-0"));
    ASSERT_TRUE(waitFrames([&] { return controller->enterComplete(); }));
    const auto& byId = controller->room()->avatarsById();
    EXPECT_TRUE(byId->get("Avatar7").isObject());
    // Listed after the own record, and with an empty type.
    auto late = byId->get("Avatar9").as<WorldBaseAvatar>();
    ASSERT_TRUE(late);
    // The empty type was filled in as "Avatar" before the avatar was stored, which is also why it
    // is found under the key Avatar9.
    EXPECT_EQ(late->type(), "Avatar");
    // A player without a queue stands at the default position.
    auto stand = late->actionQueue()->getItemAt(0).as<AvatarPositionAction>();
    EXPECT_EQ(stand->type()->val(), "STAND");
    EXPECT_EQ(late->screenPosition()->x(), 310);
    // The own record's queue and flags go to the own avatar; the webcam is switched off.
    const auto& own = controller->userAvatar();
    EXPECT_TRUE(own->hasVoiceConnection());
    EXPECT_TRUE(own->hasWebcam());
    // Sequence id 3 comes from the queue in the own record, so the own avatar goes on from what
    // the server knew and was not placed afresh at the default position.
    EXPECT_EQ(own->actionQueue()->getItemAt(0).as<AvatarPositionAction>()->sequenceId(), 3);
    // The call is sent by the controller after the entry and takes its own time, so the test waits
    // for it here. Its arguments must name the webcam flag.
    ASSERT_TRUE(waitFrames([&] { return callCount("changeAvatar") == 1; }));
    EXPECT_NE(world.calls(kRoomService, "changeAvatar")[0].arguments.find("hasWebcam"), std::string::npos);
    std::vector<int32_t> ids;
    for (const Value& v : controller->roomUserProfileIds()->items()) ids.push_back(platform::toInt32(v));
    // The own id comes last although its record stood second in the state: the others follow in
    // the order of the list. The online notices checked below use the same order.
    EXPECT_EQ(ids, (std::vector<int32_t>{7, 9, 42}));
    EXPECT_EQ(profiles->online, (std::vector<std::string>{"7@1-8-0", "9@1-8-0", "42@1-8-0"}));
}

TEST_F(RoomControllerTest, PetsGreetOnlyWhenNoOtherUserIsInTheRoom) {
    struct Case {
        const char* name;
        ValueList players;
        bool greet;
    };
    // The signed-on user, 42, does not count as company, so the pets greet in the first case. In
    // the second, user 7 stands between the two pets, and Pet7-1 must stay silent although it is
    // listed before him. The decision therefore needs the whole player list and cannot be made
    // while going through it.
    const std::vector<Case> cases = {
        {"only pets", {player("7-1", "Pet"), player("42", "Avatar"), player("8-1", "Pet")}, true},
        {"a user among them", {player("7-1", "Pet"), player("7", "Avatar"), player("8-1", "Pet")}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string isrn = "1-5-" + std::to_string(n++);
        putRoomFile(isrn);
        serveRoom(isrn, roomState(c.players));
        auto controller = start(roomInfo(isrn));
        ASSERT_TRUE(waitFrames([&] { return controller->enterComplete(); }));
        for (const char* pet : {"Pet7-1", "Pet8-1"}) {
            auto avatar = controller->room()->avatarsById()->get(pet).as<World2PetAvatar>();
            ASSERT_TRUE(avatar) << pet;
            EXPECT_EQ(avatar->doGreet(), c.greet) << pet;
        }
        remove(controller);
    }
}

TEST_F(RoomControllerTest, RefusalsAndFaultsCancelTheChangeOnceAndLateAnswersChangeNothing) {
    struct Case {
        const char* name;
        const char* failing;  // the operation of the room service that fails
    };
    int n = 0;
    for (const Case& c :
         {Case{"reservation refused", "reserve"}, Case{"no state", "getRoomState"}, Case{"enter refused", "enter"}}) {
        SCOPED_TRACE(c.name);
        const std::string isrn = "1-4-" + std::to_string(n++);
        host->calls.clear();
        serveRoom(isrn);
        // Replaces one handler after serveRoom() has set them all to success, so the steps before
        // the failing one still go through. With "enter" failing, for instance, the reservation
        // and the state have both been answered.
        world.replaceHandler(kRoomService, c.failing,
                             [](const WorldCall&) { return WorldReply::failure("Server.RoomFull", "full"); });
        putRoomFile(isrn);
        auto controller = start(roomInfo(isrn));
        ASSERT_TRUE(waitFrames([&] { return controller->roomChangeCanceled(); }));
        // Exactly one cancel, without the quiet suffix: these are failures the chooser may follow
        // up on. A missing commit shows that the world was not told the room is ready.
        EXPECT_EQ(host->count("cancel " + isrn), 1u);
        EXPECT_EQ(host->count("commit"), 0u);
        // A fault after the cancel does not cancel again, an entry result does not commit.
        controller->onRoomEnterFault(Value());
        // Called directly to stand for answers that arrive after the cancel. Both must leave the
        // host's counts as they are, since a commit now would bring forward a room that has been
        // given up.
        controller->onRoomEnter(Value());
        EXPECT_EQ(host->count("cancel " + isrn), 1u);
        EXPECT_EQ(host->count("commit"), 0u);
        remove(controller);
        EXPECT_FALSE(roomContextExists(isrn));
    }
}

TEST_F(RoomControllerTest, ARoomModelHandedOverAfterDisposalIsIgnored) {
    putRoomFile("1-3-0");
    const std::string fileUri = World2RoomLoader::roomFileName(Text(basePath("1-3-0"))).str();
    // Keeps the file on its way, so that the cancel and the removal happen while the loader is
    // still waiting for it.
    repository.hold(fileUri);
    auto controller = start<World2RoomControllerBase>(roomInfo("1-3-0"));
    controller->cancelRoomChange(true);
    // The argument true reaches the host as the quiet form. The cancel also ends the wait for room
    // data, as the next check shows.
    EXPECT_EQ(host->count("cancel 1-3-0 quiet"), 1u);
    EXPECT_FALSE(controller->roomDataPending());
    remove(controller);
    // The loader hands the file's model over; the disposed controller takes nothing.
    repository.release(fileUri);
    // Looks through the repository's requests for the room file. Without this check the
    // expectations below could hold simply because nobody had asked for the file.
    const auto served = [&] {
        for (const auto& call : repository.getRefsCalls())
            for (const auto& uri : call)
                if (uri == fileUri) return true;
        return false;
    };
    ASSERT_TRUE(waitFrames(served));
    // There is no event to wait for when nothing is supposed to happen, so twenty more rounds give
    // the released file time to travel through the loader to the disposed controller.
    for (int i = 0; i < 20; ++i) {
        loop->runFrames(1);
        loop->runUntil([&] { return HttpClient::of(runtime).activeTransfers() == 0; }, 25);
    }
    EXPECT_FALSE(controller->room());
    auto late = std::make_shared<World2RoomImpl>();
    // The same hand-over made directly, so the refusal is tested even if the loader dropped its
    // result on the way. A controller that kept this model would hold a room nobody disposes.
    controller->setRoom(late);
    EXPECT_FALSE(controller->room());
    EXPECT_FALSE(roomContextExists("1-3-0"));
    EXPECT_EQ(host->count("commit"), 0u);
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(host->count("commit"), 0u);
}

TEST_F(RoomControllerTest, RoomMessagesWaitWhileDisabledAndAreAppliedAfterEnable) {
    putRoomFile("1-2-0");
    serveRoom("1-2-0", roomState({player("7", "Avatar")}));
    auto controller = start(roomInfo("1-2-0"));
    ASSERT_TRUE(waitFrames([&] { return controller->enterComplete(); }));
    // Finishing the entry does not enable the room. Until enable() is called, room messages are
    // held back, which is the state this test needs.
    ASSERT_TRUE(controller->disabled());
    auto other = controller->room()->avatarsById()->get("Avatar7").as<WorldBaseAvatar>();
    ASSERT_TRUE(other);
    const std::size_t before = other->actionQueue()->length();
    // The other user walks; the message arrives before the world controller enabled the room.
    auto walk = std::make_shared<AvatarPositionAction>();
    walk->setType(std::make_shared<AvatarActionType>(Text("WALK")));
    walk->setPosition(std::make_shared<P2D>());
    walk->setSequenceId(5);
    auto actions = std::make_shared<ArrayCollection>();
    actions->addItem(Value(walk));
    auto movement = std::make_shared<MovementMessage>();
    movement->setProfileId(Text("7"));
    movement->setType(Text("Avatar"));
    movement->setSenderId(7);
    movement->setActions(actions);
    auto message = std::make_shared<AsyncMessage>();
    message->body = Value(movement);
    message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(RoomMessages::ACTION_QUEUE_TYPE)));
    messaging->deliver(message);
    // The queue has its old length, so the message was not applied. That it was not lost either is
    // shown after enable(), which plays the waiting messages before it returns.
    EXPECT_EQ(other->actionQueue()->length(), before);
    controller->enable();
    EXPECT_FALSE(controller->disabled());
    bool received = false;
    // Looks for the very action that was sent and not for a longer queue, because applying a
    // movement may also replace or shorten what was waiting. The message is handed over in memory,
    // so the pointer stays the same.
    for (const Value& v : other->actionQueue()->items()) received = received || v.as<AvatarPositionAction>() == walk;
    EXPECT_TRUE(received);
    // Once enabled, messages apply at once; the user's own come back and change nothing.
    auto ownMove = std::make_shared<MovementMessage>();
    ownMove->setProfileId(Text("42"));
    ownMove->setType(Text("Avatar"));
    ownMove->setActions(std::make_shared<ArrayCollection>());
    auto echo = std::make_shared<AsyncMessage>();
    echo->body = Value(ownMove);
    echo->setHeader(RoomMessages::TYPE_HEADER, Value(Text(RoomMessages::ACTION_QUEUE_TYPE)));
    // Keeps the queue alive, so a new queue could not be given the same address. The echo carries
    // an empty action list, and if it were applied the own avatar's queue would change.
    const auto ownQueue = controller->userAvatar()->actionQueue();
    messaging->deliver(echo);
    EXPECT_EQ(controller->userAvatar()->actionQueue().get(), ownQueue.get());
}

// Who may move whom: the broker's stamp names the publisher; a user's avatar follows only that
// user's lists, pets follow whoever controls them, the client's own lists come back unplayed, and
// a position that is not a finite point is dropped.
TEST_F(RoomControllerTest, AMovementIsAppliedOnlyFromItsPublisherWithFinitePositions) {
    auto controller = enter("1-2-5", {}, roomState({player("7", "Avatar"), player("7-1", "Pet")}));
    controller->enable();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        const char* type;
        const char* profileId;
        Value stamp;
        double x, y;
        bool applied;
    };
    // A foreign stamp, 8, is refused for the avatar of user 7 but accepted for the pet 7-1, since
    // whoever controls a pet may move it. The pet's list is refused when stamped 42, because this
    // client has already played what it sent. The last two cases carry the right stamp, so the
    // position alone decides.
    const std::vector<Case> cases = {
        {"stamped by its own user", "Avatar", "7", Value(7), 10, 20, true},
        {"stamped by another user", "Avatar", "7", Value(8), 10, 20, false},
        {"without a stamp", "Avatar", "7", Value(), 10, 20, true},
        {"a pet moved by the client controlling it", "Pet", "7-1", Value(8), 10, 20, true},
        {"this client's own pet list coming back", "Pet", "7-1", Value(kOwnId), 10, 20, false},
        {"this client's own avatar list coming back", "Avatar", "42", Value(kOwnId), 10, 20, false},
        {"a position that is not a number", "Avatar", "7", Value(7), nan, 20, false},
        {"an infinite position", "Avatar", "7", Value(7), 10, inf, false},
    };
    // Raised before use, so the first case sends 11 and each later one a higher number. No action
    // looks older than one applied before it, and the outcome depends on the case alone.
    int sequence = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = controller->room()->avatarsById()->get(std::string(c.type) + c.profileId).as<WorldBaseAvatar>();
        ASSERT_TRUE(model);
        const auto queueBefore = model->actionQueue();
        auto action = std::make_shared<AvatarPositionAction>();
        action->setType(std::make_shared<AvatarActionType>(Text("STAND")));
        auto at = std::make_shared<P2D>();
        at->setX(c.x);
        at->setY(c.y);
        action->setPosition(at);
        action->setSequenceId(++sequence);
        auto movement = std::make_shared<MovementMessage>();
        movement->setProfileId(Text(c.profileId));
        movement->setType(Text(c.type));
        movement->setActions(std::make_shared<ArrayCollection>(ValueList{Value(action)}));
        auto message = std::make_shared<AsyncMessage>();
        message->body = Value(movement);
        message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(RoomMessages::ACTION_QUEUE_TYPE)));
        // An undefined stamp leaves the header out altogether. That differs from a header holding
        // 0 or null, and is how a message without a named publisher looks.
        if (!c.stamp.isUndefined()) message->setHeader("KalvoSenderId", c.stamp);
        messaging->deliver(message);
        // An accepted action may be current already or may still wait in the queue, so both places
        // are searched. The queue can be null, hence the check before the loop.
        bool applied = model->currentAction() == action;
        if (model->actionQueue())
            for (const Value& v : model->actionQueue()->items())
                applied = applied || v.as<AvatarPositionAction>() == action;
        EXPECT_EQ(applied, c.applied);
        if (!c.applied) {
            // A refused movement must not even swap the queue for an equal one, so the pointers
            // are compared.
            EXPECT_EQ(model->actionQueue(), queueBefore);
        }
    }
}

// The ground of the room as its path finding answers: free everywhere but on one item, the box
// from (280, 180) to (320, 220).
class ItemGround : public ControllerMediator, public Recording<IPathMediator> {
public:
    Text getMediatorName() const override { return Text("PathMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPathMediator::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Answers with the wanted point itself when it is free and with null when it is on the item or
    // missing, leaving it to the caller to try elsewhere. The starting point is ignored. The edges
    // belong to the item, so (320, 200) is taken and (321, 200) is free.
    std::shared_ptr<P2D> validateDestination(std::shared_ptr<P2D>, std::shared_ptr<P2D> to) override {
        return to && !onItem(to->x(), to->y()) ? to : nullptr;
    }
    static bool onItem(double x, double y) { return 280 <= x && x <= 320 && 180 <= y && y <= 220; }
};

// The own room's items changed: the users standing on an item, and only they, are named in one
// message to the room with free places off the item; one sitting in it and a pet on it are not.
TEST_F(RoomControllerTest, TheOwnerAsksTheUsersStandingOnAnItemToStepToFreeGround) {
    // The middle part of the id is the owner's profile id, so 0-42-0 is the signed-on user's own
    // room.
    const std::string isrn = "0-" + std::to_string(kOwnId) + "-0";
    auto controller =
        enter(isrn, {},
              roomState({player("7", "Avatar"), player("8", "Avatar"), player("9", "Avatar"), player("7-1", "Pet")}));
    controller->enable();
    // The room's facade exists only once the entry is complete, so the ground is registered after
    // enter() and before anything asks for a free place.
    controller->roomFacade()->registerMediator(std::make_shared<ItemGround>());
    // Puts an avatar at a spot by making the action current directly, without a message. The
    // assertion inside leaves just the lambda, so a missing avatar is reported while the test goes
    // on.
    auto place = [&](const char* type, const char* id, std::shared_ptr<AvatarPositionAction> action, double x,
                     double y) {
        action->setType(std::make_shared<AvatarActionType>(Text("STAND")));
        action->setPosition(std::make_shared<P2D>());
        action->position()->setX(x);
        action->position()->setY(y);
        action->setSequenceId(50);
        auto model = controller->room()->avatarsById()->get(std::string(type) + id).as<WorldBaseAvatar>();
        ASSERT_TRUE(model);
        model->setCurrentAction(action);
    };
    // User 7 stands in the middle of the box, user 9 far outside it, and the pet inside it. User 8
    // is given a sit action at (290, 190), also inside. One of the four therefore has to step
    // aside.
    place("Avatar", "7", std::make_shared<AvatarPositionAction>(), 300, 200);
    place("Avatar", "9", std::make_shared<AvatarPositionAction>(), 100, 100);
    place("Pet", "7-1", std::make_shared<AvatarPositionAction>(), 310, 210);
    auto sit = std::make_shared<AvatarSitAction>();
    sit->setType(std::make_shared<AvatarActionType>(Text("SIT")));
    sit->setPosition(std::make_shared<P2D>());
    sit->position()->setX(290);
    sit->position()->setY(190);
    controller->room()->avatarsById()->get("Avatar8").as<WorldBaseAvatar>()->setCurrentAction(sit);
    // Drops whatever the entry may have sent, so the counts below concern the bounce message
    // alone.
    messaging->sent.clear();

    controller->bounceAvatars(Text("1-2-3"));
    EXPECT_TRUE(messaging->sent.empty()) << "another room";
    controller->bounceAvatars(Text(isrn));
    ASSERT_EQ(messaging->sent.size(), 1u);
    const auto& sent = messaging->sent[0];
    EXPECT_EQ(sent.subtopic, "room." + isrn);
    EXPECT_EQ(sent.message->header(RoomMessages::TYPE_HEADER).asText(), World2RoomController::BOUNCE_AVATARS);
    auto body = sent.message->body.asObject();
    ASSERT_TRUE(body);
    EXPECT_EQ(platform::toInt32(body->get("senderId")), kOwnId);
    auto avatars = body->get("avatars").as<Array>();
    ASSERT_TRUE(avatars);
    ASSERT_EQ(avatars->length(), 1u);
    auto entry = avatars->items()[0].asObject();
    EXPECT_EQ(platform::coerceText(entry->get("profileId")).str(), "7");
    const double x = platform::toNumber(entry->get("x")), y = platform::toNumber(entry->get("y"));
    EXPECT_FALSE(ItemGround::onItem(x, y)) << x << "," << y;
    // From (300, 200) the nearest edge of the box is 20 away in any of the four directions. Free
    // ground found by stepping outwards is thus at most one step beyond that, and the extra 1
    // leaves room for rounding. A larger distance would mean a nearer place was passed over.
    EXPECT_LE(std::hypot(x - 300, y - 200), 20 + World2RoomController::kBounceStep + 1) << "the nearest free ground";
}

// In another user's room, this client walks its own avatar where the room's owner asks it to, and
// nowhere on anyone else's word.
TEST_F(RoomControllerTest, OnlyTheRoomsOwnerSendsTheOwnAvatarAside) {
    auto controller = enter("0-7-0", {}, roomState({player("7", "Avatar")}));
    controller->enable();
    controller->roomFacade()->registerMediator(std::make_shared<ItemGround>());
    auto log = std::make_shared<CallLog>();
    // Gives the own avatar a context whose controller merely logs its calls. A granted request
    // shows up there as one makeAvatarMove, without any walking to wait for.
    facade->createContext(Text("com.kalvo.test::OwnAvatar"), Text(), {controller->userAvatar()},
                          {std::make_shared<testing::RecordingMember<IOwnAvatarController>>("OwnAvatar", log)});
    // A move needs everything at once: the owner's stamp 7, an entry for profile 42 and a finite
    // place not far off. The first case has all of it, and each later one breaks a single
    // condition.
    struct Case {
        const char* name;
        Value stamp;
        const char* profileId;
        double x, y;
        bool moved;
    } cases[] = {
        {"from the room's owner", Value(7), "42", 100, 100, true},
        {"from another user", Value(8), "42", 100, 100, false},
        {"without a stamp", Value(), "42", 100, 100, false},
        {"naming another user", Value(7), "9", 100, 100, false},
        {"to a place that is not a number", Value(7), "42", std::nan(""), 100, false},
        {"to a place across the room", Value(7), "42", 2000, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        auto entry = makeObject();
        entry->set(Text("profileId"), Value(Text(c.profileId)));
        entry->set(Text("x"), Value(c.x));
        entry->set(Text("y"), Value(c.y));
        auto body = makeObject();
        // Without a stamp the body still claims to come from the owner, 7, and must be refused:
        // what the sender writes about himself is not enough. With a stamp the two agree, so the
        // stamp is what the case tests.
        body->set(Text("senderId"), c.stamp.isUndefined() ? Value(7) : c.stamp);
        body->set(Text("avatars"), Value(makeArray({Value(entry)})));
        auto message = std::make_shared<AsyncMessage>();
        message->body = Value(body);
        message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(World2RoomController::BOUNCE_AVATARS)));
        if (!c.stamp.isUndefined()) message->setHeader("KalvoSenderId", c.stamp);
        messaging->deliver(message);
        EXPECT_EQ(log->count("makeAvatarMove"), c.moved ? 1u : 0u);
    }
}

// Property states another client sends: applied only when the broker's stamp is their senderId
// and the place is none that the server keeps; the server's own (no stamp) always apply.
TEST_F(RoomControllerTest, AClientsPropertyStateAppliesOnlyFromItsSenderOutsideTheServersPlaces) {
    auto controller = enter("1-2-6");
    controller->enable();
    auto room = controller->room();
    // Hangs a container c1 with an object o1 into the entered room by hand, as the room file has
    // no children. The maps must exist before anything is set in them, and the uids match the keys
    // under which the parts are found.
    auto container = std::make_shared<World2ObjectContainerImpl>();
    auto object = std::make_shared<World2PersistableObjectImpl>();
    room->setChildren(makeObject());
    room->children()->set(Text("c1"), Value(container));
    container->setUid(Text("c1"));
    container->setChildren(makeObject());
    container->children()->set(Text("o1"), Value(object));
    object->setUid(Text("o1"));
    object->setTransients(makeObject());
    // The name joins the room id, the container's uid and the object's uid. A property change is
    // dispatched in the context of this name, so a different spelling would leave the listener
    // below without events.
    auto objectFacade = facade->createContext(Text("com.kalvo.world.room1-2-6::c1_o1"), Text(), {object});
    std::vector<std::string> changed;
    auto heard = objectFacade->addEventListener(Text("propertyChanged"), [&](platform::Event& e) {
        changed.push_back(static_cast<KalvoVMArgumentEvent&>(e).arguments.at(0).asText().str());
    });
    auto log = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(log);
    auto warnings = [&] {
        // Counts the log lines that report a dropped state, so a refusal has to be noticed and not
        // just silent.
        return std::count_if(log->lines.begin(), log->lines.end(), [](const std::string& line) {
            return line.find("dropped a property state") != std::string::npos;
        });
    };
    struct Case {
        const char* name;
        const char* place;
        Value stamp;       // undefined: the server's
        int32_t senderId;  // -1: a bare property state as the server sends it
        bool applied;
    };
    // The first three cases share the lamp, a place clients may set, and differ in who vouches for
    // the change: 8 against a claimed 7, and a stamped state with no sender in it, both fail. The
    // next seven have a matching sender but name places kept by the server. The last is a bare
    // state without a stamp, which is accepted for such a place.
    const std::vector<Case> cases = {
        {"a lamp switched by its sender", "transients.lamp", Value(7), 7, true},
        {"a sender claiming to be another", "transients.lamp", Value(8), 7, false},
        {"a bare state from a client", "transients.lamp", Value(7), -1, false},
        {"a client's status", "transients.status", Value(7), 7, false},
        {"a client's counter", "transients.counter", Value(7), 7, false},
        {"a client's first counter", "transients.counter1", Value(7), 7, false},
        {"a client's second counter", "transients.counter2", Value(7), 7, false},
        {"a client's text", "transients.text", Value(7), 7, false},
        {"a client's picture", "userImage", Value(7), 7, false},
        {"a client's video", "videoAppId", Value(7), 7, false},
        {"the server's status", "transients.status", Value(), -1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        log->lines.clear();
        auto state = std::make_shared<PropertyState>();
        state->setKey(Text(std::string("children.c1.children.o1.") + c.place));
        // A new text for each case, v1, v2 and so on. Setting a value equal to the stored one
        // dispatches nothing, so a repeated value could pass for a refusal.
        state->setValue(Value(Text("v" + std::to_string(++n))));
        auto message = std::make_shared<AsyncMessage>();
        if (c.senderId < 0) {
            message->body = Value(state);
        } else {
            auto body = std::make_shared<ClientPropertyStateChangedMessage>();
            body->setSenderId(c.senderId);
            body->setState(state);
            message->body = Value(body);
        }
        message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(World2RoomController::PROPERTY_STATE_CHANGED)));
        if (!c.stamp.isUndefined()) message->setHeader("KalvoSenderId", c.stamp);
        messaging->deliver(message);
        // The listener hears the path below the object, which is the place without the
        // children.c1.children.o1 prefix. A refused state must leave the list empty.
        EXPECT_EQ(changed, c.applied ? std::vector<std::string>{c.place} : std::vector<std::string>{});
        EXPECT_EQ(warnings(), c.applied ? 0 : 1);
    }
    // The log is shared by the whole process and would keep the target after the test. The loop
    // uses no fatal checks, so this line is also reached when a case fails.
    Log::instance().removeTarget(*log);
}

TEST_F(RoomControllerTest, SendMessageGoesToTheRoomsSubtopicAndLeavingStopsTheRoom) {
    auto controller = enter("1-6-0");
    auto message = RoomMessages::cycleMessage(Text("1-6-0"), kOwnId);
    // The room's parts ask for a message to be sent by dispatching this event in the room's
    // facade. The controller hands on the same message object, with the subtopic made from "room."
    // and the room id.
    controller->roomFacade()->dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text(RoomMessages::SEND_MESSAGE), Value(message)));
    ASSERT_EQ(messaging->sent.size(), 1u);
    EXPECT_EQ(messaging->sent[0].subtopic, "room.1-6-0");
    EXPECT_EQ(messaging->sent[0].message.get(), message.get());

    struct Case {
        const char* name;
        bool noLeave;
    };
    int n = 0;
    for (const Case& c : {Case{"leave", false}, Case{"no leave", true}}) {
        SCOPED_TRACE(c.name);
        const std::string isrn = "1-6-" + std::to_string(++n);
        auto next = enter(isrn);
        const std::size_t leavesBefore = callCount("leave");
        // Clears what the entry left behind, so the lists compared below hold the leave alone.
        messaging->events.clear();
        bus->heard.clear();
        next->leaveRoom(Text("1-6-9"), c.noLeave, true);
        // The second call must do nothing: the expected lists below contain each step once. The
        // handlers are taken out before the connection is closed, the reverse of entering.
        next->leaveRoom(Text("1-6-9"), c.noLeave, true);
        EXPECT_EQ(messaging->events,
                  (std::vector<std::string>{"removeRoomHandlers " + isrn, "disconnectRoom " + isrn}));
        EXPECT_EQ(bus->heard, std::vector<std::string>{"leaveRoom " + isrn});
        // Gives an unwanted leave call time to go out before the transfers are checked. Without it
        // the count could be read too early and the "no leave" case would pass for the wrong
        // reason.
        loop->runUntil([] { return false; }, 100);
        ASSERT_TRUE(waitFrames([&] { return HttpClient::of(runtime).activeTransfers() == 0; }));
        const auto leaves = world.calls(kRoomService, "leave");
        // With noLeave the room is stopped locally but the server is not told, so the count stays
        // at the reading taken before. Otherwise it rises by one, and that call names the room the
        // user goes to.
        ASSERT_EQ(leaves.size(), leavesBefore + (c.noLeave ? 0u : 1u));
        if (!c.noLeave) {
            EXPECT_NE(leaves.back().arguments.find("1-6-9"), std::string::npos);
        }
    }
}

TEST_F(RoomControllerTest, ARemovedControllerWithALeaveCallbackLeavesAndThenCallsIt) {
    auto controller = enter("1-1-0");
    std::vector<std::string> called;
    controller->setTargetRoom(Text("1-1-0"));
    // Writes down how many leave calls the world had seen at the moment of the callback. The
    // expected "after 1 leave" thus proves the order: the server was told first, then the callback
    // ran.
    controller->setLeaveCallback([&](bool isId, Text isrn) {
        called.push_back((isId ? "id " : "name ") + isrn.str() + " after " + std::to_string(callCount("leave")) +
                         " leave");
    });
    remove(controller);
    EXPECT_TRUE(called.empty()) << "never inside its removal";
    // The list must still be empty right after the removal, so the callback comes from a later
    // turn of the loop. Waiting for it also keeps it from running after the local list it writes
    // to is gone.
    ASSERT_TRUE(waitFrames([&] { return !called.empty(); }));
    EXPECT_EQ(called, std::vector<std::string>{"id 1-1-0 after 1 leave"});
}

TEST_F(RoomControllerTest, ABlacklistedLeaveIsRememberedForTheNextRequest) {
    auto controller = enter("1-1-5", {}, roomState({player("7", "Avatar")}));
    controller->enable();
    EXPECT_FALSE(controller->leftBlacklisted());
    struct Case {
        const char* name;
        const char* profileId;
        const char* reason;
        const char* heard;
        bool blacklisted;
    };
    // The profile id decides first: another user's departure is passed on as avatarLeft. For the
    // own id the reason picks the notice, and only BLACKLISTED raises the flag. That case stands
    // last because the flag is meant to stay raised.
    const std::vector<Case> cases = {
        {"another user leaves", "7", "", "avatarLeft Avatar7", false},
        {"the user is kicked", "42", "KICKED", "kicked", false},
        {"the user is blacklisted", "42", "BLACKLISTED", "leaveBlacklisted", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus->heard.clear();
        auto body = makeObject();
        body->set(Text("profileId"), Value(Text(c.profileId)));
        body->set(Text("reason"), Value(Text(c.reason)));
        auto message = std::make_shared<AsyncMessage>();
        message->body = Value(body);
        message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(World2RoomController::AVATAR_LEFT)));
        messaging->deliver(message);
        EXPECT_EQ(bus->heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(controller->leftBlacklisted(), c.blacklisted);
    }
}

TEST_F(RoomControllerTest, TheOverlayShowsOnTheFirstAndEveryFourthEntryInRoomsThatGrantIt) {
    // A fixed seed makes the overlay's place the same on each run, so the range checks at the end
    // cannot fail now and then.
    loop->random().reseed(11);
    const ValueList autoClicker = {Value(Text("AUTO_CLICKER"))};
    // Entry 5 is in a room without the privilege: nothing shows until entry 9.
    std::vector<int> shownAt;
    // The overlay is due on entries 1, 5 and 9, four apart. Entry 5 comes without the privilege
    // and shows nothing, and the turn is not made up on entry 6, so the expected list is 1 and 9.
    for (int entry = 1; entry <= 9; ++entry) {
        const std::size_t before = gui->dialogs.size();
        auto controller = enter<World2RoomControllerBase>("1-666-0", entry == 5 ? ValueList{} : autoClicker);
        ASSERT_TRUE(controller->enterComplete());
        // The count is static and goes on over controllers, which is how a new controller knows
        // whether its turn has come. It has to stand at 0 when this test begins, and it also rises
        // for the entry without the privilege.
        EXPECT_EQ(World2RoomControllerBase::roomEnterCount(), static_cast<uint32_t>(entry));
        if (gui->dialogs.size() > before) shownAt.push_back(entry);
        remove(controller);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{1, 9}));
    auto popup = World2RoomControllerBase::autoclickerPreventionPopup();
    ASSERT_TRUE(popup);
    for (const auto& d : gui->dialogs) EXPECT_EQ(d.get(), popup.get()) << "one overlay for the run";
    const double x = popup->window()->x();
    const double y = popup->window()->y();
    // The place is a whole pixel: a draw from 0 up to but not including 1, times 300 and rounded
    // down, gives 0 to 299 across. The same with 330 gives 0 to 329 down.
    EXPECT_EQ(x, std::floor(x));
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 299);
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 329);
    // Confirming must take the overlay out through the GUI manager, and it must be the same object
    // that was shown.
    popup->confirm();
    ASSERT_EQ(gui->removed.size(), 1u);
    EXPECT_EQ(gui->removed[0].get(), popup.get());
}

// --- property states

class PropertyStateTest : public ::testing::Test {
protected:
    // Builds the smallest tree a property path can walk, room to container c1 to object o1,
    // without entering a room. The object's context is named after room, container and object, and
    // the listener there collects the changes that are dispatched.
    PropertyStateTest() {
        room->setChildren(makeObject());
        room->children()->set(Text("c1"), Value(container));
        container->setUid(Text("c1"));
        container->setChildren(makeObject());
        container->children()->set(Text("o1"), Value(object));
        object->setUid(Text("o1"));
        object->setTransients(makeObject());
        objectFacade = client.facade().createContext(Text("com.kalvo.world.room1-7::c1_o1"), Text(), {object});
        listener = objectFacade->addEventListener(Text("propertyChanged"), [this](platform::Event& e) {
            auto& change = static_cast<KalvoVMArgumentEvent&>(e);
            changes.push_back(change.arguments);
        });
        client.context(World2RoomControllerBase::HLO_MANAGER, help);
    }
    static std::shared_ptr<PropertyState> state(const std::string& key, Value value) {
        auto s = std::make_shared<PropertyState>();
        s->setKey(Text(key));
        s->setValue(std::move(value));
        return s;
    }
    // Calls the controller's static function directly, so these tests need no running controller,
    // messages or sender checks. The rules checked here are those of the path and the value.
    void apply(const std::string& key, Value value, bool force = false) {
        World2RoomControllerBase::setPropertyState(room, state(key, std::move(value)), force);
    }

    testing::ClientUnderTest client;
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<World2ObjectContainerImpl> container = std::make_shared<World2ObjectContainerImpl>();
    std::shared_ptr<World2PersistableObjectImpl> object = std::make_shared<World2PersistableObjectImpl>();
    std::shared_ptr<IContextFacade> objectFacade;
    std::shared_ptr<RecordingHelp> help = std::make_shared<RecordingHelp>();
    Subscription listener;
    // One entry per dispatched change, holding the event's arguments: the path below the object,
    // then the old value and the new one.
    std::vector<ValueList> changes;
};

TEST_F(PropertyStateTest, NoneTakesItsValueByTheOldOneAndAnEqualValueDispatchesNothing) {
    struct Case {
        const char* name;
        Value old;
        Value value;
        bool dispatched;
        std::function<bool(const Value&)> stored;
    };
    // With no value given, the old one decides what is stored: true becomes false, 2.5 becomes
    // NaN, 7 becomes 0, 0 becomes null and a text becomes 0. The comparison that follows is loose,
    // so "5" over 5 and true over 1 count as equal, dispatch nothing and leave the old number in
    // place.
    const std::vector<Case> cases = {
        {"none over true", Value(true), Value::null(), true, [](const Value& v) { return v.isBool() && !v.asBool(); }},
        {"none over 2.5", Value(2.5), Value::null(), true, [](const Value& v) { return std::isnan(v.asNumber()); }},
        {"none over 7", Value(7), Value::null(), true,
         [](const Value& v) { return v.isNumber() && v.asNumber() == 0; }},
        {"none over 0", Value(0), Value::null(), true, [](const Value& v) { return v.isNull(); }},
        {"none over a text", Value(Text("a")), Value(), true,
         [](const Value& v) { return v.isNumber() && v.asNumber() == 0; }},
        {"\"5\" over 5", Value(5), Value(Text("5")), false, [](const Value& v) { return v.asNumber() == 5; }},
        {"true over 1", Value(1), Value(true), false, [](const Value& v) { return v.asNumber() == 1; }},
        {"6 over 5", Value(5), Value(6), true, [](const Value& v) { return v.asNumber() == 6; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        // Written straight into the map, which dispatches nothing, so the one change counted below
        // comes from apply().
        object->transients()->set(Text("flag"), c.old);
        apply("children.c1.children.o1.transients.flag", c.value);
        EXPECT_TRUE(c.stored(object->transients()->get("flag")));
        ASSERT_EQ(changes.size(), c.dispatched ? 1u : 0u);
        // Nothing was dispatched in this case, so changes is empty and must not be indexed below.
        if (!c.dispatched) continue;
        // The object's context hears the path below it, the old and the new value.
        EXPECT_EQ(changes[0][0].asText(), "transients.flag");
        EXPECT_TRUE(strictEquals(changes[0][1], c.old));
    }
}

TEST_F(PropertyStateTest, OnlyTheRoomsChildrenAndDeclaredMembersOrEntriesBelowThemAreReached) {
    // A missing map member is made on the way.
    apply("children.c1.children.o1.transients.deep.value", Value(3));
    EXPECT_EQ(object->transients()->get("deep").asObject()->get("value").asNumber(), 3);
    struct Case {
        const char* key;
    };
    // None of these may be reached. The first three do not start at the room's children,
    // children.c1 would replace the container itself, the fifth climbs back up through parent, and
    // the last names a member the container does not declare.
    for (const Case& c : {Case{"userIsOwner"}, Case{"facade.x"}, Case{"avatarsById.Avatar1"}, Case{"children.c1"},
                          Case{"children.c1.children.o1.parent.locked"}, Case{"children.c1.notAMember"}}) {
        SCOPED_TRACE(c.key);
        apply(c.key, Value(true));
    }
    EXPECT_FALSE(room->userIsOwner());
    EXPECT_FALSE(container->locked());
    EXPECT_FALSE(container->has("notAMember"));
    EXPECT_EQ(room->children()->get("c1").asObject().get(), container.get());
    // The one change is from the deep value set at the start; the refused paths added none.
    EXPECT_TRUE(changes.size() == 1u);
    // A declared member of a child is reached.
    apply("children.c1.locked", Value(true));
    EXPECT_TRUE(container->locked());
}

TEST_F(PropertyStateTest, AReportedHelpDeltaGoesToTheHelpObjectsUnderTheObjectsKey) {
    struct Case {
        const char* name;
        int32_t helpDelta;
        const char* key;
        bool force;
        std::vector<std::string> calls;
    };
    // A status that reports no delta causes no call. For transients.status the key is cut back to
    // the object, children.c1.children.o1, while another member keeps its full path. The force
    // flag is passed on as given.
    const std::vector<Case> cases = {
        {"not reported", HLObjectStatus::NO_HELP_DELTA, "children.c1.children.o1.transients.status", false, {}},
        {"reported", -10, "children.c1.children.o1.transients.status", false, {"-10 children.c1.children.o1"}},
        {"forced, another key",
         4,
         "children.c1.children.o1.transients.other",
         true,
         {"4 children.c1.children.o1.transients.other force"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        help->calls.clear();
        auto status = std::make_shared<HLObjectStatus>();
        status->setHelpDelta(c.helpDelta);
        apply(c.key, Value(status), c.force);
        EXPECT_EQ(help->calls, c.calls);
    }
}

TEST_F(PropertyStateTest, AStateForAContainerNotLoadedYetWaitsInTheRoom) {
    apply("children.c9.transients.status", Value(1));
    // The path names a container the room does not have. Unlike a missing map member inside an
    // object, it is not made on the way, as an empty entry would pass for a loaded container. No
    // change is heard either.
    EXPECT_FALSE(room->children()->has("c9"));
    EXPECT_TRUE(changes.empty());
}

// --- the overlay on the screen

class AutoclickerOverlayTest : public testing::WindowTest {};

TEST_F(AutoclickerOverlayTest, TheWindowStandsAtTheSeededRandomPlaceOfTheArea) {
    for (uint64_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        auto overlay = std::make_shared<AutoclickerPreventionCanvas>();
        // Reseeded right before the window is placed, so anything drawn earlier cannot shift the
        // numbers that decide its position.
        ui.loop().random().reseed(seed);
        overlay->placeWindow(ui.loop().random());
        // A second generator with the same seed repeats the draws. The order matters: the first
        // draw gives x and the second y, so swapping them in the overlay would fail here.
        platform::Random expected(seed);
        // The factors are the room left for the window: 650 - 350 = 300 across and 480 - 150 = 330
        // down. Wherever the draw falls, the window stays inside the overlay.
        const int x = static_cast<int>(std::floor(300 * expected.next()));
        const int y = static_cast<int>(std::floor(330 * expected.next()));
        EXPECT_EQ(overlay->window()->x(), x);
        EXPECT_EQ(overlay->window()->y(), y);
        layer->addChild(overlay);
        // Sizes and pixels are read only after the overlay has been on the layer for two frames,
        // so that it has been laid out and drawn.
        ui.runFrames(2);
        EXPECT_EQ(overlay->width(), 650);
        EXPECT_EQ(overlay->height(), 480);
        EXPECT_EQ(overlay->window()->width(), 350);
        EXPECT_EQ(overlay->window()->height(), 150);
        // The window's header is drawn at its place; beside it the area lets the stage through.
        EXPECT_EQ(ui.pixel(x + 40, y + 3), testing::UITestStage::kHeaderColor);
        EXPECT_EQ(ui.pixel(x + 350 + 3, y + 3), testing::UITestStage::kStageColor);
        // With y below 3 the point three pixels above the window would lie off the top of the
        // stage, so the check is skipped for such a place.
        if (y >= 3) {
            EXPECT_EQ(ui.pixel(x + 40, y - 3), testing::UITestStage::kStageColor);
        }
        EXPECT_FALSE(overlay->window()->showCloseButton());
        EXPECT_EQ(overlay->button()->styleName(), "StandardButton");
        // The next seed gets a new overlay. The old one has to go first, or its header could cover
        // a point where the bare stage is expected.
        layer->removeChild(overlay);
    }
}

}  // namespace
}  // namespace kalvo
