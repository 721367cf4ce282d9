#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/room/IRoomController.h"
#include "module/world2/room/RoomChangeRules.h"
#include "module/world2/room/controller/IWorld2RoomCreation.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class IKalvoLogger;
class ConfirmAdultWarningInfoLayer;
class IUserData;
class RoomInfo;

// The member "Model" of the world context "com.kalvo::World": the one place where the user is
// moved from room to room. A request passes the client id and content gates, is rewritten
// (placeholders, retired ids, remembered clone instances, the own first room), is refused
// during a change, under the walk lock or with unsaved edits, then fetches the room's
// information, checks access and registers the target's per-room controller, which carries
// the change to a commit or a cancel. Beside that it starts the world (bus names, start room,
// client id, alert sync), creates and accepts user rooms, and answers questions about the
// current room.
//
// The class is defined over two files: WorldController.cpp (the room change) and
// WorldControllerServices.cpp (start and shutdown, client id, user rooms, queries, previews of rooms
// and of the shops' room objects, debugging overlays, the interactive-object report).
class WorldController : public ControllerMediator,
                        public IWorldController,
                        public IRoomObjectPreviewer,
                        public ILineItemMoveInfoWindowFactory,
                        public IRoomChangeHost {
public:
    static constexpr std::string_view NAME = "Model";
    static constexpr std::string_view CONTEXT = contexts::World;
    static constexpr std::string_view UCT_STORE = "kAlvo/config/uct";
    static constexpr std::string_view UCT_KEY = "uct";
    static constexpr std::string_view LOCAL_ROOM = "1-666-0";
    static constexpr uint32_t DEFAULT_GIFTS_DELAY_MS = 5000;
    static constexpr int64_t HLO_LOG_INTERVAL_MS = 60000;
    static constexpr std::string_view CONTROLLER_PREFIX = "RoomController";

    WorldController();
    ~WorldController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IWorldController::desc, &IRoomObjectPreviewer::desc, &ILineItemMoveInfoWindowFactory::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IWorldController: room changes (WorldController.cpp)
    void requestRoomChange(Text roomId, bool ignoreWalkLock = false, bool forceCycle = false, bool sendNoLeave = false,
                           bool sendLeaveFromController = false, bool ignoreCachedInstance = false) override;
    void requestRoomChangeBySku(Text roomSku, bool ignoreWalkLock = false, bool forceCycle = false,
                                bool sendNoLeave = false, bool sendLeaveFromController = false) override;
    void suggestHloHelpWithRoomChange(Text objectKey, Text roomId, bool ignoreWalkLock = false, bool forceCycle = false,
                                      bool sendNoLeave = false, bool sendLeaveFromController = false,
                                      bool ignoreCachedInstance = false) override;
    void addAdultWarningLayer(std::shared_ptr<Function> onConfirm) override;
    void removeAdultWarningLayer(std::shared_ptr<platform::IFlexDisplayObject> layer) override;
    bool hasPrivilegeInCurrentRoom(Text privilege) override;

    // The common body of every request.
    void enterRoomByIdOrSku(Text targetIsrn, bool isId, bool ignoreWalkLock, bool forceCycle, bool sendNoLeave,
                            bool sendLeaveFromController, bool ignoreCachedInstance);

    // --- IRoomChangeHost: what the per-room controllers call back (WorldController.cpp)
    void initiateRoomChange() override;
    void commitRoomChange() override;
    void cancelRoomChange(Text nonavailableRoom, bool doNotShowChooser = false, bool noTrgDestruction = false) override;
    void localCancelRoomChange(Text nonavailableRoom, bool doNotShowChooser = false, bool noTrgDestruction = false) {
        cancelRoomChange(std::move(nonavailableRoom), doNotShowChooser, noTrgDestruction);
    }

    // Registers the controller of a room that passed its checks: the local base controller, or
    // the networked one. Null when no controller could be made (the change is then cancelled).
    std::shared_ptr<IRoomController> createLocalController(std::shared_ptr<RoomInfo> roomInfo);
    std::shared_ptr<IRoomController> createWorld2RoomController(std::shared_ptr<RoomInfo> roomInfo);

    // --- IWorldController: services (WorldControllerServices.cpp)
    void createAndJoinUserRoom(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<Array> interiorItems, uint32_t slot,
                               int32_t x = 0, int32_t y = 0, bool checkPrecondition = true,
                               std::shared_ptr<Function> onStarted = nullptr,
                               std::shared_ptr<Function> onResult = nullptr,
                               std::shared_ptr<Function> onFault = nullptr, bool suppressRoomStatus = false) override;
    void acceptUserRoom(uint32_t slot, int32_t x, int32_t y, bool checkPrecondition,
                        std::shared_ptr<Function> onStarted, std::shared_ptr<Function> onResult,
                        std::shared_ptr<Function> onFault, bool suppressRoomStatus = false) override;
    void requestCurrentRoom(Text contextName) override;
    void getCurrentRoomInfo(std::shared_ptr<Function> receiver) override;
    void enterStartRoom() override;
    void attachRoomPreview(std::shared_ptr<platform::UIComponent> container, std::shared_ptr<IWorld2Room> room,
                           bool editable = true) override;
    // --- IRoomObjectPreviewer: the shops' previews of room objects
    std::shared_ptr<platform::UIComponent> createObjectLayer() override;
    bool attachObjectView(Value mediator, std::shared_ptr<platform::UIComponent> layer,
                          std::shared_ptr<platform::UIComponent> shadowLayer,
                          std::shared_ptr<Function> onDisplayComplete) override;
    void applyPropertyState(std::shared_ptr<Object> target, std::shared_ptr<PropertyState> state) override;
    // --- ILineItemMoveInfoWindowFactory
    std::shared_ptr<KalvoWindow> createLineItemMoveInfoWindow(std::shared_ptr<Array> lineItemMoveInfos) override;
    void showBoundaries() override;
    void showFrontiers() override;
    void hideBoundaries() override;
    void hideFrontiers() override;
    void showGraph() override;
    void hideGraph() override;
    void showPlaceableArea() override;
    void hidePlaceableArea() override;
    void analyzeHLOs() override;
    void logHLOs() override;
    void setGiftsDelay(uint32_t milliseconds) override;
    std::shared_ptr<ArrayCollection> getHistory() override;
    void addAvatar(Text roomId, std::shared_ptr<IWorldBaseAvatar> avatar) override;
    std::shared_ptr<Array> getUserInfosOfCurrentRoom() override;
    void setStartRoom() override {}
    void clearStartRoom() override {}
    Text toString() override { return Text("object WorldController"); }

    // Room information for a room that needs no server.
    static std::shared_ptr<RoomInfo> createMockRoomInfo(Text isrn);
    // The room the world starts in: the "room" parameter, else the phone application's, else the default.
    Text startRoom() const;

    // Where user room creations come from, per runtime; without one a creation answers a fault.
    static void setRoomCreationProvider(World2RoomCreationProvider provider);

    // --- state, for the per-room controllers and tests
    bool roomChangeInProgress() const { return roomChangeInProgress_; }
    const Text& currentIsrn() const { return currentIsrn_; }
    const Text& lastIsrn() const { return lastIsrn_; }
    const Text& nextIsrn() const { return nextIsrn_; }
    const Text& uct() const { return uct_; }
    bool needUCT() const { return needUCT_; }
    bool hasDMZ() const { return hasDMZ_; }
    bool firstRoomEntered() const { return firstRoomEntered_; }
    uint32_t giftsDelay() const { return giftsDelay_; }
    std::shared_ptr<IRoomController> controllerOf(std::string_view isrn) const;
    const roomchange::CloneMappings& isrnCloneMappings() const { return isrnCloneMappings_; }
    const std::shared_ptr<ConfirmAdultWarningInfoLayer>& adultWarningLayer() const { return adultLayer_; }

protected:
    // Makes the per-room controller for a room: the networked one or the local base. The
    // controller must be a context member as well; null when none can be made.
    virtual std::shared_ptr<IRoomController> makeController(bool networked, std::shared_ptr<RoomInfo> info,
                                                            Text fromIsrn);
    // Runs the room changes kept while room content could not be held apart yet.
    void dmzReady();

private:
    static const std::shared_ptr<IKalvoLogger>& logger();
    using StepHandler = std::function<void(WorldController&, const Value&)>;
    void answerStep(const std::string& step, const StepHandler& handler, const Value& answer);
    Value replayEntry(Args args);
    void adultWarningConfirmed();
    void adultWarningCancelled();
    void billingResolved(const Text& isrn, const Text& fromIsrn, const std::vector<Value>& proxies);
    Value chargedForRoom(const Text& isrn);
    Value billingClosed(const Text& fromIsrn);
    void clientClosed();
    void oldRoomLeft(bool byId, Text isrn);
    void syncAlerts();
    Value replayUserRoomCreation(Args a);
    Value replayUserRoomAcceptance(Args a);
    void userRoomAnswered(const Text& isrn, const std::shared_ptr<Function>& onResult, const Value& answer);
    void userRoomFault(const Text& isrn, const std::shared_ptr<Function>& onFault, const Value& info);
    // Hands a service's answer (its result, or the whole fault) on to the caller's function.
    void passOn(const std::shared_ptr<Function>& to, bool result, const Value& answer);
    bool worldGone() const;

    // --- the room change (WorldController.cpp)
    // Runs one step of a room change that an event of its own started: an answer to one of the
    // change's calls, a dialog's button, a room controller's call, an accepted request. An error
    // escaping a step would leave the change open and every later request refused: it is logged
    // and the change in progress is cancelled.
    void runChangeStep(std::string_view step, const std::function<void()>& body);
    // A responder whose answers run as steps of the change, while this world controller lives.
    std::shared_ptr<IResponder> stepResponder(std::string_view step,
                                              std::function<void(WorldController&, const Value&)> onResult,
                                              std::function<void(WorldController&, const Value&)> onFault);
    // The cancel itself (E); cancelRoomChange runs it so that it always ends the change.
    void endCancelledChange(const Text& nonavailableRoom, bool doNotShowChooser, bool noTrgDestruction);
    // What initiateRoomChange and commitRoomChange do, each run as a step.
    void giveUpCurrentRoom();
    void commitEnteredRoom();
    // The precondition of a change: walk lock, unsaved edits (the reminder with the replay), a
    // change in progress. True when the request may go on.
    bool checkRoomChangePrecondition(std::shared_ptr<Function> replay, ValueList replayArgs, bool ignoreWalkLock,
                                     bool forceCycle, bool suppressRoomStatus = false,
                                     std::shared_ptr<Function> callbackSaveStarted = nullptr);
    void requestInfoForNewRoom(bool isId, Text text);
    void askRoomInfo(const Text& leadingId);
    void onRoomInfo(const Value& answer);
    void onRoomInfoFault(const Value& info);
    void proceedRoomInfo(std::shared_ptr<RoomInfo> info);
    void handleBillingResolved(const std::shared_ptr<CallProxy>& billing, Text isrn, Text fromIsrn);
    std::shared_ptr<IRoomController> registerController(bool networked, std::shared_ptr<RoomInfo> info);
    void removeController(const Text& isrn, bool dropEntry, bool logErrors);
    void showAdultLayer(std::shared_ptr<RoomInfo> info);
    void closeAdultLayer();
    // Takes an answered warning before a start off the screen.
    void closeAdultWarningLayer(const ConfirmAdultWarningInfoLayer* layer);
    void applyRoomName(RoomInfo& info);
    bool holdsPrivilege(const RoomInfo& info, std::string_view name) const;
    void sendRoomEnteredNotice(const RoomInfo& info);
    void startAlertSync();
    void rememberClone(const Text& isrn);

    // --- services (WorldControllerServices.cpp)
    void readClientId();
    void requestClientId();
    void onClientId(const Value& answer);
    void onClientIdFault();
    void registerOnBus();
    void unregisterFromBus();
    void createUserRoom(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<Array> interiorItems, uint32_t slot,
                        int32_t x, int32_t y, std::shared_ptr<Function> onResult, std::shared_ptr<Function> onFault);
    void onUserRoomCreated(const Text& isrn, const Value& answer);
    std::vector<std::string> hloLines();
    // The networked controller of the current room, null without one.
    std::shared_ptr<INetworkedRoomController> currentNetworked() const;
    std::shared_ptr<IContextFacade> currentRoomContext() const;
    // One creation object for one request; null when rooms cannot be created.
    std::shared_ptr<IWorld2RoomCreation> roomCreation() const;
    void showBetaWelcome();

    // --- neighbours
    std::shared_ptr<CallProxy> worldBus() const;
    void busCall(std::string_view name, std::initializer_list<Value> args) const;
    void showRoomChooser(std::string_view key = {}, std::shared_ptr<Array> parameters = nullptr) const;
    void setRoomStatus(std::string_view status) const;
    void showErrorText(int32_t level, const Text& text) const;
    int32_t ownProfileId() const;

    // --- room change state
    bool roomChangeInProgress_ = false;
    Text currentIsrn_;
    Text lastIsrn_;
    Text nextIsrn_;
    std::map<std::string, std::shared_ptr<IRoomController>> rooms_;
    roomchange::CloneMappings isrnCloneMappings_;
    bool sendNoLeave_ = false;
    bool sendLeaveFromController_ = false;
    bool firstEnter_ = true;
    bool firstRoomEntered_ = false;
    std::shared_ptr<ArrayCollection> historyData_;
    std::shared_ptr<ConfirmAdultWarningInfoLayer> adultLayer_;
    std::vector<Subscription> adultLayerListeners_;
    std::vector<std::pair<std::shared_ptr<ConfirmAdultWarningInfoLayer>, std::vector<Subscription>>>
        adultConfirmLayers_;

    // --- client id, content gate, timers
    bool needUCT_ = false;
    Text uct_;
    Text tempTargetIsrn_;
    bool hasDMZ_ = false;
    std::optional<ValueList> afterDMZArguments_;
    uint32_t giftsDelay_ = DEFAULT_GIFTS_DELAY_MS;
    int64_t inited_ = 0;
    int64_t lastLog_ = -1;
    platform::PendingTimer alertSync_;
    int32_t alertSyncStarted_ = 0;  // client time of the first accepted room change

    // --- neighbours taken at start
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<CallProxy> rpcManager_;
    std::shared_ptr<CallProxy> guiManager_;
    std::shared_ptr<CallProxy> worldBus_;
    Subscription clientClose_;
    bool registeredOnBus_ = false;
    bool disposed_ = false;
};

}  // namespace kalvo
