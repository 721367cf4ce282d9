/*
 * Simulates the pets in rooms: it answers their commands, keeps their energy, happiness, level and
 * strokes, and tells clients about changes. addPet enters a pet with the room and profile services
 * and in the local state; the command handlers then look it up there. assign names a player as
 * controller of a room's pets, and from then on accepted commands from other callers are pushed to
 * that player. Handlers log their calls under the shared mutex, and the test reads the log through
 * calls.
 */
#include "support/world/services/PetService.h"

#include <algorithm>
#include <charconv>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"

namespace kalvo::testing {

namespace {

constexpr const char* kMessaging = "serviceMessagingDestination";

// Accepts only text that is a number from start to end: "42" gives 42, while "42a", "+42", empty
// text and values beyond int32 give 0. The end check is needed because from_chars alone would
// accept "42a" as 42.
int32_t wholeNumber(std::string_view s) {
    int32_t n = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    return error == std::errc() && end == s.data() + s.size() ? n : 0;
}

// Prefers the profile id of the call and falls back to the login read as a number. A login such as
// "anna" gives 0, so 0 means that the caller is unknown.
int32_t callerOf(const WorldCall& call) {
    return call.profileId != 0 ? call.profileId : wholeNumber(call.loggedInUser);
}

// Brings ids sent as text or as numbers to one form, so both find the same map entry. Other kinds
// become empty text instead of being dropped, which keeps later arguments at their positions.
std::string argumentText(const Value& v) {
    if (v.isText()) return v.asText().str();
    if (v.isNumber()) return std::to_string(platform::toInt32(v));
    return {};
}

// A snapshot of the pet at this moment, so call it after the figures have been changed. The
// command is null when the state is reported without one.
Value stateOf(const PetService::Pet& pet, Value command) {
    return typedObject("com.kalvo.domain.PetUpdate", {{"profileId", Value(Text(pet.id))},
                                                      {"energy", Value(pet.energy)},
                                                      {"happiness", Value(pet.happiness)},
                                                      {"ttw", Value(0)},
                                                      {"totalStrokes", Value(pet.totalStrokes)},
                                                      {"level", Value(pet.level)},
                                                      {"xp", Value(pet.xp)},
                                                      {"command", std::move(command)}});
}

// The body is a collection even for a single update, so one message can carry several pets, as
// assign needs.
Value roomMessage(const char* type, ValueList updates) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text(type)));
    message->body = Value(std::make_shared<platform::ArrayCollection>(std::move(updates)));
    return Value(std::static_pointer_cast<Object>(message));
}

}  // namespace

PetService::PetService(TestWorld& world, RoomService& rooms, ProfileService& profiles)
    : world_(world), rooms_(rooms), profiles_(profiles) {
    auto state = state_;
    // The handlers take this pointer and the shared state by copy and do not capture the service
    // itself. The world must outlive any command they handle.
    TestWorld* w = &world_;
    // Takes no lock itself: the handlers call it with the mutex held, and a second lock on the
    // same std::mutex would block. It returns the entry so that they can work with the arguments
    // already turned into text.
    auto record = [state](const WorldCall& call) {
        Call c{call.operation, call.boundRoom, callerOf(call), {}};
        for (const Value& a : call.arguments) c.arguments.push_back(argumentText(a));
        state->calls.push_back(c);
        return c;
    };
    for (const char* op : {"acknowledgeCommand", "changePet", "releaseController"})
        world.setHandler(RoomService::destination, op, [state, record](const WorldCall& call) {
            std::lock_guard lock(state->mutex);
            record(call);
            return WorldReply::ok();
        });
    // Takes over the profile service's own answer: the pets' world records the call with its others.
    world.replaceHandler(ProfileService::destination, "setPetBaseUri", [state, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Call c = record(call);
        // Echoes the second argument as the answer, or empty text when fewer than two were sent.
        return WorldReply::ok(Value(Text(c.arguments.size() > 1 ? c.arguments[1] : std::string())));
    });
    world.setHandler(RoomService::destination, "getCurrentFeedLimit", [state, record](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const Call c = record(call);
        const auto limit = state->feedLimits.find(c.arguments.empty() ? std::string() : c.arguments[0]);
        // A pet without a limit answers 0, the value that also lets the feed command through.
        return WorldReply::ok(Value(limit == state->feedLimits.end() ? 0 : limit->second));
    });
    // A command for the pet: its new state with the command goes to its controller; the caller
    // gets the state as the server's answer.
    for (const char* op : {"playTrick", "feed", "stroke"})
        world.setHandler(RoomService::destination, op, [state, record, w](const WorldCall& call) {
            std::lock_guard lock(state->mutex);
            // Logged before any check, so commands for unknown, full or refusing pets are also
            // found in calls.
            const Call c = record(call);
            const std::string petId = c.arguments.empty() ? std::string() : c.arguments[0];
            auto it = state->pets.find(petId);
            if (it == state->pets.end()) return WorldReply::failure("IllegalArgument.UnknownPet", "no pet " + petId);
            Pet& pet = it->second;
            // Only feeding is stopped, and only by a limit above 0. This comes before the pet is
            // changed, so a rejected feed costs no sequence number and adds no energy.
            if (auto limit = state->feedLimits.find(petId);
                c.operation == "feed" && limit != state->feedLimits.end() && limit->second > 0) {
                WorldReply full = WorldReply::failure("IllegalState.FeedLimitExceeded", "pet " + petId + " has eaten");
                auto data = makeObject();
                // The remaining minutes travel as extra data of the fault, so a client can read
                // the number without parsing the message text.
                data->set(Text("minutesRemaining"), Value(limit->second));
                full.fault.extendedData = Value(data);
                return full;
            }
            const auto& refused = state->refused[petId];
            // A refusal is a successful reply with status false and the unchanged state, unlike
            // the failures above. It also leaves the sequence number unused.
            if (std::find(refused.begin(), refused.end(), c.operation) != refused.end())
                return WorldReply::ok(typedObject("com.kalvo.domain.PetUpdateResult",
                                                  {{"status", Value(false)}, {"update", stateOf(pet, Value::null())}}));
            // Takes the current number and moves the counter on, so accepted commands of one pet
            // are numbered without gaps, across tricks, feeding and strokes alike.
            const int32_t sequenceId = pet.nextCommand++;
            Value command;
            if (c.operation == "playTrick") {
                // A missing or non-numeric trick becomes 0.
                command = typedObject("com.kalvo.domain.PetTrickCommand",
                                      {{"sequenceId", Value(sequenceId)},
                                       {"trickId", Value(c.arguments.size() > 1 ? wholeNumber(c.arguments[1]) : 0)}});
            } else if (c.operation == "feed") {
                // Capped at 100: energy 60 rises to 85, but 90 stays at 100 instead of reaching
                // 115.
                pet.energy = std::min(100, pet.energy + 25);
                command = typedObject("com.kalvo.domain.PetFeedCommand", {{"sequenceId", Value(sequenceId)}});
            } else {
                pet.happiness = std::min(100, pet.happiness + 10);
                // Counted before the command is built, so the command and the update both carry
                // the total including this stroke.
                ++pet.totalStrokes;
                command = typedObject("com.kalvo.domain.PetStrokeCommand",
                                      {{"sequenceId", Value(sequenceId)}, {"totalStrokes", Value(pet.totalStrokes)}});
            }
            // Built after the changes above, so the controller and the caller are told the same
            // new figures.
            const Value update = stateOf(pet, command);
            auto controller = state->controllers.find(petId);
            // The controller gets no push for its own command, because the reply already brings it
            // the update. Without a controller nothing is pushed.
            if (controller != state->controllers.end() && controller->second != c.caller)
                w->pushTo(controller->second, kMessaging, "room." + pet.room, roomMessage(kUpdate, {update}));
            return WorldReply::ok(
                typedObject("com.kalvo.domain.PetUpdateResult", {{"status", Value(true)}, {"update", update}}));
        });
}

void PetService::addPet(Pet pet) {
    // Without a place the action queue stays null; with one it holds a single "STAND" action at
    // that position.
    Value actions = Value::null();
    if (pet.place)
        actions = RoomBuilder::list({typedObject(
            "com.kalvo.domain.AvatarPositionAction",
            {{"position", RoomBuilder::point(pet.place->first, pet.place->second)},
             {"attitude", typedObject("com.kalvo.domain.Attitude", {{"roll", Value(0.0)}})},
             {"sequenceId", Value(int32_t(0))},
             {"type", typedObject("com.kalvo.domain.AvatarActionType", {{"val", Value(Text("STAND"))}})}})});
    rooms_.addPlayer(pet.room, typedObject("com.kalvo.domain.World2PetAvatar", {{"profileId", Value(Text(pet.id))},
                                                                                {"type", Value(Text("Pet"))},
                                                                                {"actionQueue", actions},
                                                                                {"petClass", Value(Text(pet.petClass))},
                                                                                {"isFollowing", Value(false)},
                                                                                {"homeIsrn", Value(Text(pet.room))}}));
    profiles_.setPet({.id = pet.id,
                      .name = pet.name,
                      .level = pet.level,
                      .room = pet.room,
                      .energy = pet.energy,
                      .happiness = pet.happiness});
    std::lock_guard lock(state_->mutex);
    // Comes last because the calls above still read the pet. The move is safe for the key: pet.id
    // is read before the assignment empties the pet. Adding an id again replaces the stored pet.
    state_->pets[pet.id] = std::move(pet);
}

void PetService::refuse(const std::string& petId, const std::string& operation) {
    std::lock_guard lock(state_->mutex);
    state_->refused[petId].push_back(operation);
}

void PetService::setFeedLimit(const std::string& petId, int32_t minutes) {
    std::lock_guard lock(state_->mutex);
    state_->feedLimits[petId] = minutes;
}

// Changes the stored figures silently, so clients see them with the next update; pushProgress also
// announces them. An unknown pet is ignored.
void PetService::setProgress(const std::string& petId, int32_t level, int32_t xp) {
    std::lock_guard lock(state_->mutex);
    auto pet = state_->pets.find(petId);
    if (pet == state_->pets.end()) return;
    pet->second.level = level;
    pet->second.xp = xp;
}

void PetService::pushProgress(const std::string& petId, int32_t level, int32_t xp) {
    // Filled under the lock and used after it, so the push works on copies and the mutex is free
    // while the world delivers.
    Value update;
    std::string room;
    {
        std::lock_guard lock(state_->mutex);
        auto pet = state_->pets.find(petId);
        if (pet == state_->pets.end()) return;
        pet->second.level = level;
        pet->second.xp = xp;
        update = stateOf(pet->second, Value::null());
        room = pet->second.room;
    }
    world_.push(kMessaging, "room." + room, roomMessage(kUpdate, {update}));
}

bool PetService::assign(const std::string& room) {
    int32_t first = 0;
    // Picks the first nonzero id in the order the room lists its players: 0, 7, 9 gives 7. With no
    // such id nothing is assigned.
    for (int32_t id : rooms_.players(room))
        if (first == 0 && id != 0) first = id;
    if (first == 0) return false;
    ValueList updates;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& [id, pet] : state_->pets) {
            if (pet.room != room) continue;
            // Overwrites an earlier controller, so calling assign again after players have changed
            // hands the pets over.
            state_->controllers[id] = first;
            updates.push_back(stateOf(pet, Value::null()));
        }
    }
    // A room without pets sends no message and reports false, the same result as a room without a
    // player to take them.
    if (updates.empty()) return false;
    world_.pushTo(first, kMessaging, "room." + room, roomMessage(kAssigned, std::move(updates)));
    return true;
}

// Gives 0 for a pet that no assign has reached, which is unambiguous because assign never picks 0.
int32_t PetService::controllerOf(const std::string& petId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->controllers.find(petId);
    return it == state_->controllers.end() ? 0 : it->second;
}

std::vector<PetService::Call> PetService::calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

std::vector<PetService::Call> PetService::calls(const std::string& operation) const {
    std::vector<Call> out;
    // Filters the copy that calls() made under its own lock. Locking here around that call would
    // block on the same mutex.
    for (auto& c : calls())
        if (c.operation == operation) out.push_back(c);
    return out;
}

}  // namespace kalvo::testing
