#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class GroupRole;
class MyGroupMemberInfo;
namespace platform {
class List;
}
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class DropDownMenu;
class GroupMemberData;
class GroupMemberTabView;

// The member table of the info tab: three sortable header tabs over a list of member rows. A
// click on a row's picture or name opens the member's profile; elsewhere on the row it opens the
// role menu (chat, promote, demote and kick, as the viewer's role in the shown group allows).
// Role changes and kicks are applied when the server accepts them; each reply applies to the
// member its call was made for.
class GroupMemberList : public platform::Canvas {
public:
    static constexpr double TAB_HEIGHT = 28;
    static constexpr double RANK_TAB_WIDTH = 156;
    static constexpr double CONTRIBUTION_TAB_WIDTH = 142;
    static constexpr const char* ROW_BODY = "memberRenderContainer";
    // Raised (not bubbling) when an action could not be sent because the shown group is not the
    // viewer's own any more: the window shows its info tab afresh.
    static constexpr const char* RELOAD_INFO = "reloadGroupInfo";

    enum class Order { Role, Name, Contribution };

    GroupMemberList();
    ~GroupMemberList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    const std::shared_ptr<platform::ArrayCollection>& data() const { return data_; }
    // A different collection is sorted at once in role order and shown with every mark cleared.
    void setData(std::shared_ptr<platform::ArrayCollection> members);
    const std::shared_ptr<MyGroupMemberInfo>& userGroupMemberInfo() const { return viewer_; }
    void setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info) { viewer_ = std::move(info); }
    const Text& groupId() const { return groupId_; }
    void setGroupId(Text id) { groupId_ = std::move(id); }

    void resetDropDownMenu();

    // What a row's click does: the chosen member and the menu at the point (in the table's space).
    void openMenuFor(const std::shared_ptr<GroupMemberData>& member, double x, double y);
    // A click on a header tab.
    void tabClicked(Order order);
    // What the menu offers on a member.
    enum class MenuEntry { Chat, Promote, Demote, Kick };
    // The entries the menu would offer on this member, in order.
    std::vector<MenuEntry> menuEntriesFor(const GroupMemberData& member) const;

    // What tests look at.
    const std::shared_ptr<DropDownMenu>& menu() const { return menu_; }
    bool menuShown() const;
    const std::shared_ptr<platform::List>& list() const { return list_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    struct Change {
        int32_t profileId;
        std::weak_ptr<GroupMemberData> member;
        uint32_t roleId;
    };

    void sortBy(Order order);
    void renumber();
    void show();
    void clearMarks();
    int32_t viewerProfileId() const;
    uint32_t viewerRoleId() const;
    bool showsOwnGroup() const;
    // Whether the shown group is still the viewer's, by the own profile's membership; when not,
    // nothing is sent and the window reloads its info tab.
    bool mayActOnOwnGroup();
    void chat();
    void promote();
    void demote();
    void kick();
    void sendRoleChange(bool up, const Change& change);
    void roleChanged(const Change& change);
    void promotedToLeader(const Change& change);
    void kicked(const Change& change);
    void profileClicked(int32_t profileId);

    std::shared_ptr<platform::ArrayCollection> data_;
    std::shared_ptr<MyGroupMemberInfo> viewer_;
    Text groupId_;
    bool roleFlag_ = false, nameFlag_ = false, contributionFlag_ = false;
    std::weak_ptr<GroupMemberData> chosen_;
    int32_t chosenProfileId_ = 0;
    std::shared_ptr<GroupMemberTabView> memberTab_, rankTab_, contributionTab_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<DropDownMenu> menu_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
