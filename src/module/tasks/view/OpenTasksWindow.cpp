/*
 * Builds the tabbed tasks window and keeps its parts in step with the selected tab, the component
 * state, the filtered task list and the badge collection. Setters store their value first and then
 * refresh the parts, and the refresh does nothing while the parts are missing; createChildren runs
 * it once for values that came early. Clicks on rows only change the selection and the state, and
 * the state's change event switches the page. The action button's visibility is decided apart from
 * drawing it, from the selected task and the last known room.
 */
#include "module/tasks/view/OpenTasksWindow.h"

#include <string>
#include <string_view>

#include "core/utils/Action.h"
#include "domain/Profile.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/model/TaskTabIds.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// Null and zero-length texts count alike, so callers need not tell a missing value from a blank
// one.
bool isEmpty(const Text& text) {
    return text.isNull() || text.empty();
}

LabelPtr line(const Text& text, const char* name, bool wraps = false) {
    LabelPtr l = wraps ? std::make_shared<platform::TextControl>() : std::make_shared<platform::Label>();
    l->setText(text);
    l->setSelectable(false);
    l->setName(Text(name));
    l->setPercentWidth(100);
    return l;
}

// Both flags go together: a part that is only invisible would still take up its space in the
// layout.
void show(platform::UIComponent& part, bool shown) {
    part.setVisible(shown);
    part.setIncludeInLayout(shown);
}

// The room an action link leads into: the part after "action://joinroom/"; empty for others.
std::string_view roomOfAction(std::string_view action) {
    // The result is a view into the caller's text, so that text must outlive it.
    constexpr std::string_view scheme = "action://";
    if (action.substr(0, scheme.size()) != scheme) return {};
    action.remove_prefix(scheme.size());
    if (action.substr(0, Action::JOIN_ROOM.size()) != Action::JOIN_ROOM) return {};
    action.remove_prefix(Action::JOIN_ROOM.size());
    // The slash must follow at once, so a longer action name that merely begins with JOIN_ROOM is
    // not taken for it.
    if (action.empty() || action.front() != '/') return {};
    action.remove_prefix(1);
    return action.substr(0, action.find('/'));
}

// "(Bronze)", "(Silver)" or "(Gold)" for a badge that reached a step; empty before.
Text rankingOf(const Badge& badge) {
    // A badge without a status gets a null text here, which matches none of the steps and ends in
    // the empty result.
    const Text status = badge.status() ? badge.status()->val() : Text();
    if (status == BadgeStatus::BRONZE_VALUE) return texts::tasks::RankingBronze();
    if (status == BadgeStatus::SILVER_VALUE) return texts::tasks::RankingSilver();
    if (status == BadgeStatus::GOLD_VALUE) return texts::tasks::RankingGold();
    return Text("");
}

}  // namespace

OpenTasksWindow::OpenTasksWindow(std::shared_ptr<OpenUserTasks> openUserTasks,
                                 std::shared_ptr<TabConfigCollection> tabConfigs)
    : openUserTasks_(std::move(openUserTasks)), tabConfigs_(std::move(tabConfigs)) {
    setAutomationName(Text("openTasksWindow"));
    setTitle(texts::tasks::DialogTitle);
    setShowCloseButton(true);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    // showPages compares the current state's name with this one to choose between list and
    // details.
    addState(platform::State{Text(DETAIL_STATE), Text(), {}});
}

OpenTasksWindow::~OpenTasksWindow() = default;

void OpenTasksWindow::createChildren() {
    KalvoWindow::createChildren();
    // bar_ doubles as the mark that the parts exist, so a repeated call adds no second set of
    // parts or listeners.
    if (bar_) return;
    // The close control's click becomes this window's cancellable close.
    if (auto* close = closeButton())
        partListeners_.push_back(close->addEventListener(
            Text(platform::MouseEvent::CLICK),
            [close = weakly(this, &OpenTasksWindow::requestClose)](Event& e) mutable {
                // Listeners that come after this one no longer see the click, which leaves the
                // decision to close with the listeners of the window's own close event.
                e.stopImmediatePropagation();
                close();
            },
            false, 1));
    // clickTaskRow and backToList rely on this listener: they set the state and never call
    // showPages themselves.
    partListeners_.push_back(addEventListener(Text("currentStateChange"), weakly(this, &OpenTasksWindow::showPages)));

    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    column->setPercentHeight(100);
    bar_ = std::make_shared<IconToggleButtonBar>();
    bar_->setName(Text("taskTabs"));
    bar_->setResourceBundleName(Text(texts::tasks::BUNDLE));
    bar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    partListeners_.push_back(bar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                                    weakly(this, &OpenTasksWindow::tabClicked)));
    if (tabConfigs_) bar_->setTabConfigs(tabConfigs_);
    // Applies an index that was set before the bar existed; the tabs are put in first.
    bar_->setSelectedIndex(selectedIndex_);
    column->addChild(bar_);

    // The pages lie in one canvas at full size, and showPages leaves exactly one of them visible.
    pages_ = std::make_shared<platform::Canvas>();
    pages_->setPercentWidth(100);
    pages_->setPercentHeight(100);
    listView_ = std::make_shared<platform::VBox>();
    listView_->setName(Text("taskList"));
    detailView_ = std::make_shared<platform::VBox>();
    detailView_->setName(Text("taskDetail"));
    badgesView_ = std::make_shared<platform::VBox>();
    badgesView_->setName(Text("badges"));
    for (const auto& page : {listView_, detailView_, badgesView_}) {
        page->setPercentWidth(100);
        page->setPercentHeight(100);
        pages_->addChild(page);
    }
    detailTitle_ = line(Text(""), "taskTitle");
    detailTitle_->setStyle(Text("fontWeight"), Value(Text("bold")));
    detailDescription_ = line(Text(""), "taskDescription", true);
    detailReward_ = line(Text(""), "taskReward");
    taskButton_ = std::make_shared<platform::Button>();
    taskButton_->setName(Text("taskButton"));
    partListeners_.push_back(
        taskButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, [](OpenTasksWindow* window) {
                                          // The event carries no task; a listener reads
                                          // selectedTask or resolvedAction from the window.
                                          window->dispatchEvent(std::make_shared<Event>(Text(TASK_ACTION)));
                                      })));
    backButton_ = std::make_shared<platform::Button>();
    backButton_->setName(Text("backButton"));
    backButton_->setLabel(texts::tasks::moreTasks);
    partListeners_.push_back(
        backButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &OpenTasksWindow::backToList)));
    detailView_->addChild(detailTitle_);
    detailView_->addChild(detailDescription_);
    detailView_->addChild(detailReward_);
    auto buttons = std::make_shared<platform::HBox>();
    buttons->addChild(taskButton_);
    buttons->addChild(backButton_);
    detailView_->addChild(buttons);
    column->addChild(pages_);
    addChild(column);

    if (openUserTasks_)
        listChanges_ = openUserTasks_->filteredTaskList()->addEventListener(
            Text(platform::CollectionEvent::COLLECTION_CHANGE), weakly(this, &OpenTasksWindow::rebuildList));
    // Tasks, badges, selection and room may have been set before the parts existed, when these
    // methods returned early. This first run brings them onto the screen, so it must come after
    // all parts are made.
    rebuildList();
    rebuildBadges();
    showDetail();
    showPages();
}

// --- tabs

void OpenTasksWindow::setSelectedIndexOfTabNavigation(int32_t index) {
    selectedIndex_ = index;
    // The comparison spares the bar a second selection of the index it already has.
    if (bar_ && bar_->selectedIndex() != index) bar_->setSelectedIndex(index);
    showPages();
}

void OpenTasksWindow::tabClicked(Event& e) {
    auto* click = dynamic_cast<TabBarItemEvent*>(&e);
    // The event's own index comes first, then the bar's; if neither is there, the selection stays
    // as it was.
    selectedIndex_ = click ? click->index : (bar_ ? bar_->selectedIndex() : selectedIndex_);
    showPages();
}

void OpenTasksWindow::showPages() {
    if (!pages_) return;
    // A negative index, one past the last tab or missing configs all give no tab. The sign is
    // tested before the cast, because -1 as a size_t would be a huge number.
    const TabConfigPtr tab =
        tabConfigs_ && selectedIndex_ >= 0 && static_cast<std::size_t>(selectedIndex_) < tabConfigs_->length()
            ? tabConfigs_->tabAt(static_cast<std::size_t>(selectedIndex_))
            : nullptr;
    // Without a tab of its own the first page shows.
    const bool badges = tab && tab->id == TaskTabIds::BADGES;
    // The badges tab wins over the detail state without ending it, so going back to the tasks tab
    // shows the same details again.
    const bool detail = !badges && currentState() == DETAIL_STATE;
    show(*listView_, !badges && !detail);
    show(*detailView_, detail);
    show(*badgesView_, badges);
}

// --- the tasks page

void OpenTasksWindow::rebuildList() {
    if (!listView_) return;
    // Only the rows made here are removed. The selected task is not touched, so open details
    // outlast a change of the list.
    for (const auto& row : taskRows_) listView_->removeChild(row);
    taskRows_.clear();
    rowClicks_.clear();
    if (!openUserTasks_) return;
    for (const Value& item : openUserTasks_->filteredTaskList()->toArray()) {
        auto task = item.as<UserTask>();
        if (!task) continue;
        auto row = line(task->shortDescription(), "taskRow");
        const std::size_t index = taskRows_.size();
        rowClicks_.push_back(row->addEventListener(Text(platform::MouseEvent::CLICK),
                                                   weakly(this, &OpenTasksWindow::clickTaskRow, index)));
        listView_->addChild(row);
        taskRows_.push_back(row);
    }
}

void OpenTasksWindow::clickTaskRow(std::size_t index) {
    if (!openUserTasks_) return;
    const auto& list = openUserTasks_->filteredTaskList();
    // The list is read anew at the click, so its present length counts, not the one at the time
    // the row was built.
    if (index >= list->length()) return;
    auto task = list->getItemAt(index).as<UserTask>();
    if (!task) return;
    // The task is set before the state, so the detail page is already filled when the state change
    // brings it up.
    setSelectedTask(task);
    setCurrentState(Text(DETAIL_STATE));
}

void OpenTasksWindow::backToList() {
    // The null state name leads back to the base state. The selection is cleared after that, so
    // the details are not blanked while their page is still the current one.
    setCurrentState(Text());
    setSelectedTask(nullptr);
}

void OpenTasksWindow::setSelectedTask(std::shared_ptr<UserTask> task) {
    selectedTask_ = std::move(task);
    // Must run before showDetail, which only applies the taskButtonVisible_ decided here.
    decideTaskButton();
    showDetail();
}

void OpenTasksWindow::showDetail() {
    if (!detailView_) return;
    const auto& task = selectedTask_;
    detailTitle_->setText(task ? task->shortDescription() : Text(""));
    detailDescription_->setText(task ? task->longDescription() : Text(""));
    // A label "Reward:" with the description "50 coins" shows "Reward: 50 coins"; with an empty
    // label just "50 coins", and without a reward description the line is blank, label included.
    const bool rewarded = task && !isEmpty(task->rewardDescription());
    const Text label = texts::tasks::levelReward();
    detailReward_->setText(rewarded ? Text((isEmpty(label) ? "" : label.str() + " ") + task->rewardDescription().str())
                                    : Text(""));
    taskButton_->setLabel(task ? task->actionName() : Text(""));
    show(*taskButton_, taskButtonVisible_);
}

// --- the action button

Text OpenTasksWindow::resolvedAction() const {
    if (!selectedTask_ || isEmpty(selectedTask_->action())) return Text("");
    const Text& action = selectedTask_->action();
    // Only an action with a "%{" placeholder goes to the resolver; others are returned unchanged.
    if (action.view().find("%{") == std::string_view::npos) return action;
    const Text resolved = actionResolver_ ? actionResolver_(action) : Text();
    // Without a resolver, or when it returns null, the raw action stands. An empty but non-null
    // result is passed on and makes decideTaskButton hide the button.
    return resolved.isNull() ? action : resolved;
}

void OpenTasksWindow::checkTaskButtonVisibility(const Text& roomId) {
    // The room is remembered so that tasks selected later are measured against it too.
    currentRoomId_ = roomId;
    decideTaskButton();
    showDetail();
}

void OpenTasksWindow::decideTaskButton() {
    const Text action = resolvedAction();
    if (isEmpty(action)) {
        taskButtonVisible_ = false;
        return;
    }
    // Leading into the room the user is in already, the button would do nothing.
    const std::string_view room = roomOfAction(action.view());
    taskButtonVisible_ = room.empty() || isEmpty(currentRoomId_) || room != currentRoomId_.view();
}

// --- the badges page

void OpenTasksWindow::setBadges(std::shared_ptr<ArrayCollection> badges) {
    // Setting the same collection again changes nothing, since changes to its content arrive
    // through the listener below.
    if (badges == badges_) return;
    // Ends the subscription to the old collection before a new one takes its place, also when the
    // new one is null.
    badgeChanges_.reset();
    badges_ = std::move(badges);
    if (badges_)
        badgeChanges_ = platform::collectionEvents(*badges_).addEventListener(
            Text(platform::CollectionEvent::COLLECTION_CHANGE), weakly(this, &OpenTasksWindow::rebuildBadges),
            platform::weakOf(this));
    rebuildBadges();
}

void OpenTasksWindow::rebuildBadges() {
    if (!badgesView_) return;
    for (const auto& row : badgeRows_) badgesView_->removeChild(row);
    badgeRows_.clear();
    if (!badges_) return;
    for (const Value& item : badges_->items()) {
        auto badge = item.as<Badge>();
        if (!badge) continue;
        // The name stands in for a missing title: "Explorer" at the silver step reads "Explorer
        // (Silver)", and before any step just "Explorer".
        const Text& title = isEmpty(badge->title()) ? badge->name() : badge->title();
        const Text ranking = rankingOf(*badge);
        auto row = line(Text(title.str() + (isEmpty(ranking) ? "" : " " + ranking.str())), "badgeRow");
        badgesView_->addChild(row);
        badgeRows_.push_back(row);
    }
}

// --- closing

bool OpenTasksWindow::requestClose() {
    // The last two arguments make the event non-bubbling and cancellable. The window does not
    // remove itself; that is left to whoever listens.
    return dispatchEvent(std::make_shared<Event>(Text(CLOSE), false, true));
}

// Ends the subscriptions but keeps the parts, so createChildren will not build them again
// afterwards. bar_ is still null if the window goes before its children were created.
void OpenTasksWindow::dispose() {
    listChanges_.reset();
    badgeChanges_.reset();
    rowClicks_.clear();
    partListeners_.clear();
    if (bar_) bar_->dispose();
}

}  // namespace kalvo
