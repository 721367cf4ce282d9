#include "support/world/services/GiftService.h"

#include "platform/value/Coerce.h"

namespace kalvo::testing {

GiftService::GiftService(TestWorld& world) {
    world.setHandler(destination, "markFiGiftAsRead", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t project = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        state->reads.push_back({project, call.loggedInUser});
        return WorldReply::ok();
    });
}

std::vector<GiftService::Read> GiftService::readMarks() const {
    std::lock_guard lock(state_->mutex);
    return state_->reads;
}

}  // namespace kalvo::testing
