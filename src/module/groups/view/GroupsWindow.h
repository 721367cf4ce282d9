#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindowFullScreen.h"

namespace kalvo {
class GroupChallengeObjectiveType;
class IconToggleButtonBar;
class MyGroupMemberInfo;
class Preloader;
}  // namespace kalvo

namespace kalvo::groups {

class GroupChallengeData;
class GroupHighScorePanel;
class IGroupsViewHost;
class GroupInfoData;
class GroupsChallengeHistoryPanel;
class GroupsInfoPanel;

// The translucent dark layer with a spinner that covers the window while its data load.
class LoadingOverlay : public platform::Canvas {
public:
    LoadingOverlay();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<Preloader>& preloader() const { return preloader_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<Preloader> preloader_;
};

// One group's window: a tab bar over the current view (the info panel, the challenge history,
// the league and the global high scores; with "landscape" three shop tabs). The window only
// switches views; its owner fills the data and listens to what the views report, which bubbles
// through the window.
class GroupsWindow : public KalvoWindowFullScreen {
public:
    static constexpr double WIDTH = 790, HEIGHT = 540;
    static constexpr double MOBILE_PORTRAIT_WIDTH = 650;
    static constexpr double TAB_BAR_HEIGHT = 40;
    static constexpr const char* INFO = "info";
    static constexpr const char* CHALLENGE_HISTORY = "challengeHistory";
    static constexpr const char* HIGH_SCORE = "highScore";
    static constexpr const char* GLOBAL_HIGH_SCORE = "globalHighScore";

    GroupsWindow();
    ~GroupsWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for its panels (see IGroupsViewHost); each panel takes it
    // when it is made.
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    // Switches to the index's view (0 to 3), raising its event first, only when the view
    // changes or force is set; the shop tabs (4 to 6) raise their event every time.
    void handleViewChange(uint32_t index, bool select = true, bool force = false);
    void switchToFirstTab(bool flag = false);
    // Ends the work of the info panel's parts.
    void dispose();

    const std::shared_ptr<platform::ArrayCollection>& tabConfig() const { return tabConfig_; }
    void setTabConfig(std::shared_ptr<platform::ArrayCollection> tabs);
    int selectedIndex() const;
    void setSelectedIndex(int index);
    const Text& viewState() const { return state_; }

    const std::shared_ptr<MyGroupMemberInfo>& userGroupMemberInfo() const { return userGroupMemberInfo_; }
    void setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info);
    const std::shared_ptr<GroupInfoData>& groupInfoData() const { return groupInfoData_; }
    void setGroupInfoData(std::shared_ptr<GroupInfoData> data);
    const std::shared_ptr<GroupChallengeData>& groupChallengeData() const { return groupChallengeData_; }
    void setGroupChallengeData(std::shared_ptr<GroupChallengeData> data);
    bool isUserGroup() const { return isUserGroup_; }
    void setIsUserGroup(bool v) { isUserGroup_ = v; }

    // The lists of the other tabs, kept for their views.
    std::shared_ptr<platform::ArrayCollection> groupChallengeHistoryDataArray;
    std::shared_ptr<platform::ArrayCollection> globalHighscoreData;
    Value globalTopMembers = Value::null();
    std::map<std::string, std::shared_ptr<platform::ArrayCollection>> highScoreDataByLeague;
    std::map<std::string, Value> topMembersByLeague;
    bool hasLeagueLists = false;
    std::shared_ptr<GroupChallengeObjectiveType> lastGroupChallengeObjectiveType;
    // Hands the lists above to the views of their tabs (made once their tab is entered).
    void updateListViews();

    const std::shared_ptr<IconToggleButtonBar>& toggleButtonBar() const { return toggleButtonBar_; }
    const std::shared_ptr<platform::Canvas>& container() const { return container_; }
    // Made the first time the info view is entered.
    const std::shared_ptr<GroupsInfoPanel>& groupsInfoPanel() const { return infoPanel_; }
    const std::shared_ptr<GroupsChallengeHistoryPanel>& challengeHistoryPanel() const { return historyPanel_; }
    const std::shared_ptr<GroupHighScorePanel>& highScorePanel() const { return leaguePanel_; }
    const std::shared_ptr<GroupHighScorePanel>& globalHighScorePanel() const { return globalPanel_; }

    // The view state of a tab index ("" for the shop tabs) and the event a change to it raises.
    static const char* stateOf(uint32_t index);
    static const char* eventOf(uint32_t index);

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void enterState(const char* state);

    std::shared_ptr<platform::ArrayCollection> tabConfig_;
    std::shared_ptr<IconToggleButtonBar> toggleButtonBar_;
    std::shared_ptr<platform::Canvas> container_;
    std::shared_ptr<GroupsInfoPanel> infoPanel_;
    std::shared_ptr<GroupsChallengeHistoryPanel> historyPanel_;
    std::shared_ptr<GroupHighScorePanel> leaguePanel_, globalPanel_;
    std::shared_ptr<IGroupsViewHost> host_;
    Text state_;
    std::shared_ptr<MyGroupMemberInfo> userGroupMemberInfo_;
    std::shared_ptr<GroupInfoData> groupInfoData_;
    std::shared_ptr<GroupChallengeData> groupChallengeData_;
    bool isUserGroup_ = false;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::groups
