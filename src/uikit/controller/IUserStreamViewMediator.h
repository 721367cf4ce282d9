#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/mvc/IMediator.h"

namespace kalvo {

class IProfileHost;

// One sub-view of the social side bar (ticker, friends, matches ...): a member whose view
// component is the bar's container for it. A sub-view without a header or entries gives 0.
class IUserStreamViewMediator : public virtual IMediator {
public:
    virtual int32_t headerHeight() const = 0;
    virtual int32_t itemHeight() const = 0;
    virtual int32_t streamLength() const = 0;
    // The users shown here who are not friends of the user; empty for a sub-view of friends.
    virtual std::vector<int32_t> shownNonFriendProfileIds() const = 0;
};

using UserStreamViews = std::vector<std::shared_ptr<IUserStreamViewMediator>>;

// The ids of every sub-view joined, in sub-view order, duplicates kept; null entries skipped.
std::vector<int32_t> joinShownNonFriendProfileIds(const UserStreamViews& views);

// The bar's periodic online-state refresh: asks the profile cache to refresh the joined ids,
// and asks nothing when no sub-view shows anyone who is not a friend. True when it asked.
bool refreshShownOnlineStates(const UserStreamViews& views, IProfileHost& profiles);

}  // namespace kalvo
