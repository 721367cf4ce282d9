/*
 * Brings the user into one room, keeps the room's model in step with its message channel and takes
 * the user out again. getRoomState connects the channel and reserves a place side by side; the
 * reservation leads to the room state, and both the channel's and the state's answer call
 * initializeroom. Messages pass through runOrBacklog to applyMessage, which picks the handler by
 * type. The user's own changes are set on the local avatar and sent to the server, and avatars
 * that stand on newly placed items are moved aside. Answers can arrive after the user has given up
 * the room, so the entry steps test disposed_ and roomChangeCanceled_ first.
 */
#include "module/world2/room/controller/World2RoomController.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/Services.h"
#include "domain/Shared.gen.h"
#include "domain/room/ActionQueue.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomMessages.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

namespace {

using roommodel::availableContext;
using roommodel::resultOf;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.room.World2RoomController");
}

// Falls back to a plain word because stepFailed is also called with an empty Value, when a step
// found no service to ask.
std::string faultText(const Value& fault) {
    if (auto event = fault.as<platform::FaultEvent>(); event && event->fault)
        return event->fault->faultCode.str() + " " + event->fault->faultString.str();
    return "fault";
}

// A member of a message body, whether declared or received beyond its class.
Value memberOf(const Value& body, std::string_view name) {
    auto object = body.asObject();
    return object ? object->get(name) : Value();
}

std::shared_ptr<P2D> pointAt(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Where an avatar stands, or will stand once its current action ends.
std::shared_ptr<P2D> standingPlace(const WorldBaseAvatar& avatar) {
    // The position of the current action goes before the one on screen, so a walking avatar is
    // judged by its goal. An action without a position falls back to the screen.
    const auto* current = dynamic_cast<const IAvatarPositionAction*>(avatar.currentAction().get());
    const auto& at = current && current->position() ? current->position() : avatar.screenPosition();
    // A fresh point, so callers can keep or pass it on without touching the avatar's own.
    return at ? pointAt(at->x(), at->y()) : nullptr;
}

// An avatar sitting or lying in an item belongs there.
bool restsInAnItem(const WorldBaseAvatar& avatar) {
    const auto* current = avatar.currentAction().get();
    return dynamic_cast<const AvatarSitAction*>(current) || dynamic_cast<const AvatarPreSitAction*>(current) ||
           dynamic_cast<const AvatarLieAction*>(current) || dynamic_cast<const AvatarPreLieAction*>(current);
}

bool walkable(IPathMediator& paths, const std::shared_ptr<P2D>& at) {
    // The destination check gives the point back exactly when it may be walked to.
    return paths.validateDestination(at, at) != nullptr;
}

// The owner of a user room "0-<owner>-<slot>", or -1 for any other room.
int64_t roomOwnerOf(std::string_view isrn) {
    if (!isrn.starts_with("0-")) return -1;
    // "0-1234-2" leaves "1234-2", of which the digits "1234" give 1234. Without a second dash the
    // whole rest is read. "0-12a-1" gives -1, because the number must reach the end of its part,
    // and so does an empty part.
    const std::string_view rest = isrn.substr(2);
    const std::string_view digits = rest.substr(0, rest.find('-'));
    int64_t owner = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
    return error == std::errc() && end == digits.data() + digits.size() ? owner : -1;
}

}  // namespace

World2RoomController::World2RoomController(std::shared_ptr<RoomInfo> info, Text fromIsrn, uint32_t profileId, Text uct,
                                           Text source, Text version)
    : World2RoomControllerBase(std::move(info), std::move(fromIsrn), profileId, std::move(uct), std::move(source),
                               std::move(version)) {}

World2RoomController::~World2RoomController() = default;

std::vector<const InterfaceDesc*> World2RoomController::listNotificationInterests() const {
    return {&IRoomControllerImpl::desc};
}

// The room is part of the service's name: for the room "0-1234-2" the name ends in "(0-1234-2)".
// The result is null without the RPC context or if the service is of another type, and each caller
// checks for it.
std::shared_ptr<RoomService> World2RoomController::roomService() const {
    auto rpc = availableContext(contexts::RPCManager);
    if (!rpc) return nullptr;
    return std::dynamic_pointer_cast<RoomService>(
        rpc->as<IRPCManager>().getRemoteService(Text(std::string(Services::ROOM2) + "(" + isrn().str() + ")")));
}

// Calls such as setWebcamStatus and performEmote test this first, so a room that is still being
// entered, or is on its way out, sends nothing in the user's name.
bool World2RoomController::isCurrent() const {
    return !disabled_ && !disposed_ && enterComplete_;
}

// --- state and channel

void World2RoomController::getRoomState() {
    if (disposed_) return;
    // The handlers are in place before the channel is connected, so its first messages already
    // find them.
    registerRoomHandlers();
    // Set before connecting, because channelConnected ignores an answer that comes while nothing
    // is pending.
    setRoomChannelPending(true);
    if (auto rpc = availableContext(contexts::RPCManager))
        rpc->as<IMessagingManager>().connectRoom(
            isrn(), makeResponder(weakly(&World2RoomController::channelConnected),
                                  weakly(&World2RoomController::stepFailed, "connectRoom")));
    // Does not wait for the channel; the two answers may come in either order.
    reserve();
}

void World2RoomController::channelConnected() {
    // The last test lets a repeated answer pass without starting the room again.
    if (disposed_ || roomChangeCanceled_ || !roomChannelPending()) return;
    setRoomChannelPending(false);
    // Called here and in stateArrived, as either answer can be the later one.
    initializeroom();
}

void World2RoomController::reserve() {
    auto service = roomService();
    if (!service) {
        // A missing service takes the same way as a fault from the server, so the entry does not
        // hang without an answer.
        stepFailed("reserve", Value());
        return;
    }
    service->reserve(
        makeResponder(weakly(&World2RoomController::reserved), weakly(&World2RoomController::stepFailed, "reserve")),
        userAvatar_, uct_, fromIsrn_, version_, sendNoLeave());
}

void World2RoomController::reserved(const Value& answer) {
    if (disposed_ || roomChangeCanceled_) return;
    const Value result = resultOf(answer);
    // The reservation id, plain or as an enter info.
    if (auto info = result.as<World2RoomEnterInfo>())
        reservationId_ = info->reserveId();
    else if (result.isObject())
        reservationId_ = platform::coerceText(memberOf(result, "reserveId"));
    else if (!result.isNullish())
        reservationId_ = platform::coerceText(result);
    // The state is asked for even if the answer held no id; reservationId_ then keeps the value it
    // had.
    requestState();
}

void World2RoomController::requestState() {
    auto service = roomService();
    if (!service) {
        stepFailed("getRoomState", Value());
        return;
    }
    service->getRoomState(makeResponder(weakly(&World2RoomController::stateArrived),
                                        weakly(&World2RoomController::stepFailed, "getRoomState")),
                          reservationId_);
}

void World2RoomController::stateArrived(const Value& answer) {
    if (disposed_ || roomChangeCanceled_) return;
    auto state = resultOf(answer).as<RoomState>();
    // An answer that holds no room state does not stop the entry; an empty state takes its place,
    // so the steps that follow have an object to read.
    if (!state) state = std::make_shared<RoomState>();
    setRoomState(state);
    initializeroom();
}

void World2RoomController::stepFailed(const char* step, const Value& fault) {
    // Connecting and reserving run side by side and can both fail; a failure that comes after the
    // change was cancelled is neither logged nor handled.
    if (disposed_ || roomChangeCanceled_) return;
    logger().warn("the room {0} cannot be entered: {1} failed ({2})",
                  {Value(isrn()), Value(Text(step)), Value(Text(faultText(fault)))});
    // The failure is logged in any case, but the change is cancelled only while a world facade is
    // there.
    if (!worldFacade()) return;
    cancelRoomChange();
}

// --- entering

void World2RoomController::internal_enter() {
    // Runs before the request is put together, which reads tempAvatarPosition_ and sends it as the
    // single action of the entry.
    placeEntry();
    auto service = roomService();
    if (!service) {
        // Reported like a refusal by the server, so the entry has one way to fail.
        onRoomEnterFault(Value());
        return;
    }
    auto info = std::make_shared<World2RoomEnterInfo>();
    info->setReserveId(reservationId_);
    auto actions = std::make_shared<Array>(ValueList{Value(tempAvatarPosition_)});
    service->enter(responder(&World2RoomController::onRoomEnter, &World2RoomController::onRoomEnterFault), Value(info),
                   actions, sendNoLeave(), uct_);
}

// --- sending

void World2RoomController::sendMessage(const std::shared_ptr<Event>& event) {
    // Only a data event that carries a message can be sent; other events are ignored.
    auto data = std::dynamic_pointer_cast<KalvoVMDataEvent>(event);
    if (!data || disposed_) return;
    auto message = data->data.as<platform::AsyncMessage>();
    if (!message) return;
    std::shared_ptr<IResponder> responder = data->responder;
    // The sender may not care about the answer, but the call below is given a responder in any
    // case.
    if (!responder) responder = std::make_shared<FireAndForgetResponder>();
    auto rpc = availableContext(contexts::RPCManager);
    if (!rpc) return;
    rpc->as<IMessagingManager>().sendToRoom(isrn(), Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + isrn().str()),
                                            message, responder);
}

void World2RoomController::testDisconnect(const std::shared_ptr<Event>&) {
    // The room channel goes as a lost connection would take it; the room stays.
    if (auto rpc = availableContext(contexts::RPCManager)) rpc->as<IRPCManager>().disconnectMessagingForRoom(isrn());
    if (auto errors = availableContext(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(
            ErrorLevel::DEBUG, Text("testDisconnect: the room channel of " + isrn().str() + " was disconnected"));
}

// --- receiving

void World2RoomController::registerRoomHandlers() {
    // The flag is set only at the end, so a call made without the RPC context leaves it false and
    // a later call can still register.
    if (handlersRegistered_) return;
    auto rpc = availableContext(contexts::RPCManager);
    if (!rpc) return;
    // Kept as a member because removeRoomHandlers is given the same table again.
    messageTable_ = makeObject();
    // One function serves all the types, and applyMessage reads the type anew from the header. It
    // is bound weakly, so the channel does not keep the controller alive.
    auto fn = std::make_shared<Function>(weakly(&World2RoomController::receiveRoomEvent));
    for (std::string_view type :
         {RoomMessages::ACTION_QUEUE_TYPE, std::string_view(PROPERTY_STATE_CHANGED), std::string_view(AVATAR_ENTERED),
          std::string_view(AVATAR_LEFT), std::string_view(BOUNCE_AVATARS)})
        messageTable_->set(Text(type), Value(std::make_shared<MessageHandlerDescriptor>(fn)));
    rpc->as<IMessagingManager>().addRoomHandlers(isrn(), messageTable_);
    handlersRegistered_ = true;
}

void World2RoomController::unregisterRoomHandlers() {
    if (!handlersRegistered_) return;
    // Cleared even if the RPC context has gone, so the removal is tried once and not again.
    handlersRegistered_ = false;
    if (auto rpc = availableContext(contexts::RPCManager))
        rpc->as<IMessagingManager>().removeRoomHandlers(isrn(), messageTable_);
}

Value World2RoomController::receiveRoomEvent(Args args) {
    // Unwraps the message from its event. A call without arguments, another kind of event and
    // another kind of message all end here without effect.
    auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    if (message) receiveRoomMessage(message);
    return Value();
}

void World2RoomController::receiveRoomMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (disposed_ || !message) return;
    runOrBacklog(weakly(&World2RoomController::applyLiveMessage, message));
}

void World2RoomController::applyLiveMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    // Tested again because the backlog may run this later than receiveRoomMessage, when the
    // controller has been disposed of.
    if (!disposed_) applyMessage(message);
}

void World2RoomController::applyMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    const Text type = message->header(RoomMessages::TYPE_HEADER).asText();
    // A message that cannot be applied is logged and dropped, so the exception does not reach the
    // channel that delivers the next ones. An unknown type matches no branch and is ignored.
    try {
        if (type == RoomMessages::ACTION_QUEUE_TYPE)
            applyMovement(*message);
        else if (type == PROPERTY_STATE_CHANGED) {
            // The stamp separates two sources: without one the change is taken as the server's and
            // applied as it is; with one it comes from a client and has to pass the checks of
            // applyClientPropertyState.
            const Value stamp = message->header(MessagingManager::SENDER_HEADER);
            if (stamp.isUndefined() || stamp.isNull())
                applyPropertyStates(message->body);
            else
                applyClientPropertyState(*message, stamp);
        } else if (type == AVATAR_ENTERED)
            avatarEntered(message->body);
        else if (type == AVATAR_LEFT)
            avatarLeft(message->body);
        else if (type == BOUNCE_AVATARS)
            applyBounce(*message, message->header(MessagingManager::SENDER_HEADER));
    } catch (const std::exception& e) {
        logger().warn("the room message {0} of {1} was not applied: {2}",
                      {Value(type), Value(isrn()), Value(Text(e.what()))});
    }
}

namespace {

// A list with a position that is not a finite point would put the avatar nowhere.
bool placesAnywhere(const ArrayCollection& actions) {
    // One bad position refuses the whole list: a walk to (120, 80) followed by one to (NaN, 80) is
    // not played even in part. Actions without a position pass, and so does an empty list.
    for (const Value& v : actions.items()) {
        const auto* positioned = v.asPtr<IAvatarPositionAction>();
        const auto& at = positioned ? positioned->position() : nullptr;
        if (at && !(std::isfinite(at->x()) && std::isfinite(at->y()))) return false;
    }
    return true;
}

}  // namespace

void World2RoomController::applyMovement(const platform::AsyncMessage& message) {
    auto movement = message.body.as<MovementMessage>();
    if (!movement || !room() || !room()->avatarsById()) return;
    // A missing type means a user's avatar. It has to be settled first, since both the sender
    // checks and the lookup key depend on it.
    const Text type = movement->type().isNull() || movement->type().empty() ? Text("Avatar") : movement->type();
    const Value stamp = message.header(MessagingManager::SENDER_HEADER);
    if (!stamp.isUndefined() && !stamp.isNull()) {
        // Turned into text because profile ids are kept as Text; the stamp 1234 is compared as
        // "1234".
        const std::string publisher = std::to_string(platform::toInt32(stamp));
        // This client's own lists (its avatar's, its pets') were played as they were made: playing
        // the echo again would restart the walk.
        if (publisher == userAvatar_->profileId().str()) return;
        // A user moves only their own avatar; pets are moved by whichever client controls them.
        if (type == "Avatar" && movement->profileId().str() != publisher) {
            logger().warn("dropped a movement of {0} published by {1}", {Value(movement->profileId()), stamp});
            return;
        }
    } else if (type == "Avatar" && movement->profileId() == userAvatar_->profileId()) {
        // Without a stamp there is no publisher to compare, so the user's own movement is
        // recognized by the avatar it names.
        return;
    }
    // The key joins type and id, as in "Avatar1234", so a pet and a user with the same number do
    // not meet.
    auto avatar = room()->avatarsById()->get(type.str() + movement->profileId().str()).as<WorldBaseAvatar>();
    if (!avatar || !movement->actions()) return;
    if (!placesAnywhere(*movement->actions())) {
        logger().warn("dropped a movement of {0} with a position that is not a number", {Value(movement->profileId())});
        return;
    }
    // A model that runs action queues by itself gets the list whole; for other avatars ActionQueue
    // does the work on their behalf.
    if (auto* model = dynamic_cast<IActionQueueExecutor*>(avatar.get())) {
        model->applyActionQueue(movement->actions());
        return;
    }
    // Tells the queue whether the avatar belongs to a context at this moment; one that is no
    // INotifier counts as outside.
    auto* member = dynamic_cast<INotifier*>(avatar.get());
    ActionQueue::receive(*avatar, movement->actions(), member && member->facade());
}

void World2RoomController::applyPropertyStates(const Value& body) {
    if (!room()) return;
    std::vector<std::shared_ptr<PropertyState>> states;
    // The body can be the state itself, hold one under either of two names, or hold a list. All
    // that are found are collected first and applied in that order, so of two states for one place
    // the later one is set last.
    if (auto state = body.as<PropertyState>()) states.push_back(state);
    for (const char* name : {"state", "propertyState"})
        if (auto state = memberOf(body, name).as<PropertyState>()) states.push_back(state);
    for (const Value& v : roommodel::itemsOf(memberOf(body, "propertyStates")))
        if (auto state = v.as<PropertyState>()) states.push_back(state);
    // A change the server announces is newer than any help delta kept for the object.
    for (const auto& state : states) setPropertyState(room(), state, true);
}

bool World2RoomController::isServerPlace(std::string_view key) {
    static constexpr std::string_view places[] = {"transients.status",   "transients.counter", "transients.counter1",
                                                  "transients.counter2", "transients.text",    "userImage",
                                                  "videoAppId"};
    for (const std::string_view place : places) {
        if (key == place) return true;
        // The place may stand at the end of a longer path, but only after a dot:
        // "item7.transients.status" is the server's, "mytransients.status" is not. The size test
        // comes first, since it keeps the index of the character before the place in range.
        if (key.size() > place.size() && key.ends_with(place) && key[key.size() - place.size() - 1] == '.') return true;
    }
    return false;
}

void World2RoomController::applyClientPropertyState(const platform::AsyncMessage& message, const Value& stamp) {
    auto body = message.body.as<ClientPropertyStateChangedMessage>();
    const auto& state = body ? body->state() : nullptr;
    // Holds the first objection found. The order of the tests matters: sender and key are read
    // only after body and state are known to be there.
    const char* why = nullptr;
    if (!body || !state)
        why = "it is no client property state";
    else if (body->senderId() != platform::toInt32(stamp))
        why = "its senderId is not its publisher";
    else if (state->key().isNull() || isServerPlace(state->key().view()))
        why = "only the server sets that place";
    if (why) {
        logger().warn("dropped a property state of client {0} in {1}: {2}", {stamp, Value(isrn()), Value(Text(why))});
        return;
    }
    if (room()) setPropertyState(room(), state, true);
}

void World2RoomController::avatarEntered(const Value& body) {
    auto avatar = body.as<WorldBaseAvatar>();
    // The avatar is either the body itself or its member "avatar".
    if (!avatar) avatar = memberOf(body, "avatar").as<WorldBaseAvatar>();
    if (!avatar || !room()) return;
    if (avatar->type().isNull() || avatar->type().empty()) avatar->setType(Text("Avatar"));
    // The user's own avatar is the local userAvatar_; adding the one from the message would put a
    // second model of the same user into the room.
    if (avatar->type() == "Avatar" && avatar->profileId() == userAvatar_->profileId()) return;
    const auto& byId = room()->avatarsById();
    // An avatar that is already in the room is kept as it is, so a repeated message does not add
    // it twice.
    if (byId && byId->get(avatar->type().str() + avatar->profileId().str()).isObject()) return;
    // Done before the avatar is added, so someone who comes in during ghost mode is hidden like
    // those who were there when it began.
    if (ghostMode_) avatar->setIsHidden(true);
    addAvatar(avatar);
}

void World2RoomController::avatarLeft(const Value& body) {
    const Text profileId = platform::coerceText(memberOf(body, "profileId"));
    Text type = platform::coerceText(memberOf(body, "type"));
    // Null, empty and the word "null" are all read as a user's avatar, since a member that is
    // absent has to end up as one of the known types before the key is built.
    if (type.isNull() || type.empty() || type == "null") type = Text("Avatar");
    const Text reason = platform::coerceText(memberOf(body, "reason"));
    if (type == "Avatar" && profileId == userAvatar_->profileId()) {
        // The server sent the user out; a blacklisted user may come back only by a new entry.
        if (reason == BLACKLISTED) {
            // Noted before the bus call, so that whatever the call sets off already finds it.
            leftBlacklisted_ = true;
            if (auto bus = availableContext(WORLD_BUS)) bus->call("leaveBlacklisted", {});
        } else if (auto bus = availableContext(WORLD_BUS)) {
            bus->call("kicked", {});
        }
        // The user's own avatar is not taken out of the model here; the world context is told and
        // carries on from there.
        return;
    }
    if (!room() || !room()->avatarsById()) return;
    auto avatar = room()->avatarsById()->get(type.str() + profileId.str()).as<WorldBaseAvatar>();
    if (!avatar) return;
    room()->removeAvatar(avatar);
    if (type == "Avatar") {
        const auto& ids = roomUserProfileIds();
        const int32_t id = platform::toInt32(Value(profileId));
        // The list may be missing, and then the loop does not run. It ends at the first match,
        // because removing an item moves the later ones down and would upset the index.
        for (std::size_t i = 0; ids && i < ids->length(); ++i)
            if (platform::toInt32(ids->getItemAt(i)) == id) {
                ids->removeItemAt(i);
                break;
            }
    }
    // The world hears the same joined key, such as "Avatar1234", in a list of one.
    if (auto bus = availableContext(WORLD_BUS))
        bus->call("avatarLeft", {Value(std::make_shared<Array>(ValueList{Value(Text(type.str() + profileId.str()))}))});
}

// --- leaving

void World2RoomController::leave(const Text& target, bool noLeave, std::function<void()> then) {
    // Leaving happens once, but a later caller is still called back; otherwise a room change
    // waiting on it would never go on.
    if (left_) {
        if (then) then();
        return;
    }
    // Set before the calls below, so a bus member that answers "leaveRoom" by leaving again comes
    // back at once.
    left_ = true;
    // Handlers first, then the channel: nothing more is applied to a room that is being taken
    // down.
    unregisterRoomHandlers();
    if (auto rpc = availableContext(contexts::RPCManager)) rpc->as<IRPCManager>().disconnectMessagingForRoom(isrn());
    if (auto bus = availableContext(WORLD_BUS)) bus->call("leaveRoom", {Value(isrn())});
    // With noLeave the server is not told, and the continuation runs at once, inside this call.
    auto service = noLeave ? nullptr : roomService();
    if (!service) {
        if (then) then();
        return;
    }
    std::shared_ptr<IResponder> responder;
    if (then) {
        // Whatever the server answers, the room change goes on.
        responder = makeResponder([then](const Value&) { then(); }, [then](const Value&) { then(); });
    } else {
        responder = std::make_shared<FireAndForgetResponder>();
    }
    service->leave(responder, std::make_shared<Array>(), target);
}

void World2RoomController::leaveRoom(Text targetIsrn, bool noLeave, bool) {
    leave(targetIsrn, noLeave, nullptr);
}

void World2RoomController::dispose() {
    // A repeated dispose skips the leaving and goes on to the base.
    if (!disposed_) {
        // Taken out of the member before use, so the callback cannot run a second time.
        auto callback = std::move(leaveCallback_);
        leaveCallback_ = nullptr;
        std::function<void()> then;
        if (callback) {
            // Copied because the callback runs from the event loop, when this controller may be
            // gone; the function holds the copy and no pointer to the controller.
            const Text own = isrn();
            // The world controller goes on after this member has gone, never inside its removal.
            then = [callback, own] { loop().later([callback, own] { callback(true, own); }); };
        }
        const Text target = targetRoom_.isNull() ? Text("") : targetRoom_;
        // A change that never reached the room leaves nothing at the server.
        const bool entered = enterComplete_;
        // If leaveRoom was called earlier, the server is not told again, but the callback is still
        // queued.
        leave(target, sendNoLeave() || !entered, then);
    }
    onPlacements_.reset();
    // Last, because leave above still works with the room's address, its services and the state of
    // the entry.
    World2RoomControllerBase::dispose();
}

void World2RoomController::suggestHelpAtHlo(Text target) {
    if (target != isrn()) return;
    // The room's items are looked at now when the room is complete; else its completion does it.
    if (auto model = room(); model && model->roomComplete()) model->checkSuggestedHloHelp();
}

// --- calls on the world context

void World2RoomController::changeOwnAvatar(const char* member, Value value) {
    auto service = roomService();
    if (!service) return;
    // Holds just the one changed member, so the request says nothing about the rest of the avatar.
    // The answer is not waited for.
    auto changes = makeObject();
    changes->set(Text(member), std::move(value));
    service->changeAvatar(std::make_shared<FireAndForgetResponder>(), changes);
}

void World2RoomController::setWebcamStatus(bool on) {
    if (!isCurrent()) return;
    // Shown locally at once; the request follows without waiting for anyone.
    userAvatar_->setHasWebcam(on);
    changeOwnAvatar("hasWebcam", Value(on));
}

void World2RoomController::performAction(Text action, uint32_t) {
    performEmote(std::move(action));
}

void World2RoomController::performEmote(Text emote) {
    if (!isCurrent() || emote.isNull() || emote.empty()) return;
    auto* current = dynamic_cast<IAvatarPositionAction*>(userAvatar_->currentAction().get());
    auto action = std::make_shared<AvatarPositionAction>();
    action->setType(std::make_shared<AvatarActionType>(emote));
    action->setAttitude(std::make_shared<Attitude>());
    // A point of its own: sharing the one of the current action or of the screen would tie the
    // emote to later changes there.
    auto at = std::make_shared<P2D>();
    // The emote belongs where the current action ends, so a user who is walking performs it at the
    // goal and not halfway. Without a current position the place on screen serves.
    const auto& from = current && current->position() ? current->position() : userAvatar_->screenPosition();
    if (from) {
        at->setX(from->x());
        at->setY(from->y());
    }
    action->setPosition(at);
    // Derived from the current action, so it has to be read before the new queue replaces that
    // action.
    action->setSequenceId(ActionQueue::followUpSequenceId(userAvatar_->currentAction().get()));
    auto actions = std::make_shared<ArrayCollection>();
    actions->addItem(Value(action));
    // Played here and sent through the room context's "sendMessage".
    userAvatar_->setOwnActionQueue(actions);
}

void World2RoomController::setGameInfo(std::shared_ptr<IGameInfo> info) {
    if (!isCurrent()) return;
    // An info of another class becomes null here and ends the game just as null does. The null is
    // sent explicitly, so the member is cleared and not merely left out.
    auto game = std::dynamic_pointer_cast<GameInfo>(info);
    userAvatar_->setGameInfo(game);
    changeOwnAvatar("gameInfo", game ? Value(game) : Value::null());
}

void World2RoomController::setGhostMode(Text roomId, bool on) {
    if (roomId != isrn() || !room() || !room()->avatars()) return;
    // Remembered for avatars that enter later, which avatarEntered hides by it. The user's own
    // avatar stays visible.
    ghostMode_ = on;
    // Other avatars step aside while the owner edits the room.
    for (const Value& v : ValueList(room()->avatars()->items()))
        if (auto avatar = v.as<WorldBaseAvatar>(); avatar && avatar.get() != userAvatar_.get()) avatar->setIsHidden(on);
}

// The room's items changed: every user's avatar that now stands on an item steps to the nearest
// free place. This client moves its own avatar (played here and sent as its movement); the others
// are asked, in one message from the owner, to step their own avatars there, so each user's client
// stays the one that moves their avatar and the server and every client see the move. Pets walk
// about by themselves; avatars sitting or lying in an item stay.
void World2RoomController::bounceAvatars(Text roomId) {
    if (roomId != isrn() || !room()) return;
    // While the room has changes, one listener watches for added items; a repeated call finds it
    // active and adds no second. Once there are no changes left, the listener goes. The check
    // below runs in either case.
    if (!room()->hasChanges())
        onPlacements_.reset();
    else if (!onPlacements_.active() && room()->objects())
        // After the room's own observers and the path finding's, which draws the item's footprint.
        onPlacements_ = collectionEvents(*room()->objects())
                            .addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                              weakly(&World2RoomController::placementsChanged), false, -1);
    bounceNow();
}

void World2RoomController::placementsChanged(platform::Event& event) {
    const auto* change = dynamic_cast<const CollectionEvent*>(&event);
    // Only added items can cover an avatar's place. While a check is waiting, further ones are
    // skipped, so ten items placed in one go lead to a single check.
    if (!change || change->kind() != CollectionChangeKind::Add || bouncePending_) return;
    bouncePending_ = true;
    // Put off to the event loop, so the change is fully handled by its other listeners before the
    // ground is tested.
    loop().later(weakly(&World2RoomController::bounceLater));
}

void World2RoomController::bounceLater() {
    // Cleared before the check, so an item added during it asks for a new one.
    bouncePending_ = false;
    if (!disposed_) bounceNow();
}

void World2RoomController::bounceNow() {
    if (!room() || !room()->avatars()) return;
    auto* paths = pathMediator();
    if (!paths) return;
    auto others = makeArray();
    // Works on a copy of the list, so a move that changes the room's avatars cannot disturb the
    // loop.
    for (const Value& v : ValueList(room()->avatars()->items())) {
        auto avatar = v.as<WorldBaseAvatar>();
        if (!avatar || avatar->type() != "Avatar" || restsInAnItem(*avatar)) continue;
        auto at = standingPlace(*avatar);
        // The place tested is the goal of a walk under way: someone who merely passes over a new
        // item is left alone if the goal is free.
        if (!at || walkable(*paths, at)) continue;
        auto to = freePlaceNear(*paths, *at);
        if (!to) {
            logger().info("bounceAvatars {0}: no free place near {1}", {Value(isrn()), Value(avatar->profileId())});
            continue;
        }
        if (avatar.get() == userAvatar_.get()) {
            // Only the own avatar is moved from here. The others are collected and named in the
            // message, and each user's client decides on its own.
            moveOwnAvatar(std::move(to));
            continue;
        }
        auto entry = makeObject();
        entry->set(Text("profileId"), Value(avatar->profileId()));
        entry->set(Text("x"), Value(to->x()));
        entry->set(Text("y"), Value(to->y()));
        others->push(Value(entry));
    }
    // Nothing is sent when nobody else has to move.
    if (others->length() > 0) publishBounce(others);
}

// Null without a room facade or without that mediator; both users of it then move nobody.
IPathMediator* World2RoomController::pathMediator() const {
    const auto& facade = roomFacade();
    return facade ? dynamic_cast<IPathMediator*>(facade->retrieveMediator(Text("PathMediator")).get()) : nullptr;
}

std::shared_ptr<P2D> World2RoomController::freePlaceNear(IPathMediator& paths, const P2D& at) {
    constexpr double turn = 2 * 3.14159265358979323846 / kBounceDirections;
    // Searches in rings from the inside out, so the first hit is the nearest to within one step.
    // With 8 directions and a step of 20, the search from (100, 100) starts with (120, 100), then
    // (114, 114), then (100, 120), and goes on to radius 40 after the eighth. Rounding keeps the
    // places on whole numbers.
    for (double radius = kBounceStep; radius <= kBounceReach; radius += kBounceStep)
        for (int k = 0; k < kBounceDirections; ++k) {
            auto place = pointAt(std::round(at.x() + radius * std::cos(k * turn)),
                                 std::round(at.y() + radius * std::sin(k * turn)));
            if (walkable(paths, place)) return place;
        }
    // No free place within reach; the caller logs it and leaves the avatar where it is.
    return nullptr;
}

void World2RoomController::moveOwnAvatar(std::shared_ptr<P2D> to) {
    // Each link from the avatar's model to its controller can be missing, and then the avatar
    // simply stays.
    auto model = std::dynamic_pointer_cast<IProxy>(userAvatar_);
    auto context = model ? model->facade() : nullptr;
    if (auto proxy = context ? context->callProxy() : nullptr)
        proxy->as<IOwnAvatarController>().makeAvatarMove(std::move(to), nullptr, false, false);
}

void World2RoomController::publishBounce(const std::shared_ptr<Array>& entries) {
    auto rpc = availableContext(contexts::RPCManager);
    if (!rpc) return;
    auto body = makeObject();
    // Information only: applyBounce goes by the stamp in the message header and does not read this
    // member.
    body->set(Text("senderId"), Value(platform::toInt32(Value(userAvatar_->profileId()))));
    body->set(Text("avatars"), Value(entries));
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(body);
    message->setHeader(RoomMessages::TYPE_HEADER, Value(Text(BOUNCE_AVATARS)));
    rpc->as<IMessagingManager>().sendToRoom(isrn(), Text(std::string(Services::ROOM_SUBTOPIC_PREFIX) + isrn().str()),
                                            message, std::make_shared<FireAndForgetResponder>());
}

void World2RoomController::applyBounce(const platform::AsyncMessage& message, const Value& stamp) {
    // Only the room's owner, whose edit moved the items, may send the users' avatars aside.
    if (stamp.isUndefined() || stamp.isNull()) return;
    const int32_t publisher = platform::toInt32(stamp);
    // The sender has already moved its own avatar in bounceNow, so the echo is left out.
    if (std::to_string(publisher) == userAvatar_->profileId().str()) return;
    // In the room "0-1234-2" a bounce stamped 1234 goes on and one stamped 77 is dropped. A room
    // of another form yields -1 as its owner, so an ordinary user id does not match there.
    if (roomOwnerOf(isrn().view()) != publisher) {
        logger().warn("dropped a bounce of client {0} in {1}: only the room's owner sends it", {stamp, Value(isrn())});
        return;
    }
    for (const Value& entry : roommodel::itemsOf(memberOf(message.body, "avatars"))) {
        // The entries name several users, and each client acts on its own alone.
        if (platform::coerceText(memberOf(entry, "profileId")) != userAvatar_->profileId()) continue;
        const double x = platform::toNumber(memberOf(entry, "x"));
        const double y = platform::toNumber(memberOf(entry, "y"));
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        // A step aside, never a walk across the room.
        auto from = standingPlace(*userAvatar_);
        // freePlaceNear looks no further than kBounceReach; the extra step allows for its rounding
        // and for small differences in where the two clients see the avatar. With a reach of 100
        // and a step of 20 the limit is 120, and a place 90 across and 80 down, about 120.4 away,
        // is refused. Without a standing place the distance cannot be judged, so that is refused
        // too.
        if (!from || std::hypot(x - from->x(), y - from->y()) > kBounceReach + kBounceStep) {
            logger().warn("dropped a bounce of client {0} in {1}: the place is too far", {stamp, Value(isrn())});
            return;
        }
        auto* paths = pathMediator();
        // The place is checked on this client's own ground, which lacks the owner's unsaved items.
        auto to = paths ? paths->validateDestination(from, pointAt(x, y)) : nullptr;
        // The check may find no way to go, and the avatar then stays where it stands.
        if (to) moveOwnAvatar(std::move(to));
        // One entry per user is enough; a second one for the same user is not looked at.
        return;
    }
}

void World2RoomController::applyObjectMessage(std::shared_ptr<PublicChatObjectMessage>) {
    if (!isCurrent()) return;
    logger().info("applyObjectMessage {0}: object chat messages change nothing in the room", {Value(isrn())});
}

void World2RoomController::changingAvatarDress(Text avatarId, Text avatarType, bool changing) {
    if (!room() || !room()->avatarsById()) return;
    // Works for pets as well as users, as the type is part of the key. An avatar that has left
    // meanwhile is not found, and nothing happens.
    auto avatar = room()->avatarsById()->get(avatarType.str() + avatarId.str()).as<WorldBaseAvatar>();
    // The avatar is not shown half dressed while its outfit is being drawn.
    if (avatar) avatar->setIsHidden(changing);
}

}  // namespace kalvo
