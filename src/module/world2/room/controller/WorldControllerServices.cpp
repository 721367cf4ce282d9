/*
 * Carries the world controller from construction to disposal and holds its services around the
 * room change. The constructor reads the stored client id, then initialize() takes the
 * neighbouring contexts, joins the world bus and releases a room request that was kept back;
 * dispose() undoes this and removes the room controllers still registered. User rooms are created
 * through a provider set per runtime, and their answers either go to the caller's functions or
 * continue as a step of the room change. Questions, overlays and the object report all start from
 * currentIsrn_ and its controller, and give nothing when there is none. Answers that arrive late
 * check worldGone() before they touch any state.
 */
#include <algorithm>
#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/RoomPreviewSaver.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "domain/services/Services.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/pathfinding/depthsorting/ISapSorter.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/RoomDebugOverlays.h"
#include "module/world2/room/controller/World2RoomController.h"
#include "module/world2/room/controller/World2RoomControllerBase.h"
#include "module/world2/room/controller/WorldController.h"
#include "module/world2/room/view/BetaWelcomeScreen.h"
#include "module/world2/room/view/LineItemMoveInfoWindow.h"
#include "module/world2/room/view/SimpleRoomPreviewComponent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/IKalvoLogger.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

using roommodel::availableContext;
using roommodel::resultOf;

// The names the world context hears on the world bus. The last four reach the room controllers of
// the world, of which only the current room's acts: games set the game shown at the own avatar,
// the chat has it show an emote and hands it the room's object messages, and the shared video
// screen reports the own webcam broadcast.
constexpr std::string_view kBusNames[] = {"attachRoomPreview",
                                          "enterStartRoom",
                                          "requestRoomChange",
                                          "requestRoomChangeBySku",
                                          "suggestHloHelpWithRoomChange",
                                          "requestCurrentRoom",
                                          "getCurrentRoomInfo",
                                          "getHistory",
                                          "addAdultWarningLayer",
                                          "removeAdultWarningLayer",
                                          "setGameInfo",
                                          "performEmote",
                                          "applyObjectMessage",
                                          "setWebcamStatus"};

// Null when there are no globals or no application yet; callers take that as having nowhere to
// store and go on without it.
std::shared_ptr<LocalStores> localStores() {
    auto globals = KalvoVMGlobals::getInstance();
    auto app = globals ? globals->application() : nullptr;
    return app ? app->localStores() : nullptr;
}

// The remote-call manager member itself, through which the preview picture is stored.
std::weak_ptr<IKalvoRPCManager> rpcMember(const Contexts* contexts) {
    // Each missing link on the way, from the contexts to the cast, ends in a null member. The
    // caller then gets an expired weak pointer, which onUserRoomCreated() tests before it saves a
    // preview.
    auto context = contexts ? contexts->manager().findLive(contexts::RPCManager) : nullptr;
    auto member = context ? context->member("RPCManager") : nullptr;
    return std::dynamic_pointer_cast<IKalvoRPCManager>(member);
}

struct CreationState {
    World2RoomCreationProvider provider;
};

// The static setter and every controller of the same runtime meet in this one object, so a
// provider set before a controller exists is still found by it.
CreationState& creationState() {
    return platform::perRuntime<CreationState>();
}

// Takes optional callbacks as they are: a null function is skipped, so callers need no check of
// their own.
void callIf(const std::shared_ptr<Function>& fn, std::initializer_list<Value> args) {
    if (fn) fn->call(Args(args.begin(), args.size()));
}

}  // namespace

// --- construction, start and shutdown

WorldController::WorldController() : historyData_(std::make_shared<ArrayCollection>()) {
    // Done here and not in initialize(), so that uct_ or needUCT_ is settled before the bus can
    // bring in a first room request.
    readClientId();
}

WorldController::~WorldController() = default;

void WorldController::setRoomCreationProvider(World2RoomCreationProvider provider) {
    creationState().provider = std::move(provider);
}

std::shared_ptr<IWorld2RoomCreation> WorldController::roomCreation() const {
    // The provider is asked anew on each call. Without one the result is null, which both user
    // room operations turn into a fault for the caller.
    const auto& provider = creationState().provider;
    return provider ? provider() : nullptr;
}

void WorldController::readClientId() {
    auto stores = localStores();
    // Without a store no client id is used, and none is fetched.
    if (!stores) return;
    try {
        auto store = stores->getLocal(UCT_STORE, "/");
        // A missing key becomes a null text and is handled like an empty one: needUCT_ is set and
        // stays so until onClientId() or onClientIdFault() clears it.
        const Text stored = store->has(UCT_KEY) ? platform::coerceText(store->get(UCT_KEY)) : Text();
        if (stored.isNull() || stored.empty()) {
            needUCT_ = true;
            return;
        }
        uct_ = stored;
        // The mapping holds the same id as uct_. onClientId() sets the two together as well, and
        // they must not drift apart.
        Mapping::getInstance().assignedUCT = stored;
    } catch (const std::exception& e) {
        // A store that throws while it is read leaves needUCT_ false, just as having no store
        // does, so no id is fetched and the world still starts.
        logger()->debug("the client id store cannot be read: {0}", {Value(Text(e.what()))});
    }
}

// The order matters at the end: dmzReady() may run a kept room change at once, so the neighbours,
// the close listener and the bus registration have to be in place before it.
void WorldController::initialize() {
    // 1. The time the world started, for the time log.
    inited_ = loop().getTimer();
    // 2. The remote-call manager, the GUI manager and the signed-on user.
    rpcManager_ = availableContext(contexts::RPCManager);
    guiManager_ = availableContext(contexts::GuiManager);
    if (auto user = availableContext(contexts::User)) authUser_ = user->as<IUserHost>().authUser();
    // 3. The client closing deletes the world, which disposes every controller in it.
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&WorldController::clientClosed));
    // 4. The world bus, and this controller's operations on it.
    worldBus_ = Contexts::available(contexts::WorldBus);
    registerOnBus();
    // 5. and 6. Room content is data: nothing is loaded that could run, so it is held apart at once.
    dmzReady();
}

// Opens the content gate once; a second call returns at the flag. At most one request is kept,
// since afterDMZArguments_ holds a single argument list.
void WorldController::dmzReady() {
    if (hasDMZ_) return;
    hasDMZ_ = true;
    if (!afterDMZArguments_) return;
    // Moving the list out does not empty the optional, so it is reset by hand, and before the
    // request runs: a request kept during that run would otherwise be wiped out afterwards.
    const ValueList kept = std::move(*afterDMZArguments_);
    afterDMZArguments_.reset();
    // The seven values stand in the order of the parameters of enterRoomByIdOrSku(), from the
    // target at 0 to ignoreCachedInstance at 6. Whoever fills afterDMZArguments_ must keep to that
    // order and number, as nothing is checked here.
    enterRoomByIdOrSku(platform::coerceText(kept[0]), platform::toBoolean(kept[1]), platform::toBoolean(kept[2]),
                       platform::toBoolean(kept[3]), platform::toBoolean(kept[4]), platform::toBoolean(kept[5]),
                       platform::toBoolean(kept[6]));
}

// What is registered is the context and not this object, so a call on the bus can reach other
// members of the world too. Without a bus or facade nothing is registered and registeredOnBus_
// stays false, which tells unregisterFromBus() that there is nothing to take back.
void WorldController::registerOnBus() {
    auto facade = this->facade();
    if (!worldBus_ || !facade) return;
    auto bus = worldBus_->as<IBus>();
    for (auto name : kBusNames) bus.registerInterest(Text(name), facade->getContext());
    registeredOnBus_ = true;
}

void WorldController::unregisterFromBus() {
    auto facade = this->facade();
    // Walks the same name table as the registration, so a name added there is also withdrawn here.
    // The flag and the bus are cleared in either case, which makes a second call harmless.
    if (registeredOnBus_ && worldBus_ && facade) {
        auto bus = worldBus_->as<IBus>();
        for (auto name : kBusNames) bus.unregisterInterest(Text(name), facade->getContext());
    }
    registeredOnBus_ = false;
    worldBus_.reset();
}

// Listeners and the alert timer are dropped before the room controllers are removed, so they no
// longer call into a world that is being taken apart. The facade is still needed for the
// controllers and for the bus, and both are done while it can be asked for.
void WorldController::dispose() {
    disposed_ = true;
    authUser_.reset();
    clientClose_.reset();
    alertSync_.reset();
    adultLayerListeners_.clear();
    adultConfirmLayers_.clear();
    // The controllers still registered go now; those already removed were disposed then.
    const auto rooms = std::move(rooms_);
    // A map that was moved from is in no defined state, so it is cleared explicitly. A controller
    // that calls back during its removal then finds no rooms registered.
    rooms_.clear();
    if (auto facade = this->facade()) {
        for (const auto& [isrn, controller] : rooms) {
            const Text name(std::string(CONTROLLER_PREFIX) + isrn);
            // The try stands inside the loop so that one controller failing to go is logged and
            // the rest are still removed.
            try {
                if (facade->retrieveMediator(name)) facade->removeMediator(name);
            } catch (const std::exception& e) {
                logger()->error("removing {0} failed: {1}", {Value(name), Value(Text(e.what()))});
            }
        }
    }
    unregisterFromBus();
    rpcManager_.reset();
    guiManager_.reset();
}

// --- client id

void WorldController::requestClientId() {
    // The manager taken at the start may be null if its context was not available then, so it is
    // looked up once more.
    auto rpc = rpcManager_ ? rpcManager_ : availableContext(contexts::RPCManager);
    auto service = rpc ? std::dynamic_pointer_cast<AuthenticationService>(
                             rpc->as<IRPCManager>().getRemoteService(Text(AuthenticationService::NAME)))
                       : nullptr;
    // A missing service takes the same way as a failed call. Simply returning would leave needUCT_
    // set and the room request in tempTargetIsrn_ waiting for ever.
    if (!service) {
        logger()->error("no AuthenticationService to fetch a client id");
        onClientIdFault();
        return;
    }
    service->getNewUCT(responder(&WorldController::onClientId, &WorldController::onClientIdFault));
}

void WorldController::clientClosed() {
    if (!worldGone()) facade()->deleteContext();
}

// Keeps the new id for later starts and for this run, then takes up the room request that waited
// for it.
void WorldController::onClientId(const Value& answer) {
    if (worldGone()) return;
    const Text id = platform::coerceText(resultOf(answer));
    if (auto stores = localStores()) {
        try {
            auto store = stores->getLocal(UCT_STORE, "/");
            store->set(UCT_KEY, Value(id));
            store->flush();
        } catch (const std::exception& e) {
            // Storing is not essential: a failure is only logged and the id is still used for this
            // run. Only the platform's own Error carries a stack trace; other exceptions log an
            // empty one.
            const auto* error = dynamic_cast<const Error*>(&e);
            logger()->debug("the client id was not stored: {0}\n{1}",
                            {Value(Text(e.what())), Value(Text(error ? error->stackTrace() : std::string()))});
        }
    }
    uct_ = id;
    Mapping::getInstance().assignedUCT = id;
    needUCT_ = false;
    // The waiting target is taken out and the member emptied before the request goes off, so a
    // target set during that request is not overwritten. needUCT_ is already false by now,
    // otherwise the request would be held back for an id again.
    const Text target = std::move(tempTargetIsrn_);
    tempTargetIsrn_ = Text();
    requestRoomChange(target);
}

// Resumes the waiting request as onClientId() does, but stores nothing. The next start therefore
// finds no id in the store and sets needUCT_ again.
void WorldController::onClientIdFault() {
    if (worldGone()) return;
    // This run goes on without a client id.
    needUCT_ = false;
    const Text target = std::move(tempTargetIsrn_);
    tempTargetIsrn_ = Text();
    requestRoomChange(target);
}

// --- start room and alert sync

Text WorldController::startRoom() const {
    auto facade = this->facade();
    const Text parameter = facade ? facade->getParameter(Text("room")) : Text();
    // An empty parameter counts as none, so an address that names "room" without a value still
    // leads to one of the default rooms.
    if (!parameter.isNull() && !parameter.empty()) return parameter;
    if (features::on(features::mobile)) return Text("1-67921-0");
    return Text("1-3100-0");
}

void WorldController::enterStartRoom() {
    // The second argument is ignoreWalkLock: entering the start room is not held up by a walk
    // lock.
    requestRoomChange(startRoom(), true);
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    // The loader goes as soon as the request is made; this does not wait for the room to be
    // entered.
    if (gui) gui->as<IGuiManager>().hideLoader();
}

void WorldController::startAlertSync() {
    // The start time is kept so that setGiftsDelay() can move a running timer without counting
    // from the beginning again.
    alertSyncStarted_ = loop().getTimer();
    alertSync_ = loop().setTimeout(giftsDelay_, weakly(&WorldController::syncAlerts));
}

void WorldController::setGiftsDelay(uint32_t milliseconds) {
    giftsDelay_ = milliseconds;
    // The session start tells a first session's delay once the world is up, and the world's start
    // may already have entered the start room: the delay still counts from that first change.
    if (!alertSync_.pending()) return;
    // Say the timer started at 10000 and 8000 is set at 12000: 8000 - 2000 leaves 6000, so it
    // fires at 18000, which is 8000 after the start. With 1000 set instead, the rest is -1000 and
    // is cut to 0, so the sync runs at the next chance. The signed 64-bit type is needed for that;
    // an unsigned rest would wrap round to a huge delay.
    const int64_t left = static_cast<int64_t>(milliseconds) - (loop().getTimer() - alertSyncStarted_);
    alertSync_ = loop().setTimeout(std::max<int64_t>(left, 0), weakly(&WorldController::syncAlerts));
}

void WorldController::syncAlerts() {
    if (worldGone()) return;
    // Clearing the handle lets a later setGiftsDelay() see that nothing is pending, so it only
    // stores the value and starts no second sync.
    alertSync_ = {};
    // The callback captures nothing of this controller, so it may run after the world has gone. An
    // empty answer or one that is no proxy is passed over.
    Contexts::resolve({Text(contexts::Alert)}, [](const std::vector<Value>& proxies) {
        if (auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
            alert->as<INotificationSyncer>().syncMessages();
    });
}

// --- user rooms

void WorldController::createAndJoinUserRoom(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<Array> interiorItems,
                                            uint32_t slot, int32_t x, int32_t y, bool checkPrecondition,
                                            std::shared_ptr<Function> onStarted, std::shared_ptr<Function> onResult,
                                            std::shared_ptr<Function> onFault, bool suppressRoomStatus) {
    // 1. An item the user no longer owns makes no room.
    if (roomItem && !roomItem->inPossession()) return;
    // 3. A room change that may not start now is taken up again from here.
    if (checkPrecondition) {
        // The replay is bound weakly: if the user answers the reminder after this controller has
        // gone, nothing happens.
        auto replay =
            std::make_shared<Function>(weakly(&WorldController::replayUserRoomCreation), Text("createAndJoinUserRoom"));
        // Nine values in the order in which replayUserRoomCreation() reads them by index, so the
        // two lists must change together. checkPrecondition goes along as true, which means that
        // the replay is checked afresh.
        ValueList args{Value(std::dynamic_pointer_cast<Object>(roomItem)),
                       Value(interiorItems),
                       Value::fromUint(slot),
                       Value(x),
                       Value(y),
                       Value(checkPrecondition),
                       Value(onStarted),
                       Value(onResult),
                       Value(onFault)};
        // The walk lock is ignored for user rooms, while unsaved edits and a running change still
        // count. On refusal nothing has been created and no state of the change has been touched
        // here.
        if (!checkRoomChangePrecondition(replay, std::move(args), true, false, suppressRoomStatus, onStarted)) return;
    }
    // 4. The default result handler enters the new room.
    if (!onResult) roomChangeInProgress_ = true;
    // 5. The room is created.
    createUserRoom(std::move(roomItem), std::move(interiorItems), slot, x, y, onResult, onFault);
    // 6. The caller hears that it started, or the room status says the room changes.
    if (onStarted)
        onStarted->call({});
    else
        setRoomStatus("changing");
}

Value WorldController::replayUserRoomCreation(Args a) {
    // A shorter list would be read past its end below, so it is refused as a whole.
    if (worldGone() || a.size() < 9) return Value();
    createAndJoinUserRoom(a[0].as<ILineItem>(), a[1].as<Array>(), platform::toUint32(a[2]), platform::toInt32(a[3]),
                          platform::toInt32(a[4]), platform::toBoolean(a[5]), a[6].as<Function>(), a[7].as<Function>(),
                          a[8].as<Function>());
    return Value();
}

void WorldController::createUserRoom(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<Array> interiorItems,
                                     uint32_t slot, int32_t x, int32_t y, std::shared_ptr<Function> onResult,
                                     std::shared_ptr<Function> onFault) {
    // The id is built before the service answers: profile 4711 and slot 2 give "0-4711-2". The
    // leading 0 is what getCurrentRoomInfo() later tests for.
    const Text isrn("0-" + std::to_string(ownProfileId()) + "-" + std::to_string(slot));
    // The id is bound to both handlers, so that an answer can be matched to its room even when it
    // carries no id itself.
    auto responder = makeResponder(weakly(&WorldController::userRoomAnswered, isrn, onResult),
                                   weakly(&WorldController::userRoomFault, isrn, onFault));
    auto creation = roomCreation();
    if (!creation) {
        logger()->error("user rooms cannot be created here");
        // The fault goes through the responder, so it ends like one from the service: in the
        // caller's function, or in cancelRoomChange() when there is none.
        responder->fault(Value());
        return;
    }
    // Without an item the initial room is asked for; the interior items and the position are not
    // used in that case.
    if (roomItem)
        creation->createRoomFromLineItem(roomItem, interiorItems, responder, slot, x, y);
    else
        creation->createInitialUserRoom(responder, slot);
}

void WorldController::userRoomAnswered(const Text& isrn, const std::shared_ptr<Function>& onResult,
                                       const Value& answer) {
    if (worldGone()) return;
    // A caller with a result function gets the result and the id and decides itself what follows.
    // Otherwise the answer is a step of the open change, so an error in it cancels the change and
    // does not leave it hanging.
    if (onResult)
        callIf(onResult, {resultOf(answer), Value(isrn)});
    else
        runChangeStep("the user room's creation", [&] { onUserRoomCreated(isrn, resultOf(answer)); });
}

void WorldController::userRoomFault(const Text& isrn, const std::shared_ptr<Function>& onFault, const Value& info) {
    if (worldGone()) return;
    if (onFault) {
        callIf(onFault, {info, Value(isrn)});
        return;
    }
    // The change that the creation opened ends, the status with it.
    cancelRoomChange(isrn);
}

// Enters the room first; showing the description and saving its picture are extras. Each early
// return below therefore leaves the room change running.
void WorldController::onUserRoomCreated(const Text& isrn, const Value& answer) {
    // A room id instead of a description: the user has that room already; it is entered as it is.
    const Text existing = answer.isText() ? answer.asText() : Text();
    // For slot 2 of profile 4711, an answer "0-4711-1" enters that room, while a description or an
    // empty text enters "0-4711-2".
    requestInfoForNewRoom(false, existing.isNull() || existing.empty() ? isrn : existing);
    // Tests for null only: any text answer, even an empty one, holds no description to go on with.
    if (!existing.isNull()) return;
    std::shared_ptr<LayoutedPlainRoomDescription> description;
    if (auto accepted = answer.as<AcceptRoomResult>())
        description = accepted->get("roomDescription").as<LayoutedPlainRoomDescription>();
    else
        description = answer.as<LayoutedPlainRoomDescription>();
    // The description comes either inside an AcceptRoomResult or as the answer itself. With
    // neither there is nothing to show or save.
    if (!description) return;
    auto stage = availableContext(contexts::StageView);
    if (!stage) return;
    stage->as<IStageView>().addRoomDescription(description);
    auto manager = rpcMember(runtime().instance<Contexts>());
    if (!manager.expired()) RoomPreviewSaver::save(*description, manager);
}

Value WorldController::replayUserRoomAcceptance(Args a) {
    // The seven values are those packed by acceptUserRoom(), in the same order.
    if (worldGone() || a.size() < 7) return Value();
    acceptUserRoom(platform::toUint32(a[0]), platform::toInt32(a[1]), platform::toInt32(a[2]),
                   platform::toBoolean(a[3]), a[4].as<Function>(), a[5].as<Function>(), a[6].as<Function>());
    return Value();
}

void WorldController::passOn(const std::shared_ptr<Function>& to, bool result, const Value& answer) {
    if (!worldGone()) callIf(to, {result ? resultOf(answer) : answer});
}

// Unlike createAndJoinUserRoom(), this does not mark a change as running and does not enter the
// room. The answer goes to the caller's functions alone, and without them it is dropped.
void WorldController::acceptUserRoom(uint32_t slot, int32_t x, int32_t y, bool checkPrecondition,
                                     std::shared_ptr<Function> onStarted, std::shared_ptr<Function> onResult,
                                     std::shared_ptr<Function> onFault, bool suppressRoomStatus) {
    if (checkPrecondition) {
        auto replay =
            std::make_shared<Function>(weakly(&WorldController::replayUserRoomAcceptance), Text("acceptUserRoom"));
        ValueList args{Value::fromUint(slot), Value(x),        Value(y),      Value(checkPrecondition),
                       Value(onStarted),      Value(onResult), Value(onFault)};
        if (!checkRoomChangePrecondition(replay, std::move(args), true, false, suppressRoomStatus, onStarted)) return;
    }
    // The bound flag tells passOn() which side it serves: true unwraps the result, false hands the
    // fault on whole.
    auto responder = makeResponder(weakly(&WorldController::passOn, onResult, true),
                                   weakly(&WorldController::passOn, onFault, false));
    if (auto creation = roomCreation())
        creation->acceptRoom(responder, slot, x, y);
    else
        responder->fault(Value());
    callIf(onStarted, {});
}

// --- questions about the current room

std::shared_ptr<ArrayCollection> WorldController::getHistory() {
    // The list itself is handed out and not a copy, so what a caller changes in it changes for the
    // controller too.
    return historyData_;
}

void WorldController::getCurrentRoomInfo(std::shared_ptr<Function> receiver) {
    auto current = currentIsrn_.isNull() ? nullptr : controllerOf(currentIsrn_);
    auto info = current ? current->roomInfo() : nullptr;
    // Without a current room the receiver is not called at all, so a caller must not wait for an
    // answer.
    if (!info || !receiver) return;
    // The second value tells a user's room by its id: true for "0-4711-2", false for "1-3100-0".
    callIf(receiver, {Value(std::static_pointer_cast<Object>(info)), Value(currentIsrn_.view().starts_with("0"))});
}

void WorldController::requestCurrentRoom(Text contextName) {
    auto current = currentIsrn_.isNull() ? nullptr : controllerOf(currentIsrn_);
    auto info = current ? current->roomInfo() : nullptr;
    // Local rooms, such as those from createMockRoomInfo(), are not announced; the asking context
    // then hears nothing.
    if (!info || info->isLocal() || contextName.isNull()) return;
    auto target = availableContext(contextName.view());
    if (target) target->call("currentRoomInfo", {Value(currentIsrn_)});
}

// The result is never null: it is empty without a networked room or a profile cache, and it may be
// shorter than the list of users, as only profiles already loaded are added.
std::shared_ptr<Array> WorldController::getUserInfosOfCurrentRoom() {
    auto result = makeArray();
    auto networked = currentNetworked();
    auto ids = networked ? networked->roomUserProfileIds() : nullptr;
    auto cache = availableContext(contexts::ProfileManager);
    if (!ids || !cache) return result;
    auto host = cache->as<IProfileHost>();
    for (const Value& id : ids->items()) {
        const int32_t profileId = platform::toInt32(id);
        // Not cached after all: skipped like the others.
        readIfLoaded([&] {
            // This return leaves only the lambda, so the loop goes on with the next user.
            if (!host.hasBaseProfileInfo(profileId)) return;
            if (auto profile = host.getBaseProfileInfo(profileId))
                result->push(Value(std::dynamic_pointer_cast<Object>(profile)));
        });
    }
    return result;
}

void WorldController::addAvatar(Text roomId, std::shared_ptr<IWorldBaseAvatar> avatar) {
    if (auto controller = roomId.isNull() ? nullptr : controllerOf(roomId.view())) controller->addAvatar(avatar);
}

// A current room whose controller is not a networked one gives null. The user list, the overlays
// and the object report are therefore empty or without effect there.
std::shared_ptr<INetworkedRoomController> WorldController::currentNetworked() const {
    if (currentIsrn_.isNull()) return nullptr;
    return std::dynamic_pointer_cast<INetworkedRoomController>(controllerOf(currentIsrn_));
}

std::shared_ptr<IContextFacade> WorldController::currentRoomContext() const {
    auto networked = currentNetworked();
    auto room = networked ? networked->room() : nullptr;
    return room ? room->facade() : nullptr;
}

// --- preview, overlays

void WorldController::attachRoomPreview(std::shared_ptr<platform::UIComponent> container,
                                        std::shared_ptr<IWorld2Room> room, bool editable) {
    if (!container) return;
    auto preview = std::make_shared<SimpleRoomPreviewComponent>(facade(), editable);
    container->addChild(preview);
    preview->setRoom(std::move(room));
}

std::shared_ptr<platform::UIComponent> WorldController::createObjectLayer() {
    return makeSapSortingLayer();
}

bool WorldController::attachObjectView(Value mediator, std::shared_ptr<platform::UIComponent> layer,
                                       std::shared_ptr<platform::UIComponent> shadowLayer,
                                       std::shared_ptr<Function> onDisplayComplete) {
    auto view = mediator.as<IWorld2ParentableShadowedMediator>();
    // False means that nothing was attached, because the mediator is of another kind or there is
    // no layer. The shadow layer is not checked and is handed on as it is.
    if (!view || !layer) return false;
    view->setContainer(layer);
    view->setShadowContainer(shadowLayer);
    auto shown = mediator.as<IMediator>();
    auto display = shown ? shown->getViewComponent().as<platform::EventDispatcher>() : nullptr;
    // The view is already in its layer at this point, so the answer is true even when there is no
    // display or nobody to tell.
    if (!display || !onDisplayComplete) return true;
    // The registration lasts as long as the object's view; the caller's callback decides whether
    // the object is still its own.
    display
        ->addEventListener(Text(RoomObjectEvents::DISPLAY_COMPLETE),
                           [onDisplayComplete](platform::Event&) { onDisplayComplete->call({}); })
        .detach();
    return true;
}

void WorldController::applyPropertyState(std::shared_ptr<Object> target, std::shared_ptr<PropertyState> state) {
    World2RoomControllerBase::setPropertyState(target, state);
}

std::shared_ptr<KalvoWindow> WorldController::createLineItemMoveInfoWindow(std::shared_ptr<Array> lineItemMoveInfos) {
    auto window = std::make_shared<LineItemMoveInfoWindow>();
    if (lineItemMoveInfos) window->setLineItemMoveInfos(lineItemMoveInfos->items());
    return window;
}

namespace {

// No room, no such member and a member of another type all come out as null, so the overlay
// switches below do nothing in these cases.
template <class Overlay>
std::shared_ptr<Overlay> overlayMember(const std::shared_ptr<IContextFacade>& room, std::string_view member) {
    if (!room) return nullptr;
    return std::dynamic_pointer_cast<Overlay>(room->retrieveMediator(Text(member)));
}

}  // namespace

// The member is looked up afresh for each switch, because it belongs to the current room's context
// and changes with the room.
void WorldController::showBoundaries() {
    if (auto m = overlayMember<IBoundaryOverlays>(currentRoomContext(), "PathMediator")) m->showBoundaries();
}
void WorldController::hideBoundaries() {
    if (auto m = overlayMember<IBoundaryOverlays>(currentRoomContext(), "PathMediator")) m->hideBoundaries();
}
void WorldController::showGraph() {
    if (auto m = overlayMember<IBoundaryOverlays>(currentRoomContext(), "PathMediator")) m->showGraph();
}
void WorldController::hideGraph() {
    if (auto m = overlayMember<IBoundaryOverlays>(currentRoomContext(), "PathMediator")) m->hideGraph();
}
void WorldController::showFrontiers() {
    if (auto m = overlayMember<IFrontierOverlays>(currentRoomContext(), "Mediator")) m->showFrontiers();
}
void WorldController::hideFrontiers() {
    if (auto m = overlayMember<IFrontierOverlays>(currentRoomContext(), "Mediator")) m->hideFrontiers();
}
void WorldController::showPlaceableArea() {
    if (auto m = overlayMember<IPlaceableAreaOverlays>(currentRoomContext(), "RoomEditorMediator"))
        m->showPlaceableArea();
}
void WorldController::hidePlaceableArea() {
    if (auto m = overlayMember<IPlaceableAreaOverlays>(currentRoomContext(), "RoomEditorMediator"))
        m->hidePlaceableArea();
}

// --- the interactive-object report

std::vector<std::string> WorldController::hloLines() {
    std::vector<std::string> lines;
    auto networked = currentNetworked();
    auto room = networked ? networked->room() : nullptr;
    // An empty list stands both for no networked room and for a room without interactive objects;
    // the reports do not tell them apart.
    if (!room || !room->objects()) return lines;
    // The room's own list is not part of what is stored, so the walk starts at it.
    ValueList objects;
    ObjectUtil::getInstance().collectObjectsByType(Value(std::static_pointer_cast<Object>(room->objects())),
                                                   World2PersistableObjectImpl::classInfoStatic(), objects);
    for (const Value& value : objects) {
        auto object = value.as<World2PersistableObjectImpl>();
        // The collection is by class only, so other kinds of persistable objects have to be sorted
        // out here by their type.
        if (!object || object->ptype() != "HLO") continue;
        // The line item id and the sku belong to the object's container, not to the object itself.
        auto container = object->parent();
        auto info = container ? container->inventoryInfo() : nullptr;
        // Stays "MISSING" when the object has no transients, no "status" among them, a value of
        // another type or a status without a state.
        std::string state = "MISSING";
        const auto& transients = object->transients();
        const Value* status = transients ? transients->members().find("status") : nullptr;
        if (auto s = status ? status->as<HLObjectStatus>() : nullptr; s && s->state()) state = s->state()->val().str();
        // An object 3 in container 12 gives "object: 12.3 lineitemid:900 sku:chair
        // status:MISSING"; without a container it reads "object: null.3 lineitemid:0 sku:null"
        // before the status.
        lines.push_back("object: " + (container ? container->uid().str() : std::string("null")) + "." +
                        object->uid().str() + " lineitemid:" + std::to_string(info ? info->lineItemId() : 0) +
                        " sku:" + (info ? info->sku().str() : std::string("null")) + " status:" + state);
    }
    return lines;
}

void WorldController::analyzeHLOs() {
    std::string text;
    // The line break goes in front of each line but the first, so the text neither starts nor ends
    // with one.
    for (const auto& line : hloLines()) text += (text.empty() ? "" : "\n") + line;
    showErrorText(ErrorLevel::WARNING, Text(text));
}

void WorldController::logHLOs() {
    const int64_t now = loop().getTimer();
    // A negative lastLog_ means nothing was logged yet, so the first call passes. After a log at
    // 100000 a call at 160000 is still dropped, and one at 160001 goes through. Dropped calls do
    // not move lastLog_ and show no thanks either.
    if (lastLog_ >= 0 && now - lastLog_ <= HLO_LOG_INTERVAL_MS) return;
    lastLog_ = now;
    std::string text = "HLO ANALYSIS [WORLD-26457]\nuserid: " + std::to_string(ownProfileId()) +
                       "\nisrn: " + (currentIsrn_.isNull() ? std::string("null") : currentIsrn_.str());
    for (const auto& line : hloLines()) text += "\n" + line;
    // The report is passed as an argument and not as the pattern, so braces in an object's data
    // are not taken for placeholders.
    logger()->warn("{0}", {Value(Text(text))});
    showErrorText(ErrorLevel::INFO, texts::world::hloLogThanks());
}

// --- rooms without a server, the phone greeting

std::shared_ptr<RoomInfo> WorldController::createMockRoomInfo(Text isrn) {
    auto info = std::make_shared<RoomInfo>();
    info->setIsrn(isrn);
    info->setMinAge(0);
    info->setMaxAge(0);
    info->setName(Text("Tour"));
    info->setVersion(Text("100"));
    // For LOCAL_ROOM this gives "/PublicRooms/1-666-0".
    info->setRoomBasePath(Text("/PublicRooms/" + isrn.str()));
    info->setRequiredLevel(0);
    // Both privilege lists are empty and not null, so code that walks them needs no special case
    // for local rooms.
    info->setPrivileges(std::make_shared<ArrayCollection>());
    info->setRequiredPrivileges(std::make_shared<ArrayCollection>());
    // This mark is what requestCurrentRoom() tests to keep such a room to itself.
    info->setIsLocal(true);
    return info;
}

void WorldController::showBetaWelcome() {
    auto stores = localStores();
    if (!stores) return;
    try {
        auto store = stores->getLocal(BetaWelcomeScreen::STORE, "/");
        const Value seen = store->get(BetaWelcomeScreen::SEEN_KEY);
        // Only a stored true keeps the screen away; a missing value or one of another type shows
        // it. The mark is just read here and not written.
        if (seen.isBool() && seen.asBool()) return;
    } catch (const std::exception& e) {
        logger()->debug("the welcome mark cannot be read: {0}", {Value(Text(e.what()))});
        // If the mark cannot be read, the screen is left out, so a broken store does not bring it
        // up at every start.
        return;
    }
    auto gui = guiManager_ ? guiManager_ : availableContext(contexts::GuiManager);
    if (gui) gui->as<IGuiManager>().addModalDialog(std::make_shared<BetaWelcomeScreen>());
}

// --- the per-room controllers

std::shared_ptr<IRoomController> WorldController::makeController(bool networked, std::shared_ptr<RoomInfo> info,
                                                                 Text fromIsrn) {
    // Both kinds get the same four values. uct_ may be null here, as a run without a store or
    // after a failed fetch has no client id.
    const auto profileId = static_cast<uint32_t>(ownProfileId());
    if (networked) return std::make_shared<World2RoomController>(std::move(info), std::move(fromIsrn), profileId, uct_);
    return std::make_shared<World2RoomControllerBase>(std::move(info), std::move(fromIsrn), profileId, uct_);
}

}  // namespace kalvo
