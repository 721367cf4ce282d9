/*
 * Records each moderator call in a State that the handlers share by pointer, so they stay valid
 * after the AdminService object is gone.
 */
#include "support/world/services/AdminService.h"

#include "platform/value/Coerce.h"

namespace kalvo::testing {

AdminService::AdminService(TestWorld& world) {
    world.setHandler(destination, "updateProfile", [state = state_](const WorldCall& call) {
        // The form comes first and the profile id second, while deleteProfilePhoto has the id
        // first. A missing id is kept as 0.
        Request r{call.operation, call.arguments.size() > 1 ? platform::toInt32(call.arguments[1]) : 0,
                  call.arguments.empty() ? Value() : call.arguments[0], call.caller()};
        // The request is built before locking, so the mutex covers only the append.
        std::lock_guard lock(state->mutex);
        state->requests.push_back(std::move(r));
        return WorldReply::ok();
    });
    world.setHandler(destination, "deleteProfilePhoto", [state = state_](const WorldCall& call) {
        Request r{call.operation, call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]), Value(),
                  call.caller()};
        std::lock_guard lock(state->mutex);
        state->requests.push_back(std::move(r));
        return WorldReply::ok();
    });
}

std::vector<AdminService::Request> AdminService::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

}  // namespace kalvo::testing
