/*
 * Gathers the ids of shown non-friends from the sub-views and passes them to the profile host for
 * an online-state refresh.
 */
#include "uikit/controller/IUserStreamViewMediator.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/Object.h"

namespace kalvo {

std::vector<int32_t> joinShownNonFriendProfileIds(const UserStreamViews& views) {
    std::vector<int32_t> ids;
    for (const auto& view : views) {
        if (!view) continue;
        // Kept in a local because each call returns a new vector, and begin and end must come from
        // the same one.
        const auto shown = view->shownNonFriendProfileIds();
        ids.insert(ids.end(), shown.begin(), shown.end());
    }
    return ids;
}

bool refreshShownOnlineStates(const UserStreamViews& views, IProfileHost& profiles) {
    const auto ids = joinShownNonFriendProfileIds(views);
    if (ids.empty()) return false;
    auto list = std::make_shared<Array>();
    for (int32_t id : ids) list->push(Value(id));
    profiles.invalidateOnlineStates(list);
    return true;
}

}  // namespace kalvo
