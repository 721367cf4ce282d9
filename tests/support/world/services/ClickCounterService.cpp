/*
 * Plays the server side of click counters that sit on room properties. One handler reports a
 * counter's id and the caller's lock, the other applies a click command, updates the room's
 * property and pushes the change to the room. Counters are found by room, path and key together.
 * Register counters with addCounter() before clicks arrive, since a command for an unknown one is
 * refused.
 */
#include "support/world/services/ClickCounterService.h"

#include <algorithm>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RoomService.h"

namespace kalvo::testing {

ClickCounterService::ClickCounterService(TestWorld& world, RoomService& rooms) : rooms_(rooms) {
    // The handlers capture this copy of the pointer instead of this, so the state lives as long as
    // they do. The room service and the world are captured without ownership and must outlive the
    // handler that uses them.
    auto state = state_;
    world.setHandler(RoomService::destination, "getMAVPropertyInfo", [state](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const std::string path = call.arguments.empty() ? std::string() : coerceText(call.arguments[0]).str();
        const std::string key = call.arguments.size() < 2 ? std::string() : coerceText(call.arguments[1]).str();
        state->lockRequests.push_back(call.profileId);
        auto it = state->counters.find(addressOf(call.boundRoom, path, key));
        if (it == state->counters.end())
            return WorldReply::failure("IllegalArgument.NoSuchProperty", "no counter at " + path + "." + key);
        const auto held = it->second.locks.find(call.profileId);
        // 0 means that the caller is not locked.
        const double offset = held == it->second.locks.end() ? 0 : held->second;
        return WorldReply::ok(
            typedObject("com.kalvo.domain.MAVPropertyInfo",
                        {{"propertyId", Value(it->second.id)}, {"lockExpirationOffset", Value(offset)}}));
    });
    RoomService* rooms_p = &rooms;
    world.setHandler(RoomService::destination, "updateProperty", [state, rooms_p, &world](const WorldCall& call) {
        const Value command = call.arguments.empty() ? Value() : call.arguments[0];
        Command c{coerceText(memberOf(command, "isrn")).str(),
                  coerceText(memberOf(command, "path")).str(),
                  coerceText(memberOf(command, "key")).str(),
                  coerceText(memberOf(command, "command")).str(),
                  call.profileId,
                  kApplied};
        int value = 0;
        {
            // The first check that applies decides the code: a locked caller gets kLocked even
            // when the goal is reached as well.
            std::lock_guard lock(state->mutex);
            auto it = state->counters.find(addressOf(c.isrn, c.path, c.key));
            if (it == state->counters.end()) {
                c.code = kNoCounter;
            } else if (c.command != "increment" && c.command != "accelerate") {
                c.code = kUnknownCommand;
            } else if (auto held = it->second.locks.find(c.caller);
                       held != it->second.locks.end() && held->second > 0) {
                c.code = kLocked;
            } else if (it->second.value >= it->second.goal) {
                c.code = kGoalReached;
            } else {
                Counter& counter = it->second;
                // The value is capped at the goal: at 8 of 10 with a step of 5, "accelerate" gives
                // min(10, 13) = 10, and the next command gets kGoalReached.
                counter.value = std::min(counter.goal, counter.value + (c.command == "increment" ? 1 : counter.step));
                // Locks this caller alone; others can go on clicking. The time is a plain number
                // that is not counted down here, so the lock holds until setLock() writes 0 or
                // less.
                if (state->repeatMs > 0) counter.locks[c.caller] = state->repeatMs;
                value = counter.value;
            }
            // Refused commands are recorded too, with the code that says why.
            state->commands.push_back(c);
        }
        // A refusal is a successful reply that carries the code, not a fault. It leaves before the
        // room is touched, so nothing is pushed. The mutex is already free here, so the room
        // service and the world are not called under it.
        if (c.code != kApplied) return WorldReply::ok(Value(c.code));
        const std::string address = c.path + "." + c.key;
        // The room is updated before the push, so whoever reads it on receiving the message finds
        // the new value.
        rooms_p->setPropertyState(c.isrn, address, Value(value));
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(kMessageType)));
        message->body = typedObject("com.kalvo.domain.PropertyStateChangedMessage",
                                    {{"state", typedObject("com.kalvo.domain.PropertyState",
                                                           {{"key", Value(Text(address))}, {"value", Value(value)}})}});
        world.push(kRoomDestination, "room." + c.isrn, Value(std::move(message)));
        return WorldReply::ok(Value(kApplied));
    });
}

void ClickCounterService::addCounter(const std::string& isrn, const std::string& path, const std::string& key,
                                     int value, int goal, int accelerationStep) {
    {
        std::lock_guard lock(state_->mutex);
        Counter& c = state_->counters[addressOf(isrn, path, key)];
        // Adding the same counter again gives it a new id and new numbers but keeps its locks.
        c.id = state_->nextId++;
        c.value = value;
        c.goal = goal;
        c.step = accelerationStep;
    }
    // Gives the room the starting value, so both agree before the first click.
    rooms_.setPropertyState(isrn, path + "." + key, Value(value));
}

void ClickCounterService::setLock(const std::string& isrn, const std::string& path, const std::string& key,
                                  int32_t profileId, double ms) {
    std::lock_guard lock(state_->mutex);
    state_->counters[addressOf(isrn, path, key)].locks[profileId] = ms;
}

void ClickCounterService::setRepeatTime(double ms) {
    std::lock_guard lock(state_->mutex);
    state_->repeatMs = ms;
}

// Returns 0 for an unknown counter, the same as for one that stands at 0.
int ClickCounterService::counter(const std::string& isrn, const std::string& path, const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->counters.find(addressOf(isrn, path, key));
    return it == state_->counters.end() ? 0 : it->second.value;
}

std::vector<ClickCounterService::Command> ClickCounterService::commands() const {
    std::lock_guard lock(state_->mutex);
    return state_->commands;
}

std::vector<int32_t> ClickCounterService::lockRequests() const {
    std::lock_guard lock(state_->mutex);
    return state_->lockRequests;
}

}  // namespace kalvo::testing
