/*
 * Answers the notification operations from memory and lets a test seed envelopes, script failures
 * and holds, and read back what was asked. The constructor registers the handlers, which capture
 * the shared state instead of the service object, so the state lives as long as either side uses
 * it. A handler takes the mutex, reads or changes the caller's envelopes and usually ends in
 * answer, which logs the call and applies the fault or hold set for it. Pushing bypasses the
 * stored envelopes and goes straight to the world.
 */
#include "support/world/services/NotificationService.h"

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// Joins the operation and its arguments with single spaces, so argument 17 gives
// "markGenericNotificationAsRead 17"; without arguments only the operation is left.
std::string line(const WorldCall& call) {
    std::string text = call.operation;
    for (const Value& argument : call.arguments) text += " " + toDisplayText(argument).str();
    return text;
}

}  // namespace

Value NotificationService::envelope(const std::string& key, Value content, double timestamp, bool read) {
    return typedObject("com.kalvo.domain.NotificationEnvelope", {{"timestamp", Value(timestamp)},
                                                                 {"content", std::move(content)},
                                                                 {"isRead", Value(read)},
                                                                 {"key", Value(Text(key))}});
}

// The handler must already hold state.mutex, because this writes to the call log and takes no lock
// itself. The line is recorded before faults are looked up, so failing calls show in the log too.
WorldReply NotificationService::answer(State& state, const WorldCall& call, Value result) {
    state.calls[call.caller()].push_back(line(call));
    WorldReply reply = WorldReply::ok(std::move(result));
    if (auto fault = state.faults.find(call.operation); fault != state.faults.end())
        reply = WorldReply::failure(fault->second, call.operation + " fails here");
    // Looked up after the fault, so a failure can be held as well. The number must match exactly:
    // a hold on call 2 leaves calls 1 and 3 alone.
    if (auto hold = state.holds.find({call.operation, call.number}); hold != state.holds.end())
        reply.held(hold->second);
    return reply;
}

NotificationService::NotificationService(TestWorld& world) : world_(&world) {
    world.setHandler(destination, "getNotifications", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        // Indexing creates an empty list for a caller with nothing stored, so the content is an
        // empty collection, not null.
        auto list = std::make_shared<ArrayCollection>(state->stored[call.caller()]);
        return answer(*state, call, Value(std::static_pointer_cast<Object>(list)));
    });
    for (const char* operation : {"markEventNotificationAsRead", "markFriendshipNotificationAsRead"})
        world.setHandler(destination, operation, [state = state_](const WorldCall& call) {
            std::lock_guard lock(state->mutex);
            return answer(*state, call);
        });
    world.setHandler(destination, "markGenericNotificationAsRead", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        // Argument 17 gives "GN_17"; a call without arguments gives the bare prefix.
        const std::string key =
            "GN_" + (call.arguments.empty() ? std::string() : toDisplayText(call.arguments[0]).str());
        // Runs through the whole list, so several envelopes stored under one key are all marked.
        for (Value& stored : state->stored[call.caller()])
            if (textOf(memberOf(stored, "key")) == key) stored.asObject()->set(Text("isRead"), Value(true));
        return answer(*state, call);
    });
    // A finished two-player game: "postDualPlayerGameActivity <game> <opponent> <WIN|LOSE|DRAW>".
    world.setHandler(destination, "postDualPlayerGameActivity", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        std::string text = call.operation;
        for (const Value& argument : call.arguments) {
            // An object argument with a text val is logged by that text; other arguments keep
            // their own display text. Game 12, opponent 7 and a win read
            // "postDualPlayerGameActivity 12 7 WIN".
            const Value val = argument.isObject() ? memberOf(argument, "val") : Value();
            text += " " + toDisplayText(val.isText() ? val : argument).str();
        }
        state->calls[call.caller()].push_back(text);
        return WorldReply::ok(Value::null());
    });
    // A new best score of a skill game: "postHighscoreActivity <game id> <room id>".
    world.setHandler(destination, "postHighscoreActivity", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        return answer(*state, call);
    });
    world.setHandler(destination, "deletePrivateChatNotification", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const std::string key =
            "CONVERSATION_" + (call.arguments.empty() ? std::string() : toDisplayText(call.arguments[0]).str());
        // Drops every envelope of the caller with this key; finding none is no error.
        std::erase_if(state->stored[call.caller()],
                      [&](const Value& stored) { return textOf(memberOf(stored, "key")) == key; });
        return answer(*state, call);
    });
}

void NotificationService::store(int32_t userId, const std::string& key, Value content, double timestamp, bool read) {
    std::lock_guard lock(state_->mutex);
    state_->stored[userId].push_back(envelope(key, std::move(content), timestamp, read));
}

ValueList NotificationService::stored(int32_t userId) const {
    std::lock_guard lock(state_->mutex);
    // A lookup instead of indexing, since a const method cannot insert. The list is returned by
    // value, so the caller can read it after the lock is released.
    auto it = state_->stored.find(userId);
    return it == state_->stored.end() ? ValueList() : it->second;
}

void NotificationService::fail(const std::string& operation, const std::string& code) {
    std::lock_guard lock(state_->mutex);
    if (code.empty())
        state_->faults.erase(operation);
    else
        state_->faults[operation] = code;
}

void NotificationService::hold(const std::string& operation, int number, const std::string& key) {
    std::lock_guard lock(state_->mutex);
    state_->holds[{operation, number}] = key;
}

std::vector<std::string> NotificationService::calls(int32_t userId) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->calls.find(userId);
    return it == state_->calls.end() ? std::vector<std::string>() : it->second;
}

void NotificationService::push(int32_t userId, const std::string& key, Value content, double timestamp) {
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text("com.kalvo.service.notification.UserNotificationMessage")));
    message->body = envelope(key, std::move(content), timestamp);
    world_->push("userMessagingDestination", "user." + std::to_string(userId), Value(std::move(message)));
}

}  // namespace kalvo::testing
