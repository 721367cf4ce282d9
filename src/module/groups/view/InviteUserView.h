#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class SearchComboBox;
}

namespace kalvo::groups {

class IGroupsViewHost;
// The invitation box of the info tab: a member search field (searched 500 ms after the last
// key, at most 10 results) and an add button that invites the chosen member to the group. A
// member of the group (or the user) is refused here without a call; every outcome is reported
// as a bubbling GroupsViewEvent for the window's owner to show. Only the latest search's answer
// is shown.
class InviteUserView : public platform::UIComponent {
public:
    static constexpr int64_t SEARCH_DELAY_MS = 500;

    InviteUserView();
    ~InviteUserView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    // The ids of the shown group's members; none before the info panel sets them.
    const std::optional<std::vector<int32_t>>& groupMemberProfileIds() const { return memberIds_; }
    void setGroupMemberProfileIds(std::vector<int32_t> ids) { memberIds_ = std::move(ids); }
    // Whether the user may invite into the shown group; without the right the add button sends nothing.
    void setAllowedToInvite(bool v) { allowed_ = v; }

    // The add button is enabled exactly while a found member is chosen.
    void resetAddButton();
    void userSearch(const Text& text);
    void searchUserNow();
    const std::shared_ptr<platform::ArrayCollection>& userSearchResult() const { return result_; }
    void setUserSearchResult(std::shared_ptr<platform::ArrayCollection> result);
    // The add button's click.
    void inviteClicked();
    // A change of tab: no search pending, the drop-down closed.
    void reset();
    void dispose();

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void keyPressed();
    void searchArrived(uint64_t search, const Value& answer);
    void inviteAnswered(const Value& fault, bool ok);
    void invited();
    void inviteRefused(const Value& fault);
    void openList();
    void report(const char* type, bool withName);

    std::shared_ptr<SearchComboBox> box_;
    std::shared_ptr<platform::Button> addButton_;
    std::shared_ptr<platform::ArrayCollection> result_;
    std::optional<std::vector<int32_t>> memberIds_;
    bool allowed_ = true;
    uint64_t searches_ = 0;
    platform::PendingTimer searchTimer_;
    platform::PendingTimer reopen_;
    std::vector<Subscription> listening_;
    int32_t signedOnUserId() const;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
