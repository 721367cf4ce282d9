/*
 * Plays the servers' side of the rooms for tests: the constructor installs handlers for the room
 * operations on the TestWorld, and the setters let a test prepare or change a room directly. A
 * handler locks the shared state, has identify work out the caller and the room, reads or changes
 * that room, and passes its reply through record, which logs the call. A client has to reserve
 * before it can enter, and leaving ends both its presence and its reservation. Arrivals,
 * departures and declared property changes go out as pushes to the room's subscribers.
 */
#include "support/world/services/RoomService.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/amf/AmfDump.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

constexpr std::string_view kReservationPrefix = "reservation-";

// Moves at past a run of digits and tells whether there was at least one, so an empty part between
// two dashes fails.
bool digitsAt(std::string_view s, std::size_t& at) {
    const std::size_t start = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    return at > start;
}

// A kind digit, the owner or number, the slot and optionally an instance, joined by "-".
bool isRoomId(std::string_view s) {
    // Five characters is the shortest id, as in "0-1-2"; the check also makes the reads of s[0]
    // and s[1] valid.
    if (s.size() < 5 || s[0] < '0' || s[0] > '9' || s[1] != '-') return false;
    std::size_t at = 2;
    // The bounds test stands before s[at++], so a text that ends after its second part, like
    // "0-123", is turned down without reading past the end.
    if (!digitsAt(s, at) || at >= s.size() || s[at++] != '-' || !digitsAt(s, at)) return false;
    if (at == s.size()) return true;
    // An instance must be digits to the very end: "0-12-3-4" passes, while "0-12-3-" and
    // "0-12-3-4x" do not.
    return s[at++] == '-' && digitsAt(s, at) && at == s.size();
}

// Gives 0 unless the whole text is one number that fits: "42" gives 42, but "", "42-7" and an
// overflowing number give 0. Callers read 0 as "no profile".
int32_t wholeNumber(std::string_view s) {
    int32_t n = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    return error == std::errc() && end == s.data() + s.size() ? n : 0;
}

// The id may arrive as text or as a number. Text that is not wholly a number, such as a pet's
// "42-7", comes out as 0.
int32_t profileIdOf(const Value& avatar) {
    const Value id = memberOf(avatar, "profileId");
    return id.isText() ? wholeNumber(id.asText().view()) : toInt32(id);
}

// The reservation a call presents: the enter info the reserve answered, or its id as text.
std::string reservationOf(const Value& v) {
    // The prefix test lets identify try this on every argument: a room id or other plain text
    // gives an empty string and is passed over.
    const std::string id = v.isText() ? textOf(v) : textOf(memberOf(v, "reserveId"));
    return id.rfind(kReservationPrefix, 0) == 0 ? id : std::string();
}

WorldReply refusal(const char* code, const std::string& text) {
    return WorldReply::failure(code, text);
}

// Those still in the room see the avatar go, as they saw it come in.
void pushLeft(TestWorld& world, const std::string& isrn, int32_t profileId) {
    // Both callers hold the state mutex here and call only after a player was really erased, so
    // the push must not lead back into this service on the same thread.
    auto left = std::make_shared<platform::AsyncMessage>();
    left->setHeader("KalvoType", Value(Text(RoomService::kAvatarLeft)));
    left->body = typedObject(RoomService::kAvatarLeft,
                             {{"profileId", Value(Text(std::to_string(profileId)))}, {"type", Value(Text("Avatar"))}});
    world.push("serviceMessagingDestination", "room." + isrn, Value(std::move(left)));
}

}  // namespace

// The members listed here matter beyond their values: "changeAvatar" sets only members a record
// already has.
Value RoomService::avatar(int32_t profileId, const std::string& type) {
    return typedObject("com.kalvo.service.room2.World2AvatarImpl",
                       {{"profileId", Value(Text(std::to_string(profileId)))},
                        {"type", Value(Text(type))},
                        {"actionQueue", Value::null()},
                        {"hasVoiceConnection", Value(false)},
                        {"hasWebcam", Value(false)}});
}

RoomService::RoomService(TestWorld& world) : world_(&world) {
    world.setRoomAddresses(true);
    // The handlers capture this pointer rather than the object itself, so they can reach only what
    // lies in State; itemStatuses_ is out of their reach.
    auto state = state_;
    // Who calls, and for which room; the reservation it presents, if any.
    struct Context {
        std::string isrn;
        int32_t caller = 0;
        std::string reservation;
    };
    // Needs the state mutex held, as it walks the connections and rooms. Each source is tried only
    // while the earlier ones gave nothing, so the order of the steps is the order of precedence.
    auto identify = [](State& s, const WorldCall& call) {
        Context c;
        c.caller = call.profileId;
        if (c.caller == 0)
            if (auto it = s.connections.find(call.flexClientId); it != s.connections.end()) c.caller = it->second;
        if (c.caller == 0) c.caller = wholeNumber(call.loggedInUser);
        if (isRoomId(call.boundRoom)) c.isrn = call.boundRoom;
        for (const Value& a : call.arguments)
            if (c.reservation.empty()) c.reservation = reservationOf(a);
        // Reservation ids are numbered across all rooms, so one room at most can match.
        if (c.isrn.empty() && !c.reservation.empty())
            for (auto& [isrn, room] : s.rooms)
                if (room.reservations.count(c.reservation)) c.isrn = isrn;
        // There is no early exit: a caller present in several rooms is taken to be in the last of
        // them by id order.
        if (c.isrn.empty() && c.caller != 0)
            for (auto& [isrn, room] : s.rooms)
                for (const auto& p : room.players)
                    if (p.profileId == c.caller) c.isrn = isrn;
        return c;
    };
    // Every handler returns through here with the mutex still held, so the log keeps the order in
    // which calls were handled. The refused flag comes from the reply itself.
    auto record = [](State& s, const WorldCall& call, const Context& c, WorldReply reply) {
        s.calls.push_back({call.operation, c.isrn, c.caller, reply.isFault});
        return reply;
    };
    // Leaving the caller out lets someone already present reserve or enter again in a full room.
    // With 2 places taken by 7 and 8, a call by 7 counts 1 other and passes, and one by 9 counts 2
    // and is refused.
    auto othersIn = [](const Room& room, int32_t caller) {
        return static_cast<int>(std::count_if(room.players.begin(), room.players.end(),
                                              [&](const Player& p) { return p.profileId != caller; }));
    };

    world.setHandler(destination, "reserve", [state, identify, record, othersIn](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        Context c = identify(*state, call);
        Value avatar;
        // With several objects that carry a usable profile id, the last one is taken as the
        // avatar.
        for (const Value& a : call.arguments)
            if (a.isObject() && profileIdOf(a) != 0) avatar = a;
        // The avatar names the caller only when nothing else did; a known caller is not replaced
        // by it.
        if (c.caller == 0) c.caller = profileIdOf(avatar);
        if (c.caller == 0 || c.isrn.empty())
            return record(*state, call, c,
                          refusal("IllegalArgument.InvalidReservation", "a reservation names a room and an avatar"));
        // Remembers the caller for later calls on the same connection, which identify looks up. A
        // session with a profile of its own needs no entry, and an empty connection id is not
        // stored because it would match unrelated calls.
        if (call.profileId == 0 && !call.flexClientId.empty()) state->connections[call.flexClientId] = c.caller;
        Room& room = state->rooms[c.isrn];
        // Only players present count, not open reservations. With 1 place, 7 and 8 can both
        // reserve while the room is empty, which is why "enter" checks the places again.
        if (room.places > 0 && othersIn(room, c.caller) >= room.places)
            return record(*state, call, c, refusal(kRoomFull, "room " + c.isrn + " is full"));
        const std::string id = std::string(kReservationPrefix) + std::to_string(state->nextReservation++);
        // A call without a usable avatar still gets a reservation, with a default record made for
        // the caller.
        room.reservations[id] = avatar.isObject() ? avatar : RoomService::avatar(c.caller);
        return record(*state, call, c,
                      WorldReply::ok(typedObject("com.kalvo.domain.World2RoomEnterInfo", {{"reserveId", Value(id)}})));
    });

    world.setHandler(destination, "enter", [&world, state, identify, record, othersIn](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Context c = identify(*state, call);
        auto room = state->rooms.find(c.isrn);
        // The reservation presented, else the caller's own for the room.
        const Value* reserved = nullptr;
        if (room != state->rooms.end()) {
            // An unknown or absent reservation id is no refusal yet; the search below still looks
            // for one of the caller's own.
            if (auto r = room->second.reservations.find(c.reservation); r != room->second.reservations.end())
                reserved = &r->second;
            // The map orders ids as text, so of several own reservations "reservation-10" is found
            // before "reservation-9".
            for (auto& [id, avatar] : room->second.reservations)
                if (!reserved && profileIdOf(avatar) == c.caller) reserved = &avatar;
        }
        // Only the one who reserved enters with a reservation.
        if (!reserved || c.caller == 0 || profileIdOf(*reserved) != c.caller)
            return record(*state, call, c, refusal(kNoReservation, "no reservation for room " + c.isrn));
        // The iterator is valid here, since reserved can only be set when the room was found.
        Room& r = room->second;
        const int32_t who = profileIdOf(*reserved);
        if (r.places > 0 && othersIn(r, who) >= r.places)
            return record(*state, call, c, refusal(kRoomFull, "room " + c.isrn + " is full"));
        // The reservation stays in the room after entering, so a second "enter" succeeds too;
        // "leave" is what ends it.
        const Value avatar = *reserved;
        auto present =
            std::find_if(r.players.begin(), r.players.end(), [&](const Player& p) { return p.profileId == who; });
        // Someone already present keeps the place in the order and gets the newly reserved record,
        // and no arrival is pushed.
        if (present != r.players.end()) {
            present->avatar = avatar;
        } else {
            r.players.push_back({who, avatar});
            // Those already in the room see the newcomer come in.
            auto entered = std::make_shared<platform::AsyncMessage>();
            entered->setHeader("KalvoType", Value(Text(kAvatarEntered)));
            entered->body = avatar;
            world.push("serviceMessagingDestination", "room." + c.isrn, Value(std::move(entered)));
        }
        return record(*state, call, c, WorldReply::ok(Value(true)));
    });

    world.setHandler(destination, "getRoomState", [state, identify, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Context c = identify(*state, call);
        const Room none;
        // Looks up with find so that asking for a room does not create it; an unknown room answers
        // two empty lists.
        auto it = state->rooms.find(c.isrn);
        const Room& room = it == state->rooms.end() ? none : it->second;
        auto properties = std::make_shared<platform::ArrayCollection>();
        for (const auto& [key, value] : room.propertyStates)
            properties->addItem(typedObject("com.kalvo.domain.PropertyState", {{"key", Value(key)}, {"value", value}}));
        auto players = std::make_shared<platform::ArrayCollection>();
        for (const auto& p : room.players) players->addItem(p.avatar);
        return record(*state, call, c,
                      WorldReply::ok(typedObject("com.kalvo.domain.RoomState", {{"propertyStates", Value(properties)},
                                                                                {"players", Value(players)}})));
    });

    auto leave = [&world, state, identify, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Context c = identify(*state, call);
        if (auto room = state->rooms.find(c.isrn); room != state->rooms.end() && c.caller != 0) {
            const auto gone =
                std::erase_if(room->second.players, [&](const Player& p) { return p.profileId == c.caller; });
            // Dropping the reservations as well means the caller must reserve again before the
            // next "enter".
            std::erase_if(room->second.reservations, [&](const auto& r) { return profileIdOf(r.second) == c.caller; });
            // A caller who had only reserved was never seen in the room, so no departure is pushed
            // for it.
            if (gone > 0) pushLeft(world, c.isrn, c.caller);
        }
        return record(*state, call, c, WorldReply::ok());
    };
    // Both names share one handler; the log still tells them apart, as record stores the operation
    // that was called.
    world.setHandler(destination, "leave", leave);
    world.setHandler(destination, "leaveRoom", leave);

    world.setHandler(destination, "changeAvatar", [state, identify, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Context c = identify(*state, call);
        const Value changes = call.arguments.empty() ? Value() : call.arguments[0];
        auto it = state->rooms.find(c.isrn);
        if (it == state->rooms.end()) return record(*state, call, c, WorldReply::ok());
        Room& room = it->second;
        // Recorded before the caller's avatar is looked for, so changes from a caller who is not
        // present are kept as well.
        room.avatarChanges.push_back(dumpAmfValue(changes));
        for (auto& p : room.players) {
            auto avatar = p.avatar.asObject();
            if (p.profileId != c.caller || !avatar || !changes.isObject()) continue;
            // A member the record lacks is skipped: on a default avatar {hasWebcam: true, mood: 1}
            // sets hasWebcam and leaves mood out.
            for (const auto& [name, value] : changes.asObject()->members().entries())
                if (avatar->members().find(name.view())) avatar->members().set(name, value);
        }
        return record(*state, call, c, WorldReply::ok());
    });

    // The room's chat history and recent activities, as set by the test.
    world.setHandler(destination, "getLastChatLogs", [state, identify, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Context c = identify(*state, call);
        auto it = state->rooms.find(c.isrn);
        Value logs = it == state->rooms.end() ? Value() : it->second.chatLogs;
        // Any value that is not an object counts as not set, so a test can return to the empty
        // default by setting null.
        if (!logs.isObject())
            logs = typedObject("com.kalvo.domain.ChatLogs",
                               {{"senders", Value(std::make_shared<Object>())},
                                {"logs", Value(std::make_shared<platform::ArrayCollection>())}});
        return record(*state, call, c, WorldReply::ok(logs));
    });
    world.setHandler(destination, "getAggregatedRoomActivities", [state, identify, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Context c = identify(*state, call);
        auto it = state->rooms.find(c.isrn);
        Value activities = it == state->rooms.end() ? Value() : it->second.activities;
        if (!activities.isObject()) activities = Value(std::make_shared<platform::ArrayCollection>());
        return record(*state, call, c, WorldReply::ok(activities));
    });
    // The own membership changed: the servers tell the room's users; here only recorded.
    world.setHandler(destination, "informUsersAboutVipChange", [state, identify, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        return record(*state, call, identify(*state, call), WorldReply::ok());
    });
}

void RoomService::setChatLogs(const std::string& isrn, Value chatLogs) {
    std::lock_guard lock(state_->mutex);
    state_->rooms[isrn].chatLogs = std::move(chatLogs);
}

void RoomService::setRoomActivities(const std::string& isrn, Value activities) {
    std::lock_guard lock(state_->mutex);
    state_->rooms[isrn].activities = std::move(activities);
}

// Takes effect at the next "reserve" or "enter"; lowering it puts nobody out who is already
// present.
void RoomService::setCapacity(const std::string& isrn, int places) {
    std::lock_guard lock(state_->mutex);
    state_->rooms[isrn].places = places;
}

// Changes the state silently, unlike applyDeclarations, which also tells the subscribers. A room
// not known yet is created.
void RoomService::setPropertyState(const std::string& isrn, const std::string& key, Value value) {
    std::lock_guard lock(state_->mutex);
    auto& states = state_->rooms[isrn].propertyStates;
    auto it = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.first == key; });
    if (it != states.end())
        it->second = std::move(value);
    else
        states.emplace_back(key, std::move(value));
}

// Checks no capacity and pushes no arrival; clients see the avatar through "getRoomState".
void RoomService::addPlayer(const std::string& isrn, Value avatar) {
    std::lock_guard lock(state_->mutex);
    auto& players = state_->rooms[isrn].players;
    const int32_t who = profileIdOf(avatar);
    // A pet's id ("owner-item") is no number: avatars are told apart by their whole id.
    const Value id = memberOf(avatar, "profileId");
    // The number alone would merge pets: "42-7" and "42-9" both give 0, and only the comparison of
    // the full ids keeps them as two players.
    auto present = std::find_if(players.begin(), players.end(), [&](const Player& p) {
        return p.profileId == who && platform::strictEquals(memberOf(p.avatar, "profileId"), id);
    });
    if (present != players.end())
        present->avatar = std::move(avatar);
    else
        players.push_back({who, std::move(avatar)});
}

// Takes out the player only. A reservation of that profile stays, so it may enter again without a
// new one.
void RoomService::removePlayer(const std::string& isrn, int32_t profileId) {
    std::lock_guard lock(state_->mutex);
    auto room = state_->rooms.find(isrn);
    if (room == state_->rooms.end()) return;
    if (std::erase_if(room->second.players, [&](const Player& p) { return p.profileId == profileId; }) > 0)
        pushLeft(*world_, isrn, profileId);
}

// Returns a copy made under the lock, so a test can go through it while handlers keep adding
// calls.
std::vector<RoomService::Call> RoomService::calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

// An empty isrn selects the calls for which no room could be told.
std::vector<std::string> RoomService::operations(const std::string& isrn) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    for (const auto& c : state_->calls)
        if (c.isrn == isrn) out.push_back(c.operation);
    return out;
}

// An avatar whose id is not a whole number, such as a pet, is listed as 0.
std::vector<int32_t> RoomService::players(const std::string& isrn) const {
    std::lock_guard lock(state_->mutex);
    std::vector<int32_t> out;
    if (auto it = state_->rooms.find(isrn); it != state_->rooms.end())
        for (const auto& p : it->second.players) out.push_back(p.profileId);
    return out;
}

std::vector<std::string> RoomService::avatarChanges(const std::string& isrn) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->rooms.find(isrn);
    return it == state_->rooms.end() ? std::vector<std::string>{} : it->second.avatarChanges;
}

// --- persisted properties

void RoomService::setFunctionalItemStatus(const std::string& sku, Value status) {
    // Read only when an add declaration is applied, so it has to be set before that; statuses
    // already placed stay as they are.
    std::lock_guard lock(state_->mutex);
    itemStatuses_[sku] = std::move(status);
}

Value RoomService::propertyState(const std::string& isrn, const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    auto room = state_->rooms.find(isrn);
    if (room == state_->rooms.end()) return Value();
    for (const auto& [k, v] : room->second.propertyStates)
        if (k == key) return v;
    return Value();
}

// Runs the adds, then the updates, then the removes, so an address in both add and remove ends up
// gone, with a push for each step.
void RoomService::applyDeclarations(const std::string& isrn, const Value& declarations) {
    // Changes are gathered under the lock and pushed in the same order after it is released, so
    // receivers may call back into this service.
    std::vector<std::pair<std::string, Value>> changes;
    {
        std::lock_guard lock(state_->mutex);
        auto& states = state_->rooms[isrn].propertyStates;
        // An update for an address the room lacks creates it, just as an add does.
        auto put = [&](const std::string& key, Value value) {
            auto it = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.first == key; });
            if (it != states.end())
                it->second = value;
            else
                states.emplace_back(key, value);
            changes.emplace_back(key, std::move(value));
        };
        // Path "items.12" and key "door.transients.status" give the address
        // "items.12.door.transients.status".
        auto addressOf = [](const Value& d) { return textOf(memberOf(d, "path")) + "." + textOf(memberOf(d, "key")); };
        for (const Value& d : itemsOf(memberOf(declarations, "add"))) {
            const std::string key = textOf(memberOf(d, "key"));
            Value value = memberOf(d, "value");
            // The tests look at the bare key, not the full address. A status always comes from the
            // scripted ones, whatever value was sent, while a counter starts at 0 only if none was
            // sent.
            if (key.ends_with(".transients.status")) {
                auto status = itemStatuses_.find(textOf(memberOf(d, "sku")));
                value = status == itemStatuses_.end() ? Value::null() : status->second;
            } else if (value.isNullish() && key.find(".transients.counter") != std::string::npos) {
                value = Value(0);
            }
            put(addressOf(d), std::move(value));
        }
        for (const Value& d : itemsOf(memberOf(declarations, "update"))) put(addressOf(d), memberOf(d, "value"));
        for (const Value& d : itemsOf(memberOf(declarations, "remove"))) {
            const std::string key = addressOf(d);
            std::erase_if(states, [&](const auto& s) { return s.first == key; });
            // A remove is pushed as null even when the address was not there.
            changes.emplace_back(key, Value::null());
        }
    }
    for (const auto& [key, value] : changes) pushPropertyState(isrn, key, value);
}

// Takes no lock and touches no room state; applyDeclarations calls it once the mutex is free.
void RoomService::pushPropertyState(const std::string& isrn, const std::string& key, const Value& value) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text("com.kalvo.service.room.message.PropertyStateChangedMessage")));
    // The body's type name lies in the domain package, while the header names the type in the
    // message package; the two are not interchangeable.
    message->body = typedObject(
        "com.kalvo.domain.PropertyStateChangedMessage",
        {{"state", typedObject("com.kalvo.domain.PropertyState", {{"key", Value(Text(key))}, {"value", value}})}});
    world_->push("serviceMessagingDestination", "room." + isrn, Value(std::move(message)));
}

}  // namespace kalvo::testing
