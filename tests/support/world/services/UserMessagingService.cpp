/*
 * Answers each heartbeat with the access code in force at that moment and records the room and pet
 * it named. Both happen under one lock, so a code set later changes only later answers.
 */
#include "support/world/services/UserMessagingService.h"

namespace kalvo::testing {

UserMessagingService::UserMessagingService(TestWorld& world) {
    auto state = state_;
    world.setHandler(destination, operation, [state](const WorldCall& call) {
        // A missing or non-text argument reads as an empty string instead of failing the call.
        auto text = [&](std::size_t i) {
            return i < call.arguments.size() && call.arguments[i].isText() ? call.arguments[i].asText().str()
                                                                           : std::string();
        };
        std::lock_guard lock(state->mutex);
        state->heartbeats.push_back({text(0), text(1)});
        return WorldReply::ok(Value(Text(state->code)));
    });
}

void UserMessagingService::setAccessCode(std::string code) {
    std::lock_guard lock(state_->mutex);
    state_->code = std::move(code);
}

std::vector<UserMessagingService::Heartbeat> UserMessagingService::heartbeats() const {
    std::lock_guard lock(state_->mutex);
    return state_->heartbeats;
}

}  // namespace kalvo::testing
