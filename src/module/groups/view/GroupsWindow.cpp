/*
 * Switches between the info, history and two high score views of the group window. A tab click
 * goes through handleViewChange, which dispatches the matching event and then lets enterState swap
 * the view inside container_. Views are made on first entry and kept, so setters and dispose must
 * allow for panels that don't exist yet. The window holds the data: the info panel gets it from
 * the setters and on entry, the other views through updateListViews.
 */
#include "module/groups/view/GroupsWindow.h"

#include <algorithm>
#include <utility>

#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/view/GroupHighScorePanel.h"
#include "module/groups/view/GroupMemberList.h"
#include "module/groups/view/GroupsChallengeHistoryPanel.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo::groups {

namespace {

// The order is the tab index and must match the first four entries of kEvents, since
// handleViewChange uses one index for both tables.
constexpr const char* kStates[] = {GroupsWindow::INFO, GroupsWindow::CHALLENGE_HISTORY, GroupsWindow::HIGH_SCORE,
                                   GroupsWindow::GLOBAL_HIGH_SCORE};
// Entries 0 to 3 go with a state of the window; 4 to 6 are only dispatched and leave the shown
// view as it is.
constexpr const char* kEvents[] = {
    GroupsViewEvent::GROUP_INFO_VIEW_CHANGE,          GroupsViewEvent::GROUP_CHALLENGE_HISTORY_VIEW_CHANGE,
    GroupsViewEvent::GROUP_HIGHSCORE_VIEW_CHANGE,     GroupsViewEvent::GROUP_GLOBAL_HIGHSCORE_VIEW_CHANGE,
    GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_AVATAR,   GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_ROOM,
    GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_FURNITURE};

}  // namespace

// A half-transparent black layer that fills its parent and carries a centred preloader.
LoadingOverlay::LoadingOverlay() : preloader_(std::make_shared<Preloader>()) {
    setStyleName(Text("blackBackgroundWithAlphaDialog"));
    setPercentWidth(100);
    setPercentHeight(100);
}

void LoadingOverlay::createChildren() {
    Canvas::createChildren();
    if (!preloader_->parent()) addChild(preloader_);
}

void LoadingOverlay::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    auto& g = graphics();
    // Without clearing first, each layout pass would lay another half-transparent rectangle over
    // the last one and the layer would grow darker.
    g.clear();
    g.beginFill(0x000000, 0.5);
    g.drawRect(0, 0, w, h);
    g.endFill();
    preloader_->setActualSize(Preloader::SIZE, Preloader::SIZE);
    preloader_->move((w - Preloader::SIZE) / 2, (h - Preloader::SIZE) / 2);
}

// The bound is the length of kStates, so an index past the last view doesn't read beyond the
// table.
const char* GroupsWindow::stateOf(uint32_t index) {
    return index < 4 ? kStates[index] : "";
}

const char* GroupsWindow::eventOf(uint32_t index) {
    return index < 7 ? kEvents[index] : "";
}

GroupsWindow::GroupsWindow()
    : tabConfig_(std::make_shared<platform::ArrayCollection>()),
      toggleButtonBar_(std::make_shared<IconToggleButtonBar>()),
      container_(std::make_shared<platform::Canvas>()),
      state_("") {
    setAutomationName(Text("GroupsWindow"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setShowCloseButton(true);
    setShowMinimizeButton(true);
    setResizable(false);
    setIsModalOnPopupFocus(true);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setLayout(platform::PanelLayout::Absolute);
    toggleButtonBar_->setName(Text("toggleButtonBar"));
    toggleButtonBar_->setResourceBundleName(Text(texts::groups::BUNDLE));
    toggleButtonBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    toggleButtonBar_->setTabConfigs(tabConfig_);
    container_->setName(Text("container"));
    container_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    container_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

GroupsWindow::~GroupsWindow() = default;

// Reaches the panels made so far; enterState gives the stored host to those made later.
void GroupsWindow::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    if (infoPanel_) infoPanel_->setHost(host_);
    if (historyPanel_) historyPanel_->setHost(host_);
    for (const auto& panel : {leaguePanel_, globalPanel_})
        if (panel) panel->setHost(host_);
}

void GroupsWindow::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    listening_.push_back(toggleButtonBar_->addEventListener(
        Text(platform::ToggleButtonBar::ITEM_CLICK), weakly(weak, [](GroupsWindow* self, platform::Event& e) {
            // Other event classes are ignored, and a negative index is dropped before the cast,
            // which would turn -1 into a huge unsigned number.
            auto* click = dynamic_cast<TabBarItemEvent*>(&e);
            if (click && click->index >= 0) self->handleViewChange(static_cast<uint32_t>(click->index));
        })));
}

void GroupsWindow::createChildren() {
    KalvoWindowFullScreen::createChildren();
    if (listening_.empty()) listenToParts();
    if (toggleButtonBar_->parent()) return;
    addChild(toggleButtonBar_);
    addChild(container_);
}

void GroupsWindow::updateDisplayList(double w, double h) {
    KalvoWindowFullScreen::updateDisplayList(w, h);
    toggleButtonBar_->move(10, 4);
    container_->move(0, TAB_BAR_HEIGHT);
    // The views fill the area under the tab bar, which starts below the window's header.
    container_->setActualSize(w, std::max(0.0, h - getHeaderHeight() - TAB_BAR_HEIGHT));
}

void GroupsWindow::setTabConfig(std::shared_ptr<platform::ArrayCollection> tabs) {
    // A null argument is replaced by an empty collection, so neither tabConfig_ nor the bar is
    // handed a null one.
    tabConfig_ = tabs ? std::move(tabs) : std::make_shared<platform::ArrayCollection>();
    toggleButtonBar_->setTabConfigs(tabConfig_);
}

int GroupsWindow::selectedIndex() const {
    return toggleButtonBar_->selectedIndex();
}

// Only sets the bar's selection; swapping the view is the work of handleViewChange.
void GroupsWindow::setSelectedIndex(int index) {
    toggleButtonBar_->setSelectedIndex(index);
}

// Index 1 dispatches the history event and enters that view, unless it is already current and
// force is false. Index 5 only dispatches its event. From 7 on nothing happens.
void GroupsWindow::handleViewChange(uint32_t index, bool select, bool force) {
    if (index < 4) {
        if (state_.view() != kStates[index] || force) {
            // The owner hears of the change before the view is shown.
            dispatchEvent(std::make_shared<GroupsViewEvent>(Text(kEvents[index])));
            // Since the dispatch comes first, data that a listener sets during it is already
            // stored when enterState fills the view.
            enterState(kStates[index]);
        }
    } else if (index < 7) {
        dispatchEvent(std::make_shared<GroupsViewEvent>(Text(kEvents[index])));
    }
    // Index 3, the global high score, is entered without moving the bar's selection.
    if (select && index <= 2) setSelectedIndex(static_cast<int>(index));
}

void GroupsWindow::switchToFirstTab(bool) {
    if (!toggleButtonBar_) return;
    setSelectedIndex(0);
    // The forced change sends the info event and refills the panel even when the info view is
    // already the current one.
    handleViewChange(0, true, true);
}

void GroupsWindow::enterState(const char* state) {
    state_ = Text(state);
    // Takes every attached view out before one is added, so container_ holds at most one of the
    // four. The shared pointers in the window keep a removed view alive, along with what it holds.
    // removeChild needs a shared pointer, which shared_from_this supplies for the raw one.
    for (platform::UIComponent* view : {static_cast<platform::UIComponent*>(infoPanel_.get()),
                                        static_cast<platform::UIComponent*>(historyPanel_.get()),
                                        static_cast<platform::UIComponent*>(leaguePanel_.get()),
                                        static_cast<platform::UIComponent*>(globalPanel_.get())})
        if (view && view->parent())
            container_->removeChild(std::static_pointer_cast<platform::DisplayObject>(view->shared_from_this()));
    const auto show = [this](const std::shared_ptr<platform::UIComponent>& view) {
        view->setPercentWidth(100);
        view->setPercentHeight(100);
        container_->addChild(view);
    };
    if (state_.view() == CHALLENGE_HISTORY) {
        if (!historyPanel_) {
            historyPanel_ = std::make_shared<GroupsChallengeHistoryPanel>();
            historyPanel_->setHost(host_);
        }
        // Has to follow the creation above, because updateListViews skips panels that don't exist,
        // and precedes show, so the view is filled before it is attached.
        updateListViews();
        show(historyPanel_);
        return;
    }
    if (state_.view() == HIGH_SCORE || state_.view() == GLOBAL_HIGH_SCORE) {
        // A reference to the member itself, so the panel made below is stored in leaguePanel_ or
        // globalPanel_ and reused on the next entry.
        auto& panel = state_.view() == HIGH_SCORE ? leaguePanel_ : globalPanel_;
        if (!panel) {
            panel = std::make_shared<GroupHighScorePanel>();
            panel->setHost(host_);
        }
        updateListViews();
        show(panel);
        return;
    }
    // A state outside the four known ones leaves the container empty.
    if (state_.view() != INFO) return;
    if (!infoPanel_) {
        infoPanel_ = std::make_shared<GroupsInfoPanel>();
        infoPanel_->setHost(host_);
        const auto weak = platform::weakOf(this);
        const auto reload = [change = weakly(weak, [](GroupsWindow* self) { self->handleViewChange(0, true, true); })](
                                platform::Event& e) mutable {
            e.stopPropagation();
            // The event stops here even once the window is gone; only the reload needs the window.
            change();
        };
        // Both events lead to the same forced entry of the info view. They are subscribed to only
        // when the panel is made, so entering again doesn't add further listeners.
        listening_.push_back(infoPanel_->addEventListener(Text(GroupsViewEvent::PROMOTE_TO_LEADER), reload));
        listening_.push_back(infoPanel_->addEventListener(Text(GroupMemberList::RELOAD_INFO), reload));
    }
    // The panel shows the window's data again each time it is entered.
    infoPanel_->setUserGroupMemberInfo(userGroupMemberInfo_);
    // The challenge goes in before the group info, because setGroupInfoData triggers the row
    // building, which reads scores, dates and picture from the stored challenge. The other way
    // round, the rows would come from the previous one.
    infoPanel_->setGroupChallengeData(groupChallengeData_);
    infoPanel_->setGroupInfoData(groupInfoData_);
    infoPanel_->setPercentWidth(100);
    infoPanel_->setPercentHeight(100);
    container_->addChild(infoPanel_);
}

void GroupsWindow::setUserGroupMemberInfo(std::shared_ptr<MyGroupMemberInfo> info) {
    userGroupMemberInfo_ = std::move(info);
    // Without a panel the value is just stored; enterState hands it over on the first entry. The
    // two setters below work the same way.
    if (infoPanel_) infoPanel_->setUserGroupMemberInfo(userGroupMemberInfo_);
}

void GroupsWindow::setGroupInfoData(std::shared_ptr<GroupInfoData> data) {
    groupInfoData_ = std::move(data);
    // The history and high score views aren't touched here; the group's name reaches the latter
    // with the next updateListViews.
    if (infoPanel_) infoPanel_->setGroupInfoData(groupInfoData_);
}

void GroupsWindow::setGroupChallengeData(std::shared_ptr<GroupChallengeData> data) {
    groupChallengeData_ = std::move(data);
    if (infoPanel_) infoPanel_->setGroupChallengeData(groupChallengeData_);
}

// Works only on panels already made and keeps them, together with the window's data and current
// state.
void GroupsWindow::dispose() {
    if (infoPanel_) infoPanel_->dispose();
    // Every unfolded challenge closes with a change of tab.
    if (historyPanel_) historyPanel_->reset();
}

// Fills every list view made so far, not just the one about to be shown. The plain fields of the
// high score panels are set before their list setters, so they are in place when the lists arrive.
void GroupsWindow::updateListViews() {
    const Text ownName = groupInfoData_ ? groupInfoData_->name() : Text();
    if (historyPanel_) {
        historyPanel_->setIsOwnGroup(isUserGroup_);
        historyPanel_->setChallengeHistoryDataArray(groupChallengeHistoryDataArray);
    }
    if (leaguePanel_) {
        leaguePanel_->isUserGroup = isUserGroup_;
        leaguePanel_->ownGroupName = ownName;
        leaguePanel_->lastGroupChallengeObjectiveType = lastGroupChallengeObjectiveType;
        leaguePanel_->setTopMembersByLeague(topMembersByLeague);
        // Until hasLeagueLists is set, the league panel keeps the lists it has instead of
        // receiving unfilled ones.
        if (hasLeagueLists) leaguePanel_->setHighscoreDataByLeague(highScoreDataByLeague);
    }
    if (globalPanel_) {
        globalPanel_->isUserGroup = isUserGroup_;
        globalPanel_->ownGroupName = ownName;
        globalPanel_->lastGroupChallengeObjectiveType = lastGroupChallengeObjectiveType;
        globalPanel_->setGlobalTopMembers(globalTopMembers);
        globalPanel_->setGlobalHighscoreData(globalHighscoreData);
    }
}

}  // namespace kalvo::groups
