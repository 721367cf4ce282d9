/*
 * Keeps a table of lock names and their holders and answers lock, unlock and refresh calls from
 * it. The handlers and the test-facing methods work on one shared state under its mutex. Users
 * should be added before they lock, because the nick is looked up when the answer is built.
 */
#include "support/world/services/LockService.h"

#include <charconv>

#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// The caller's profile id from the session's login; 0 without one.
int32_t callerOf(const WorldCall& call) {
    int32_t id = 0;
    const char* begin = call.loggedInUser.data();
    const char* end = begin + call.loggedInUser.size();
    const auto parsed = std::from_chars(begin, end, id);
    // The whole login has to be a number: "42" gives 42, while "42x" and an empty login give 0.
    return parsed.ec == std::errc() && parsed.ptr == end ? id : 0;
}

// A call without arguments is treated as naming the empty lock name.
std::string nameOf(const WorldCall& call) {
    return call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
}

}  // namespace

LockService::LockService(TestWorld& world) {
    // Each handler holds its own reference to the state, so it keeps working after the LockService
    // object is gone.
    world.setHandler(destination, "lock", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t caller = callerOf(call);
        // Zero has to be refused because holder() uses it to mean a free name.
        if (caller == 0) return WorldReply::failure("Client.Authentication", "no user signed on");
        const std::string name = nameOf(call);
        // A free name goes to the caller; a held one stays with its holder.
        const int32_t holder = state->holders.try_emplace(name, caller).first->second;
        // A holder that was never added is still reported by id, with an empty nick.
        const auto nick = state->nicks.find(holder);
        WorldReply answer = WorldReply::ok(
            typedObject("com.kalvo.domain.LockInfo",
                        {{"lockingNick", Value(Text(nick == state->nicks.end() ? std::string() : nick->second))},
                         {"lockingProfileId", Value(holder)}}));
        // The name was already granted above and only the answer waits, so holder() can show the
        // new holder before the caller hears of it.
        if (auto hold = state->holds.find(call.number); hold != state->holds.end()) answer.held(hold->second);
        return answer;
    });
    world.setHandler(destination, "unlock", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const auto entry = state->holders.find(nameOf(call));
        // The unheld case is tested first, since there is no entry to compare with the caller.
        if (entry == state->holders.end() || entry->second != callerOf(call))
            return WorldReply::failure(kNotHolder, "lock " + nameOf(call) + " is not yours");
        state->holders.erase(entry);
        return WorldReply::ok();
    });
    world.setHandler(destination, "refresh", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const std::string name = nameOf(call);
        // Recorded before the ownership check, so refreshes that end in a fault are listed too.
        state->refreshes.push_back(name);
        const auto entry = state->holders.find(name);
        if (entry == state->holders.end() || entry->second != callerOf(call))
            return WorldReply::failure(kNotHolder, "lock " + name + " is not yours");
        return WorldReply::ok();
    });
}

void LockService::addUser(int32_t profileId, const std::string& nick) {
    std::lock_guard lock(state_->mutex);
    state_->nicks[profileId] = nick;
}

// Overwrites any present holder, unlike a lock call, which leaves a held name alone.
void LockService::setHolder(const std::string& name, int32_t profileId) {
    std::lock_guard lock(state_->mutex);
    state_->holders[name] = profileId;
}

int32_t LockService::holder(const std::string& name) const {
    std::lock_guard lock(state_->mutex);
    const auto entry = state_->holders.find(name);
    return entry == state_->holders.end() ? 0 : entry->second;
}

void LockService::holdLock(int number, const std::string& key) {
    std::lock_guard lock(state_->mutex);
    state_->holds[number] = key;
}

std::vector<std::string> LockService::refreshes() const {
    std::lock_guard lock(state_->mutex);
    return state_->refreshes;
}

}  // namespace kalvo::testing
