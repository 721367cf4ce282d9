#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class IBubble;
class KalvoTextInputMX;
class MyGroupMemberInfo;
namespace platform {
class Button;
class Canvas;
class CachedImage;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class ContributionBar;
class GroupImageView;
class GroupInfoData;

// The left part of the info tab: the group's name (renamed in place by its leader), its picture,
// rank, score and members, the bar towards the next league, and the buttons to report, leave or
// delete the group. Renaming checks bad words and calls the server; the other buttons only
// announce to the window's owner.
class InfoLeftBoxIn : public platform::VBox {
public:
    static constexpr const char* FAULT_NAME_TAKEN = "IllegalArgument.GroupAlreadyExists";
    static constexpr double PICTURE_SIZE = 139;
    static constexpr double BAR_WIDTH = 109;
    static constexpr double GAP = 3;

    struct LeagueLevel {
        std::string league;
        uint32_t bound;
    };

    InfoLeftBoxIn();
    ~InfoLeftBoxIn() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    const std::shared_ptr<GroupInfoData>& groupInfoData() const { return groupInfoData_; }
    void setGroupInfoData(std::shared_ptr<GroupInfoData> data);
    const std::shared_ptr<MyGroupMemberInfo>& userGroupMemberInfo() const { return userGroupMemberInfo_; }
    void setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info);
    bool isMember() const { return isMember_; }
    void setIsMember(bool v);
    bool isLeader() const { return isLeader_; }
    void setIsLeader(bool v);
    const Text& currentName() const { return currentName_; }

    // Renaming: the edit button's, save's and cancel's clicks.
    void editClicked();
    void saveClicked();
    void onCancel(Value event = Value::null());
    bool renaming() const;
    void dispose();

    // The league bar for a rating, from the bounds of the bundle.
    const std::vector<LeagueLevel>& leagueLevels() const { return leagueLevels_; }
    std::optional<LeagueLevel> getPrevLeagueLevel(uint32_t rating) const;
    std::optional<LeagueLevel> getNextLeagueLevel(uint32_t rating) const;
    uint32_t getBarCurrent(uint32_t rating) const;
    uint32_t getBarHigh(uint32_t rating) const;
    // The icon name of the next league, empty for none.
    std::string getNextLeagueImage(uint32_t rating) const;
    void showNextLeagueBubble();
    void hideNextLeagueBubble();

    // What tests and the window's owner use.
    const std::shared_ptr<platform::Label>& nameText() const { return nameText_; }
    const std::shared_ptr<KalvoTextInputMX>& groupNameInput() const { return groupNameInput_; }
    const std::shared_ptr<platform::Button>& saverButton() const { return saveButton_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<GroupImageView>& groupImageView() const { return groupImageView_; }
    // The rank line: the "GLOBAL:" caption with its tooltip, then the rank with its own.
    const std::shared_ptr<platform::Label>& globalRankCaption() const { return globalRankCaption_; }
    const std::shared_ptr<platform::Label>& rankText() const { return rankText_; }
    const std::shared_ptr<platform::Label>& scoreText() const { return scoreText_; }
    const std::shared_ptr<platform::Label>& membersText() const { return membersText_; }
    const std::shared_ptr<ContributionBar>& colorProgressBar() const { return bar_; }
    const std::shared_ptr<platform::Canvas>& colorBarContainer() const { return barContainer_; }
    const std::shared_ptr<platform::CachedImage>& nextLeagueIcon() const { return nextLeagueIcon_; }
    const std::shared_ptr<platform::Button>& reportGroupButton() const { return reportButton_; }
    const std::shared_ptr<platform::Button>& leaveGroupButton() const { return leaveButton_; }
    bool bubbleOpen() const { return bubble_ != nullptr; }

protected:
    void createChildren() override;

private:
    void listenToParts();
    void recompute();
    void refresh();
    void showRenaming(bool on);
    void checkName(Text name);
    void sendName(Text name);
    void renameAnswered(int run, Text name);
    void renameRefused(int run, const Text& name, const Value& info);
    void renamed(Text name);
    void renameFailed(const Value& info);
    void showGroupFault();

    std::shared_ptr<GroupInfoData> groupInfoData_;
    std::shared_ptr<MyGroupMemberInfo> userGroupMemberInfo_;
    Text currentName_;
    bool isMember_ = false, isLeader_ = false;
    std::vector<LeagueLevel> leagueLevels_;
    std::shared_ptr<IBubble> bubble_;
    // Each rename has its number: a late answer of an ended rename changes nothing.
    int renameRun_ = 0;
    std::shared_ptr<platform::Label> nameText_;
    std::shared_ptr<KalvoTextInputMX> groupNameInput_;
    std::shared_ptr<platform::Button> editButton_, saveButton_, cancelButton_;
    std::shared_ptr<GroupImageView> groupImageView_;
    std::shared_ptr<platform::Label> globalRankCaption_, rankText_, scoreText_, membersText_;
    std::shared_ptr<platform::Canvas> barContainer_;
    std::shared_ptr<ContributionBar> bar_;
    std::shared_ptr<platform::CachedImage> nextLeagueIcon_;
    std::shared_ptr<platform::Button> reportButton_, leaveButton_, deleteButton_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
