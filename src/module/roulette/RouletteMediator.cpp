/*
 * Runs the roulette window and connects the betting field, the table's controller and the server's
 * messages. Opening picks a field, shows it and enters the table as soon as the user's presence in
 * the room is known; the enter reply then sets the field up. From there bets flow from field
 * events to the controller and their answers back to the field by bet id. A win message locks
 * betting and starts a timer, and its end releases the win and opens betting again. Most callbacks
 * test field_, which disposal clears, so replies arriving late do nothing.
 */
#include "module/roulette/RouletteMediator.h"

#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/roulette/IRouletteGameField.h"
#include "module/roulette/Roulette.texts.h"
#include "module/roulette/RouletteController.h"
#include "module/roulette/RouletteMockView.h"
#include "module/roulette/RouletteProxy.h"
#include "module/roulette/RouletteResult.h"
#include "module/roulette/RouletteWindow.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/media/Loader.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {

namespace {

// Registered only while openRouletteWindow waits for the user's presence; waitingForPresence_
// tells whether it still has to be taken back.
constexpr const char* kOnlineNews = "updateOnlineStateCalled";
enum Action { kAdd, kRemove, kClear };

// Accepts a plain Array as well as an ArrayCollection; any other value, null included, gives an
// empty list.
std::vector<int32_t> intsOf(const Value& list) {
    std::vector<int32_t> out;
    const ValueList* items = nullptr;
    if (auto array = list.as<Array>())
        items = &array->items();
    else if (auto collection = list.as<ArrayCollection>())
        items = &collection->items();
    if (!items) return out;
    for (const auto& v : *items) out.push_back(platform::toInt32(v));
    return out;
}

// A win amount as the server writes it; a negative or non-numeric one counts as 0, so a
// broken message never takes coins from the shown balance.
int32_t winOf(const Value& v) {
    if (!v.isNumber()) return 0;
    const double d = platform::toNumber(v);
    if (!std::isfinite(d) || d <= 0) return 0;
    // Converting a double beyond the int32 range is undefined in C++, so large amounts stop at
    // INT32_MAX. Fractions are cut off: 12.9 counts as 12.
    return d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

// Whether a display tree names the field class: the content clip a part loaded, or a clip in
// it, carries the class name as its own (content is data here; the class is the client's).
bool namesField(const platform::DisplayObject& object, int depth) {
    if (object.name() == Text(RouletteMediator::GAME_FIELD_NAME)) return true;
    // The name is tested before the depth, so an object at depth 3 can still match but its
    // children are not searched. This bounds the recursion on deeply nested content.
    if (depth >= 3) return false;
    auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object);
    if (!container) return false;
    // A loader's content is tried in addition to the ordinary children, and counts as one level
    // like them.
    if (auto* loader = dynamic_cast<const platform::Loader*>(&object))
        if (auto content = loader->content(); content && namesField(*content, depth + 1)) return true;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto child = container->getChildAt(i); child && namesField(*child, depth + 1)) return true;
    return false;
}

}  // namespace

RouletteMediator::RouletteMediator() = default;
RouletteMediator::~RouletteMediator() = default;

// Runs before any table is opened: it creates the window and its minimized item and subscribes to
// balance changes and room messages. Win messages can therefore arrive before the enter reply,
// which onWinMessage allows for.
void RouletteMediator::initialize() {
    if (facade()) {
        // A controller or proxy that is already set is kept; only a null member is looked up.
        if (!rouletteController)
            rouletteController = std::dynamic_pointer_cast<RouletteController>(
                facade()->retrieveMediator(Text(RouletteController::NAME)));
        if (!rouletteProxy)
            rouletteProxy =
                std::dynamic_pointer_cast<RouletteProxy>(facade()->retrieveProxy(Text(RouletteProxy::NAME)));
    }
    window_ = std::make_shared<RouletteWindow>();
    // The listener handles are collected in listening_, which dispose clears in one go.
    listening_.push_back(window_->addEventListener(Text(KalvoWindow::MINIMIZE), weakly(&RouletteMediator::minimize)));
    minimizedItem_ = std::make_shared<MinimizedItem>();
    minimizedItem_->label = texts::roulette::windowTitle();
    minimizedItem_->setHideCloseButton(true);
    listening_.push_back(
        minimizedItem_->addEventListener(Text(MinimizedItem::OPEN), weakly(&RouletteMediator::restore)));
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    // Maps each message name to its handler. The same object is handed over again for removal, so
    // it is kept as a member.
    handlers_ = std::make_shared<Object>();
    handlers_->set(Text(WIN_MESSAGE), Value(std::make_shared<MessageHandlerDescriptor>(
                                          std::make_shared<Function>(weakly(&RouletteMediator::onWinMessage)))));
    handlers_->set(Text(NO_MORE_BETS_MESSAGE),
                   Value(std::make_shared<MessageHandlerDescriptor>(
                       std::make_shared<Function>(weakly(&RouletteMediator::onNoMoreBets)))));
    if (authUser_) {
        listening_.push_back(authUser_->addEventListener(Text(UserDataEventTypes::BALANCE_CHANGED),
                                                         weakly(&RouletteMediator::onBalanceChanged)));
        // Dimes belong to the profile, not to the user, so their changes are listened for there,
        // provided the profile dispatches events at all.
        if (auto profile = authUser_->profile())
            if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(profile.get()))
                listening_.push_back(dispatcher->addEventListener(Text("dimesBalanceChanged"),
                                                                  weakly(&RouletteMediator::onDimesChanged)));
    }
    // Registered under the room the table state holds now: none in a fresh context, every room.
    handlersRoom_ = rouletteProxy ? rouletteProxy->isrn : Text();
    if (auto rpc = available<IMessagingManager>(contexts::RPCManager)) rpc->addRoomHandlers(handlersRoom_, handlers_);
}

// Opens the table once; further calls return until dispose resets isOpen_. The room and settings
// are stored first because entering, the presence check and the field setup all read them from the
// proxy.
void RouletteMediator::openRouletteWindow(Text roomId, Value settings,
                                          std::shared_ptr<platform::DisplayObject> tableView,
                                          std::shared_ptr<platform::EventDispatcher> notifier) {
    log().debug("RouletteMediator openRouletteWindow: {0} / {1}", {Value(roomId), settings});
    if (isOpen_) return;
    isOpen_ = true;
    // Kept to tell the opener about ROULETTE_READY and ROUND_END; it may be null, and both places
    // check for that.
    facadeDispatcher_ = std::move(notifier);
    rouletteController->setIsrn(roomId);
    rouletteController->setProperties(settings);
    auto record = settings.asObject();
    // The test field sends bets to other rounds than the open one: a table in test mode shows it
    // to developers only, everybody else bets on the table's own field.
    isTestMode_ = record && platform::toBoolean(record->get("isTestMode")) && seesDebugInfo();

    std::shared_ptr<platform::UIComponent> view;
    if (isTestMode_) {
        view = std::make_shared<RouletteMockView>();
    } else if (const ClassInfo* cls = fieldClassOf(tableView)) {
        view = std::dynamic_pointer_cast<platform::UIComponent>(cls->create());
    }
    // The view must be both a UIComponent, to be shown, and an IRouletteGameField, to be driven. A
    // null view makes this cast null too, so a missing class and a class of the wrong kind end in
    // the same error.
    field_ = std::dynamic_pointer_cast<IRouletteGameField>(view);
    if (!view || !field_) throw Error(Text(std::string(GAME_FIELD_NAME) + NOT_FOUND));
    fieldView_ = view;
    const std::pair<const char*, void (RouletteMediator::*)()> events[] = {
        {IRouletteGameField::BET_ADD, &RouletteMediator::onBetAdd},
        {IRouletteGameField::BET_DELETE, &RouletteMediator::onBetDelete},
        {IRouletteGameField::CLEAR, &RouletteMediator::onClear}};
    // The listeners are attached before the field is shown, and are kept apart from listening_ so
    // that dispose can drop them first.
    for (const auto& [type, method] : events)
        fieldListeners_.push_back(fieldView_->addEventListener(Text(type), weakly(method)));
    window_->setRouletteGameField(fieldView_);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addWindow(window_);

    auto user = available<IUserController>(contexts::User);
    // If the user's last online state already names this room, there is no news to wait for and
    // the table is entered right away. Otherwise updateOnlineStateCalled does it later.
    if (user && user->getLastUpdateOnlineStateIsrn() == roomId) {
        enter();
        return;
    }
    waitingForPresence_ = true;
    if (auto bus = available<IBus>(contexts::WorldBus))
        bus->registerInterest(Text(kOnlineNews), facade()->getContext());
}

// Gives the client's own field class, but only if a direct part of the table view names it, itself
// or within its nested content. A view that is no container, an unregistered class or no matching
// part gives null, which openRouletteWindow turns into an error.
const ClassInfo* RouletteMediator::fieldClassOf(const std::shared_ptr<platform::DisplayObject>& tableView) {
    auto* table = dynamic_cast<platform::DisplayObjectContainer*>(tableView.get());
    if (!table) return nullptr;
    const ClassInfo* cls = platform::Runtime::current().classes().findClass(GAME_FIELD_NAME);
    if (!cls) return nullptr;
    for (int i = 0; i < table->numChildren(); ++i)
        if (auto part = table->getChildAt(i); part && namesField(*part, 0)) return cls;
    return nullptr;
}

void RouletteMediator::updateOnlineStateCalled(Text roomId) {
    log().debug("updateOnlineStateCalled: {0}", {Value(roomId)});
    // News about other rooms is ignored, and so is any that comes when nobody is waiting.
    if (!waitingForPresence_ || !rouletteProxy || roomId != rouletteProxy->isrn) return;
    // The flag falls and the interest is withdrawn before entering, so repeated news cannot enter
    // the table a second time.
    waitingForPresence_ = false;
    if (auto bus = available<IBus>(contexts::WorldBus))
        bus->unregisterInterest(Text(kOnlineNews), facade()->getContext());
    enter();
}

void RouletteMediator::enter() {
    log().debug("enterRoulette");
    // The answer comes back through the two callbacks; until onEnterResult has run, hasEntered
    // stays false and win messages are parked.
    rouletteController->enter(responder(&RouletteMediator::onEnterResult, &RouletteMediator::onEnterFault));
}

int32_t RouletteMediator::shownBalance() const {
    if (!authUser_) return 0;
    // Every currency other than "coins" is read as dimes. A missing user or profile shows 0.
    if (rouletteProxy->currency == Text("coins")) return authUser_->balance();
    auto profile = authUser_->profile();
    return profile ? profile->dimes() : 0;
}

// Calls an operation on the context of the table's room, and does nothing if that context is not
// available. An undefined argument means a call without arguments, as clearRouletteBetLevels is
// made.
void RouletteMediator::callAvatars(std::string_view operation, Value argument) const {
    if (!rouletteProxy || rouletteProxy->isrn.isNull()) return;
    auto room = Contexts::available(std::string(contexts::WorldRoom) + rouletteProxy->isrn.str());
    if (!room) return;
    if (argument.isUndefined()) {
        room->call(operation, Args());
        return;
    }
    const Value args[] = {std::move(argument)};
    room->call(operation, Args(args, 1));
}

void RouletteMediator::onEnterResult(const Value& answer) {
    log().debug("RouletteMediator onEnterResult");
    // The field is gone if the table was closed while the request was under way.
    if (!field_) return;
    auto status = platform::resultOf(answer).as<RouletteStatus>();
    if (!status) return;
    // The history has to be in place before an early win is handled below, because
    // setLastWinNumber appends only to a history that is not empty.
    rouletteController->setHistory(intsOf(Value(status->history())));
    rouletteController->setRoundId(status->roundId());
    // From here on, win messages go straight to handleResult, and balance changes and the end of
    // betting reach the field.
    rouletteController->setHasEntered(true);
    // Stakes, currency, timing and balance are all handed over before setInitAll reports the set
    // as complete.
    field_->setMinStake(static_cast<int32_t>(rouletteProxy->minStake));
    field_->setMaxStake(static_cast<int32_t>(rouletteProxy->maxStake));
    field_->setCurrency(rouletteProxy->currency);
    field_->setFirstRoundSeconds(status->roundSecondsLeft());
    field_->setRoundSeconds(RouletteSetUp::roundSecondsWithWheel);
    field_->setWinDelay(RouletteSetUp::wheelSeconds);
    field_->setBalance(shownBalance());
    field_->setInitAll(true);
    if (auto levels = status->betLevelByProfileId())
        callAvatars("displayRouletteBetLevels", Value(std::static_pointer_cast<Object>(levels)));
    if (facadeDispatcher_) facadeDispatcher_->dispatchEvent(std::make_shared<platform::Event>(Text(ROULETTE_READY)));
    // A result that came before this reply is applied last, when the round id, history and field
    // are ready. The stored message is cleared first, and the local pointer keeps it alive during
    // handling.
    if (auto early = rouletteProxy->pendingFirstRoundWinMessageEvent) {
        rouletteController->setPendingFirstRoundWinMessageEvent(nullptr);
        handleResult(early);
    }
}

// Either privilege is enough; without a user the answer is no. It guards both the test field and
// the visible fault text.
bool RouletteMediator::seesDebugInfo() const {
    return authUser_ && (authUser_->hasPrivilege(Text("SHOW_DEBUG_INFO")) || authUser_->hasPrivilege(Text("ADMIN")));
}

void RouletteMediator::onEnterFault(const Value& info) {
    // Users with debug rights see the fault text, but the log entry and the closing below happen
    // for everyone.
    if (seesDebugInfo())
        if (auto errors = available<IErrorManager>(contexts::ErrorManager))
            errors->showErrorText(ErrorLevel::WARNING, platform::faultStringOf(info));
    auto fault = platform::faultOf(info);
    log().error("Servicemethod {0} of service {1} returns fault. fault: {2}",
                {Value(Text("enter")), Value(Text("RouletteService")),
                 fault ? Value(std::static_pointer_cast<Object>(fault)) : info});
    // A table that could not be entered is of no use, so its whole context goes.
    deleteOwnContext();
}

void RouletteMediator::deleteOwnContext() {
    if (auto f = facade()) f->deleteContext();
}

Value RouletteMediator::onWinMessage(Args args) {
    auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    // Calls without arguments, with another event type or with a message that is not an
    // AsyncMessage are ignored.
    if (!message) return Value();
    if (!rouletteProxy->hasEntered) {
        // Before the enter reply only the last result is kept; it is applied after the reply.
        rouletteController->setPendingFirstRoundWinMessageEvent(message);
        return Value();
    }
    handleResult(message);
    return Value();
}

// Applies one round's result. The win is held back and betting locked before the field learns the
// number, so the balance does not give the outcome away while the wheel turns; wheelStopped undoes
// both.
void RouletteMediator::handleResult(const std::shared_ptr<platform::AsyncMessage>& message) {
    auto win = message->body.as<RouletteWinMessage>();
    if (!win || !field_) return;
    rouletteController->setLastWinNumber(win->winNumber());
    int32_t own = 0;
    std::vector<int32_t> winners;
    if (auto amounts = win->winAmountByProfileId()) {
        // Amounts are keyed by profile id as text. With {"7": 50, "9": 20} and user 7, own becomes
        // 50 and winners gets both 7 and 9. A user who is not listed gets 0 through winOf.
        own = winOf(amounts->get(std::to_string(authUser_ ? authUser_->profileId() : 0)));
        for (const auto& entry : amounts->members().entries()) winners.push_back(platform::toInt32(Value(entry.first)));
    }
    rouletteController->setPendingWinAmount(own);
    field_->setAllowBets(false);
    // A negative number is raised to 0 before the cast, since -1 would otherwise turn into
    // 4294967295.
    field_->setResult(std::make_shared<RouletteResult>(static_cast<uint32_t>(std::max(0, win->winNumber())),
                                                       static_cast<uint32_t>(own)));
    if (facadeDispatcher_) facadeDispatcher_->dispatchEvent(std::make_shared<platform::Event>(Text(ROUND_END)));
    rouletteController->setLastWinnerProfileIds(std::move(winners));
    // A result during the wheel starts the wheel over; the first one's end never comes.
    winTimer_ = loop().setTimeout(int64_t{RouletteSetUp::wheelSeconds} * 1000, weakly(&RouletteMediator::wheelStopped));
    // Bets are now sent for the coming round: with a next id of 42, a normal bet carries 42 and a
    // test bet for the last round carries 41.
    rouletteController->setRoundId(win->nextRoundId());
}

// Ends the wheel phase: the room's avatars play the win and drop their bet levels, the held-back
// amount returns to the shown balance, and betting opens again.
void RouletteMediator::wheelStopped() {
    winTimer_.reset();
    auto ids = makeArray();
    for (const int32_t id : rouletteProxy->lastWinnerProfileIds) ids->push(Value(id));
    callAvatars("playRouletteWinAnimation", Value(ids));
    callAvatars("clearRouletteBetLevels", Value());
    // Zero releases the amount without holding a new one: a win of 50 booked as -50 now gets its
    // +50.
    rouletteController->setPendingWinAmount(0);
    if (field_) field_->setAllowBets(true);
}

Value RouletteMediator::onNoMoreBets(Args) {
    // Betting stays locked until wheelStopped opens it after the round's result. Before the enter
    // reply the message is ignored.
    if (rouletteProxy->hasEntered && field_) field_->setAllowBets(false);
    return Value();
}

void RouletteMediator::onBalanceChanged() {
    // Changes before the enter reply can be skipped, because onEnterResult sets the balance
    // itself. At a dimes table a change in coins does not touch the field.
    if (field_ && rouletteProxy->hasEntered && rouletteProxy->currency == Text("coins") && authUser_)
        field_->setBalance(authUser_->balance());
}

void RouletteMediator::onDimesChanged() {
    if (field_ && rouletteProxy->hasEntered && rouletteProxy->currency == Text("dimes"))
        field_->setBalance(shownBalance());
}

bool RouletteMediator::useLastRoundId(int action) const {
    auto mock = std::dynamic_pointer_cast<RouletteMockView>(fieldView_);
    // Only the test field can aim at the previous round; for the table's own field, or with none,
    // bets go to the current one.
    if (!mock) return false;
    return mock->useLastRoundId(action == kAdd      ? RouletteMockView::Action::Add
                                : action == kRemove ? RouletteMockView::Action::Remove
                                                    : RouletteMockView::Action::Clear);
}

void RouletteMediator::onBetAdd() {
    log().debug("RouletteMediator onGameFieldBetAdd");
    auto bet = field_ ? field_->lastAdd() : nullptr;
    // A bet goes out once: the field announcing the same request again books nothing twice.
    if (!bet || !sentBets_.insert(bet->id()).second) return;
    // The field numbers are copied into a collection, the form in which the service call takes
    // them.
    auto fields = std::make_shared<ArrayCollection>();
    for (const int32_t f : bet->fields()) fields->addItem(Value(f));
    // The bet id is bound to both callbacks, so each answer finds its own bet even when several
    // are under way.
    rouletteController->add(bet->amount(), fields,
                            responder(&RouletteMediator::onBetResult, &RouletteMediator::onBetFault, bet->id()),
                            useLastRoundId(kAdd));
}

void RouletteMediator::onBetDelete() {
    log().debug("RouletteMediator onGameFieldBetDelete");
    auto bet = field_ ? field_->lastDelete() : nullptr;
    // Removals have a set of their own: removal 5 still goes out after bet 5, but a second removal
    // 5 does not.
    if (!bet || !sentRemovals_.insert(bet->id()).second) return;
    auto fields = std::make_shared<ArrayCollection>();
    for (const int32_t f : bet->fields()) fields->addItem(Value(f));
    rouletteController->remove(bet->amount(), fields,
                               responder(&RouletteMediator::onBetResult, &RouletteMediator::onBetFault, bet->id()),
                               useLastRoundId(kRemove));
}

void RouletteMediator::onClear() {
    log().debug("RouletteMediator onGameFieldClear");
    // A clear carries no id, so each announcement is sent, unlike bets and removals.
    rouletteController->clear(responder(&RouletteMediator::onClearResult, &RouletteMediator::onClearFault),
                              useLastRoundId(kClear));
}

// Serves bets and removals alike; the id tells the field which request was accepted.
void RouletteMediator::onBetResult(uint32_t id, const Value&) {
    if (field_) field_->setAcceptBet(id);
}

// The counterpart for a refused bet or removal: the field takes back the request with this id. The
// fault itself is not shown or logged here.
void RouletteMediator::onBetFault(uint32_t id, const Value&) {
    if (field_) field_->setUndoBet(id);
}

void RouletteMediator::onClearResult(const Value&) {
    log().debug("RouletteMediator onClearResult");
    if (field_) field_->setAcceptClear(true);
}

void RouletteMediator::onClearFault(const Value&) {
    log().debug("RouletteMediator onClearFault");
    // False tells the field that the clear was refused; it gets an answer either way.
    if (field_) field_->setAcceptClear(false);
}

void RouletteMediator::minimize() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->minimizeToMinimizeBar(window_, minimizedItem_);
}

// Uses the same window and item pair as minimize, so the item in the bar leads back to this
// window.
void RouletteMediator::restore() {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->maximizeToWindow(window_, minimizedItem_);
}

// Builds a new array on each call, so a caller changing it does not alter the table's history.
// Without a proxy it is empty.
std::shared_ptr<Array> RouletteMediator::getRouletteHistory() {
    auto out = makeArray();
    if (rouletteProxy)
        for (const int32_t n : rouletteProxy->history) out->push(Value(n));
    return out;
}

int32_t RouletteMediator::getLastWinNumber() {
    return rouletteProxy ? rouletteProxy->lastWinNumber : 0;
}

int32_t RouletteMediator::getWinDelay() {
    // The same number of seconds drives the field's win delay and the timer in handleResult, so
    // callers wait as long as the wheel turns.
    return RouletteSetUp::wheelSeconds;
}

Text RouletteMediator::getCurrency() {
    return rouletteProxy ? rouletteProxy->currency : Text();
}

// Undoes initialize and openRouletteWindow and copes with a table that was never opened. The
// field's listeners go first, so nothing it announces while being taken down can send another bet.
void RouletteMediator::dispose() {
    log().debug("RouletteMediator dispose");
    fieldListeners_.clear();
    auto gui = available<IGuiManager>(contexts::GuiManager);
    // The item has a parent only while it sits in a display, so it is removed only then.
    if (gui && minimizedItem_ && minimizedItem_->parent()) gui->removeMinimizedItem(minimizedItem_);
    isOpen_ = false;
    // Clearing this pointer turns replies still under way into no-ops, as their callbacks test it.
    field_ = nullptr;
    fieldView_ = nullptr;
    if (gui && window_) gui->removeWindow(window_);
    if (window_) window_->setRouletteGameField(nullptr);
    // Removed under the room they were registered for, so no handler outlives the context.
    if (handlers_)
        if (auto rpc = available<IMessagingManager>(contexts::RPCManager))
            rpc->removeRoomHandlers(handlersRoom_, handlers_);
    handlers_ = nullptr;
    // Still true only if the presence news never came; otherwise updateOnlineStateCalled has
    // already withdrawn the interest.
    if (waitingForPresence_)
        if (auto bus = available<IBus>(contexts::WorldBus); bus && facade())
            bus->unregisterInterest(Text(kOnlineNews), facade()->getContext());
    waitingForPresence_ = false;
    listening_.clear();
    // With the timer gone wheelStopped does not run, so a win still held back is released by
    // RouletteController's dispose instead.
    winTimer_.reset();
    facadeDispatcher_ = nullptr;
    authUser_ = nullptr;
}

}  // namespace kalvo
