/*
 * Runs one room visit from the request for its state to the own avatar's entry and on to disposal.
 * initialize starts a room change, which asks for the room state and loads the room file; both
 * paths lead to initializeroom, which goes on once model and state are there and nothing is
 * pending. It then applies the state, creates the room context and enters, and onRoomEnter commits
 * the change and places the own avatar. setPropertyState writes single values into the model by
 * walking a dotted key through Slot. The entry counter and the auto-clicker popup outlive a visit
 * and are shared between controllers.
 */
#include "module/world2/room/controller/World2RoomControllerBase.h"

#include <cmath>
#include <exception>
#include <typeinfo>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/Log.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomContextNames.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/room/IWorld2ParentableMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2RoomLoader.h"
#include "module/world2/room/view/AutoclickerPreventionCanvas.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/ParseNumber.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogLevel.h"

namespace kalvo {

namespace {

using roommodel::availableContext;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.room.World2RoomControllerBase");
}

// What lasts for the client's run, over all controllers.
struct RoomEntries {
    // Raised at the end of onRoomEnter, so a cancelled change does not count as an entry.
    uint32_t count = 0;
    // Null until the first check is shown; the same canvas is then used again for later ones.
    std::shared_ptr<AutoclickerPreventionCanvas> popup;
};

RoomEntries& roomEntries() {
    return platform::perRuntime<RoomEntries>();
}

// Null when there is no user context or nobody is signed on, so callers test the result before
// using it.
std::shared_ptr<IUserData> signedOnUser() {
    auto user = availableContext(contexts::User);
    return user ? user->as<IUserHost>().authUser() : nullptr;
}

// Makes a fresh point, so that moving one avatar's position does not move the room's default
// position or another avatar's. A null point gives DEFAULT_X and DEFAULT_Y, which covers a room
// without a default position.
std::shared_ptr<P2D> copyOf(const std::shared_ptr<P2D>& p) {
    auto copy = std::make_shared<P2D>();
    copy->setX(p ? p->x() : World2RoomControllerBase::DEFAULT_X);
    copy->setY(p ? p->y() : World2RoomControllerBase::DEFAULT_Y);
    return copy;
}

// Builds an action that is complete enough to be queued: type, attitude, sequence id 0 and its own
// copy of the point. addAvatar uses it for standing avatars, placeEntry for the own avatar's
// entry.
std::shared_ptr<AvatarPositionAction> positionAction(std::string_view type, const std::shared_ptr<P2D>& at) {
    auto action = std::make_shared<AvatarPositionAction>();
    action->setType(std::make_shared<AvatarActionType>(Text(type)));
    action->setAttitude(std::make_shared<Attitude>());
    action->setPosition(copyOf(at));
    action->setSequenceId(0);
    return action;
}

// Other exceptions report their typeid name, whose spelling depends on the compiler, so log
// readers should not match on it.
std::string errorName(const std::exception& e) {
    if (dynamic_cast<const Error*>(&e)) return "Error";
    return typeid(e).name();
}

// Cuts the key at each dot and keeps empty parts: "a..b" gives "a", "" and "b", and an empty key
// gives one empty part. The result therefore has at least one entry, which the use of
// segments.back() in setPropertyState relies on.
std::vector<std::string> splitKey(std::string_view key) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto dot = key.find('.', start);
        out.emplace_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return out;
        start = dot + 1;
    }
}

// Loose equality: a number equals its decimal text, true equals 1, false 0, null undefined.
bool looselyEqual(const Value& a, const Value& b) {
    // Nullish values are settled first, so that null never equals 0 or false; the steps below can
    // then count on two real values.
    if (a.isNullish() || b.isNullish()) return a.isNullish() && b.isNullish();
    // A bool becomes a number and the comparison starts again: true against the text "1" turns
    // into 1 against "1", which then matches as numbers.
    if (a.isBool()) return looselyEqual(Value(a.asBool() ? 1 : 0), b);
    if (b.isBool()) return looselyEqual(a, Value(b.asBool() ? 1 : 0));
    if (a.isNumber() && b.isText()) return a.asNumber() == platform::toNumber(b);
    if (a.isText() && b.isNumber()) return platform::toNumber(a) == b.asNumber();
    return strictEquals(a, b);
}

bool isFalse(const Value& v) {
    return !platform::toBoolean(v);
}

// The value a state without a value leaves, by what the member held.
Value noneOver(const Value& old) {
    // A held false stays false, so the caller finds old and new value equal and writes nothing.
    if (old.isBool()) return Value(false);
    if (old.isNumber()) {
        const double d = old.asNumber();
        // Whole means finite, without fraction and within the 32-bit signed range. So 5 becomes 0
        // and 0 becomes null, while 2.5, infinity and 3000000000 become NaN.
        const bool whole = std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0;
        if (!whole) return Value(std::nan(""));
        return d == 0 ? Value::null() : Value(0);
    }
    // Values that are neither bool nor number end here: one that counts as false becomes null, and
    // one that counts as true, such as a held object, becomes 0.
    if (isFalse(old)) return Value::null();
    return Value(0);
}

// One place of a property path: a declared member of a typed object, an entry of a map, or an
// item of a list.
struct Slot {
    // Shares ownership, so the container stays alive while a value is read from it or written to
    // it, even if the model drops it meanwhile.
    std::shared_ptr<Object> owner;
    // A member or entry name; for a list it holds the item's position in decimal digits, which
    // index() parses on each use.
    std::string name;

    // True for dynamic classes and for plain Object itself. An instance of another class does not
    // count, so a state cannot add undeclared members to it.
    static bool isMap(const Object& o) {
        return o.classInfo().dynamic() || &o.classInfo() == &Object::classInfoStatic();
    }

    // Null when the path may not go there: a back-reference, or a member that neither the class
    // declares nor a map or list holds.
    static std::optional<Slot> of(const std::shared_ptr<Object>& owner, const std::string& name) {
        // "parent" is refused because it leads back up the tree, and a key could then reach
        // objects outside the branch it names.
        if (!owner || name.empty() || name == "parent") return std::nullopt;
        if (dynamic_cast<const ArrayCollection*>(owner.get()) || dynamic_cast<const Array*>(owner.get())) {
            // Names such as "length" or "-1" contain a non-digit and are refused for lists. The
            // length is not checked here: item 9 of a three-item list still gets a Slot, which
            // reads as undefined and throws when written.
            if (name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            return Slot{owner, name};
        }
        // A map accepts names it does not hold yet, which is how a state can add a new entry; a
        // typed object accepts declared members.
        if (owner->classInfo().findProperty(name) || isMap(*owner)) return Slot{owner, name};
        return std::nullopt;
    }

    // Digits beyond any list's length name no item.
    std::size_t index() const { return parseInteger<std::size_t>(name).value_or(SIZE_MAX); }

    // Reading past the end of a list gives undefined instead of an error. An index too large to
    // parse becomes SIZE_MAX and ends up in the same branch.
    Value get() const {
        if (auto* list = dynamic_cast<ArrayCollection*>(owner.get()))
            return index() < list->length() ? list->getItemAt(index()) : Value();
        if (auto* array = dynamic_cast<Array*>(owner.get()))
            return index() < array->length() ? array->items()[index()] : Value();
        return owner->get(name);
    }

    // Replaces existing items but never lengthens a list. The error thrown for a missing item is
    // caught in setPropertyState, where it ends that one state without a write.
    void set(Value v) const {
        if (auto* list = dynamic_cast<ArrayCollection*>(owner.get())) {
            if (index() >= list->length()) throw Error(Text("no list item " + name));
            list->setItemAt(std::move(v), index());
            return;
        }
        if (auto* array = dynamic_cast<Array*>(owner.get())) {
            if (index() >= array->length()) throw Error(Text("no list item " + name));
            array->items()[index()] = std::move(v);
            return;
        }
        owner->set(Text(name), std::move(v));
    }
};

}  // namespace

// --- construction

World2RoomControllerBase::World2RoomControllerBase(std::shared_ptr<RoomInfo> info, Text fromIsrn, uint32_t profileId,
                                                   Text uct, Text source, Text version)
    : uct_(std::move(uct)),
      source_(std::move(source)),
      fromIsrn_(std::move(fromIsrn)),
      version_(std::move(version)),
      profileId_(profileId),
      roomInfo_(std::move(info)),
      roomUserProfileIds_(std::make_shared<ArrayCollection>()) {
    // Read from roomInfo_, since the parameter has been moved from by now. The id is kept apart
    // from the room info because dispose resets roomInfo_, while getMediatorName and the logs
    // still need the id afterwards.
    isrn_ = roomInfo_ ? roomInfo_->isrn() : Text();
    // The own avatar exists from construction on and is not reset by dispose; onRoomEnter,
    // isRoomChangeAccepted and sendLog use it without a null test and depend on that.
    userAvatar_ = std::make_shared<World2AvatarImpl>();
    userAvatar_->setProfileId(Text(std::to_string(profileId)));
    userAvatar_->setType(Text("Avatar"));
}

World2RoomControllerBase::~World2RoomControllerBase() = default;

// Turns the event reference a listener receives into the shared pointer that sendMessage and
// testDisconnect take. The event must already be owned by a shared pointer, or shared_from_this
// throws. The call through the member pointer is virtual, so an override in World2RoomController
// is reached.
void World2RoomControllerBase::relayEvent(void (World2RoomControllerBase::*to)(const std::shared_ptr<Event>&),
                                          Event& e) {
    (this->*to)(std::static_pointer_cast<Event>(e.shared_from_this()));
}

// Carries the room id, which keeps the controllers of two rooms apart in the same facade and also
// shows in the log records which room was meant.
Text World2RoomControllerBase::getMediatorName() const {
    return Text(std::string(MEDIATOR_PREFIX) + isrn_.str());
}

std::shared_ptr<IContextFacade> World2RoomControllerBase::worldFacade() const {
    return facade();
}

// Finds the mediator named "Model" in the world context and asks whether it can host a room
// change. The result is null without a world or when the mediator is of another kind, and callers
// then go on without telling a host.
IRoomChangeHost* World2RoomControllerBase::roomChangeHost() const {
    auto world = worldFacade();
    if (!world) return nullptr;
    return dynamic_cast<IRoomChangeHost*>(world->retrieveMediator(Text("Model")).get());
}

uint32_t World2RoomControllerBase::roomEnterCount() {
    return roomEntries().count;
}

std::shared_ptr<AutoclickerPreventionCanvas> World2RoomControllerBase::autoclickerPreventionPopup() {
    return roomEntries().popup;
}

// --- start-up

void World2RoomControllerBase::initialize() {
    // The own avatar takes the signed-on user's profile id.
    if (auto user = signedOnUser()) userAvatar_->setProfileId(Text(std::to_string(user->profileId())));
    // The room data is awaited until the room file has loaded.
    roomDataPending_ = true;
    // 4. Stubs bound to this room id are made afresh for the new visit.
    if (auto rpc = availableContext(contexts::RPCManager))
        rpc->as<IRPCManager>().invalidateRoomDependendChannels(isrn_);
    // An open billing screen belongs to the room being left, so it is closed before the change
    // begins.
    if (auto billing = availableContext(contexts::Billing)) billing->as<IBilling>().closeBillingScreen();
    // The room change starts: the room state, then the room file.
    initializeHollywood();
}

void World2RoomControllerBase::initializeHollywood() {
    changeRoom();
}

// The host hears of the change before any request goes out, because an answer can commit or cancel
// the change and the host must know of it by then.
void World2RoomControllerBase::changeRoom() {
    if (auto* host = roomChangeHost()) host->initiateRoomChange();
    getRoomState();
    // The calls above can run other code that disposes this controller. dispose resets roomInfo_,
    // which the load below dereferences, so the check has to stand between them.
    if (!roomInfo_ || disposed_) return;
    // roomLoader_ does not keep the load alive; dispose locks it to find out whether there is
    // still something to cancel.
    roomLoader_ = World2RoomLoader::load(std::dynamic_pointer_cast<World2RoomControllerBase>(shared_from_this()), isrn_,
                                         World2RoomLoader::roomFileName(roomInfo_->roomBasePath()),
                                         roomInfo_->version(), roomInfo_->domainId());
}

// The form for a room without a server: the state has no players and no property states and is
// there at once. The set-up attempt made here normally stops because room data is still pending,
// and setRoom starts it again. World2RoomController overrides this with real requests.
void World2RoomControllerBase::getRoomState() {
    auto state = std::make_shared<RoomState>();
    state->setPropertyStates(std::make_shared<ArrayCollection>());
    state->setPlayers(std::make_shared<ArrayCollection>());
    roomState_ = std::move(state);
    initializeroom();
}

// --- the room model

void World2RoomControllerBase::setRoom(std::shared_ptr<World2RoomImpl> room) {
    // A room file can finish loading after disposal; its model is then ignored.
    if (!roomInfo_ || disposed_ || !room) return;
    auto user = signedOnUser();
    // Ownership needs both tests: the signed-on user must be the owner and the room id must begin
    // with "0". The owner of a room with another kind of id does not get the flag.
    if (user && roomInfo_->owner() == user->profileId() && isrn_.view().starts_with("0")) room->setUserIsOwner(true);
    room->setRoomInfo(roomInfo_);
    // States for containers that arrive later are applied by the same rule.
    room->setPropertyStateRule([](World2RoomImpl& r, const std::shared_ptr<PropertyState>& state) {
        // The rule captures nothing, so the room holds no reference to the controller through it.
        // It receives the room as an argument instead.
        setPropertyState(r.shared_from_this(), state);
    });
    if (!room->avatars()) room->setAvatars(std::make_shared<ArrayCollection>());
    // The first model completes the wait for room data. The pointer and the flag are both set
    // before initializeroom runs, since it tests them and would otherwise return without a further
    // attempt following.
    if (!room_) {
        room_ = std::move(room);
        roomDataPending_ = false;
        initializeroom();
        return;
    }
    // A replacing model: a new room context for it, and the owner has to save or discard it.
    deleteRoomContext();
    // The context was built around the old model, so it is deleted before the model is exchanged
    // and made again afterwards. The set-up is not repeated: no room state is applied and no
    // second entry is made.
    room_ = std::move(room);
    createRoomContext();
    room_->setHasChanges(true);
}

// --- set-up

void World2RoomControllerBase::initializeroom() {
    // Every set-up attempt drops the remembered help deltas.
    if (auto hlo = availableContext(HLO_MANAGER)) hlo->as<IHelpObjectController>().flush();
    // Logs the two pending flags, channel first and then data, so a set-up that keeps waiting can
    // be traced to the part it waits for.
    logToWindow(LogLevel::DEBUG, std::string("initializeroom ") + (roomChannelPending_ ? "true" : "false") + " " +
                                     (roomDataPending_ ? "true" : "false") + " ");
    // The set-up waits until room channel, room data and room state are all there.
    if (roomChannelPending_ || roomDataPending_ || !roomState_ || !room_ || disposed_) return;
    // The state is taken out of the member before it is used, so a further call, even one made
    // while the state is being applied, finds none and returns. One state thus leads to one entry.
    const auto state = std::move(roomState_);
    roomState_.reset();
    // The room state: property states, the model's own preparation, the other players.
    applyRoomState(state);
    // The context comes after the state, so the model it is given already carries the property
    // states and the other players.
    createRoomContext();
    // 11. The entry does not wait for the room view.
    internal_enter();
}

// Failures are contained at three levels: the outer try covers the whole state, the inner ones the
// model's preparation and each single player. Whatever fails is logged, and initializeroom still
// goes on to create the context and enter. Both lists are walked as copies, so changes to them
// meanwhile do not disturb the loops.
void World2RoomControllerBase::applyRoomState(const std::shared_ptr<RoomState>& state) {
    try {
        // Every property state goes to the object that its key names.
        if (const auto& states = state->propertyStates())
            for (const Value& v : ValueList(states->items()))
                if (auto propertyState = v.as<PropertyState>()) setPropertyState(room_, propertyState);
        // The model prepares itself; a failure is logged and the room still set up.
        try {
            room_->ensurePreInitialization();
        } catch (const std::exception& e) {
            sendLog("Exception while initializeroom ensurePreInitialization", "Error.RoomController.InitializeRoom",
                    LogSeverity::Warning_VALUE, errorName(e), e.what(), true);
        }
        // 6. Every player but the own record is added, also those listed after it.
        bool greet = true;
        // Pets are collected first, because whether they greet is known only after the whole
        // player list has been seen.
        std::vector<std::shared_ptr<World2PetAvatar>> pets;
        const ValueList players = state->players() ? ValueList(state->players()->items()) : ValueList();
        for (const Value& v : players) {
            auto player = v.as<WorldBaseAvatar>();
            if (!player) continue;
            // The server's record of the own avatar is not added as a player. It is set aside for
            // onRoomEnter, which takes the action queue and the voice and webcam flags from it.
            if (player->profileId() == userAvatar_->profileId()) {
                tempAvatarProperties_[player->profileId().str()] = player;
                continue;
            }
            // One player that cannot be added is logged and skipped, and the players after it are
            // still handled.
            try {
                // A record without a type counts as a user, so it also stops the pets from
                // greeting. With one pet and one such record nobody greets; with the pet alone it
                // does.
                if (player->type().isNull() || player->type().empty()) player->setType(Text("Avatar"));
                if (player->type() == "Avatar")
                    greet = false;
                else if (auto pet = std::dynamic_pointer_cast<World2PetAvatar>(player))
                    pets.push_back(pet);
                logToWindow(LogLevel::ERROR, "onRoomState addAvatar " + player->profileId().str() + " " +
                                                 userAvatar_->profileId().str());
                addAvatar(player);
            } catch (const std::exception& e) {
                sendLog("Exception while add avatar", "Error.RoomController.AddAvatar", LogSeverity::Warning_VALUE,
                        errorName(e), e.what(), false);
            }
        }
        // 7. Pets greet when no other user is there.
        if (greet)
            for (const auto& pet : pets) pet->setDoGreet(true);
    } catch (const std::exception& e) {
        sendLog("Exception while working on roomstate", "Error.RoomController.RoomState", LogSeverity::Warning_VALUE,
                errorName(e), e.what(), false);
    }
}

// --- property states

void World2RoomControllerBase::setPropertyState(const std::shared_ptr<Object>& target,
                                                const std::shared_ptr<PropertyState>& state, bool forceHelpDelta) {
    // Writes one value into the object tree under target. The key is a dotted path whose last part
    // names the member to write. The steps are: pass on a help delta, check the path's start, walk
    // to the owner of the member, write if the value differs, and tell the nearest context on the
    // path.
    if (!target || !state || state->key().isNull()) return;
    const std::string key = state->key().str();
    // 1. A reported help delta goes to the help-object controller under the object's key.
    if (auto status = state->value().as<HLObjectStatus>();
        status && status->helpDelta() > HLObjectStatus::NO_HELP_DELTA) {
        // The key is cut where STATUS_SUFFIX begins: "children.lamp" followed by the suffix is
        // reported as "children.lamp". A key without the suffix is used whole. The status itself
        // is still written to the model by the steps below.
        const auto at = key.find(STATUS_SUFFIX);
        const std::string objectKey = at == std::string::npos ? key : key.substr(0, at);
        if (auto hlo = availableContext(HLO_MANAGER))
            hlo->as<IHelpObjectController>().setHelpDeltaByObjectKey(status->helpDelta(), Text(objectKey),
                                                                     forceHelpDelta);
    }
    const std::vector<std::string> segments = splitKey(key);
    // 2. From a room, only its children are reached; a state for a container still loading waits.
    if (auto room = std::dynamic_pointer_cast<World2RoomImpl>(target)) {
        // At least three parts are required, such as "children.lamp.color". "children.lamp" alone
        // is dropped, so a state can change a child's members but cannot replace the child.
        if (segments.size() < 3 || segments[0] != "children" || segments[1].empty()) {
            logger().warn("the property state {0} was dropped: it does not name a child of the room",
                          {Value(state->key())});
            return;
        }
        const auto& children = room->children();
        const Value child = children ? children->get(segments[1]) : Value();
        if (!child.isObject()) {
            // Without this wait, the walk below would put an empty object in the place of a child
            // that has not arrived yet. The room keeps the state under the child's name instead.
            room->deferPropertyState(Text(segments[1]), state);
            return;
        }
    }
    // 3. to 5. A failure on the way changes nothing more and is not reported.
    try {
        std::shared_ptr<Object> current = target;
        // The facade of the deepest object on the path that has one, together with that object's
        // position in the key; both are needed for the event at the end.
        std::shared_ptr<IContextFacade> remembered;
        std::size_t rememberedIndex = 0;
        // Stops one part short of the end, because the last part is the member to write and not an
        // object to enter.
        for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
            const auto slot = Slot::of(current, segments[i]);
            if (!slot) {
                logger().warn("the property state {0} was dropped: {1} is no member that a state may reach",
                              {Value(state->key()), Value(Text(segments[i]))});
                return;
            }
            Value next = slot->get();
            // A place that is empty, or otherwise counts as false, gets a new plain object, so
            // that a path can be stored whose middle does not exist yet.
            if (isFalse(next)) {
                next = Value(makeObject());
                slot->set(next);
            }
            // A number or text in the middle of the path has no members; the walk ends there
            // without a change.
            current = next.asObject();
            if (!current) return;
            if (auto* member = dynamic_cast<INotifier*>(current.get()); member && member->facade()) {
                remembered = member->facade();
                rememberedIndex = i;
            }
        }
        const auto slot = Slot::of(current, segments.back());
        if (!slot) {
            logger().warn("the property state {0} was dropped: {1} is no member that a state may reach",
                          {Value(state->key()), Value(Text(segments.back()))});
            return;
        }
        // The old value is read before the write, since noneOver chooses the empty value by it and
        // the event has to report it.
        const Value old = slot->get();
        Value value = state->value();
        if (value.isNullish()) value = noneOver(old);
        // Equal values stop here, without a write and without an event. A held 1 and an arriving
        // "1" count as equal, so the member keeps its number.
        if (looselyEqual(old, value)) return;
        // A frame's picture is stored as its repository name; the frame holds a reference.
        if (auto frame = std::dynamic_pointer_cast<World2UserImageObjectImpl>(current);
            frame && segments.back() == World2UserImageObjectImpl::PROPERTY) {
            frame->showStoredPicture(value);
        } else {
            slot->set(value);
        }
        // No object on the way has a context, so there is nobody to tell; the value itself has
        // been written.
        if (!remembered) return;
        std::string subPath;
        // The event names the path as seen from the object that owns the context. For
        // "children.lamp.settings.color" with a context on lamp, rememberedIndex is 1 and the
        // sub-path is "settings.color".
        for (std::size_t i = rememberedIndex + 1; i < segments.size(); ++i)
            subPath += (subPath.empty() ? "" : ".") + segments[i];
        remembered->dispatchEvent(std::make_shared<KalvoVMArgumentEvent>(Text("propertyChanged"),
                                                                         ValueList{Value(Text(subPath)), old, value}));
    } catch (...) {
        // 6. A path that cannot be walked or written changes nothing more.
        swallow(logger(), "the property state changes nothing more");
    }
}

// --- avatars

void World2RoomControllerBase::addAvatar(std::shared_ptr<IWorldBaseAvatar> member) {
    // Completes an avatar so that it can be shown, adds it to the room and, for a user's avatar,
    // updates the profile cache and the user list. Without a room, or for a null or foreign
    // object, nothing happens.
    auto avatar = std::dynamic_pointer_cast<WorldBaseAvatar>(member);
    if (!avatar || !room_) return;
    const auto& defaultPosition = room_->defaultAvatarPosition();
    // 1. An avatar model starts with an empty queue: nothing to play is no queue.
    if (!avatar->actionQueue() || (avatar->actionQueue()->length() == 0 && !avatar->currentAction())) {
        // A queue counts as missing when it is null, or when it is empty and no action is running.
        // The avatar then stands at the room's default position, and its screen position is set to
        // match.
        auto queue = std::make_shared<ArrayCollection>();
        queue->addItem(Value(positionAction(AvatarActionType::STAND_VALUE, defaultPosition)));
        avatar->setActionQueue(queue);
        avatar->setScreenPosition(copyOf(defaultPosition));
    }
    // 2. An avatar model made off screen counts as having no position yet.
    const auto* model = dynamic_cast<const World2AvatarImpl*>(avatar.get());
    if (!avatar->screenPosition() || (model && model->unplaced())) {
        // The running action's position is preferred, so an avatar that is already doing something
        // appears where it does it. The default position is used when no action runs or the action
        // has no position.
        auto* position = dynamic_cast<IAvatarPositionAction*>(avatar->currentAction().get());
        avatar->setScreenPosition(copyOf(position && position->position() ? position->position() : defaultPosition));
    }
    if (!avatar->attitude()) avatar->setAttitude(std::make_shared<Attitude>());
    if (!room_->avatars()) room_->setAvatars(std::make_shared<ArrayCollection>());
    room_->addAvatar(avatar);
    // A user's avatar: the profile cache learns where its user is, and the room lists the user.
    auto user = std::dynamic_pointer_cast<World2Avatar>(avatar);
    // Pets and other avatars that are not users end here: they have no online status and do not
    // belong in the list of user ids.
    if (!user) return;
    const int32_t id = platform::toInt32(Value(user->profileId()));
    auto profiles = availableContext(contexts::ProfileManager);
    if (profiles) {
        auto status = std::make_shared<OnlineStatus>();
        status->setProfileId(static_cast<uint32_t>(id));
        status->setIsrn(isrn_);
        profiles->as<IProfileHost>().updateOnlineStatus(status);
    }
    bool known = false;
    // Entries are compared as 32-bit integers, so an id held as text matches the same id held as a
    // number and a returning user is not listed twice.
    for (const Value& v : roomUserProfileIds_->items()) known = known || platform::toInt32(v) == id;
    if (!known) roomUserProfileIds_->addItem(Value(id));
    if (profiles)
        profiles->as<IProfileHost>().invalidateBaseProfileInfos(std::make_shared<Array>(ValueList{Value(id)}));
}

// --- the room context

void World2RoomControllerBase::createRoomContext() {
    auto world = worldFacade();
    if (!world || !room_) return;
    const Text name = RoomContextNames::roomContextName(isrn_.view());
    roomFacade_ = world->createContext(name, Text(ROOM_CONTEXT_TYPE), {room_});
    // The subscriptions are kept in the member so that deleteRoomContext can end them together.
    // The handlers are bound weakly and do not keep the controller alive.
    roomContextListeners_.push_back(roomFacade_->addEventListener(
        Text("testDisconnect"),
        weakly(&World2RoomControllerBase::relayEvent, &World2RoomControllerBase::testDisconnect)));
    roomContextListeners_.push_back(roomFacade_->addEventListener(
        Text("sendMessage"), weakly(&World2RoomControllerBase::relayEvent, &World2RoomControllerBase::sendMessage)));
    // The context can be ready as soon as it is made. The view is then attached directly, and
    // otherwise when the context reports that it is complete.
    if (roomFacade_->initialized()) {
        attachRoomContext();
        return;
    }
    contextComplete_ = roomFacade_->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE),
                                                     weakly(&World2RoomControllerBase::attachRoomContext));
}

void World2RoomControllerBase::attachRoomContext() {
    // Ends the wait for the complete event, so that the view is attached once for each context.
    contextComplete_.reset();
    if (!roomFacade_) return;
    try {
        auto container = std::make_shared<platform::Canvas>();
        container->setPercentWidth(100);
        container->setPercentHeight(100);
        container->setClipContent(false);
        // Kept beyond this call because enable puts the same container back when it has lost its
        // place in the room layer.
        viewHolder_ = container;
        // The container enters the room layer before the view receives it. Without a GUI manager
        // the view still gets its container.
        if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().addRoom(container);
        if (auto* view =
                dynamic_cast<IWorld2ParentableMediator*>(roomFacade_->retrieveMediator(Text("Mediator")).get()))
            view->setContainer(container);
    } catch (const std::exception& e) {
        sendLog("Exception while initializeroom ensurePreInitialization", "Error.RoomController.initRoomContext",
                LogSeverity::Error_VALUE, errorName(e), e.what(), true);
    }
}

void World2RoomControllerBase::deleteRoomContext() {
    // Listeners go first, so events sent while the context is being deleted no longer reach this
    // controller.
    roomContextListeners_.clear();
    contextComplete_.reset();
    if (!roomFacade_) return;
    // The member is emptied before deleteContext runs. If the deletion leads back here, the second
    // call finds no facade and returns instead of deleting twice.
    const auto facade = std::move(roomFacade_);
    roomFacade_.reset();
    facade->deleteContext();
}

// --- entering

void World2RoomControllerBase::placeEntry() {
    const auto defaultPosition = room_ ? room_->defaultAvatarPosition() : nullptr;
    tempAvatarPosition_ = positionAction(AvatarActionType::IDLE_VALUE, defaultPosition);
    // Marks the action as one that holds off a room change: while it is the avatar's current
    // action, isRoomChangeAccepted answers false.
    tempAvatarPosition_->setIM(true);
}

// Enters at once, as no server has to agree; the empty value stands in for an answer and
// onRoomEnter ignores it. World2RoomController overrides this and enters when the room service has
// answered.
void World2RoomControllerBase::internal_enter() {
    placeEntry();
    onRoomEnter(Value());
}

void World2RoomControllerBase::onRoomEnter(const Value&) {
    auto world = worldFacade();
    // An answer can arrive after the change was cancelled or the controller disposed; it must not
    // commit anything then.
    if (roomChangeCanceled_ || !world || disposed_) return;
    if (auto* host = roomChangeHost()) host->commitRoomChange();
    // Committing lets the host act on the change, which can dispose this controller, so the flag
    // is tested again before the members below are used.
    if (disposed_) return;
    // The profile cache learns who is in the room.
    auto profiles = availableContext(contexts::ProfileManager);
    if (profiles) profiles->as<IProfileHost>().setRoomUserProfileIds(roomUserProfileIds_);
    // The user's privileges become those of this room.
    if (auto user = availableContext(contexts::User)) {
        // The entries are copied into a new list, so later changes to the user's privileges leave
        // the room info alone. Without room info the list is empty, and the privileges of the
        // previous room do not linger.
        auto privileges = std::make_shared<ArrayCollection>();
        if (roomInfo_ && roomInfo_->privileges())
            for (const Value& v : roomInfo_->privileges()->items()) privileges->addItem(v);
        user->as<IUserController>().updatePrivileges(privileges);
    }
    // The world bus hears of the room entered, unless the room is local.
    auto bus = availableContext(WORLD_BUS);
    // Missing room info counts as not local, so the bus is told in that case too.
    const bool local = roomInfo_ && roomInfo_->isLocal();
    if (bus && !local) {
        bus->call("enterRoom", {Value(isrn_)});
        bus->call("updateRoomInfo", {Value(roomInfo_)});
    }
    // A context left from the own avatar's last room goes.
    if (auto earlier = userAvatar_->facade()) earlier->deleteContext();
    logToWindow(LogLevel::ERROR, "onEnterRoom addAvatar " + userAvatar_->type().str() + userAvatar_->profileId().str());
    // The own avatar starts at the entry position.
    if (tempAvatarPosition_) {
        auto queue = std::make_shared<ArrayCollection>();
        queue->addItem(Value(tempAvatarPosition_));
        userAvatar_->setActionQueue(queue);
    }
    // Placed at the room's default position, the own avatar walks a few steps in once it has
    // beamed in; placed where the server kept it, it stays there.
    userAvatar_->setWalkAtEnter(tempAvatarPosition_ != nullptr);
    // The server's record takes precedence over the entry position. If it has an action queue,
    // that queue replaces the one set above and the walk is switched off; without one, the entry
    // position stays and just the voice and webcam flags are taken over.
    if (auto it = tempAvatarProperties_.find(userAvatar_->profileId().str()); it != tempAvatarProperties_.end()) {
        const auto& record = it->second;
        if (record->actionQueue()) userAvatar_->setWalkAtEnter(false);
        if (record->actionQueue()) userAvatar_->setActionQueue(record->actionQueue());
        if (auto own = std::dynamic_pointer_cast<World2Avatar>(record)) {
            userAvatar_->setHasVoiceConnection(own->hasVoiceConnection());
            userAvatar_->setHasWebcam(own->hasWebcam());
            if (own->hasWebcam()) {
                // A webcam is never on when a room is entered.
                if (auto rpc = availableContext(contexts::RPCManager)) {
                    auto service = std::dynamic_pointer_cast<RoomService>(
                        rpc->as<IRPCManager>().getRemoteService(Text("RoomService(" + isrn_.str() + ")")));
                    // Sends the one changed member and does not wait for an answer, so the entry
                    // is not held up if the service fails.
                    auto changes = makeObject();
                    changes->set(Text("hasWebcam"), Value(false));
                    if (service) service->changeAvatar(std::make_shared<FireAndForgetResponder>(), changes);
                }
            }
        }
    }
    // Until its entry action has ended, the own avatar holds off a room change.
    if (const auto& current = userAvatar_->currentAction()) current->setIM(true);
    // The own avatar joins the room, unless it is already there.
    if (room_) {
        // The room files avatars under type and profile id joined together: profile 42 of type
        // "Avatar" is looked up as "Avatar42". The check keeps the own avatar from being added
        // twice.
        const auto& byId = room_->avatarsById();
        if (!byId || !byId->get(userAvatar_->type().str() + userAvatar_->profileId().str()).isObject())
            addAvatar(userAvatar_);
    }
    // The records held for the entry are done with.
    tempAvatarProperties_.clear();
    tempAvatarPosition_.reset();
    // The room chooser closes; a room of another world changes the world.
    if (bus) {
        bus->call("closeRoomChooser", {});
        auto user = signedOnUser();
        // Without a signed-on user or room info there is nothing to compare, and the world stays
        // as it is.
        if (user && roomInfo_ && static_cast<uint32_t>(user->currentWorld()) != roomInfo_->worldId())
            bus->call("changeWorld", {Value(static_cast<int32_t>(roomInfo_->worldId()))});
    }
    // Every so many entries, a user suspected of auto-clicking has to show being there.
    auto& entries = roomEntries();
    ++entries.count;
    // The counter has already been raised, so with an interval of N the check falls on entries 1,
    // N+1, 2N+1 and so on. N must be greater than 1, because a remainder of 1 cannot occur
    // otherwise. The privilege is looked up in the room's list alone, not among the user's own.
    if (entries.count % AUTOCLICK_PREVENTION_COUNT == 1 && checkPrivilege(Text(AUTO_CLICKER)))
        showAutoclickerPrevention();
    // The own profile id joins the room's users.
    if (userAvatar_->type() == "Avatar") {
        const int32_t own = platform::toInt32(Value(userAvatar_->profileId()));
        // addAvatar may have listed the id already, so it is searched for first and added only
        // when missing.
        bool known = false;
        for (const Value& v : roomUserProfileIds_->items()) known = known || platform::toInt32(v) == own;
        if (!known) roomUserProfileIds_->addItem(Value(own));
    }
    // Set last, so that whoever reads it can count on the steps above having been done.
    enterComplete_ = true;
}

void World2RoomControllerBase::onRoomEnterFault(const Value&) {
    // A fault that arrives after a cancellation is ignored, so the host is not told of the same
    // cancellation again.
    if (roomChangeCanceled_ || !worldFacade()) return;
    cancelRoomChange();
}

void World2RoomControllerBase::cancelRoomChange(bool doNotShowChooser) {
    roomDataPending_ = false;
    roomChannelPending_ = false;
    // Set before the host is told, so an entry answer or fault that comes in during or after that
    // call finds the change already cancelled.
    roomChangeCanceled_ = true;
    if (auto* host = roomChangeHost()) host->cancelRoomChange(isrn_, doNotShowChooser);
}

// An avatar with no current action accepts a change; otherwise the action's flag decides.
bool World2RoomControllerBase::isRoomChangeAccepted() const {
    const auto& current = userAvatar_->currentAction();
    return !current || !current->iM();
}

void World2RoomControllerBase::enable() {
    // Back after a change that was cancelled: the target's holder took the room layer meanwhile.
    if (viewHolder_ && !viewHolder_->parent())
        if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().addRoom(viewHolder_);
    if (roomFacade_)
        if (auto* view =
                dynamic_cast<IWorld2ParentableMediator*>(roomFacade_->retrieveMediator(Text("Mediator")).get()))
            view->enable();
    // The flag is cleared before the backlog is worked off, since the loop below runs only while
    // the controller is enabled.
    disabled_ = false;
    // Oldest first; work queued meanwhile runs in this walk too.
    while (!messageBacklog_.empty() && !disabled_) {
        // The entry is moved out and erased before it runs. It can queue more work or dispose the
        // controller, which clears the list, and a reference into the list would not survive that.
        // If it disables the controller again, the loop stops and the rest keeps its order for the
        // next enable.
        auto fn = std::move(messageBacklog_.front());
        messageBacklog_.erase(messageBacklog_.begin());
        fn();
    }
}

// Runs the work now or, while disabled, keeps it in order of arrival for enable. Work still
// waiting at disposal is dropped without being run.
void World2RoomControllerBase::runOrBacklog(std::function<void()> fn) {
    if (disabled_)
        messageBacklog_.push_back(std::move(fn));
    else
        fn();
}

// Nothing to do without a room service, and the same holds for sendMessage below;
// World2RoomController overrides both.
void World2RoomControllerBase::leaveRoom(Text, bool, bool) {}

void World2RoomControllerBase::sendMessage(const std::shared_ptr<Event>&) {}

void World2RoomControllerBase::testDisconnect(const std::shared_ptr<Event>&) {
    if (auto errors = availableContext(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG, Text("testDisconnect is not available here"));
}

// The room's privileges are asked first and then those the user has independently of the room, so
// either source is enough.
bool World2RoomControllerBase::hasPrivilege(const Text& name) const {
    if (checkPrivilege(name)) return true;
    auto user = signedOnUser();
    return user && user->hasIntristicPrivilege(name);
}

// An entry matches either as text or as an object whose toString gives the name. Without room
// info, as after dispose, the answer is false.
bool World2RoomControllerBase::checkPrivilege(const Text& name) const {
    if (!roomInfo_ || !roomInfo_->privileges()) return false;
    for (const Value& v : roomInfo_->privileges()->items()) {
        if (v.isText() && v.asText() == name) return true;
        if (auto object = v.asObject(); object && object->toString() == name) return true;
    }
    return false;
}

// --- the overlay

void World2RoomControllerBase::showAutoclickerPrevention() {
    auto& entries = roomEntries();
    if (!entries.popup) {
        entries.popup = std::make_shared<AutoclickerPreventionCanvas>();
        // The canvas holds this callback, so a strong pointer inside it would make the canvas own
        // itself. The weak one lets it go together with the entries.
        std::weak_ptr<AutoclickerPreventionCanvas> weak = entries.popup;
        entries.popup->setOnConfirm(platform::weakly(weak, [](AutoclickerPreventionCanvas* popup) {
            if (auto gui = availableContext(contexts::GuiManager))
                gui->as<IGuiManager>().removeModalDialog(
                    std::static_pointer_cast<AutoclickerPreventionCanvas>(popup->shared_from_this()));
        }));
    }
    // Placed anew with a fresh random value at each showing, so the window is not tied to one spot
    // that a clicking program could be set to.
    entries.popup->placeWindow(loop().random());
    if (auto gui = availableContext(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(entries.popup);
}

// --- logs

void World2RoomControllerBase::sendLog(std::string_view shortMessage, std::string_view faultCode,
                                       std::string_view severity, const std::string& name, const std::string& text,
                                       bool withVersion) const {
    // The short message goes first and the details follow line by line; the short form is also
    // passed on separately, so a record can be recognised without reading its full text.
    std::string message = std::string(shortMessage) + "\nclass: " + getMediatorName().str();
    message += "\nprofileId: " + userAvatar_->profileId().str();
    const Text version = Mapping::getInstance().runtimeVersion;
    // The version line is left out when the version is null, empty or still "unset", even if the
    // caller asked for it.
    if (withVersion && !version.isNull() && !version.empty() && version != "unset")
        message += "\nruntime version: " + version.str();
    message += "\nname: " + name + "\nmessage: " + text;
    World2RoomLoader::sendRecord(shortMessage, message, faultCode, severity);
}

void World2RoomControllerBase::logToWindow(uint32_t level, const std::string& text) const {
    auto world = worldFacade();
    // The world's log level is a set of bits and a message passes when its bit is in it: with a
    // level of 6, a message of level 2 or 4 is logged and one of level 1 is not.
    if (!world || (world->logLevel() & level) == 0) return;
    if (auto window = availableContext(contexts::LogManager)) window->as<ILogManager>().log(level, Text(text));
}

// --- disposal

void World2RoomControllerBase::dispose() {
    // Set first, because the steps below can call back into this object, and setRoom,
    // initializeroom and onRoomEnter return early once they see the flag.
    disposed_ = true;
    // A load still in flight holds this controller; it ends here.
    if (auto loader = roomLoader_.lock()) loader->cancel();
    // The context goes before the room is released, since it was created around that model.
    deleteRoomContext();
    // The room can outlive this controller through other holders. Without the rule, a container
    // arriving later no longer has its waiting states applied from here.
    if (room_) room_->setPropertyStateRule(nullptr);
    room_.reset();
    tempAvatarPosition_.reset();
    roomInfo_.reset();
    roomState_.reset();
    // A new collection replaces the old one instead of the old one being emptied: onRoomEnter
    // handed the old one to the profile cache, and clearing it would reach into what was passed
    // there. The member also stays non-null.
    roomUserProfileIds_ = std::make_shared<ArrayCollection>();
    reservationId_ = Text();
    messageBacklog_.clear();
    tempAvatarProperties_.clear();
}

}  // namespace kalvo
