/*
 * Decides whether a user action is reported and shapes the values that go with it; sending and
 * random numbers come in as functions, and either may be empty.
 */
#include "domain/profile/UserActionTracking.h"

#include <string>

#include "domain/profile/UserTask.gen.h"
#include "platform/value/Coerce.h"

namespace kalvo {

UserActionTracking::UserActionTracking(Send send, Draw draw) : send_(std::move(send)), draw_(std::move(draw)) {}

bool UserActionTracking::track(const std::shared_ptr<TrackUserActionType>& type, const Text& object,
                               const Text& funnel) {
    if (!type || !send_) return false;
    // Without a draw function sampled views are never sent, whereas other kinds do not need one.
    if (type->val().view() == TrackUserActionType::VIRAL_HOOK_VIEW_VALUE && (!draw_ || draw_(1, 10) != 5)) return false;
    send_(type, object, funnel);
    return true;
}

int32_t UserActionTracking::taskOrder(int32_t order) const {
    // Orders below 100 stay fixed. An order of 100 lands between 100 and 199, so tasks sharing it
    // are shuffled among themselves.
    if (order < 100 || !draw_) return order;
    return order + static_cast<int32_t>(draw_(0, 99));
}

Text UserActionTracking::frameRateValues(std::span<const double> values) {
    // Drops the oldest values from the front: of 75, the first 15 go.
    if (values.size() > kFrameRateValues) values = values.subspan(values.size() - kFrameRateValues);
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += numberToString(values[i]);
    }
    return Text(out);
}

Text UserActionTracking::frameRateRoom(const Text& roomId, bool hasUserData, int userCount) {
    std::string out = hasUserData && !roomId.isNull() ? std::string(roomId.view()) : std::string("unknown");
    return Text(out + ";" + std::to_string(userCount));
}

}  // namespace kalvo
