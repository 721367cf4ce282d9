#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class MyGroupMemberInfo;
namespace platform {
class ByteArray;
class Label;
class VBox;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class ChallengeStatusView;
class GroupChallengeData;
class GroupInfoData;
class GroupMemberList;
class InfoLeftBoxIn;
class InviteUserView;

// The info tab: the group's info box at the left, the headline and the member table at the
// right. The panel turns the group's members into the table's rows (with the running
// challenge's scores, picture and newcomers) and decides whether the user may invite.
class GroupsInfoPanel : public platform::Canvas {
public:
    // How long the rows wait for a running challenge's picture before they are built without it.
    static constexpr int64_t CHALLENGE_IMAGE_WAIT_MS = 2000;
    static constexpr double LEFT_WIDTH = 200;
    static constexpr double CHALLENGE_BOX_HEIGHT = 125;

    GroupsInfoPanel();
    ~GroupsInfoPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    const std::shared_ptr<MyGroupMemberInfo>& userGroupMemberInfo() const { return userGroupMemberInfo_; }
    void setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info);
    const std::shared_ptr<GroupInfoData>& groupInfoData() const { return groupInfoData_; }
    void setGroupInfoData(std::shared_ptr<GroupInfoData> data);
    const std::shared_ptr<GroupChallengeData>& groupChallengeData() const { return groupChallengeData_; }
    void setGroupChallengeData(std::shared_ptr<GroupChallengeData> data);

    // The rows; the setter takes the members as the server sends them.
    const std::shared_ptr<platform::ArrayCollection>& members() const { return rows_; }
    void setMembers(std::shared_ptr<platform::ArrayCollection> delivered);
    const std::vector<int32_t>& groupMemberProfileIds() const { return memberIds_; }
    bool isAllowedToInvite() const { return isAllowedToInvite_; }
    // The own group's picture as last changed in the info box (null after a deletion).
    const std::shared_ptr<platform::ByteArray>& groupImageByteArray() const { return groupImage_; }

    void resetDropDownMenu();
    // After an outcome message: the add button of the invitation box is back while a member is chosen.
    void resetAddButton();
    void dispose();

    const std::shared_ptr<InfoLeftBoxIn>& leftBoxIn() const { return leftBoxIn_; }
    const std::shared_ptr<GroupMemberList>& groupMemberList() const { return memberList_; }
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }
    const std::shared_ptr<ChallengeStatusView>& challengeStatusView() const { return challengeStatus_; }
    // The invitation box, shown while the user may invite into the shown group.

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void buildRows();
    void updateInviteRight();

    std::shared_ptr<MyGroupMemberInfo> userGroupMemberInfo_;
    std::shared_ptr<GroupInfoData> groupInfoData_;
    std::shared_ptr<GroupChallengeData> groupChallengeData_;
    std::shared_ptr<platform::ArrayCollection> delivered_;
    std::shared_ptr<platform::ArrayCollection> rows_;
    std::vector<int32_t> memberIds_;
    bool isAllowedToInvite_ = false;
    std::shared_ptr<platform::ByteArray> groupImage_;
    std::shared_ptr<InfoLeftBoxIn> leftBoxIn_;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<platform::VBox> groupMemberBox_;
    std::shared_ptr<GroupMemberList> memberList_;
    std::shared_ptr<ChallengeStatusView> challengeStatus_;
    std::shared_ptr<InviteUserView> inviteUserView_;
    Subscription imageWait_;
    platform::PendingTimer imageTimeout_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
