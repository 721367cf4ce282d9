#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "core/mvc/ControllerMediator.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class Group;
class GroupLeague;
class HLOBubbleManager;
class MinimizedItem;
class MyGroupMemberInfo;
class StandardDialog;
}  // namespace kalvo

namespace kalvo::groups {

class GroupsProxy;
class GroupsWindow;
class InfoBoxCreateGroup;
class LoadingOverlay;

// The member "GroupsMediator" of each group window context: it owns the group's window and its
// minimise-bar entry, loads the user's membership, the shown group, its challenge, history and
// the high scores, and hands them to the window. A user without a group sees the creation view.
class GroupsMediator : public Mediator, public IGroups {
public:
    static constexpr std::string_view NAME = "GroupsMediator";
    static constexpr const char* BUNDLE = "groups";
    static constexpr const char* MINIMIZED_ICON = "GroupFeature_Icon_24x24";
    static constexpr int32_t TOP_MEMBERS_PER_PAGE = 3;

    GroupsMediator();
    ~GroupsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGroups::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IGroups
    void maximizeGroupWindow(std::shared_ptr<platform::Event> event = nullptr) override;
    void openView(std::shared_ptr<platform::Event> event = nullptr) override;
    void openGroupById(Text groupId) override;

    const std::shared_ptr<GroupsProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<GroupsProxy> proxy);
    const std::shared_ptr<GroupsWindow>& flexView() const { return window_; }

    // The tab list: info, history (enabled or not), league and global high scores, and the three
    // shops while "landscape" is on.
    static std::shared_ptr<platform::ArrayCollection> createTabConfigs(bool ownGroupTabs = true);
    // Inserts before the first entry of each league's rating range that league's divider; the
    // upper bounds are MASTER's (the largest int) and those of the bundle.
    static void insertLeagueDividers(platform::ArrayCollection& list);

    // What tests look at.
    const std::shared_ptr<LoadingOverlay>& loadingOverlay() const { return overlay_; }
    const std::shared_ptr<InfoBoxCreateGroup>& creationBox() const { return creationBox_; }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }
    const std::shared_ptr<StandardDialog>& deletedNotice() const { return deletedNotice_; }
    bool openingView() const { return openingView_; }
    bool isCreatedById() const { return isCreatedById_; }
    const std::shared_ptr<HLOBubbleManager>& productBubbles() const { return productBubbles_; }

private:
    void attachWindowHandlers();
    void detachWindowHandlers();
    bool windowOnScreen() const;
    void showOrFront();
    void addLoadingOverlay();
    void removeLoadingOverlay();
    void removeCreationBox();
    void setTabs(bool ownGroupTabs);
    void bind();
    void updateBindings();

    void membershipOpened(const Value& answer);
    void ownGroupArrived(const Value& answer);
    void ownGroupFailed();
    void showCreationView();
    void otherMembershipArrived(const Text& groupId, const Value& answer);
    void otherMembershipFailed(const Text& groupId);
    void otherGroupArrived(const Value& answer);
    void overviewArrived(const Value& answer);
    void showOverview(const Value& overview);
    void refreshArrived(const Value& answer);
    void leagueArrived(const Value& answer);
    void globalArrived(const Value& answer);
    void historyArrived(const Value& answer);
    void historyFailed();
    void tabChanged(const Text& type);
    void showDeletedNotice(const Text& groupName);
    void removeDeletedNotice();
    void reloadChallengeOverview();
    // The reward product's bubble under the pointer.
    void productRolledOver(platform::Event& e);
    void productRolledOut(platform::Event& e);
    void minimizeWindow();
    // Rebuilds the tab list for the new orientation and keeps the selected tab.
    void orientationChanged();
    void closeWindow();
    void requestOverview(const Text& groupId);
    std::shared_ptr<MyGroupMemberInfo> membershipOf(const Value& answer) const;

    std::shared_ptr<GroupsWindow> window_;
    std::shared_ptr<GroupsProxy> proxy_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<LoadingOverlay> overlay_;
    std::shared_ptr<InfoBoxCreateGroup> creationBox_;
    std::shared_ptr<StandardDialog> deletedNotice_;
    std::shared_ptr<HLOBubbleManager> productBubbles_;
    Subscription noticeButton_;
    bool openingView_ = false;
    bool isCreatedById_ = false;
    bool ownGroupTabs_ = true;
    bool closing_ = false;
    std::vector<Subscription> windowHandlers_;
    std::vector<Subscription> listening_;
    std::vector<Subscription> bindings_;
};

}  // namespace kalvo::groups
