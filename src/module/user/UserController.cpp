/*
 * Runs the user session as a loop around the user channel. initialize() builds the handler table
 * and subscribes to the world bus, the profile id and the client closing; the first profile id
 * change then triggers signOn(), which connects. A successful connect starts the heartbeat, while
 * a lost channel passes through disconnected(), which either books another connect or ends the
 * session with a fatal code. Pushed messages enter through pushedMessage() and room notices
 * through the world bus, and both work on the same user record. dispose() undoes all this, and the
 * flags disposed_ and ended_ keep late callbacks from starting anything again.
 */
#include "module/user/UserController.h"

#include <cmath>
#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/ChannelUtil.h"
#include "core/rpc/ErrorCheckUtil.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/KalvoAccessCode.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/ServerLogReport.h"
#include "core/rpc/Services.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Log.gen.h"
#include "domain/Messages.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/Services.gen.h"
#include "platform/host/PageHost.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/IKalvoLogger.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// The one heartbeat fault code that counts as a lost channel; heartbeatFault() merely logs the
// others.
constexpr std::string_view kUserMoved = "IllegalState.UserMoved";
constexpr std::string_view kTypeHeader = "KalvoType";

// The names the controller hears on the world bus, in the order it registers them.
constexpr std::string_view kWorldBusNames[] = {"currentRoomInfo", "enterRoom", "changeWorld",
                                               "changeRoom",      "leaveRoom", "roomChangeCanceled"};

// The logger is created at the first call and then shared, so the returned reference stays valid
// for the rest of the run.
const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.user::UserController");
    return log;
}

// The proxy of a context that is in the map now, initialised or not; null otherwise.
std::shared_ptr<CallProxy> liveProxy(const Runtime& runtime, std::string_view name) {
    auto* contexts = runtime.instance<Contexts>();
    if (!contexts) return nullptr;
    auto context = contexts->manager().findLive(name);
    return context ? context->callProxy() : nullptr;
}

// Null covers missing globals, a missing application and a page that is not available, so callers
// need a single test before they talk to the page.
std::shared_ptr<PageHost> pageHost() {
    auto globals = KalvoVMGlobals::getInstance();
    if (!globals || !globals->application()) return nullptr;
    const auto& page = globals->application()->page();
    return page && page->available() ? page : nullptr;
}

// What an exception says, as the log lines about a failed write show it.
std::string describeError(const std::exception_ptr& error) {
    return platform::errorStackTrace(error) + "\n" + platform::errorMessage(error).str();
}

// The fault of a responder's fault value, when it carries one.
std::shared_ptr<FaultEvent> faultEventOf(const Value& info) {
    return info.as<FaultEvent>();
}

}  // namespace

// --- construction

UserController::UserController()
    : UserController(KalvoVMGlobals::getInstance()
                         ? std::shared_ptr<IUserData>(KalvoVMGlobals::getInstance()->userData())
                         : nullptr) {}

// Only stores the user data. Nothing is subscribed, connected or registered until initialize()
// runs.
UserController::UserController(std::shared_ptr<IUserData> authUser) : authUser_(std::move(authUser)) {}

// Destruction does not run the teardown: disconnecting the channel and unregistering the handlers
// and bus interests happen in dispose().
UserController::~UserController() = default;

// Built once and shared by reference. initialize() and messageTypes() both read this list, so a
// new row is registered and reported without further changes; the lost channel is a row like the
// pushed types and takes the same path.
const std::vector<UserController::TableEntry>& UserController::messageTable() {
    static const std::vector<TableEntry> table{
        {MessagingManager::CHANNEL_DISCONNECT, &UserController::handleChannelDisconnect},
        {"com.kalvo.service.usrmsg.ServerStateChangedMessage", &UserController::handleServerStateChanged},
        {"com.kalvo.auth.AuthCookieChangedMessage", &UserController::handleAuthCookieChanged},
        {"com.kalvo.client.DumpInfoMessage", &UserController::handleDumpInfo},
        {"com.kalvo.service.room.message.TransientBalanceChanged", &UserController::handleTransientBalanceChanged},
        {"com.kalvo.service.room.message.DimesBalanceChangedMessage", &UserController::handleDimesBalanceChanged},
        {"com.kalvo.service.room.message.GroupCoinsBalanceChangedMessage",
         &UserController::handleGroupCoinsBalanceChanged},
        {"com.kalvo.service.room.message.EnergyChangedMessage", &UserController::handleEnergyChanged},
        {"com.kalvo.service.room.message.HomeValueChangedMessage", &UserController::handleHomeValueChanged},
        {"com.kalvo.service.room.message.FunctionalItemIncrementedMessage",
         &UserController::handleFunctionalItemIncremented},
        {"com.kalvo.service.room.message.FamePointsChangedMessage", &UserController::handleFamePointsChanged},
        {"com.kalvo.service.room.message.SocialPointsChangedMessage", &UserController::handleSocialPointsChanged},
        {"com.kalvo.service.room.message.TaskCompletedMessage", &UserController::handleTaskCompleted},
        {"com.kalvo.service.room.message.HelpInfoChangedMessage", &UserController::handleHelpInfoChanged},
        {"com.kalvo.badges.BadgeUpdateMessage", &UserController::handleBadgeUpdate},
        {"com.kalvo.service.room.message.MyProfileChangedMessage", &UserController::handleMyProfileChanged},
        {"com.kalvo.service.room.message.OnlineStatusChangedMessage", &UserController::handleOnlineStatusChanged},
        {"com.kalvo.service.verification.NewEmailVerifiedMessage", &UserController::handleNewEmailVerified},
        {"com.kalvo.service.room.message.BlackListEntryAddedMessage", &UserController::handleBlackListEntryAdded},
        {"com.kalvo.service.room.message.BlackListEntryRemovedMessage", &UserController::handleBlackListEntryRemoved},
        {"com.kalvo.service.usrmsg.BlackListedByUserMessage", &UserController::handleBlackListedByUser},
        {"com.kalvo.service.notification.UserNotificationMessage", &UserController::handleUserNotification},
        {"com.kalvo.service.notification.UserRoomEnteredMessage", &UserController::handleUserRoomEntered},
        {"com.kalvo.service.notification.UserProfileVisitedMessage", &UserController::handleUserProfileVisited},
        {"com.kalvo.service.usrmsg.ReprimandMessage", &UserController::handleReprimand},
        {"com.kalvo.activity.ActivityEnvelopeMessage", &UserController::handleActivityEnvelope},
        {"com.kalvo.service.usrmsg.AvatarContestResultMessage", &UserController::handleAvatarContestResult},
        {"com.kalvo.stageView.InvalidateStageView", &UserController::handleInvalidateStageView},
        {"com.kalvo.service.room.message.CallInfoChangedMessage", &UserController::handleCallInfoChanged},
    };
    return table;
}

std::vector<Text> UserController::messageTypes() const {
    std::vector<Text> types;
    for (const auto& entry : messageTable()) types.emplace_back(entry.type);
    return types;
}

// --- start

void UserController::initialize() {
    // 1. The profile cache.
    profileCache_ = liveProxy(runtime(), contexts::ProfileManager);
    // 2. The message table: each entry calls its handler while the controller lives.
    messageTable_ = makeObject();
    // The wrapper holds the controller weakly, so a table still held elsewhere does not keep the
    // controller alive. A call without arguments passes an empty Value on, which pushedMessage()
    // turns into an empty message.
    for (const auto& entry : messageTable()) {
        auto fn = std::make_shared<Function>(
            [pushed = weakly(&UserController::pushedMessage, entry.handler)](Args args) mutable -> Value {
                pushed(args.empty() ? Value() : args[0]);
                return Value();
            },
            Text(entry.type));
        messageTable_->set(Text(entry.type), Value(std::make_shared<MessageHandlerDescriptor>(fn)));
    }
    // 3. Write access to the signed-on user's record.
    if (auto user = std::dynamic_pointer_cast<UserData>(authUser_)) writable_ = user->getRestrictedNamespace({});
    // 4. The world bus, when it is there: the room notices, then the current room.
    registerWorldBusInterests();
    // 5. The sign-on.
    if (authUser_)
        profileIdChanged_ =
            authUser_->addEventListener(Text(UserData::PROFILE_ID_CHANGED), weakly(&UserController::signOn));
    // 6. The client closing.
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&UserController::clientClosing));
    // 7. The heartbeat timer exists, stopped; the first heartbeat only records the time without a room.
    heartbeat();
    // 8. The search entry's arrow follows the user's current task.
    registerSearchArrow();
}

// The gate before each handler of the table: after dispose() nothing gets through, and a handler
// never receives a null message. When the value is no MessageEvent, or carries another kind of
// message, an empty AsyncMessage takes its place. Handlers may therefore dereference the message,
// but must still check its body and headers.
void UserController::pushedMessage(Handler handler, const Value& received) {
    if (disposed_) return;
    auto event = received.as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    (this->*handler)(message ? message : std::make_shared<platform::AsyncMessage>());
}

// Needs writable_ to be set already, because setCurrentRoom() drops a room while it is null and
// the answer to requestCurrentRoom would be lost. Without a bus or facade nothing is registered
// and both flags stay false.
void UserController::registerWorldBusInterests() {
    auto bus = Contexts::available(contexts::WorldBus);
    auto facade = this->facade();
    if (!bus || !facade) return;
    const Text own = facade->getContext();
    auto stub = bus->as<IBus>();
    for (auto name : kWorldBusNames) stub.registerInterest(Text(name), own);
    worldBusInterests_ = true;
    // Set before the request below, since enterRoom() gives up the "currentRoomInfo" interest only
    // while this flag is true; an answer arriving within the call must already find it set.
    listensForCurrentRoomInfo_ = true;
    // Before the world has started (the user session starts with the client, the world at the
    // sign-on) no room is current and nobody answers; the first room then arrives as "enterRoom".
    if (Contexts::available(contexts::World)) bus->call("requestCurrentRoom", {Value(own)});
}

void UserController::unregisterWorldBusInterests() {
    if (!worldBusInterests_) return;
    // Cleared first, so a second call returns at once even when the bus or the facade is gone.
    worldBusInterests_ = false;
    auto bus = Contexts::available(contexts::WorldBus);
    auto facade = this->facade();
    if (!bus || !facade) return;
    const Text own = facade->getContext();
    auto stub = bus->as<IBus>();
    for (auto name : kWorldBusNames) {
        // enterRoom() has already given this interest up when the first room became known;
        // unregistering it here again would be one time too many.
        if (name == "currentRoomInfo" && !listensForCurrentRoomInfo_) continue;
        stub.unregisterInterest(Text(name), own);
    }
    listensForCurrentRoomInfo_ = false;
}

// Runs once per controller, at the first change of the profile id. It relies on messageTable_
// having been filled by initialize().
void UserController::signOn() {
    if (signedOn_) return;
    // Later changes of the profile id are not a new session.
    signedOn_ = true;
    // Drops the subscription from inside its own call; signedOn_ above stops any further call that
    // still comes through.
    profileIdChanged_.reset();
    connectUser();
    messaging().addUserHandlers(messageTable_, true);
    // Tells dispose() that there are handlers to remove; a controller that never signed on skips
    // that step.
    tableRegistered_ = true;
    startHelpsTimer();
    offerPageCallbacks();
    // Toolbar entries that wait for the own level can ask for it now.
    auto waiting = std::move(awaitingSignOn_);
    // A moved-from vector has no guaranteed content, hence the explicit clear. Working on the
    // moved list also lets a callback add to awaitingSignOn_ without disturbing the loop below.
    awaitingSignOn_.clear();
    for (auto& fn : waiting) fn();
}

// --- the user channel

IMessagingManager::Stub UserController::messaging() const {
    // The stub is looked up for each use and not kept, so no member refers to the RPCManager
    // context.
    return Contexts::get(contexts::RPCManager)->as<IMessagingManager>();
}

void UserController::connectUser() {
    messaging().connectUser(responder(&UserController::connectResult, &UserController::connectFault));
}

// Resetting the count here makes MAX_RECONNECTS a limit on losses in a row, not on losses per
// session. The heartbeat is sent directly because the interval first fires 45 s later; it also
// renews the time stamp that disconnected() checks.
void UserController::connectResult() {
    reconnectConnectCount_ = 0;
    fetchTransientBalance();
    heartbeat();
    updateOnlineStateTimer_ = loop().setInterval(UPDATE_ONLINE_STATE_INTERVAL_MS, weakly(&UserController::heartbeat));
}

void UserController::connectFault(const Value& info) {
    auto event = faultEventOf(info);
    // The null test has to come first, as the second test dereferences the fault of the event.
    // Other faults fall through to disconnected() and count as a loss.
    if (!event || ErrorCheckUtil::isDuplicateSessionFault(*event->fault)) {
        // Not a lost channel: try again soon, without counting, but never in a tight loop.
        scheduleConnect(loop().random().intRange(RETRY_MIN_MS, RETRY_MAX_MS));
        return;
    }
    disconnected();
}

// Keeps at most one reconnect waiting. A request made while one is pending is dropped, so the
// earlier delay stands; after dispose() or a fatal code nothing is booked.
void UserController::scheduleConnect(int64_t delayMs) {
    if (disposed_ || ended_ || reconnectPending()) return;
    scheduledReconnect_ = loop().setTimeout(delayMs, weakly(&UserController::reconnectDue));
}

void UserController::reconnectDue() {
    // Emptied before connecting, because scheduleConnect() refuses while this timer counts as
    // pending and a fault of the new attempt must be able to book the next one.
    scheduledReconnect_ = {};
    if (!disposed_ && !ended_) connectUser();
}

bool UserController::reconnectPending() const {
    return scheduledReconnect_.pending();
}

bool UserController::heartbeatRunning() const {
    return updateOnlineStateTimer_.pending();
}

int64_t UserController::sessionClockMs() const {
    return loop().clock().sinceBootMs();
}

// Reached from a failed connect, a channel-disconnect notice and a heartbeat answered with
// kUserMoved. The silence test uses the time of the last heartbeat attempt, which stands still
// while the timer is stopped. With a last attempt at 1000000 ms, a loss at 1300000 still
// reconnects, while one at 1300001 ends the session.
void UserController::disconnected() {
    if (ended_) return;
    // 1. Silent for too long (a sleeping machine, a long run of failed reconnects): start again.
    if (lastUpdateOnlineState_ + MAX_SILENCE_MS < sessionClockMs()) {
        // The reload is an attempt only: without a page, or when the call throws, the fatal code
        // below is shown all the same.
        if (auto page = pageHost()) {
            try {
                page->call("reload", {});
            } catch (const std::exception& e) {
                logger()->warn("the page could not reload: {0}", {Value(Text(e.what()))});
            }
        }
        showFatal(32);
        return;
    }
    // 2. to 4. The online-state timer stops, the loss is counted and the user channel disconnects.
    updateOnlineStateTimer_.reset();
    // Counted before the limit is tested, so the sixth loss in a row makes 6 >= 6 and ends the
    // session without booking another connect.
    ++reconnectConnectCount_;
    messaging().disconnectUser();
    // 5. Too many losses in a row end the session.
    if (reconnectConnectCount_ >= MAX_RECONNECTS) {
        showFatal(30);
        return;
    }
    // 6. The n-th loss in a row waits more than (n - 1) * 10 s and at most n * 10 s.
    const auto jitter = static_cast<int64_t>(std::floor(loop().random().next() * RECONNECT_STEP_MS));
    // The jitter spreads the reconnects of many clients after a common outage. With a random value
    // of 0.25 it is 2500, so the first loss waits 10000 - 2500 = 7500 ms and the third 30000 -
    // 2500 = 27500 ms.
    scheduleConnect(reconnectConnectCount_ * RECONNECT_STEP_MS - jitter);
}

void UserController::showFatal(int32_t code) {
    // Set before anything else, since disconnected(), scheduleConnect() and reconnectDue() all
    // give up on this flag; the reset below takes back a reconnect that was already booked.
    ended_ = true;
    scheduledReconnect_.reset();
    Contexts::get(contexts::ErrorManager)->as<IErrorManager>().showErrorCode(ErrorLevel::FATAL, code);
}

// --- heartbeat

void UserController::updateOnlineState() {
    // Restarting the interval puts the next tick a full 45 s after this heartbeat. A room entered
    // 40 s into the interval would otherwise be followed by a second heartbeat 5 s later. A
    // stopped timer stays stopped, and just the one heartbeat goes out.
    if (heartbeatRunning()) {
        updateOnlineStateTimer_ =
            loop().setInterval(UPDATE_ONLINE_STATE_INTERVAL_MS, weakly(&UserController::heartbeat));
    }
    heartbeat();
}

void UserController::heartbeat() {
    // Stamped before the early returns, so ticks without a room also count against the silence
    // limit. The stamp marks the attempt, not the answer: a heartbeat that fails still moves it.
    lastUpdateOnlineState_ = sessionClockMs();
    if (!authUser_) return;
    const Text room = authUser_->currentRoom();
    if (room.isNull() || room.empty()) return;
    auto profile = ownProfile();
    // A missing profile and a profile without a following pet both send null, so the call keeps
    // its two arguments in either case.
    const Value pet = profile && !profile->followingPet().isNull() ? Value(profile->followingPet()) : Value::null();
    const Value args[] = {Value(room), pet};
    // The room is bound into the result handler, so the answer is credited to the room that was
    // sent even if the user has changed rooms in the meantime.
    messaging().callOnUserServer(
        Text("updateOnlineState"),
        makeResponder(weakly(&UserController::heartbeatResult, room), weakly(&UserController::heartbeatFault)),
        Args(args));
}

// Notes the room as reported and tells the world bus, then looks for a new access code in the
// answer. The answer may be wrapped in a ResultEvent or be the plain value.
void UserController::heartbeatResult(const Text& roomId, const Value& data) {
    lastUpdateOnlineStateIsrn_ = roomId;
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->call("updateOnlineStateCalled", {Value(roomId)});
    const auto event = data.as<platform::ResultEvent>();
    const Value result = event ? event->result : data;
    // An answer that is not text carries no access code. An empty code, or the one already in use,
    // is not stored again either.
    if (!result.isText()) return;
    const Text code = result.asText();
    if (code.empty() || code == KalvoAccessCode::get()) return;
    storeAccessCode(code, "updateOnlineState raised an error while setting cookie! Server returned result: ");
}

void UserController::heartbeatFault(const Value& info) {
    auto event = faultEventOf(info);
    // This fault goes through the counted reconnect with its growing delay. For other faults the
    // channel and the timer stay as they are.
    if (event && event->fault->faultCode == kUserMoved) {
        disconnected();
        return;
    }
    // The next tick sends the next heartbeat.
    if (event) event->preventDefault();
    logger()->debug("heartbeat failed: {0}", {Value(event ? event->fault->faultCode : Text("no fault event"))});
}

// Shared by the heartbeat answer and the pushed cookie change; the prefix tells the two apart in
// the log. Whatever set() throws is caught here, so a failed write does not break off the calling
// handler.
void UserController::storeAccessCode(const Text& code, std::string_view errorPrefix) {
    try {
        KalvoAccessCode::set(code);
    } catch (...) {
        // The old code stays; the code itself is never written to a log.
        logger()->error(std::string(errorPrefix) + describeError(std::current_exception()));
    }
}

// --- session messages

void UserController::handleChannelDisconnect(const PushedMessage&) {
    disconnected();
}

void UserController::handleAuthCookieChanged(const PushedMessage& message) {
    // A header that is absent or not text becomes a null Text and is dropped by the test below,
    // leaving the current code in use.
    const Value header = message->header("ac");
    const Text code = header.isText() ? header.asText() : Text();
    if (code.isNull() || code.empty()) return;
    storeAccessCode(code, "AuthCookieChangedMessage raised an error while setting cookie! ");
}

// A started server is added to the channels. One that is shutting down is removed if it is
// temporary; otherwise the session ends with code 33. Other states, and a body that is no
// ServerState, are ignored.
void UserController::handleServerStateChanged(const PushedMessage& message) {
    auto state = message->body.as<ServerState>();
    if (!state || !state->state()) return;
    const Text& value = state->state()->val();
    if (value == LifeCycleState::STARTED_VALUE) {
        ChannelUtil::addServer(state->uuid());
    } else if (value == LifeCycleState::SHUTTING_DOWN_VALUE) {
        if (state->temporary())
            Contexts::get(contexts::RPCManager)->as<IServerRemovalListener>().removeServer(state->uuid());
        else
            showFatal(33);
    }
}

// Gathers the page's status, the user and the client's capabilities into one text and sends it as
// a log record. A page that is missing or throws leaves its status blank, and the rest of the dump
// still goes out.
void UserController::handleDumpInfo(const PushedMessage&) {
    std::string status = "Javascript Status: ";
    if (auto page = pageHost()) {
        try {
            status += platform::toDisplayText(page->call("dumpJSStatus", {})).str();
        } catch (const std::exception& e) {
            logger()->debug("dumpJSStatus failed: {0}", {Value(Text(e.what()))});
        }
    }
    std::string text = "Dump user info\nclass: " + toString().str() + "\nprofileId: " + std::to_string(ownProfileId());
    const Text& version = Mapping::getInstance().runtimeVersion;
    // The version line is left out when the version is null, empty or still the literal "unset".
    if (!version.isNull() && !version.empty() && version != "unset") text += "\nair version: " + version.str();
    text += "\n" + ServerLogReporter::capabilityString() + "\n" + status;
    auto record = std::make_shared<LogMessage>();
    record->setShortMessage(Text("Dump user info"));
    record->setMessage(Text(text));
    record->setLogSeverity(std::make_shared<LogSeverity>(Text("Notice")));
    record->setFaultCode(Text("Debug.DumpUserInfo"));
    auto rpc = Contexts::get(contexts::RPCManager)->as<IRPCManager>();
    auto email = std::dynamic_pointer_cast<EmailService>(rpc.getRemoteService(Text(Services::EMAIL)));
    if (!email) throw Error("no log service for the user info dump");
    // Nobody waits for the answer, so a failed delivery has no effect on the session.
    email->log(std::make_shared<FireAndForgetResponder>(), record);
}

void UserController::handleInvalidateStageView(const PushedMessage&) {
    if (auto stageView = Contexts::available(contexts::StageView)) stageView->call("invalidateStageView", {});
}

void UserController::handleCallInfoChanged(const PushedMessage& message) {
    // The body is passed on as received, without a check of its type; without a world bus the
    // message is dropped.
    if (auto bus = Contexts::available(contexts::WorldBus)) bus->call("callInfoUpdate", {message->body});
}

// --- room state

void UserController::setCurrentRoom(const Text& roomId) {
    // Null before initialize(), after dispose(), and when the user data is not a UserData; the
    // room is then not recorded.
    if (!writable_) return;
    writable_->setCurrentRoom(roomId);
    // Arriving in a room completes the change that changeRoom() marked as pending.
    writable_->setRoomChangePending(false);
}

void UserController::enterRoom(Text roomId) {
    if (listensForCurrentRoomInfo_) {
        // The first room is known now.
        listensForCurrentRoomInfo_ = false;
        auto bus = Contexts::available(contexts::WorldBus);
        auto facade = this->facade();
        // "currentRoomInfo" serves just to learn the first room. Later rooms come as "enterRoom",
        // so the interest is given up whichever notice arrives first.
        if (bus && facade) bus->as<IBus>().unregisterInterest(Text("currentRoomInfo"), facade->getContext());
    }
    setCurrentRoom(roomId);
    // Comes after the room is stored, because heartbeat() reads the current room from the user
    // data. While the timer is stopped nothing is sent here; connectResult() sends a heartbeat
    // with the stored room once the channel is up.
    if (heartbeatRunning()) updateOnlineState();
}

// The answer to requestCurrentRoom is handled like an ordinary room entry.
void UserController::currentRoomInfo(Text roomId) {
    enterRoom(std::move(roomId));
}

void UserController::changeRoom(Text, Text) {
    // The flag stays set until enterRoom() records the new room or roomChangeCanceled() takes the
    // change back.
    if (writable_) writable_->setRoomChangePending(true);
}

void UserController::roomChangeCanceled(Text) {
    if (writable_) writable_->setRoomChangePending(false);
}

void UserController::changeWorld(int32_t worldId) {
    if (writable_) writable_->setCurrentWorld(worldId);
}

// Leaving does not clear the stored room: it stays current, and heartbeats go on naming it, until
// the next enterRoom() replaces it.
void UserController::leaveRoom(Text) {}

void UserController::leaveBlacklisted() {}

void UserController::updatePrivileges(std::shared_ptr<ArrayCollection> privileges) {
    if (writable_) writable_->setPrivileges(std::move(privileges));
}

// --- helpers shared by the handlers

std::shared_ptr<IMyProfileInfo> UserController::ownProfile() const {
    // Null without write access to the user record, so callers such as heartbeat() must test the
    // result.
    return writable_ ? writable_->profile() : nullptr;
}

int32_t UserController::ownProfileId() const {
    // 0 stands for "no user", as after dispose().
    return authUser_ ? authUser_->profileId() : 0;
}

void UserController::sendToUser(int32_t receiverProfileId, std::string_view type, std::shared_ptr<Object> body) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->body = Value(std::move(body));
    message->setHeader(kTypeHeader, Value(Text(type)));
    // Names this user as the sender, with 0 when there is no user data.
    message->setHeader("srcProfileId", Value(ownProfileId()));
    messaging().sendToUser(receiverProfileId, message, std::make_shared<FireAndForgetResponder>());
}

void UserController::resolveContext(std::string_view name, std::function<void(CallProxy&)> fn) {
    Contexts::resolve({Text(name)}, weakly(&UserController::contextResolved, std::move(fn)));
}

// Loading a context can outlast the controller, hence the second look at disposed_. An empty list,
// or a first entry that is no CallProxy, ends here without calling fn.
void UserController::contextResolved(const std::function<void(CallProxy&)>& fn, const std::vector<Value>& proxies) {
    if (disposed_ || proxies.empty()) return;
    if (auto proxy = proxies.front().as<CallProxy>()) fn(*proxy);
}

// --- page callbacks

void UserController::offerPageCallbacks() {
    // The callbacks are offered once the toolbar texts of the default locale are loaded, as the
    // page may call in as soon as it knows of them. If the texts are there already, no listener is
    // needed.
    auto& resources = texts::resources();
    auto loaded = [&resources] {
        return resources.getResourceBundle(Text(ResourceManager::DEFAULT_LOCALE), Text("toolbar")) != nullptr;
    };
    if (loaded()) {
        registerPageCallbacks();
        return;
    }
    localeChanged_ = resources.addEventListener(Text(ResourceManager::CHANGE), weakly(&UserController::localeLoaded));
}

void UserController::localeLoaded() {
    auto& resources = texts::resources();
    // CHANGE can also fire for other bundles; the listener then stays and waits for the next
    // change.
    if (disposed_ || !resources.getResourceBundle(Text(ResourceManager::DEFAULT_LOCALE), Text("toolbar"))) return;
    // The result is not looked at: the listener goes after this one attempt, even when it returned
    // false.
    registerPageCallbacks();
    // Removing the listener from inside its own call: the dispatcher runs on a snapshot.
    localeChanged_.reset();
}

bool UserController::registerPageCallbacks() {
    auto page = pageHost();
    if (!page) return false;
    // The page's calls, while the controller is there.
    auto pageCall = [this](void (UserController::*method)()) {
        // Each page call goes through a weak reference, so a callback the page still holds does
        // nothing once the controller is gone. The page's arguments are ignored and it gets an
        // empty value back.
        return [call = weakly(method)](Args) mutable {
            call();
            return Value();
        };
    };
    try {
        pageCallbacks_.push_back(
            page->addCallback(Text("sponsorpayVideoReady"), pageCall(&UserController::sponsorpayVideoReady)));
        pageCallbacks_.push_back(
            page->addCallback(Text("reactivateClient"), pageCall(&UserController::reactivateClient)));
        pageCallbacks_.push_back(page->addCallback(Text("silenceClient"), pageCall(&UserController::silenceClient)));
        // Announced after the callbacks are in place, so the page can use them at once. If a step
        // throws, the callbacks added before it stay in pageCallbacks_ until dispose().
        page->call("Kalvo.Client.flashInitialized", {});
    } catch (const std::exception& e) {
        // The page lacks the functions: the client runs on without them.
        logger()->warn("the page callbacks could not be offered: {0}", {Value(Text(e.what()))});
        return false;
    }
    return true;
}

void UserController::sponsorpayVideoReady() {
    if (disposed_) return;
    // Loads the top bar when needed, so the notice is not lost if it arrives early. The
    // silent-mode calls below reach the GuiManager only if it is already there.
    resolveContext(contexts::TopBarEnlarged, [](CallProxy& topBar) { topBar.call("setSponsorpayVideoReady", {}); });
}

void UserController::reactivateClient() {
    if (disposed_) return;
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->call("unsetSilentMode", {});
}

void UserController::silenceClient() {
    if (disposed_) return;
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->call("setSilentMode", {});
}

// --- the end

void UserController::clientClosing() {
    // The controller does not dispose itself here; it asks the facade to take it out under its
    // registered name.
    if (auto facade = this->facade()) facade->removeMediator(Text(NAME));
}

void UserController::dispose() {
    if (disposed_) return;
    // Set before the teardown starts, so that callbacks arriving during it return early and a
    // repeated dispose() does nothing.
    disposed_ = true;
    disposeToolbar();
    profileIdChanged_.reset();
    localeChanged_.reset();
    pageCallbacks_.clear();
    cancelTransientBalanceRetry();
    scheduledReconnect_.reset();
    // Asks for a live context instead of going through messaging(), so the teardown carries on
    // when the RPCManager is already gone.
    if (auto rpc = liveProxy(runtime(), contexts::RPCManager)) {
        auto stub = rpc->as<IMessagingManager>();
        stub.disconnectUser();
        // Takes the same table object and flag that signOn() registered, which is why
        // messageTable_ must not be rebuilt in between.
        if (tableRegistered_) stub.removeUserHandlers(messageTable_, true);
    }
    tableRegistered_ = false;
    // From here on, late room, world and privilege notices change nothing, as their handlers test
    // writable_ first.
    writable_.reset();
    unregisterWorldBusInterests();
    clientClose_.reset();
    updateOnlineStateTimer_.reset();
    profileCache_.reset();
    disposeHelpsTimer();
    // Released last, after the steps above that may still need the user data.
    authUser_.reset();
}

}  // namespace kalvo
