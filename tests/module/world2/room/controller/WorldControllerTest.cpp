/*
 * Drives the world controller through room changes, with every neighbour it talks to replaced by a
 * recorder. The recorders share one log, which is why a test can check the order of calls across
 * them. A change runs from the request to a recorded getRoomInfo call, which the test answers by
 * hand; then a fake room controller is made, and initiateRoomChange() and commitRoomChange()
 * complete the entry. Faults, cancels and dialogs branch off from that path, and the change must
 * be over afterwards so that the next request is taken. Time moves only when a test advances the
 * manual clock, and deferred work runs with the event loop.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Messages.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/RoomDebugOverlays.h"
#include "module/world2/room/controller/WorldController.h"
#include "module/world2/room/view/ConfirmAdultWarningInfoLayer.h"
#include "module/world2/room/view/LineItemMoveInfoWindow.h"
#include "module/world2/room/view/RoomSaveReminder.h"
#include "module/world2/room/view/SimpleRoomPreviewComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/SessionNeighbours.h"
#include "support/ui/Named.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

using sessiontest::Log;

// User room ids carry their owner's number in the middle, so the own rooms in the tests are
// 0-42-0, 0-42-1 and so on. Those strings have to follow if this value changes.
constexpr int32_t kOwnId = 42;

// Matches the whole line. "chooser" is therefore found only when the chooser opened without a
// message, not for "chooser world levelTooLow 9"; countOf() below goes by the start of the line
// and counts both.
bool has(const Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}
long countOf(const Log& log, const std::string& prefix) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Plain texts, the form in which a room lists the privileges it requires. Those it grants are
// Privilege objects and are built by the next helper.
std::shared_ptr<ArrayCollection> texts(std::initializer_list<const char*> items) {
    auto list = std::make_shared<ArrayCollection>();
    for (const char* item : items) list->addItem(Value(Text(item)));
    return list;
}

std::shared_ptr<ArrayCollection> privileges(std::initializer_list<const char*> names) {
    auto list = std::make_shared<ArrayCollection>();
    for (const char* name : names)
        list->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text(name)))));
    return list;
}

// --- recording neighbours

using sessiontest::RecordingMember;

// The names of the calls a recording neighbour fails with an error, for the tests of failing steps.
struct Failing {
    std::set<std::string> names;
    // Throws with the text "<name> failed", which the tests look for at the end of the error line.
    // The recorders call it after writing to the log, so a failing call still shows as having been
    // made.
    void check(const std::string& name) const {
        if (names.count(name)) throw Error(Text(name + " failed"));
    }
};

// "com.kalvo::RPCManager": the remote calls and the messages to users, recorded.
class RpcMember : public RecordingMember, public IRPCManager::Unbuilt {
public:
    // Binds both services to the recording manager, so that calls made through them end up in its
    // list. They receive a weak pointer; the member calls_ is what keeps the manager alive.
    RpcMember(Log& log, std::shared_ptr<testing::RecordingRPCManager> calls)
        : RecordingMember(log, "RPCManager"), calls_(std::move(calls)) {
        rooms_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        auth_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
    }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    // Knows the two services that the tests follow and returns null for any other name.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name == RoomManagementService::NAME) return rooms_;
        if (name == AuthenticationService::NAME) return auth_;
        return nullptr;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::shared_ptr<RoomManagementService> rooms_ = std::make_shared<RoomManagementService>();
    std::shared_ptr<AuthenticationService> auth_ = std::make_shared<AuthenticationService>();
};

// "com.kalvo.bus::World": what the world tells the bus, and the names it registers.
class RecordingBus : public RecordingMember,
                     public IBus,
                     public IRoomChangeListener,
                     public IRoomChooser,
                     public IUserController::Unbuilt {
public:
    explicit RecordingBus(Log& log) : RecordingMember(log, "Bus") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IBus::desc, &IRoomChangeListener::desc, &IRoomChooser::desc, &IUserController::desc};
    }
    // Keeps name and context as one line, for instance "requestRoomChange com.kalvo::World".
    // Unregistering takes away a single matching line, so a name registered twice would leave a
    // remainder, and the test of the world's end expects an empty list.
    void registerInterest(Text name, Text context, Value) override {
        registered.push_back(name.str() + " " + context.str());
    }
    void unregisterInterest(Text name, Text context, Value) override {
        auto it = std::find(registered.begin(), registered.end(), name.str() + " " + context.str());
        if (it != registered.end()) registered.erase(it);
    }
    void enterRoom(Text id) override { log_.push_back("bus enterRoom " + id.str()); }
    void changeRoom(Text from, Text to) override { log_.push_back("bus changeRoom " + from.str() + " " + to.str()); }
    void currentRoomInfo(Text id) override { log_.push_back("bus currentRoomInfo " + id.str()); }
    void leaveRoom(Text id) override { log_.push_back("bus leaveRoom " + id.str()); }
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text id) override {
        log_.push_back("bus roomChangeCanceled " + id.str());
        failing.check("roomChangeCanceled");
    }
    // Appends bundle, key and parameters only when they are given, which makes a refusal such as
    // "chooser world levelTooLow 9" distinct from the bare "chooser" after a cancel.
    void showRoomChooser(Text bundle, Text key, std::shared_ptr<Array> parameters, bool) override {
        std::string line = "chooser";
        if (!bundle.isNull()) line += " " + bundle.str() + " " + key.str();
        if (parameters)
            for (const Value& p : parameters->items()) line += " " + platform::toDisplayText(p).str();
        log_.push_back(line);
    }
    void closeRoomChooser(std::shared_ptr<Event>) override {}
    void changeWorld(int32_t world) override {
        log_.push_back("bus changeWorld " + std::to_string(world));
        failing.check("changeWorld");
    }
    std::vector<std::string> registered;
    Failing failing;
};

// "com.kalvo::GuiManager": the room status and the modal dialogs.
class RecordingGui : public RecordingMember, public IGuiManager::Unbuilt {
public:
    explicit RecordingGui(Log& log) : RecordingMember(log, "GuiManager") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    Text getRoomStatus() override { return status; }
    // Stores the status besides logging it, because tests clear the log in the middle of a change
    // and still want to ask for the current status.
    void setRoomStatus(Text s, Value) override {
        status = s;
        log_.push_back("status " + s.str());
    }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        modals.push_back(dialog);
        log_.push_back("addModalDialog");
    }
    // The dialog is off the list before the call may fail, so in the error test the layer is gone
    // although the step threw.
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        modals.erase(std::remove(modals.begin(), modals.end(), dialog), modals.end());
        log_.push_back("removeModalDialog");
        failing.check("removeModalDialog");
    }
    void hideLoader() override { log_.push_back("hideLoader"); }
    void showModuleLoader(Text name) override { log_.push_back("showModuleLoader " + name.str()); }
    void hideModuleLoaderWhenComplete(Text name) override {
        log_.push_back("hideModuleLoaderWhenComplete " + name.str());
    }
    void closeWrappedExternalClips() override {
        log_.push_back("closeWrappedExternalClips");
        failing.check("closeWrappedExternalClips");
    }
    Text status;
    Failing failing;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> modals;
};

class RecordingHlo : public RecordingMember, public IHLOManager::Unbuilt {
public:
    explicit RecordingHlo(Log& log) : RecordingMember(log, "HLOManager") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLOManager::desc}; }
    void clearSuggestedHloHelp(Text id) override { log_.push_back("hlo clear " + id.str()); }
    void pendingSuggestedHloHelp(Text id, Text key) override {
        log_.push_back("hlo pending " + id.str() + " " + key.str());
    }
};

class RecordingAlert : public RecordingMember, public IMessagingPostOffice::Unbuilt {
public:
    explicit RecordingAlert(Log& log) : RecordingMember(log, "MessagingMediator") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IMessagingPostOffice::desc};
    }
    void syncMessages() override { log_.push_back("syncMessages"); }
    void removeNotificationEnvelope(Text key) override { log_.push_back("removeNotificationEnvelope " + key.str()); }
};

class RecordingBilling : public RecordingMember, public IBilling::Unbuilt {
public:
    explicit RecordingBilling(Log& log) : RecordingMember(log, "BillingMediator") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBilling::desc}; }
    // Nothing is charged or closed here. Both callbacks are kept for the test to play the user's
    // choice.
    void showBillingScreen(std::shared_ptr<Function> charge, std::shared_ptr<Function> close) override {
        log_.push_back("showBillingScreen");
        onCharge = std::move(charge);
        onClose = std::move(close);
    }
    std::shared_ptr<Function> onCharge, onClose;
};

class RecordingStageView : public RecordingMember, public IStageView::Unbuilt {
public:
    explicit RecordingStageView(Log& log) : RecordingMember(log, "OwnStageViewController") {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IStageView::desc}; }
    void openStageView(int32_t id, bool, bool) override { log_.push_back("openStageView " + std::to_string(id)); }
    void addRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room, bool) override {
        log_.push_back("addRoomDescription " + (room ? room->isrn().str() : std::string("none")));
    }
};

// The profile cache, with the own compact profile pending when asked.
class Profiles : public sessiontest::ProfileCache {
public:
    using ProfileCache::ProfileCache;
    // Throws as a cache does whose data is still on its way, whichever id is asked for. The room
    // checks have to catch this and must not take it for a failed change.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool batched, bool refresh) override {
        if (pending) throw ItemPendingError(std::make_shared<PendingState>());
        return ProfileCache::getBaseProfileInfo(id, batched, refresh);
    }
    bool pending = false;
};

// --- per-room controllers that record what the world controller does with them

class FakeRoomController : public ControllerMediator, public virtual INetworkedRoomController {
public:
    // Receives the room being left as well, which is null on a first entry; initialize() writes
    // that as "none".
    FakeRoomController(Log& log, std::shared_ptr<RoomInfo> info, Text from, bool networked)
        : log_(log), info_(std::move(info)), from_(std::move(from)), networked_(networked) {}
    // The room id is part of the name because the controllers of the old and the new room live
    // side by side while a change is going on.
    Text getMediatorName() const override { return Text("RoomController" + info_->isrn().str()); }
    void initialize() override {
        log_.push_back(std::string(networked_ ? "start " : "start local ") + info_->isrn().str() + " from " +
                       (from_.isNull() ? std::string("none") : from_.str()));
    }
    // Reports the leave at once and from within dispose(). Code that waits for the old controller
    // to be gone therefore continues before the disposing call returns.
    void dispose() override {
        log_.push_back("dispose " + info_->isrn().str());
        if (leaveCallback_) leaveCallback_(true, info_->isrn());
    }
    // Logs and does no more; the leave callback comes from dispose(). The target and both flags
    // are in the line, as in "leaveRoom 1-3100-0 1-24-0 false true".
    void leaveRoom(Text target, bool noLeave, bool third) override {
        log_.push_back("leaveRoom " + info_->isrn().str() + " " + target.str() + (noLeave ? " true" : " false") +
                       (third ? " true" : " false"));
    }
    std::shared_ptr<RoomInfo> roomInfo() const override { return info_; }
    // False plays the walk lock: the room does not let the user go unless the request asks to skip
    // this check.
    bool isRoomChangeAccepted() const override { return accepted; }
    bool sendNoLeave() const override { return sendNoLeave_; }
    void setSendNoLeave(bool v) override {
        sendNoLeave_ = v;
        log_.push_back("setSendNoLeave " + info_->isrn().str() + (v ? " true" : " false"));
    }
    void addAvatar(std::shared_ptr<IWorldBaseAvatar>) override { log_.push_back("addAvatar " + info_->isrn().str()); }
    void enable() override { log_.push_back("enable " + info_->isrn().str()); }
    void disable() override { log_.push_back("disable " + info_->isrn().str()); }
    std::shared_ptr<World2RoomImpl> room() const override { return room_; }
    std::shared_ptr<ArrayCollection> roomUserProfileIds() const override { return ids_; }
    bool leftBlacklisted() const override { return blacklisted; }
    void setTargetRoom(Text isrn) override {
        log_.push_back("setTargetRoom " + info_->isrn().str() + " " + isrn.str());
    }
    void setLeaveCallback(LeaveCallback cb) override { leaveCallback_ = std::move(cb); }
    void suggestHelpAtHlo(Text isrn) override { log_.push_back("suggestHelpAtHlo " + isrn.str()); }

    bool accepted = true;
    bool blacklisted = false;
    std::shared_ptr<World2RoomImpl> room_;
    std::shared_ptr<ArrayCollection> ids_ = std::make_shared<ArrayCollection>();

private:
    Log& log_;
    std::shared_ptr<RoomInfo> info_;
    Text from_;
    bool networked_;
    bool sendNoLeave_ = false;
    LeaveCallback leaveCallback_;
};

// The local room's controller knows nothing of the server.
class FakeLocalController : public ControllerMediator, public IRoomController {
public:
    // Gets no room of origin, so its start line ends after the room id: "start local 1-666-0".
    FakeLocalController(Log& log, std::shared_ptr<RoomInfo> info) : log_(log), info_(std::move(info)) {}
    Text getMediatorName() const override { return Text("RoomController" + info_->isrn().str()); }
    void initialize() override { log_.push_back("start local " + info_->isrn().str()); }
    void dispose() override { log_.push_back("dispose " + info_->isrn().str()); }
    void leaveRoom(Text, bool, bool) override {}
    std::shared_ptr<RoomInfo> roomInfo() const override { return info_; }
    bool isRoomChangeAccepted() const override { return true; }
    bool sendNoLeave() const override { return false; }
    void setSendNoLeave(bool) override {}
    void addAvatar(std::shared_ptr<IWorldBaseAvatar>) override {}
    void enable() override { log_.push_back("enable " + info_->isrn().str()); }
    void disable() override { log_.push_back("disable " + info_->isrn().str()); }
    // Neither a room nor a list of users: callers have to cope with null from a local controller.
    std::shared_ptr<World2RoomImpl> room() const override { return nullptr; }
    std::shared_ptr<ArrayCollection> roomUserProfileIds() const override { return nullptr; }

private:
    Log& log_;
    std::shared_ptr<RoomInfo> info_;
};

class TestWorldController : public WorldController {
public:
    explicit TestWorldController(Log& log) : log_(log) {}
    // The latest networked controller for each room id. Entries stay after the controller is
    // disposed of, and a second entry into a room replaces the first, so a test should look the
    // controller up after entering.
    std::map<std::string, std::shared_ptr<FakeRoomController>> made;

protected:
    // The one place where the fakes come in; the rest of the world controller runs as it is. Local
    // controllers are not noted in the map above.
    std::shared_ptr<IRoomController> makeController(bool networked, std::shared_ptr<RoomInfo> info,
                                                    Text from) override {
        if (!networked) return std::make_shared<FakeLocalController>(log_, info);
        auto controller = std::make_shared<FakeRoomController>(log_, info, from, true);
        made[info->isrn().str()] = controller;
        return controller;
    }

private:
    Log& log_;
};

// A user room creation that keeps the responder of each request for the test to answer.
class RecordingCreation : public IWorld2RoomCreation {
public:
    explicit RecordingCreation(Log& log) : log_(log) {}
    // The request stays open until the test answers it through the kept responder, which lets the
    // state during a creation be checked. A new request overwrites the responder of the one
    // before.
    void createInitialUserRoom(std::shared_ptr<IResponder> responder, uint32_t slot) override {
        log_.push_back("createInitialUserRoom " + std::to_string(slot));
        last = std::move(responder);
    }
    void createRoomFromLineItem(std::shared_ptr<ILineItem>, std::shared_ptr<Array>,
                                std::shared_ptr<IResponder> responder, uint32_t slot, int32_t x, int32_t y) override {
        log_.push_back("createRoomFromLineItem " + std::to_string(slot) + " " + std::to_string(x) + " " +
                       std::to_string(y));
        last = std::move(responder);
    }
    void acceptRoom(std::shared_ptr<IResponder> responder, uint32_t slot, int32_t, int32_t) override {
        log_.push_back("acceptRoom " + std::to_string(slot));
        last = std::move(responder);
    }
    std::shared_ptr<IResponder> last;

private:
    Log& log_;
};

// Wraps code and text in a fault event, the form in which the handlers here expect a server fault.
// The code decides what happens: RoomNotFound on the own first room leads to its creation, others
// to a cancel.
Value fault(const char* code, const char* text = "fault text") {
    return Value(std::static_pointer_cast<Object>(
        std::make_shared<FaultEvent>(std::make_shared<platform::Fault>(Text(code), Text(text)), nullptr, nullptr)));
}

// The world controller in its context, on a manual clock, with every neighbour recording into
// `log`, the signed-on user kOwnId aged 20 and of level 5, and local stores in a folder of its own.
class WorldControllerTest : public testing::CoreTest {
public:
    // Sets up loop, class mappings, stores, user and neighbours, but not the world itself. That is
    // left to start(), because several tests need to change something before the world reads it.
    WorldControllerTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        // Switches off what would alter the outcome; the phone feature, for one, selects another
        // start room.
        auto& features = features::host();
        for (const char* f : {"mobile", "editor"}) features.disableFeature(f);
        // Process id and test name keep runs that go on side by side out of each other's folders.
        // Whatever an earlier run left there is deleted before the stores open it.
        dir =
            std::filesystem::temp_directory_path() / ("kalvo-world-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        stores = std::make_shared<LocalStores>(dir.string(), runtime.classes());
        app = std::make_shared<Application>(nullptr, std::map<std::string, std::string>{}, nullptr);
        app->setLocalStores(stores);
        globals = KalvoVMGlobals::create(app, nullptr, user);
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setAge(20);
        // An empty list and not null, as the privilege tests add to it directly.
        profile->setIntrinsicPrivileges(std::make_shared<ArrayCollection>());
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        // The compact profile is a second object beside the full one. The level of 5 is read from
        // here and the age of 20 from the full profile, which is why a pending compact profile
        // affects the level check and not the age check.
        auto own = std::make_shared<BaseProfileInfo>();
        own->setProfileId(static_cast<uint32_t>(kOwnId));
        own->setLevel(5);
        profiles->base[kOwnId] = own;
        // The contexts have to exist before the world's own is created, since the world registers
        // its names on the bus and may begin with a room request as it starts.
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<RpcMember>(log, rpc), messaging});
        facade->createContext(contexts::WorldBus, Text(), {}, {bus});
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        facade->createContext(contexts::ErrorManager, Text(), {}, {std::make_shared<sessiontest::ErrorManager>(log)});
        facade->createContext(contexts::ProfileManager, Text(), {}, {profiles});
        facade->createContext(contexts::HLOManager, Text(), {}, {std::make_shared<RecordingHlo>(log)});
        facade->createContext(contexts::Alert, Text(), {}, {std::make_shared<RecordingAlert>(log)});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {std::make_shared<sessiontest::TaskManager>(log)});
        facade->createContext(contexts::Billing, Text(), {}, {billing});
        facade->createContext(contexts::StageView, Text(), {}, {std::make_shared<RecordingStageView>(log)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        // Set on the class and not on one controller, so each fixture installs its own. The member
        // is read when a creation is asked for, not now.
        WorldController::setRoomCreationProvider([this] { return creation; });
    }
    ~WorldControllerTest() override {
        // Some tests delete the world's context themselves, so it is looked up first. The
        // controller goes before the folder does, and the overload with an error code keeps a
        // failed removal from throwing out of the destructor.
        if (world && manager().findLive(WorldController::CONTEXT))
            facade->deleteContext(Text(WorldController::CONTEXT));
        world.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Must run before the world's context is created, as the controller looks for the stored id
    // when it starts. flush() puts the value on disk, where it would be found by another store
    // object over the same folder.
    void storeClientId(const char* id) {
        auto store = stores->getLocal(WorldController::UCT_STORE, "/");
        store->set(WorldController::UCT_KEY, Value(Text(id)));
        store->flush();
    }
    // The world context with its controller, the client id already stored unless told otherwise.
    void start(bool withClientId = true) {
        // Without a stored id the first request would fetch one before asking for the room, and
        // most tests are not about that.
        if (withClientId) storeClientId("stored-uct");
        world = std::make_shared<TestWorldController>(log);
        facade->createContext(Text(WorldController::CONTEXT), Text(), {}, {world});
        // Lets work queued by the start finish, then empties the log, so that a test sees only
        // lines it caused itself.
        loop->runOnce();
        log.clear();
    }
    // The last remote call of that operation; fails the test when there is none.
    testing::RecordingRPCManager::Call* lastCall(const std::string& operation) {
        // Searches from the end, since an operation may have been called before in the same test.
        // The result points into the recorded list and is no copy.
        for (auto it = rpc->calls.rbegin(); it != rpc->calls.rend(); ++it)
            if (it->operation == operation) return &*it;
        ADD_FAILURE() << "no call of " << operation;
        return nullptr;
    }
    long callsOf(const std::string& operation) const {
        return std::count_if(rpc->calls.begin(), rpc->calls.end(),
                             [&](const auto& c) { return c.operation == operation; });
    }
    // Gives an empty string if nothing was asked; lastCall() has already marked the test as failed
    // by then.
    std::string askedRoom() {
        auto* call = lastCall("getRoomInfo");
        return call ? platform::toDisplayText(call->args.at(0)).str() : std::string();
    }
    // A room that passes all checks: a world room without owner, level, age or privilege demands,
    // in world 3. A test of a refusal changes just the field it is about. Both lists are empty
    // instead of null, so they can be read and filled.
    static std::shared_ptr<RoomInfo> info(const char* isrn, int32_t owner = 0) {
        auto i = std::make_shared<RoomInfo>();
        i->setIsrn(Text(isrn));
        i->setName(Text("Room"));
        i->setOwner(owner);
        i->setIsWorld2(true);
        i->setWorldId(3);
        i->setPrivileges(std::make_shared<ArrayCollection>());
        i->setRequiredPrivileges(std::make_shared<ArrayCollection>());
        return i;
    }
    // Runs the loop once after the answer, for steps that the handler puts off to the next turn.
    void answerRoomInfo(std::shared_ptr<RoomInfo> i) {
        auto* call = lastCall("getRoomInfo");
        ASSERT_TRUE(call);
        call->responder->result(Value(std::static_pointer_cast<Object>(i)));
        loop->runOnce();
    }
    // A whole change into the room: request, information, the controller's start and commit.
    void enter(const char* isrn, std::shared_ptr<RoomInfo> i = nullptr) {
        // Passes true to skip the walk lock. The fakes do not report progress, so
        // initiateRoomChange() and commitRoomChange() are called here in their place, in this
        // order.
        world->requestRoomChange(Text(isrn), true);
        answerRoomInfo(i ? i : info(isrn));
        world->initiateRoomChange();
        world->commitRoomChange();
        loop->runOnce();
    }
    // Reduces the history to room ids, in the order in which the controller keeps them.
    std::vector<std::string> history() {
        std::vector<std::string> out;
        for (const Value& v : world->getHistory()->items()) out.push_back(v.as<RoomInfo>()->isrn().str());
        return out;
    }

    // On a manual clock, timers of minutes cost nothing and can be tested to the millisecond.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 7);
    // Has to be declared before the recorders below: they take a reference to it when they are
    // initialized, and they are destroyed first.
    Log log;
    std::filesystem::path dir;
    std::shared_ptr<LocalStores> stores;
    std::shared_ptr<Application> app;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<KalvoVMGlobals> globals;
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<sessiontest::Messaging> messaging = std::make_shared<sessiontest::Messaging>(log);
    std::shared_ptr<RecordingBus> bus = std::make_shared<RecordingBus>(log);
    std::shared_ptr<RecordingGui> gui = std::make_shared<RecordingGui>(log);
    std::shared_ptr<Profiles> profiles = std::make_shared<Profiles>(log);
    std::shared_ptr<RecordingBilling> billing = std::make_shared<RecordingBilling>(log);
    std::shared_ptr<RecordingCreation> creation = std::make_shared<RecordingCreation>(log);
    std::shared_ptr<TestWorldController> world;
};

// --- entering and leaving rooms

TEST_F(WorldControllerTest, AnEnteredRoomIsAnnouncedCommittedAndLeftForTheNextWithItsControllerGone) {
    start();
    world->requestRoomChange(Text("1-3100-0"), true);
    EXPECT_EQ(askedRoom(), "1-3100-0");
    // The change counts as in progress from the request on, before any answer has arrived.
    EXPECT_TRUE(world->roomChangeInProgress());
    EXPECT_EQ(gui->status, "changing");
    answerRoomInfo(info("1-3100-0"));
    EXPECT_TRUE(has(log, "start 1-3100-0 from none"));
    // The first room: no room to announce as left, the world of the room is told.
    EXPECT_TRUE(has(log, "bus changeWorld 3"));
    // Announces the departure. On the first entry there is no room to depart from, hence no
    // changeRoom on the bus.
    world->initiateRoomChange();
    EXPECT_EQ(countOf(log, "bus changeRoom"), 0);
    bool firstEnter = false;
    // Subscribed before the commit, because the event is sent while the commit runs.
    auto sub = world->facade()->addEventListener(Text("firstRoomEnter"), [&](Event&) { firstEnter = true; });
    world->commitRoomChange();
    EXPECT_TRUE(firstEnter);
    EXPECT_EQ(world->currentIsrn(), "1-3100-0");
    EXPECT_FALSE(world->roomChangeInProgress());
    EXPECT_EQ(gui->status, "roomEntered");
    EXPECT_TRUE(has(log, "enable 1-3100-0"));
    EXPECT_TRUE(has(log, "showModuleLoader room change"));
    EXPECT_TRUE(world->firstRoomEntered());

    log.clear();
    record->setCurrentRoom(Text("1-3100-0"));
    world->requestRoomChange(Text("1-24-0"), true);
    answerRoomInfo(info("1-24-0"));
    EXPECT_TRUE(has(log, "start 1-24-0 from 1-3100-0"));
    // The new room lies in world 3 like the last one, and the bus is told of a world only when it
    // changes.
    EXPECT_FALSE(has(log, "bus changeWorld 3"));
    world->initiateRoomChange();
    EXPECT_TRUE(has(log, "bus changeRoom 1-3100-0 1-24-0"));
    EXPECT_TRUE(has(log, "disable 1-3100-0"));
    // Between initiate and commit the user is in no room: the old one is given up and the new one
    // not yet current. Questions about the current room have to allow for that.
    EXPECT_TRUE(world->currentIsrn().isNull());
    world->commitRoomChange();
    // The order counts: foreign clips are closed first, the old controller is told where the user
    // goes and is then disposed of, and the new room is enabled last. Enabling it earlier would
    // have two rooms active together.
    const Log expected{"closeWrappedExternalClips", "leaveRoom 1-3100-0 1-24-0 false true", "dispose 1-3100-0",
                       "enable 1-24-0"};
    auto at = std::find(log.begin(), log.end(), expected[0]);
    ASSERT_NE(at, log.end());
    // Compares four neighbouring lines, so another call slipping in between would fail as well.
    EXPECT_EQ(Log(at, at + 4), expected);
    EXPECT_FALSE(world->controllerOf("1-3100-0"));
    EXPECT_EQ(world->currentIsrn(), "1-24-0");
    // Only the first room that is not local starts the module loader.
    EXPECT_EQ(countOf(log, "showModuleLoader"), 0);
}

TEST_F(WorldControllerTest, HistoryKeepsOneEntryPerRoomNewestFirst) {
    start();
    enter("1-1-0");
    enter("1-2-0");
    enter("1-1-0");
    // Three entries but two rooms: coming back to 1-1-0 moves it to the front and removes its
    // older place.
    EXPECT_EQ(history(), (std::vector<std::string>{"1-1-0", "1-2-0"}));
    EXPECT_EQ(world->getHistory()->length(), 2u);
}

TEST_F(WorldControllerTest, RefusedRequestsChangeNothingAndShowNothing) {
    // Each row first brings the world into a state that forbids the request, then makes it. The
    // request must leave everything as the arrangement left it.
    struct Case {
        const char* name;
        std::function<void(WorldControllerTest&)> arrange;
        std::function<void(WorldController&)> request;
    };
    const std::vector<Case> cases{
        {"a request during a change", [](WorldControllerTest& t) { t.world->requestRoomChange(Text("1-2-0"), true); },
         [](WorldController& w) { w.requestRoomChange(Text("1-3-0"), true); }},
        {"the walk lock", [](WorldControllerTest& t) { t.world->made["1-1-0"]->accepted = false; },
         [](WorldController& w) { w.requestRoomChange(Text("1-3-0")); }},
        {"the current room without forceCycle", [](WorldControllerTest&) {},
         [](WorldController& w) { w.requestRoomChange(Text("1-1-0"), true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world left over from the previous row is taken down, as its context would clash with
        // the new one of the same name.
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        start();
        enter("1-1-0");
        c.arrange(*this);
        // The snapshot is taken after the arrangement, since the first row opens a change and so
        // alters calls, status and progress itself.
        const auto calls = rpc->calls.size();
        const Text status = gui->status;
        const bool inProgress = world->roomChangeInProgress();
        log.clear();
        c.request(*world);
        EXPECT_EQ(rpc->calls.size(), calls);
        EXPECT_EQ(gui->status, status);
        EXPECT_EQ(world->roomChangeInProgress(), inProgress);
        // Neither a status, nor the chooser, nor a text, nor a bus call (the help suggestion aside).
        for (const auto& line : log) EXPECT_EQ(line.rfind("hlo clear", 0), 0u) << line;
    }
    // The walk lock is skipped on request.
    world->made["1-1-0"]->accepted = false;
    // The second argument skips the walk lock, so the same controller that held the user back a
    // moment ago no longer does.
    world->requestRoomChange(Text("1-3-0"), true);
    EXPECT_EQ(askedRoom(), "1-3-0");
}

TEST_F(WorldControllerTest, UnsavedEditsShowTheReminderWhoseLeaveWithoutSavingReplaysTheRequest) {
    start();
    enter("1-1-0");
    auto room = std::make_shared<World2RoomImpl>();
    // Unsaved edits hold the request back even though it skips the walk lock; the two checks are
    // separate.
    room->setHasChanges(true);
    world->made["1-1-0"]->room_ = room;
    const auto calls = callsOf("getRoomInfo");
    world->requestRoomChange(Text("1-5-0"), true);
    EXPECT_EQ(callsOf("getRoomInfo"), calls);
    ASSERT_TRUE(room->saveReminder());
    // The request is only kept, not begun. If it counted as a change in progress, its replay later
    // would be refused.
    EXPECT_FALSE(world->roomChangeInProgress());
    // A second request while the reminder is open shows no second one.
    auto first = room->saveReminder();
    world->requestRoomChange(Text("1-5-0"), true);
    EXPECT_EQ(room->saveReminder(), first);
    // Leaving without saving: the room is without changes, the kept request runs and passes.
    first->dispatchEvent(std::make_shared<Event>(Text(RoomSaveReminder::LEAVE_DIALOG_NO_SAVE)));
    // The replay is deferred: the dialog's event returns first, and the request runs on the next
    // turn of the loop.
    loop->runOnce();
    EXPECT_EQ(askedRoom(), "1-5-0");
    EXPECT_TRUE(world->roomChangeInProgress());
}

TEST_F(WorldControllerTest, ACancelRestoresTheRoomLeftOrOpensTheChooserWhenThereIsNone) {
    struct Case {
        bool hadRoom;
        bool doNotShowChooser;
        bool chooser;
    };
    // The chooser opens in one combination only: no room to return to and no wish to suppress it.
    // With a room to return to, the flag makes no difference worth a row.
    for (const Case c : {Case{true, false, false}, Case{false, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "hadRoom " << c.hadRoom << " doNotShowChooser " << c.doNotShowChooser);
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        start();
        if (c.hadRoom) enter("1-1-0");
        world->requestRoomChange(Text("1-2-0"), true);
        answerRoomInfo(info("1-2-0"));
        world->initiateRoomChange();
        // Cleared after the departure, which had disabled the old room already. The disable and
        // enable checked below are therefore both written by the cancel.
        log.clear();
        world->cancelRoomChange(Text("1-2-0"), c.doNotShowChooser);
        EXPECT_EQ(has(log, "chooser"), c.chooser);
        EXPECT_TRUE(has(log, "dispose 1-2-0"));
        EXPECT_FALSE(world->controllerOf("1-2-0"));
        EXPECT_TRUE(has(log, "bus roomChangeCanceled 1-2-0"));
        EXPECT_EQ(gui->status, "roomEntered");
        EXPECT_FALSE(world->roomChangeInProgress());
        if (c.hadRoom) {
            EXPECT_EQ(world->currentIsrn(), "1-1-0");
            // If the disable line were missing, the iterator would stand at the end and the
            // comparison would fail, so both presence and order are covered.
            const auto disable = std::find(log.begin(), log.end(), "disable 1-1-0");
            const auto enable = std::find(log.begin(), log.end(), "enable 1-1-0");
            EXPECT_TRUE(disable < enable && enable != log.end());
        } else {
            EXPECT_TRUE(world->currentIsrn().isNull());
        }
    }
}

TEST_F(WorldControllerTest, InformationForTheCurrentRoomCancelsWithoutChooserOrControllerChange) {
    start();
    enter("1-1-0");
    // Asks for another room, yet the answer names the current one, as can happen when the server
    // redirects. No new controller may be made then, since it would meet the live one of the same
    // room.
    world->requestRoomChange(Text("1-2-0"), true);
    log.clear();
    // The server names the room the user stands in.
    answerRoomInfo(info("1-1-0"));
    EXPECT_FALSE(world->roomChangeInProgress());
    EXPECT_EQ(world->currentIsrn(), "1-1-0");
    EXPECT_TRUE(has(log, "bus roomChangeCanceled 1-1-0"));
    EXPECT_EQ(countOf(log, "chooser"), 0);
    for (const char* untouched : {"dispose", "disable", "enable", "start"}) EXPECT_EQ(countOf(log, untouched), 0);
}

TEST_F(WorldControllerTest, ABlacklistedLeaveLetsTheCurrentRoomBeEnteredAgainOnceTheOldControllerHasLeft) {
    start();
    enter("1-1-0");
    // Normally a request for the current room is refused. After a blacklisted leave it has to be
    // possible, as the user has to get in again through a new controller.
    world->made["1-1-0"]->blacklisted = true;
    log.clear();
    const auto calls = callsOf("getRoomInfo");
    // The last argument marks the reconnect after such a leave; the status then reads
    // "reconnecting" and not "changing".
    world->requestRoomChange(Text("1-1-0"), true, false, false, true);
    EXPECT_EQ(gui->status, "reconnecting");
    EXPECT_TRUE(has(log, "setSendNoLeave 1-1-0 false"));
    EXPECT_TRUE(has(log, "setTargetRoom 1-1-0 1-1-0"));
    // The removed controller called its leave callback: the information is asked for then.
    EXPECT_TRUE(has(log, "dispose 1-1-0"));
    // Exactly one more call, made from the leave callback. Asked any earlier, the answer could
    // find the old controller still in place.
    EXPECT_EQ(callsOf("getRoomInfo"), calls + 1);
    EXPECT_EQ(askedRoom(), "1-1-0");
    answerRoomInfo(info("1-1-0"));
    EXPECT_TRUE(has(log, "start 1-1-0 from none"));
}

TEST_F(WorldControllerTest, ACloneInstanceLeftIsReusedAndOneThatFailsIsForgotten) {
    start();
    // The last part is the instance: 1-3100-0-2 is copy 2 of the template 1-3100-0. Once it has
    // been left, the mapping from template to copy is kept.
    enter("1-3100-0-2");
    enter("1-5-0");
    EXPECT_EQ(world->isrnCloneMappings().at("1-3100-0").instance, "1-3100-0-2");
    // One second later the copy is still remembered, so a request for the template asks for the
    // copy the user was in.
    loop->advance(1000);
    world->requestRoomChange(Text("1-3100-0"), true);
    EXPECT_EQ(askedRoom(), "1-3100-0-2");
    // Stands for a copy that could not be entered. Its mapping has to go, or each further request
    // for the template would lead to the same dead end.
    world->cancelRoomChange(Text("1-3100-0-2"), true);
    EXPECT_EQ(world->isrnCloneMappings().count("1-3100-0"), 0u);
    world->requestRoomChange(Text("1-3100-0"), true);
    EXPECT_EQ(askedRoom(), "1-3100-0");
}

TEST_F(WorldControllerTest, RequestsAreRewrittenBeforeTheInformationIsAskedFor) {
    start();
    // The own profile names room 3 as the user's room, so a request for the own room 0 is turned
    // into 0-42-3.
    profile->setIsrn(Text("0-42-3"));
    struct Case {
        const char* requested;
        bool isId;
        const char* asked;
    };
    // Traced row by row: the fixed id 0-834417-0 becomes a public one, the own room 0 becomes the
    // one from the profile, text after a blank is cut off, a complete id stays as it is, and a
    // bare number 5 becomes that user's room 0-5-0.
    for (const Case c :
         {Case{"0-834417-0", true, "1-834417-0"}, Case{"0-42-0", true, "0-42-3"}, Case{"1-7-0 extra", true, "1-7-0"},
          Case{"0-5-1", false, "0-5-1"}, Case{"5", false, "0-5-0"}}) {
        SCOPED_TRACE(c.requested);
        world->enterRoomByIdOrSku(Text(c.requested), c.isId, true, false, false, false, false);
        EXPECT_EQ(askedRoom(), c.asked);
        // Ends the change that was opened, or the next row would be refused as a request during a
        // change.
        world->cancelRoomChange(Text(c.asked), true);
    }
    // An own room's activity notice goes when the room is asked for.
    EXPECT_TRUE(has(log, "removeNotificationEnvelope ROOM_ACTIVITY0-42-3"));
    // Nothing to enter: a text for developers, nothing else.
    log.clear();
    world->requestRoomChange(Text(""), true);
    // Compares the entire log, which rules out a status, a bus call or a chooser along with the
    // error text.
    EXPECT_EQ(log, (Log{"hlo clear ", "showErrorText 500 this link has no target"}));
}

// --- access checks

TEST_F(WorldControllerTest, AccessChecksRunInOrderAndTheFirstRefusalDecides) {
    // Each row spoils an otherwise open room in one or two ways. Rows with two obstacles show the
    // order of the checks: level, then age, then privileges.
    struct Case {
        const char* name;
        std::function<void(RoomInfo&, WorldControllerTest&)> arrange;
        std::vector<std::string> expected;  // lines that must be there
        bool entered;
    };
    const std::vector<Case> cases{
        {"level too low",
         [](RoomInfo& i, WorldControllerTest&) { i.setRequiredLevel(9); },
         {"chooser world levelTooLow 9", "bus roomChangeCanceled 1-2-0"},
         false},
        {"level while the own profile is pending",
         [](RoomInfo& i, WorldControllerTest& t) {
             // A level that cannot be read yet does not keep the user out: the room asks for 9,
             // the profile is pending, and the entry goes ahead.
             i.setRequiredLevel(9);
             t.profiles->pending = true;
         },
         {},
         true},
        {"level before age",
         [](RoomInfo& i, WorldControllerTest&) {
             i.setRequiredLevel(9);
             i.setMinAge(30);
         },
         {"chooser world levelTooLow 9"},
         false},
        {"too young", [](RoomInfo& i, WorldControllerTest&) { i.setMinAge(21); }, {"chooser world toYoung"}, false},
        {"too old", [](RoomInfo& i, WorldControllerTest&) { i.setMaxAge(19); }, {"chooser world toOld"}, false},
        {"age overridden in the room",
         [](RoomInfo& i, WorldControllerTest&) {
             // The room itself grants this privilege, so it applies there although the user's own
             // list is empty.
             i.setMinAge(21);
             i.setPrivileges(privileges({"OVERRIDE_AGE_RESTRICTIONS"}));
         },
         {},
         true},
        {"age before privileges",
         [](RoomInfo& i, WorldControllerTest&) {
             // Both the age of 20 and the missing privilege would refuse; the age comes first, and
             // its message is the one shown.
             i.setMinAge(21);
             i.setRequiredPrivileges(texts({"USE_VIP_CONTENT"}));
         },
         {"chooser world toYoung"},
         false},
        {"VIP",
         [](RoomInfo& i, WorldControllerTest&) { i.setRequiredPrivileges(texts({"USE_VIP_CONTENT"})); },
         {"chooser world RoomRestrictionVIP"},
         false},
        {"premium",
         [](RoomInfo& i, WorldControllerTest&) { i.setRequiredPrivileges(texts({"USEPREMIUMCONTENT"})); },
         {"showBillingScreen"},
         false},
        {"another privilege",
         [](RoomInfo& i, WorldControllerTest&) { i.setRequiredPrivileges(texts({"SOMETHING_ELSE"})); },
         {"showErrorText 10 "},
         false},
        {"the first missing privilege decides",
         [](RoomInfo& i, WorldControllerTest& t) {
             // The user holds the first privilege on the list, so the second is the first one
             // missing and decides about the message. Without this line the VIP text would appear.
             t.profile->intrinsicPrivileges()->addItem(
                 Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text("USE_VIP_CONTENT")))));
             i.setRequiredPrivileges(texts({"USE_VIP_CONTENT", "SOMETHING_ELSE"}));
         },
         {"showErrorText 10 "},
         false},
        {"barriers overridden",
         [](RoomInfo& i, WorldControllerTest& t) {
             // This privilege of the user lifts all the barriers set here, the age of 30 as well
             // as the VIP demand.
             t.profile->intrinsicPrivileges()->addItem(
                 Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text("OVERRIDE_BARRIERS")))));
             i.setMinAge(30);
             i.setRequiredPrivileges(texts({"USE_VIP_CONTENT"}));
         },
         {},
         true},
        {"neither local nor a world room",
         [](RoomInfo& i, WorldControllerTest&) { i.setIsWorld2(false); },
         {"bus roomChangeCanceled 1-2-0", "chooser"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        // The fixture lives through all rows, so what one of them changed in the profile or the
        // cache has to be undone for the next.
        profiles->pending = false;
        profile->setIntrinsicPrivileges(std::make_shared<ArrayCollection>());
        start();
        auto i = info("1-2-0");
        c.arrange(*i, *this);
        world->requestRoomChange(Text("1-2-0"), true);
        answerRoomInfo(i);
        // Looks for the start of a line, since some of the expected texts, such as "showErrorText
        // 10 ", are followed by further words.
        for (const auto& line : c.expected)
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
                return l.rfind(line, 0) == 0;
            })) << line;
        EXPECT_EQ(has(log, "start 1-2-0 from none"), c.entered);
        // A refusal ends the change, while an accepted room keeps it open until the commit.
        EXPECT_EQ(world->roomChangeInProgress(), c.entered);
        // Exactly one refusal is shown.
        EXPECT_LE(countOf(log, "chooser world") + countOf(log, "showErrorText 10") + countOf(log, "showBillingScreen"),
                  1);
    }
}

TEST_F(WorldControllerTest, APremiumRoomOpensBillingWhoseChargeRequestsTheRoomAgain) {
    start();
    auto i = info("1-2-0");
    i->setRequiredPrivileges(texts({"USEPREMIUMCONTENT"}));
    world->requestRoomChange(Text("1-2-0"), true);
    answerRoomInfo(i);
    ASSERT_TRUE(billing->onCharge && billing->onClose);
    // The change is ended before the user decides about paying. Otherwise the request made after
    // the charge would be refused as a second one.
    EXPECT_FALSE(world->roomChangeInProgress());
    // Closed without a room to go back to: the chooser.
    log.clear();
    billing->onClose->call({});
    EXPECT_TRUE(has(log, "chooser"));
    const auto calls = callsOf("getRoomInfo");
    // The room to enter is kept by the charge callback itself, so it works even after the close
    // callback has run.
    billing->onCharge->call({});
    EXPECT_EQ(callsOf("getRoomInfo"), calls + 1);
    EXPECT_EQ(askedRoom(), "1-2-0");
}

TEST_F(WorldControllerTest, AnotherUsersAdultRoomWaitsForConfirmationAndAnOwnOneDoesNot) {
    start();
    // Owner 7 against the signed-on user 42 is what makes the warning appear; the last part of the
    // test uses the same setting with the user as owner.
    auto adult = info("0-7-0", 7);
    adult->setAdultContent(true);
    world->requestRoomChange(Text("0-7-0"), true);
    answerRoomInfo(adult);
    auto layer = world->adultWarningLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->infoType(), ConfirmAdultWarningInfoLayer::INFO_TYPE_CONFIRM);
    EXPECT_EQ(layer->isrn(), "0-7-0");
    // The layer holds the very object from the answer, so the confirmation can go on with it.
    EXPECT_EQ(layer->roomInfo(), adult);
    EXPECT_EQ(gui->modals.size(), 1u);
    // No controller is made while the question is open, though the change remains in progress.
    EXPECT_FALSE(has(log, "start 0-7-0 from none"));
    layer->dispatchEvent(std::make_shared<Event>(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM)));
    EXPECT_TRUE(has(log, "start 0-7-0 from none"));
    EXPECT_TRUE(gui->modals.empty());
    EXPECT_FALSE(world->adultWarningLayer());

    // Cancelled on the very first entry: the chooser, as there is no room to go back to.
    facade->deleteContext(Text(WorldController::CONTEXT));
    start();
    world->requestRoomChange(Text("0-7-0"), true);
    answerRoomInfo(adult);
    // Declining counts as a cancel with no room behind it, so the chooser has to open and the
    // dialog has to go.
    world->adultWarningLayer()->dispatchEvent(
        std::make_shared<Event>(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CANCEL)));
    EXPECT_TRUE(has(log, "chooser"));
    EXPECT_FALSE(world->roomChangeInProgress());
    EXPECT_TRUE(gui->modals.empty());

    // The user's own adult room.
    facade->deleteContext(Text(WorldController::CONTEXT));
    start();
    auto own = info("0-42-1", kOwnId);
    own->setAdultContent(true);
    world->requestRoomChange(Text("0-42-1"), true);
    answerRoomInfo(own);
    EXPECT_FALSE(world->adultWarningLayer());
    EXPECT_TRUE(has(log, "start 0-42-1 from none"));
}

TEST_F(WorldControllerTest, RoomInformationFaultsOpenTheChooserOrTheOwnersStageView) {
    start();
    world->requestRoomChange(Text("1-2-0"), true);
    // A public room has no owner to visit instead, so the fault leads to the chooser, along with
    // the debug text.
    lastCall("getRoomInfo")->responder->fault(fault("IllegalState.Whatever", "gone"));
    EXPECT_TRUE(has(log, "showErrorText 500 SHOW_DEBUG_INFO\ngone"));
    EXPECT_TRUE(has(log, "bus roomChangeCanceled 1-2-0"));
    EXPECT_GE(countOf(log, "chooser"), 1);
    log.clear();
    world->requestRoomChange(Text("0-77-2"), true);
    lastCall("getRoomInfo")->responder->fault(fault("IllegalState.Whatever"));
    // The stage view of owner 77, taken from the id 0-77-2, opens on the next turn of the loop and
    // not within the fault handler.
    loop->runOnce();
    EXPECT_TRUE(has(log, "hlo clear 0-77-2"));
    EXPECT_TRUE(has(log, "openStageView 77"));
}

// --- damaged answers and failing steps

bool logged(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A room id ending in more digits than any number holds names no room: the change is cancelled
// with a warning, back to the room the user was in or to the chooser, and the next request goes
// through.
TEST_F(WorldControllerTest, RoomInformationWithUnreadableDigitsCancelsTheChangeAndTheNextRequestGoesThrough) {
    auto target = std::make_shared<testing::RecordingTarget>();
    // The logger is shared by the process, so the target is taken off again at the end of the
    // test; left in place, it would go on collecting from later tests.
    platform::Log::instance().addTarget(target);
    // Twenty-five digits are more than a 64-bit integer can hold, which has at most 20, so reading
    // the instance number has to fail and must not wrap around.
    const std::string damaged = "1-3100-0-" + std::string(25, '7');
    for (const bool hadRoom : {false, true}) {
        SCOPED_TRACE(hadRoom ? "from a room" : "the first room");
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        start();
        if (hadRoom) enter("1-1-0");
        log.clear();
        target->lines.clear();
        world->requestRoomChange(Text("1-3100-0"), true);
        answerRoomInfo(info(damaged.c_str()));
        EXPECT_FALSE(world->roomChangeInProgress());
        // The cancel names the room that was requested, not the damaged id from the answer.
        EXPECT_TRUE(has(log, "bus roomChangeCanceled 1-3100-0"));
        EXPECT_EQ(countOf(log, "start "), 0);
        // One flag decides both: with a room behind the user that room stays current and no
        // chooser opens, without one it is the other way round.
        EXPECT_EQ(has(log, "chooser"), !hadRoom);
        EXPECT_EQ(world->currentIsrn().isNull(), !hadRoom);
        EXPECT_TRUE(logged(target->lines, "names the room " + damaged + ", whose numbers cannot be read"));
        world->requestRoomChange(Text("1-5-0"), true);
        EXPECT_EQ(askedRoom(), "1-5-0");
        answerRoomInfo(info("1-5-0"));
        // The follow-up entry shows that nothing of the failed change is left, the room of origin
        // included.
        EXPECT_TRUE(has(log, std::string("start 1-5-0 from ") + (hadRoom ? "1-1-0" : "none")));
    }
    platform::Log::instance().removeTarget(*target);
}

// A clone is named after its template with its instance number plus one, up to the largest
// instance a number holds.
TEST_F(WorldControllerTest, ACloneIsNamedAfterItsTemplateWithTheNextInstanceNumber) {
    start();
    // The second value is the largest signed 64-bit number. One more does not fit into that type,
    // so adding before converting to a wider or unsigned type would overflow; the expected name
    // shows the correct sum.
    const std::pair<std::string, std::string> cases[] = {{"4", "5"}, {"9223372036854775807", "9223372036854775808"}};
    for (const auto& [instance, shown] : cases) {
        const std::string isrn = "1-3100-0-" + instance;
        world->requestRoomChange(Text(isrn), true);
        auto clone = info(isrn.c_str());
        // %2$s takes the second argument of the format, which is where the instance number is
        // passed. Instance 4 gives "Beach 5".
        clone->setTemplateName(Text("Beach %2$s"));
        answerRoomInfo(clone);
        EXPECT_EQ(clone->name().str(), "Beach " + shown);
        EXPECT_TRUE(has(log, "start " + isrn + " from none"));
        // The change is still open after the controller has started, so it is ended for the next
        // row.
        world->cancelRoomChange(Text(isrn), true);
    }
}

// An error escaping a step of a change (an answer's handler, a dialog's button, the entry, even
// the cancel itself) ends the change with an error line, so the next request goes through.
TEST_F(WorldControllerTest, AnErrorEscapingAStepEndsTheChangeAndTheNextRequestGoesThrough) {
    auto target = std::make_shared<testing::RecordingTarget>();
    platform::Log::instance().addTarget(target);
    // Names the neighbour calls that will throw and the steps that lead up to them. The expected
    // line tells in which step the error was caught.
    struct Case {
        const char* name;
        std::vector<std::pair<Failing*, std::string>> failing;
        const char* room;
        std::function<void()> carry;  // takes the change to the failing step
        std::string line;             // the error line
    };
    // The lambdas take the fixture by reference and so work on the world that start() makes for
    // their row, which does not exist yet at this point.
    const std::vector<Case> cases = {
        {"the information's handler",
         {{&bus->failing, "changeWorld"}},
         "1-2-0",
         [&] { answerRoomInfo(info("1-2-0")); },
         "room change to 1-2-0 failed in the room information, cancelled: changeWorld failed"},
        {"the adult warning",
         {{&gui->failing, "removeModalDialog"}},
         "0-7-0",
         [&] {
             // The confirmation handler removes the dialog before it goes on, so a failing removal
             // interrupts the change between the user's consent and the start of the room.
             auto adult = info("0-7-0", 7);
             adult->setAdultContent(true);
             answerRoomInfo(adult);
             world->adultWarningLayer()->dispatchEvent(
                 std::make_shared<Event>(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM)));
         },
         "room change to 0-7-0 failed in the adult warning's confirmation, cancelled: removeModalDialog failed"},
        {"the entry",
         {{&gui->failing, "closeWrappedExternalClips"}},
         "1-2-0",
         [&] {
             // Here the change has got as far as the commit. The failing call is the first step of
             // that, before the new room has become current.
             answerRoomInfo(info("1-2-0"));
             world->initiateRoomChange();
             world->commitRoomChange();
         },
         "room change to 1-2-0 failed in the room's entry, cancelled: closeWrappedExternalClips failed"},
        {"the cancel",
         {{&bus->failing, "changeWorld"}, {&bus->failing, "roomChangeCanceled"}},
         "1-2-0",
         [&] { answerRoomInfo(info("1-2-0")); },
         "cancelling the room change to 1-2-0 failed, the change is ended: roomChangeCanceled failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        start();
        target->lines.clear();
        // Set after the start, so that the world comes up undisturbed and the failure hits the
        // step under test.
        for (const auto& [neighbour, call] : c.failing) neighbour->names.insert(call);
        world->requestRoomChange(Text(c.room), true);
        c.carry();
        EXPECT_FALSE(world->roomChangeInProgress());
        // Holds even in the row where this call itself throws, as the recorder logs before it
        // fails.
        EXPECT_TRUE(has(log, std::string("bus roomChangeCanceled ") + c.room));
        EXPECT_TRUE(logged(target->lines, c.line)) << (target->lines.empty() ? "" : target->lines.back());
        // Repairs the neighbours before the next request, which shall prove that the controller
        // has recovered and not that it bears further errors.
        for (const auto& [neighbour, call] : c.failing) neighbour->names.clear();
        log.clear();
        world->requestRoomChange(Text("1-5-0"), true);
        EXPECT_EQ(askedRoom(), "1-5-0");
        answerRoomInfo(info("1-5-0"));
        // "from none" also after the failed entry: a room whose commit broke off does not count as
        // one the user was in.
        EXPECT_TRUE(has(log, "start 1-5-0 from none"));
    }
    platform::Log::instance().removeTarget(*target);
}

// --- the own first room

TEST_F(WorldControllerTest, AMissingOwnFirstRoomIsCreatedThenAskedForAgainAndAFailedCreationCancels) {
    start();
    world->requestRoomChange(Text("0-42-0"), true);
    // For the own first room this code means that it has not been made yet, not that the request
    // was wrong, so the change stays open while it is created.
    lastCall("getRoomInfo")->responder->fault(fault("IllegalState.RoomNotFound"));
    ASSERT_TRUE(has(log, "createInitialUserRoom 0"));
    EXPECT_TRUE(world->roomChangeInProgress());
    const auto calls = callsOf("getRoomInfo");
    // The value of the answer does not matter: the room asked for again is the one requested,
    // 0-42-0.
    creation->last->result(Value(Text("made")));
    EXPECT_EQ(callsOf("getRoomInfo"), calls + 1);
    EXPECT_EQ(askedRoom(), "0-42-0");

    // The room is reported missing a second time, which leads to another creation. When that fails
    // too, the change is cancelled, so there is no endless loop of asking and creating.
    lastCall("getRoomInfo")->responder->fault(fault("IllegalState.RoomNotFound"));
    log.clear();
    creation->last->fault(fault("IllegalState.RoomCreationFailed"));
    EXPECT_FALSE(world->roomChangeInProgress());
    EXPECT_EQ(gui->status, "roomEntered");
    EXPECT_TRUE(has(log, "bus roomChangeCanceled 0-42-0"));
    EXPECT_TRUE(has(log, "chooser"));
}

TEST_F(WorldControllerTest, CreateAndJoinUserRoomEntersTheNewRoomOrEndsTheChangeOnAFault) {
    start();
    // An item the user no longer owns: nothing at all.
    auto item = std::make_shared<LineItem>();
    // The check comes before anything is opened, which is why the log has to stay empty and no
    // change may begin.
    item->setInPossession(false);
    world->createAndJoinUserRoom(item, nullptr, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(world->roomChangeInProgress());

    item->setInPossession(true);
    // Slot 1 and position 3, 4 are passed through to the creation. The change opens now, before
    // the room exists, so other requests are refused in the meantime.
    world->createAndJoinUserRoom(item, makeArray(), 1, 3, 4);
    EXPECT_TRUE(has(log, "createRoomFromLineItem 1 3 4"));
    EXPECT_TRUE(world->roomChangeInProgress());
    EXPECT_EQ(gui->status, "changing");
    // A creation can answer with a room description or with a mere id. The description is also
    // handed to the stage view, which then lists the new room; the id further below only leads
    // into the room.
    auto created = std::make_shared<LayoutedPlainRoomDescription>();
    created->setIsrn(Text("0-42-1"));
    created->setSku(Text("ROOM_SKU"));
    created->setRoomBasePath(Text("/User/000/000/042/1"));
    creation->last->result(Value(std::static_pointer_cast<Object>(created)));
    EXPECT_EQ(askedRoom(), "0-42-1");
    EXPECT_TRUE(has(log, "addRoomDescription 0-42-1"));

    // A room the user already has is entered without the stage view.
    world->cancelRoomChange(Text("0-42-1"), true);
    log.clear();
    // Without an item there is nothing to build from, so the creation of an initial room is asked
    // for instead, in the given slot.
    world->createAndJoinUserRoom(nullptr, nullptr, 0);
    EXPECT_TRUE(has(log, "createInitialUserRoom 0"));
    creation->last->result(Value(Text("0-42-0")));
    EXPECT_EQ(askedRoom(), "0-42-0");
    EXPECT_EQ(countOf(log, "addRoomDescription"), 0);

    // A failed creation ends the change it opened.
    world->cancelRoomChange(Text("0-42-0"), true);
    world->createAndJoinUserRoom(nullptr, nullptr, 2);
    // The change was opened by the creation and not by a request, so its fault has to close it and
    // reset the status.
    creation->last->fault(fault("IllegalState.RoomCreationFailed"));
    EXPECT_FALSE(world->roomChangeInProgress());
    EXPECT_EQ(gui->status, "roomEntered");
}

TEST_F(WorldControllerTest, AcceptingAUserRoomHandsTheAnswersToTheCallersCallbacks) {
    start();
    Log answers;
    auto onResult = std::make_shared<Function>([&](Args a) {
        answers.push_back("result " + platform::toDisplayText(a.empty() ? Value() : a[0]).str());
        return Value();
    });
    auto onFault = std::make_shared<Function>([&](Args) {
        answers.push_back("fault");
        return Value();
    });
    auto onStarted = std::make_shared<Function>([&](Args) {
        answers.push_back("started");
        return Value();
    });
    // Accepting a room hands everything to the three callbacks and opens no change of its own;
    // whether to enter is up to the caller.
    world->acceptUserRoom(3, 0, 0, true, onStarted, onResult, onFault);
    EXPECT_TRUE(has(log, "acceptRoom 3"));
    // Both outcomes are sent through one responder to see each callback connected. The start
    // callback has run before either.
    creation->last->result(Value(Text("0-42-3")));
    creation->last->fault(Value());
    EXPECT_EQ(answers, (Log{"started", "result 0-42-3", "fault"}));
    EXPECT_FALSE(world->roomChangeInProgress());
}

// --- the room-entered notice

TEST_F(WorldControllerTest, EnteringAnotherUsersEmptyRoomTellsItsOwnerOnce) {
    struct Case {
        const char* isrn;
        int32_t users;
        bool notice;
    };
    // The notice needs another user's room with nobody in it. The rows after the first break this
    // one at a time: two users inside, the own room, a public room.
    for (const Case c :
         {Case{"0-77-1", 0, true}, Case{"0-77-1", 2, false}, Case{"0-42-1", 0, false}, Case{"1-77-0", 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.isrn << " users " << c.users);
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        messaging->sent.clear();
        start();
        // For "0-77-1" the rest after two characters is "77-1", and stoi stops at the dash, giving
        // owner 77. Public rooms get owner 0.
        auto i = info(c.isrn, c.isrn[0] == '0' ? std::stoi(std::string(c.isrn).substr(2)) : 0);
        i->setTotalUserCount(c.users);
        enter(c.isrn, i);
        // The count is asserted before the message is looked at, since sent[0] would be out of
        // range without one.
        ASSERT_EQ(messaging->sent.size(), c.notice ? 1u : 0u);
        if (!c.notice) continue;
        EXPECT_TRUE(
            has(log, "sendToUser 77 com.kalvo.service.notification.UserRoomEnteredMessage UserRoomEnteredMessage"));
        auto body = messaging->sent[0]->body.as<UserRoomEnteredMessage>();
        ASSERT_TRUE(body);
        // The sender is the visitor, not the owner to whom the message goes.
        EXPECT_EQ(body->senderId(), kOwnId);
        EXPECT_EQ(body->isrn(), c.isrn);
    }
}

TEST_F(WorldControllerTest, EnteringTheOwnFirstRoomCompletesItsTask) {
    start();
    // Room 0 of the own number is the first room; the task is completed by entering it.
    enter("0-42-0", info("0-42-0", kOwnId));
    EXPECT_TRUE(has(log, "taskCompleted triggerEnterOwnRoom"));
}

// --- services: client id, content gate, alert sync, start room

TEST_F(WorldControllerTest, WithoutAStoredClientIdTheFirstRequestFetchesOneStoresItAndALaterStartFetchesNone) {
    start(false);
    EXPECT_TRUE(world->needUCT());
    world->requestRoomChange(Text("1-1-0"), true);
    // Waiting for the id does not count as a change, so the second request is accepted. It
    // replaces the kept target and sends a fetch of its own.
    world->requestRoomChange(Text("1-2-0"), true);
    EXPECT_EQ(callsOf("getNewUCT"), 2);
    EXPECT_EQ(callsOf("getRoomInfo"), 0);
    // Answers the earlier fetch, but the later target is used: what is kept is one target and not
    // one for each fetch.
    rpc->calls[0].responder->result(Value(Text("new-uct")));
    EXPECT_EQ(world->uct(), "new-uct");
    EXPECT_EQ(Mapping::getInstance().assignedUCT, "new-uct");
    EXPECT_FALSE(world->needUCT());
    // The kept target is the later one.
    EXPECT_EQ(askedRoom(), "1-2-0");
    // The second answer finds no target left: a text for developers only.
    log.clear();
    // The id from the later answer replaces the first one, also in the store, as the restart below
    // reads "other-uct". The target has been used up by then.
    rpc->calls[1].responder->result(Value(Text("other-uct")));
    EXPECT_TRUE(has(log, "showErrorText 500 this link has no target"));

    // The next start of the client reads the stored id from the database.
    facade->deleteContext(Text(WorldController::CONTEXT));
    // New store objects over the same folder, so the id can come only from what was written to
    // disk and not from memory.
    stores = std::make_shared<LocalStores>(dir.string(), runtime.classes());
    app->setLocalStores(stores);
    rpc->calls.clear();
    world = std::make_shared<TestWorldController>(log);
    facade->createContext(Text(WorldController::CONTEXT), Text(), {}, {world});
    EXPECT_FALSE(world->needUCT());
    EXPECT_EQ(world->uct(), "other-uct");
    world->requestRoomChange(Text("1-1-0"), true);
    // The stored id is enough; the room is asked for without a detour.
    EXPECT_EQ(callsOf("getNewUCT"), 0);
    EXPECT_EQ(askedRoom(), "1-1-0");
}

TEST_F(WorldControllerTest, AFailedClientIdRequestLetsTheRoomChangeGoOnWithoutOne) {
    start(false);
    world->requestRoomChange(Text("1-1-0"), true);
    lastCall("getNewUCT")->responder->fault(fault("Server.Error"));
    EXPECT_TRUE(world->uct().isNull());
    // No id and yet none needed: after a failure the controller does not try again with the next
    // request, which would hold up each room change.
    EXPECT_FALSE(world->needUCT());
    EXPECT_EQ(askedRoom(), "1-1-0");
}

TEST_F(WorldControllerTest, RequestsBeforeTheWorldStartedWaitAndOnlyTheLastIsCarriedOut) {
    storeClientId("stored-uct");
    // The controller exists but has no context yet, so the requests below meet a world that has
    // not started.
    world = std::make_shared<TestWorldController>(log);
    EXPECT_FALSE(world->hasDMZ());
    world->enterRoomByIdOrSku(Text("1-1-0"), true, true, false, false, false, false);
    world->enterRoomByIdOrSku(Text("1-2-0"), true, true, false, false, false, false);
    EXPECT_EQ(callsOf("getRoomInfo"), 0);
    // Creating the context starts the world, and that carries out the one request kept. The first
    // one was overwritten and causes no call at all.
    facade->createContext(Text(WorldController::CONTEXT), Text(), {}, {world});
    EXPECT_TRUE(world->hasDMZ());
    EXPECT_EQ(callsOf("getRoomInfo"), 1);
    EXPECT_EQ(askedRoom(), "1-2-0");
}

TEST_F(WorldControllerTest, TheStoredNotificationsAreLoadedOnceAfterTheDelayFromTheFirstAcceptedRequest) {
    struct Case {
        uint32_t delay;  // 0: the default
        int64_t toldAt;  // ms after the first request that the delay is told; -1: before it
        int64_t expectedMs;
    };
    // A first session's delay may come once the world's start has entered the start room.
    for (const Case c : {Case{0, -1, 5000}, Case{240000, -1, 240000}, Case{240000, 1000, 240000}}) {
        SCOPED_TRACE(std::to_string(c.expectedMs) + " told at " + std::to_string(c.toldAt));
        if (world) facade->deleteContext(Text(WorldController::CONTEXT));
        start();
        if (c.delay && c.toldAt < 0) world->setGiftsDelay(c.delay);
        // The first request starts the delay although it is cancelled; the second must not start
        // it over.
        world->requestRoomChange(Text("1-1-0"), true);
        world->cancelRoomChange(Text("1-1-0"), true);
        world->requestRoomChange(Text("1-2-0"), true);
        if (c.toldAt >= 0) {
            loop->advance(c.toldAt);
            world->setGiftsDelay(c.delay);
            loop->runOnce();
        }
        // Goes to one millisecond before the due time. In the last row that is 240000 less the
        // 1000 already passed, less 1, which makes 238999.
        loop->advance(c.expectedMs - std::max<int64_t>(c.toldAt, 0) - 1);
        EXPECT_EQ(countOf(log, "syncMessages"), 0);
        loop->advance(1);
        loop->runOnce();
        EXPECT_EQ(countOf(log, "syncMessages"), 1);
        // Twice the delay again without a second load, so the timer does not repeat.
        loop->advance(c.expectedMs * 2);
        EXPECT_EQ(countOf(log, "syncMessages"), 1);
        log.clear();
    }
}

TEST_F(WorldControllerTest, TheStartRoomFollowsTheParameterThenThePhoneApplication) {
    start();
    // From weakest to strongest: the built-in room, the one for the phone application, the room
    // given as a parameter. The parameter wins while the phone feature is still on.
    EXPECT_EQ(world->startRoom(), "1-3100-0");
    features::enable(features::mobile);
    EXPECT_EQ(world->startRoom(), "1-67921-0");
    parameters->values["room"] = "1-55-0";
    EXPECT_EQ(world->startRoom(), "1-55-0");
    // Switched off again so that the feature does not carry over into other tests.
    features::disable(features::mobile);
    world->enterStartRoom();
    EXPECT_EQ(askedRoom(), "1-55-0");
    EXPECT_TRUE(has(log, "hideLoader"));
}

TEST_F(WorldControllerTest, TheWorldHearsItsFourteenNamesOnTheBusWhileItLives) {
    start();
    // The number is fixed so that a name added or dropped is noticed; the loop below then checks
    // some of the names themselves.
    EXPECT_EQ(bus->registered.size(), 14u);
    // The last four are the room controllers' calls that games, the chat and the video screen make.
    for (const char* name : {"requestRoomChange", "removeAdultWarningLayer", "setGameInfo", "performEmote",
                             "applyObjectMessage", "setWebcamStatus"})
        EXPECT_TRUE(has(bus->registered, std::string(name) + " com.kalvo::World")) << name;
    enter("1-1-0");
    facade->deleteContext(Text(WorldController::CONTEXT));
    world.reset();
    // Each registration has to be taken back, or the bus would go on calling into a world that is
    // gone.
    EXPECT_TRUE(bus->registered.empty());
    // The room's controller went with the world.
    EXPECT_TRUE(has(log, "dispose 1-1-0"));
}

TEST_F(WorldControllerTest, WithoutRoomControllersBuiltInARoomChangeIsCancelled) {
    storeClientId("stored-uct");
    // The class itself, without the override that supplies the fakes. No controller can be made,
    // and that has to end in a cancel and not in a change that stays open.
    auto plain = std::make_shared<WorldController>();
    facade->createContext(Text(WorldController::CONTEXT), Text(), {}, {plain});
    plain->requestRoomChange(Text("1-1-0"), true);
    answerRoomInfo(info("1-1-0"));
    EXPECT_FALSE(plain->roomChangeInProgress());
    EXPECT_EQ(gui->status, "roomEntered");
    EXPECT_TRUE(has(log, "bus roomChangeCanceled 1-1-0"));
    // Needed here because the fixture takes down only a world held in its own member, and this one
    // is in a local variable.
    facade->deleteContext(Text(WorldController::CONTEXT));
}

TEST_F(WorldControllerTest, TheLocalRoomGetsTheLocalControllerAndNoFirstRoomEvents) {
    start();
    auto local = WorldController::createMockRoomInfo(Text("1-666-0"));
    EXPECT_TRUE(local->isLocal());
    EXPECT_EQ(local->roomBasePath(), "/PublicRooms/1-666-0");
    // The flag is cleared and the local controller is still expected, so the choice cannot rest on
    // the flag that comes with the answer.
    local->setIsLocal(false);
    enter("1-666-0", local);
    EXPECT_TRUE(has(log, "start local 1-666-0"));
    // The local room counts neither as the first room nor as a reason for the module loader; that
    // is left to the first room from the server.
    EXPECT_FALSE(world->firstRoomEntered());
    EXPECT_EQ(countOf(log, "showModuleLoader"), 0);
    // Leaving it, the next room's controller is told of no room left.
    world->requestRoomChange(Text("1-2-0"), true);
    answerRoomInfo(info("1-2-0"));
    // The user was in a room, but one the server does not know, so it is not passed on as the room
    // of origin.
    EXPECT_TRUE(has(log, "start 1-2-0 from none"));
}

// --- questions about the current room

TEST_F(WorldControllerTest, CurrentRoomQuestionsAnswerOnlyWithACurrentRoom) {
    start();
    int calls = 0;
    auto receiver = std::make_shared<Function>([&](Args a) {
        ++calls;
        EXPECT_TRUE(platform::toBoolean(a[1]));
        return Value();
    });
    // Without a room the receiver is not called at all, and is not called with null either.
    world->getCurrentRoomInfo(receiver);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(world->hasPrivilegeInCurrentRoom(Text("VIP")));
    // An empty list and not null, so callers can go through it without a check.
    EXPECT_EQ(world->getUserInfosOfCurrentRoom()->length(), 0u);
    auto i = info("0-42-1", kOwnId);
    i->setPrivileges(privileges({"VIP"}));
    enter("0-42-1", i);
    world->getCurrentRoomInfo(receiver);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(world->hasPrivilegeInCurrentRoom(Text("VIP")));
    auto seven = std::make_shared<BaseProfileInfo>();
    seven->setProfileId(7);
    profiles->base[7] = seven;
    auto ids = world->made["0-42-1"]->ids_;
    // Only user 7 is in the profile cache; 8 is left out of the result, so the list can be shorter
    // than the number of users in the room.
    for (int id : {7, 8}) ids->addItem(Value(id));
    auto infos = world->getUserInfosOfCurrentRoom();
    ASSERT_EQ(infos->length(), 1u);
    world->addAvatar(Text("0-42-1"), nullptr);
    EXPECT_TRUE(has(log, "addAvatar 0-42-1"));
    log.clear();
    // The answer goes to the context named in the call, here the bus, through its currentRoomInfo.
    world->requestCurrentRoom(contexts::WorldBus);
    EXPECT_TRUE(has(log, "bus currentRoomInfo 0-42-1"));
}

TEST_F(WorldControllerTest, TheInteractiveObjectReportIsLoggedAtMostOncePerMinute) {
    start();
    enter("1-1-0");
    auto room = std::make_shared<World2RoomImpl>();
    auto container = std::make_shared<World2ObjectContainerImpl>();
    container->setUid(Text("c1"));
    auto inventory = std::make_shared<InventoryInfoImpl>();
    inventory->setSku(Text("HLO_SKU"));
    inventory->setLineItemId(12);
    container->setInventoryInfo(inventory);
    auto object = std::make_shared<World2PersistableObjectImpl>();
    object->setUid(Text("o1"));
    object->setPtype(Text("HLO"));
    // Linked both ways: the object knows its container, and the container lists it. The report
    // names it by both ids, as "c1.o1", and takes item id and sku from the container's inventory.
    object->setParent(container);
    if (!container->objects()) container->setObjects(std::make_shared<ArrayCollection>());
    container->objects()->addItem(Value(std::static_pointer_cast<Object>(object)));
    if (!room->objects()) room->setObjects(std::make_shared<ArrayCollection>());
    room->objects()->addItem(Value(std::static_pointer_cast<Object>(container)));
    world->made["1-1-0"]->room_ = room;
    auto target = std::make_shared<testing::RecordingTarget>();
    platform::Log::instance().addTarget(target);
    // A reference, so that count() sees lines added later.
    const auto& traces = target->lines;
    auto count = [&] {
        return std::count_if(traces.begin(), traces.end(), [](const std::string& t) {
            return t.find("HLO ANALYSIS [WORLD-26457]") != std::string::npos;
        });
    };
    world->logHLOs();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
        return t.find("object: c1.o1 lineitemid:12 sku:HLO_SKU status:MISSING") != std::string::npos;
    })) << (traces.empty() ? std::string() : traces.back());
    EXPECT_EQ(countOf(log, "showErrorText 0 Thank you!"), 1);
    // Exactly one minute is still too soon; one more millisecond lets the next report through.
    // Within that time the user gets no thanks either.
    loop->advance(60000);
    world->logHLOs();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(countOf(log, "showErrorText 0 Thank you!"), 1);
    loop->advance(1);
    world->logHLOs();
    EXPECT_EQ(count(), 2);
    platform::Log::instance().removeTarget(*target);
}

TEST_F(WorldControllerTest, HelpAtAnObjectIsSuggestedForTheRoomEnteredOrAtOnceInTheCurrentRoom) {
    start();
    // The user is elsewhere, so the suggestion is stored as pending for the target room and the
    // change begins.
    world->suggestHloHelpWithRoomChange(Text("c1.o1"), Text("1-1-0"), true);
    EXPECT_EQ(askedRoom(), "1-1-0");
    EXPECT_TRUE(has(log, "hlo pending 1-1-0 c1.o1"));
    world->cancelRoomChange(Text("1-1-0"), true);
    enter("1-1-0");
    log.clear();
    const auto calls = callsOf("getRoomInfo");
    // The user already stands in the room: no request is made, the suggestion is stored as before
    // and the room's controller is told at once to act on it.
    world->suggestHloHelpWithRoomChange(Text("c2.o2"), Text("1-1-0"), true);
    EXPECT_EQ(callsOf("getRoomInfo"), calls);
    EXPECT_EQ(log, (Log{"hlo pending 1-1-0 c2.o2", "suggestHelpAtHlo 1-1-0"}));
}

TEST_F(WorldControllerTest, TheAdultWarningBeforeAStartIsAModalWhoseConfirmationReachesTheCaller) {
    start();
    Value confirmedWith;
    auto onConfirm = std::make_shared<Function>([&](Args a) {
        confirmedWith = a.empty() ? Value() : a[0];
        return Value();
    });
    world->addAdultWarningLayer(onConfirm);
    ASSERT_EQ(gui->modals.size(), 1u);
    // The caller is not given the layer, so the test takes it from the list of open dialogs.
    auto layer = std::dynamic_pointer_cast<ConfirmAdultWarningInfoLayer>(gui->modals[0]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->infoType(), ConfirmAdultWarningInfoLayer::INFO_TYPE_CONFIRM_BEFORE_START);
    layer->dispatchEvent(std::make_shared<Event>(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM)));
    // The callback receives the event and not a mere signal, so the caller can tell which button
    // was meant.
    auto event = confirmedWith.as<Event>();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type(), ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM);
    world->removeAdultWarningLayer(layer);
    EXPECT_TRUE(gui->modals.empty());
    // Removed, it calls nobody any more.
    confirmedWith = Value();
    // The removal has to take off the listeners as well; otherwise a late click would start
    // something that has been dealt with.
    layer->dispatchEvent(std::make_shared<Event>(Text(ConfirmAdultWarningInfoLayer::CLICK_EVENT_CONFIRM)));
    EXPECT_TRUE(confirmedWith.isUndefined());
}

// Cancel takes the warning away and starts nothing; a confirmation whose caller is gone (the link
// window closed meanwhile) takes it away as well.
TEST_F(WorldControllerTest, TheAdultWarningBeforeAStartGoesWhenDeclinedOrConfirmedWithoutItsCaller) {
    start();
    int confirmed = 0;
    // The number says how often the caller must hear of it: not at all on cancel, once on confirm.
    const std::pair<const char*, int> answers[] = {{"cancelButton", 0}, {"confirmButton", 1}};
    for (const auto& [button, confirms] : answers) {
        SCOPED_TRACE(button);
        confirmed = 0;
        // A caller that does not remove the layer itself.
        world->addAdultWarningLayer(std::make_shared<Function>([&](Args) {
            ++confirmed;
            return Value();
        }));
        ASSERT_EQ(gui->modals.size(), 1u);
        auto layer = std::dynamic_pointer_cast<ConfirmAdultWarningInfoLayer>(gui->modals[0]);
        ASSERT_TRUE(layer);
        // Builds the layer's children now. Until then the buttons do not exist and could not be
        // found by name.
        layer->validateNow();
        // A real click on the button and not the layer's own event, so the way from button to
        // event is covered too.
        testing::named(*layer, button)
            ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        EXPECT_EQ(confirmed, confirms);
        // Holds for both buttons although the callback removes nothing, so the world has to take
        // the layer away itself.
        EXPECT_TRUE(gui->modals.empty());
    }
}

// The room's path mediator, drawing nothing but saying what it was asked.
class PathOverlays : public RecordingMember, public IBoundaryOverlays {
public:
    explicit PathOverlays(Log& log) : RecordingMember(log, "PathMediator") {}
    void showBoundaries() override { log_.push_back("showBoundaries"); }
    void hideBoundaries() override { log_.push_back("hideBoundaries"); }
    void showGraph() override { log_.push_back("showGraph"); }
    void hideGraph() override { log_.push_back("hideGraph"); }
};

TEST_F(WorldControllerTest, DebuggingOverlaysReachTheCurrentRoomsMembersAndNothingWithoutARoom) {
    start();
    // Without a current room there is nowhere to look for overlays, and the calls have to pass
    // without effect or error.
    world->showBoundaries();
    world->showFrontiers();
    world->showPlaceableArea();
    EXPECT_TRUE(log.empty());
    enter("1-1-0");
    auto room = std::make_shared<World2RoomImpl>();
    // The world finds the overlays through the context named after the room. This one has only the
    // path member, so the calls for boundaries and graph arrive.
    facade->createContext(Text("com.kalvo.world::Room1-1-0"), Text(), {room}, {std::make_shared<PathOverlays>(log)});
    world->made["1-1-0"]->room_ = room;
    log.clear();
    world->showBoundaries();
    world->showGraph();
    world->hideGraph();
    world->hideBoundaries();
    // The room has no view or editor member: those overlays reach nobody.
    world->showFrontiers();
    world->showPlaceableArea();
    EXPECT_EQ(log, (Log{"showBoundaries", "showGraph", "hideGraph", "hideBoundaries"}));
    // The fixture takes down the world's context only, so the room's own has to be removed here.
    facade->deleteContext(Text("com.kalvo.world::Room1-1-0"));
}

TEST_F(WorldControllerTest, ARoomPreviewIsAddedToTheContainerWithTheRoomAndTheFlag) {
    start();
    auto container = std::make_shared<platform::UIComponent>();
    auto room = std::make_shared<World2RoomImpl>();
    world->attachRoomPreview(container, room, false);
    ASSERT_EQ(container->numChildren(), 1);
    auto preview = std::dynamic_pointer_cast<SimpleRoomPreviewComponent>(container->getChildAt(0));
    ASSERT_TRUE(preview);
    // Both sides are brought to the interface type before comparing, since a base class pointer
    // can have another address than the object itself.
    EXPECT_EQ(preview->room().get(), static_cast<IWorld2Room*>(room.get()));
    EXPECT_FALSE(preview->editable());
    EXPECT_EQ(preview->facade(), world->facade());
    // The preview fills its container, whatever size that has.
    EXPECT_EQ(preview->percentWidth(), 100);
    EXPECT_EQ(preview->percentHeight(), 100);
}

// An object context's view as the shops' previews hand it over: it records the layers it is given.
class ShadowedObjectView : public Mediator, public IWorld2ParentableShadowedMediator {
public:
    // The view passed on is what the mediator shows; the world listens to it to learn when it has
    // drawn.
    explicit ShadowedObjectView(Value view) : Mediator(std::move(view)) {}
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override { layer_ = layer; }
    void setShadowContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override {
        shadow_ = layer;
    }
    std::shared_ptr<platform::DisplayObjectContainer> layer_, shadow_;
};

// What the world shops' previews ask of the world, through its context: a depth-sorted layer as
// a room's, an object view put into the layers given with a call each time it has drawn, and a
// stored property state applied to an object container as a room applies it.
TEST_F(WorldControllerTest, TheShopsPreviewsGetTheRoomsLayerTheObjectViewInItAndTheStoredStates) {
    start();
    // Asks through the context and not the controller, so the call takes the same path as one from
    // the shops and is converted at the boundary.
    auto previewer = Contexts::get(contexts::World)->as<IRoomObjectPreviewer>();
    auto layer = previewer.createObjectLayer();
    EXPECT_TRUE(std::dynamic_pointer_cast<SapSorterComponent>(layer));
    auto shadow = std::make_shared<platform::UIComponent>();

    auto display = std::make_shared<platform::UIComponent>();
    auto view = std::make_shared<ShadowedObjectView>(Value(std::static_pointer_cast<Object>(display)));
    int drawn = 0;
    auto onDrawn = std::make_shared<Function>([&drawn](Args) {
        ++drawn;
        return Value();
    });
    EXPECT_TRUE(previewer.attachObjectView(Value(std::static_pointer_cast<Object>(view)), layer, shadow, onDrawn));
    EXPECT_EQ(view->layer_, layer);
    EXPECT_EQ(view->shadow_, shadow);
    // Sent twice, because a view draws again when it changes, and the shop wants to hear of each
    // time and not just the first.
    for (int i = 0; i < 2; ++i) display->dispatchEvent(std::make_shared<platform::Event>(Text("displayComplete")));
    EXPECT_EQ(drawn, 2);
    // Anything but an object view is refused and given no layer.
    auto plain = std::make_shared<platform::UIComponent>();
    // A component without the interface for layers cannot be placed, and false tells the caller
    // so.
    EXPECT_FALSE(previewer.attachObjectView(Value(std::static_pointer_cast<Object>(plain)), layer, shadow, onDrawn));

    auto container = std::make_shared<World2ObjectContainerImpl>();
    auto state = std::make_shared<PropertyState>();
    // The key is the name of a property, which is set on the container with the stored value:
    // "name" changes what name() returns.
    state->setKey(Text("name"));
    state->setValue(Value(Text("stored")));
    previewer.applyPropertyState(container, state);
    EXPECT_EQ(container->name().str(), "stored");
}

// The furniture shop shows the moved items of a deletion in the world's window of moved items.
TEST_F(WorldControllerTest, TheWindowOfMovedItemsIsMadeForTheShopWithTheItemsGiven) {
    // The window crosses the call as a window of the client's own.
    registerClientTypeBridges(TypeBridges::of(runtime));
    start();
    auto factory = Contexts::get(contexts::World)->as<ILineItemMoveInfoWindowFactory>();
    // The item goes in as an element of an untyped array and has to come out as the same object,
    // not as a copy.
    auto info = std::make_shared<LineItemMoveInfo>();
    info->setSku(Text("lamp"));
    auto window = std::dynamic_pointer_cast<LineItemMoveInfoWindow>(factory.createLineItemMoveInfoWindow(
        std::make_shared<Array>(ValueList{Value(std::static_pointer_cast<Object>(info))})));
    ASSERT_TRUE(window);
    // Asserted before the first element is read, as an empty list would otherwise end in an access
    // out of range.
    ASSERT_EQ(window->lineItemMoveInfos().size(), 1u);
    EXPECT_EQ(window->lineItemMoveInfos()[0].as<LineItemMoveInfo>(), info);
}

}  // namespace
}  // namespace kalvo
