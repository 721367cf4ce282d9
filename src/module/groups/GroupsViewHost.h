#pragma once

#include "module/groups/view/IGroupsViewHost.h"

namespace kalvo::groups {

// The group window's host on the client's contexts, each looked up when it is asked for; the
// mediator hands it to the window, which hands it to its parts.
class GroupsViewHost final : public IGroupsViewHost {
public:
    std::shared_ptr<IUserData> ownUser() const override;
    std::optional<IProfileHost::Stub> profiles() const override;
    std::optional<IBubbleManager::Stub> bubbleManager() const override;
    std::optional<IBadwords::Stub> badwords() const override;
    std::optional<IErrorManager::Stub> errorManager() const override;
    void withProductData(ProductData use) override;
};

}  // namespace kalvo::groups
