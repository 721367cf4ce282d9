#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/groups/GroupCalls.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
namespace platform {
class ByteArray;
}
class Group;
class GroupLeague;
class HLOBubbleManager;
class MinimizedItem;
class MyGroupMemberInfo;
class StandardDialog;
}  // namespace kalvo

namespace kalvo::groups {

class ConfirmWarningLayer;
class GroupReportLayer;
class GroupsProxy;
class GroupsViewHost;
class GroupsWindow;
class InviteUserModalDialogComponent;
class InfoBoxCreateGroup;
class LoadingOverlay;

// The member "GroupsMediator" of each group window context: it owns the group's window and its
// minimise-bar entry, loads the user's membership, the shown group, its challenge, history and
// the high scores, and hands them to the window. A user without a group sees the creation view.
class GroupsMediator : public Mediator, public IGroups {
public:
    static constexpr std::string_view NAME = "GroupsMediator";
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
    // Where the window's requests go (the services unless set).
    const std::shared_ptr<IGroupRequests>& requests() const { return calls_->requests(); }
    void setRequests(std::shared_ptr<IGroupRequests> requests) { calls_->setRequests(std::move(requests)); }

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
    const std::shared_ptr<InviteUserModalDialogComponent>& infoDialog() const { return infoDialog_; }
    const std::shared_ptr<ConfirmWarningLayer>& confirmLayer() const { return confirmLayer_; }
    const std::shared_ptr<GroupReportLayer>& reportLayer() const { return reportLayer_; }

    // The answers of the open question and of the open information dialog.
    void confirmed(platform::Event& e);
    void cancelled();
    void infoConfirmed();

private:
    // What a confirmed question does, and what a cancelled one.
    enum class OnConfirm { Nothing, Leave, Delete, Handler, Purchase };
    enum class OnCancel { Nothing, EnableCreationBox };
    // What the OK of the information dialog does beyond removing it.
    enum class OnInfoOk { Standard, EnableCreationBox, CancelRename };

    void buttonHandler(platform::Event& e);
    void checkName(const Text& name);
    void purchase(const Value& additionalData);
    void purchased();
    void purchaseFailed(const Value& fault);
    void pictureUploaded();
    void enableCreationBox();
    void nameUnchecked();
    void refreshMembership();
    void left();
    void deleted();
    void invitationResult(platform::Event& e);
    void openShop(const Text& type);
    void openReport();
    void reportSent(platform::Event& e);
    void removeReportLayer();
    void showInfo(const char* key, const char* bundle, const char* icon, std::vector<Text> values, OnInfoOk ok);
    void removeInfo();
    void ask(const char* key, std::vector<Text> values, Value additionalData, OnConfirm confirm, Value handler,
             OnCancel cancel);
    void removeConfirmLayer();
    // The shown group is the user's own (and, with leader, the user leads it).
    bool ownGroupShown(bool leader = false) const;
    void attachWindowHandlers();
    void attachActionHandlers();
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
    void deletedNoticeClosed();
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

    // What the window's views ask for, handed to the window and the creation box.
    std::shared_ptr<GroupsViewHost> viewHost_;
    std::shared_ptr<GroupsWindow> window_;
    std::shared_ptr<GroupsProxy> proxy_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<LoadingOverlay> overlay_;
    std::shared_ptr<InfoBoxCreateGroup> creationBox_;
    std::shared_ptr<StandardDialog> deletedNotice_;
    std::shared_ptr<HLOBubbleManager> productBubbles_;
    Subscription noticeButton_;
    // The creation in progress: the payload of "createGroup", its picture and name.
    Value storedCreationData_;
    std::shared_ptr<platform::ByteArray> storedImageOnCreate_;
    Text storedGroupCreationName_;
    std::shared_ptr<InviteUserModalDialogComponent> infoDialog_;
    OnInfoOk onInfoOk_ = OnInfoOk::Standard;
    Subscription infoListening_;
    std::shared_ptr<ConfirmWarningLayer> confirmLayer_;
    OnConfirm onConfirm_ = OnConfirm::Nothing;
    OnCancel onCancel_ = OnCancel::Nothing;
    Value confirmHandler_;
    std::vector<Subscription> confirmListening_;
    std::shared_ptr<GroupReportLayer> reportLayer_;
    std::vector<Subscription> reportListening_;
    bool openingView_ = false;
    bool isCreatedById_ = false;
    bool ownGroupTabs_ = true;
    bool closing_ = false;
    // Makes the window's requests, for what the user did in the window and the report layer.
    std::shared_ptr<GroupCalls> calls_ = std::make_shared<GroupCalls>();
    std::vector<Subscription> windowHandlers_;
    std::vector<Subscription> listening_;
    std::vector<Subscription> bindings_;
};

}  // namespace kalvo::groups
