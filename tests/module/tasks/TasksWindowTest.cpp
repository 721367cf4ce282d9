#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Profile.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/Badge.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/tasks/TasksFixture.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/model/TaskTabIds.h"
#include "module/tasks/view/OpenTaskTeaserContainer.h"
#include "module/tasks/view/OpenTasksWindow.h"
#include "module/tasks/view/TaskCompletedModalDialog.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "support/RecordingPageHost.h"
#include "support/RecordingPostOffice.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::taskstest {
namespace {

using Lines = std::vector<std::string>;

// The real "TasksUI" with the task list, beside a shell that puts windows on a screen, the world
// bus, analytics, actions, the social network, a page and the post office, all recorded.
class TasksWindowTest : public TasksTest {
protected:
    // The members below are initialised before this body runs, so the page, shell, log and
    // mediator already exist when they are handed out here.
    TasksWindowTest() {
        // The application gets the recording page, which is how a test can read the calls made to
        // the page and switch the page off.
        auto app = std::make_shared<Application>(std::make_shared<platform::Stage>(),
                                                 std::map<std::string, std::string>{}, page);
        globals = KalvoVMGlobals::create(app, app->systemManager(), user);
        client.texts("tasks", {{"TabTitleTasks", "My Tasks"},
                               {"TabTitleBadges", "My Badges"},
                               {"alertTaskCompleted", "Completed task: {0} (Reward: {1})"},
                               {"levelReward", "Reward:"},
                               {"RankingGold", "(Gold)"},
                               {"fb_TaskCaption", "has completed the following task on Kalvo: {0}"}});
        // Tests start with the tasks view on and the social network off; a test that needs it
        // otherwise flips the switch before the call it checks.
        features::enable(features::tasksView);
        features::disable(features::lessIsMoreUI);
        features::disable(features::facebookIntegration);
        // The task context is registered last, so the shell, the bus and the post office can
        // already be looked up when the mediator joins. It bundles the model, a recorded manager
        // and the mediator under one name.
        client.context(contexts::GuiManager, shell)
            .context(contexts::Analytics, std::make_shared<RecordingMember<IAnalytics>>("Analytics", log))
            .context(contexts::ActionUtil, std::make_shared<RecordingMember<IActionUtil>>("ActionUtil", log))
            .context(contexts::FacebookController,
                     std::make_shared<RecordingMember<IFacebookController>>("FacebookController", log))
            .context(contexts::Alert, postOffice)
            .context(contexts::WorldBus, std::make_shared<BusMediator>())
            .context(contexts::UserTaskManager, openTasks,
                     std::make_shared<RecordingMember<IUserTaskManager>>("UserTaskManager", log), mediator);
    }
    // The task context goes while the globals and the members are still alive; resetting the
    // globals first would leave the mediator to be taken down without them.
    ~TasksWindowTest() override {
        if (Contexts::has(contexts::UserTaskManager)) client.facade().deleteContext(Text(contexts::UserTaskManager));
        globals.reset();
    }

    // Fills in the task completely before adding it, because the window's list follows the model
    // and would otherwise pick up a task without its texts. Trigger "a" gives the description "a
    // text". The reopen flag decides whether the window stays in use after completion, the feed
    // flag whether the completion message offers the feed dialog.
    std::shared_ptr<OpenUserTask> add(TaskSpec spec, bool reopenDialog = false, bool showFeedDialog = false) {
        auto t = task(spec);
        t->setShortDescription(Text(std::string(spec.trigger) + " text"));
        t->setRewardDescription(Text("10 coins"));
        t->setReopenDialog(reopenDialog);
        t->setShowFeedDialog(showFeedDialog);
        openTasks->add(t);
        return t;
    }
    // Requires that the mediator has made its window; before that the pointer is null. The window
    // outlives its closing, so this also works while it is off screen.
    OpenTasksWindow& window() { return *mediator->tasksWindow(); }
    // The null check comes first, so this can be asked before any window exists.
    bool windowOnScreen() { return mediator->tasksWindow() && shell->onScreen(window()); }
    bool teasersOnScreen() { return mediator->teasers() && shell->onScreen(*mediator->teasers()); }
    // Which of the window's pages shows: "list", "detail" or "badges".
    std::string page_() {
        // The badges box is asked first, so the detail box only counts when the badges are hidden.
        // The list is what remains, not something looked up.
        if (testing::named<platform::VBox>(window(), "badges")->visible()) return "badges";
        return testing::named<platform::VBox>(window(), "taskDetail")->visible() ? "detail" : "list";
    }
    Lines rows(const std::vector<LabelPtr>& labels) {
        Lines out;
        for (const auto& l : labels) out.push_back(l->text().str());
        return out;
    }
    Lines logged(const char* operation) { return log->of(operation); }
    // Looks the interface up in the registered context, so a call through it also checks that the
    // context leads to the mediator.
    ITasksUi::Stub tasksUi() { return Contexts::get(contexts::UserTaskManager)->as<ITasksUi>(); }
    // The completion alert's message of a completed task, as the post office got it.
    std::shared_ptr<LocalTaskCompletedMessage> complete(const std::shared_ptr<OpenUserTask>& t) {
        // Removed first, so the mediator decides on what is left: with a, b and c in the model,
        // completing a makes b the first visible task.
        openTasks->remove(t);
        mediator->handleTaskCompleted(t, Text(), false);
        // The loop gets a turn before the envelope is read, so work put off to it is done by then.
        client.loop().runOnce();
        // Takes the newest envelope, so this relies on the completion having posted one and on
        // nothing else posting after it.
        return postOffice->envelopes.back()->content().as<LocalTaskCompletedMessage>();
    }
    // Dispatches straight to the object without a position, so no hit test or finished layout is
    // needed for the click to arrive.
    static void click(platform::DisplayObject& target) {
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<testing::RecordingPageHost> page = std::make_shared<testing::RecordingPageHost>();
    std::shared_ptr<KalvoVMGlobals> globals;
    // Must stay above the shell, whose initialiser takes this log; members are initialised in the
    // order they are declared.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<WindowShell> shell = std::make_shared<WindowShell>(log);
    // Keeps a log of its own, apart from the shared one, so posted alerts do not show up in
    // logged().
    std::shared_ptr<testing::RecordingPostOffice> postOffice = std::make_shared<testing::RecordingPostOffice>();
    std::shared_ptr<TasksMediator> mediator = std::make_shared<TasksMediator>();
};

TEST_F(TasksWindowTest, OpensOnTheFirstVisibleTasksDetailsOrOnTheList) {
    // The teasers are put up first so that there is something for the window to replace.
    mediator->showTaskTeasers();
    ASSERT_TRUE(teasersOnScreen());
    // Nothing visible yet: the list, and no task answers.
    EXPECT_EQ(mediator->showOpenTasks(true, nullptr), nullptr);
    ASSERT_TRUE(windowOnScreen());
    EXPECT_FALSE(teasersOnScreen()) << "the teasers give way to the window";
    EXPECT_TRUE(mediator->isOpenTaskDialogOpen());
    EXPECT_EQ(page_(), "list");
    EXPECT_TRUE(rows(window().taskRows()).empty());
    EXPECT_EQ(logged("moveWindowIfCloseButtonHidden").size(), 1u);

    // The tabs in order, with their labels from the bundle and their icons.
    const auto& tabs = window().tabConfigs();
    ASSERT_EQ(tabs->length(), 2u);
    EXPECT_EQ(tabs->tabAt(0)->id, TaskTabIds::TASKS);
    // The tab configuration carries the bundle key; the translated text appears only on the
    // button, checked further down.
    EXPECT_EQ(tabs->tabAt(0)->label, "TabTitleTasks");
    EXPECT_EQ(tabs->tabAt(1)->id, TaskTabIds::BADGES);
    EXPECT_EQ(tabs->tabAt(1)->label, "TabTitleBadges");
    EXPECT_EQ(&tabs->tabAt(0)->tabIcon.as<ClassObject>()->describedClass(), &IconTasks24x24::classInfoStatic());
    EXPECT_EQ(&tabs->tabAt(1)->tabIcon.as<ClassObject>()->describedClass(), &IconBadges24x24::classInfoStatic());
    // Forces the pending layout now, so the buttons and their labels are there to be read without
    // waiting for a frame.
    platform::LayoutManager::getInstance().validateNow();
    const auto& buttons = window().toggleButtonBar()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->label(), "My Tasks");
    EXPECT_EQ(buttons[1]->label(), "My Badges");

    // Added out of order, and the hidden task has the lowest order of all. A list that ignored the
    // order, or a choice of first task that ignored the hidden flag, would fail below.
    add({.id = 1, .trigger = "c", .order = 3});
    add({.id = 2, .trigger = "hidden", .order = 0, .hidden = true});
    auto first = add({.id = 3, .trigger = "a", .order = 1});
    add({.id = 4, .trigger = "b", .order = 2});
    EXPECT_EQ(rows(window().taskRows()), (Lines{"a text", "b text", "c text"})) << "the list follows the tasks";

    // Asked again while on screen: the first visible task's details, in the same window.
    EXPECT_EQ(mediator->showOpenTasks(true, nullptr), first);
    // Still the single entry from the first opening, which shows that the window was not added
    // again.
    EXPECT_EQ(logged("addWindow").size(), 1u);
    EXPECT_EQ(page_(), "detail");
    EXPECT_EQ(window().currentState(), OpenTasksWindow::DETAIL_STATE);
    EXPECT_EQ(window().selectedTask(), first);
    EXPECT_EQ(testing::named<platform::Label>(window(), "taskTitle")->text(), "a text");
    // The bundle's "Reward:" and the task's "10 coins", joined with a space.
    EXPECT_EQ(testing::named<platform::Label>(window(), "taskReward")->text(), "Reward: 10 coins");

    // A click on a row of the list shows that task.
    click(*window().backButton());
    EXPECT_EQ(page_(), "list");
    // Row 2 is the third visible task, c, though it was added first: rows count in display order
    // and skip the hidden task.
    click(*window().taskRows()[2]);
    EXPECT_EQ(window().selectedTask()->completionTrigger(), "c");
    EXPECT_EQ(page_(), "detail");

    // Without the request for details no task is answered, even though visible ones exist.
    EXPECT_EQ(mediator->showOpenTasks(false, nullptr), nullptr);
    EXPECT_EQ(logged("bringWindowToFront").size(), 1u) << "on screen already: to the front";
    mediator->showTaskDetailsByTrigger(Text("b"));
    EXPECT_EQ(window().selectedTask()->completionTrigger(), "b");
    mediator->showTaskDetailsByTrigger(Text("none"));
    EXPECT_EQ(window().selectedTask()->completionTrigger(), "b") << "no task with that trigger: nothing changes";
}

TEST_F(TasksWindowTest, WithoutTheTasksViewNoWindowEverShows) {
    // Switched off before the first call, so the mediator never gets the chance to make a window.
    // Each way of opening is then tried in turn.
    features::disable(features::tasksView);
    auto t = add({.id = 1, .trigger = "a"});
    EXPECT_EQ(mediator->showOpenTasks(true, nullptr), nullptr);
    mediator->showBadges();
    mediator->showTaskDetails(t);
    mediator->showTaskDetailsByTrigger(Text("a"));
    mediator->showTaskTeasers();
    // Asks for the pointer rather than for windowOnScreen(), which would also be false for a
    // window that was made but not shown.
    EXPECT_EQ(mediator->tasksWindow(), nullptr);
    EXPECT_FALSE(mediator->isOpenTaskDialogOpen());
    EXPECT_TRUE(logged("addWindow").empty());
    // The teasers go up through this separate shell call, so the check above would not notice
    // them.
    EXPECT_TRUE(logged("addChromelessWindow").empty());
}

TEST_F(TasksWindowTest, TabsSwitchAsTheUsersClickWould) {
    // The own badges as the profile window fetches them: the page shows the achieved ones.
    auto badges = std::make_shared<ArrayCollection>();
    for (const auto& [title, status] :
         {std::pair{"Chatterbox", BadgeStatus::GOLD}, std::pair{"Newcomer", BadgeStatus::INITIAL}}) {
        auto badge = std::make_shared<DetailedBadge>();
        badge->setTitle(Text(title));
        badge->setStatus(status);
        badges->addItem(Value(std::static_pointer_cast<Object>(badge)));
    }
    // Set before the badges page opens, so the rows can be read straight after the call. Of the
    // two, only the gold badge counts as achieved.
    profile->setOpenBadges(badges);
    add({.id = 1, .trigger = "a"});

    // Through the context, as the toolbar's badges entry and the badge alert call it.
    tasksUi().showBadges();
    ASSERT_TRUE(windowOnScreen());
    auto bar = window().toggleButtonBar();
    ASSERT_TRUE(bar);
    // Declared before the listener that captures it by reference, so it is destroyed after the
    // subscription.
    Lines clicks;
    // Added after the first opening, so that opening's own clicks are not in the count.
    auto clickListener = bar->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK), [&](platform::Event& e) {
        auto& click = static_cast<TabBarItemEvent&>(e);
        // Written as button index and tab id, so "1:1" is the second button carrying the badges
        // tab. Recording both shows that the order of buttons and the ids agree.
        clicks.push_back(std::to_string(click.index) + ":" +
                         std::to_string(TabConfigCollection::asTab(click.item)->id));
    });
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_EQ(page_(), "badges");
    // The row joins the title with the bundle's text for the gold rank; Newcomer, still at its
    // initial status, gets no row.
    EXPECT_EQ(rows(window().badgeRows()), Lines{"Chatterbox (Gold)"});

    // Each opening starts on the tasks tab, so asking for the badges again clicks both.
    mediator->showBadges();
    mediator->showOpenTasks(false, nullptr);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(page_(), "list");
    mediator->showBadges();
    EXPECT_EQ(page_(), "badges");
    // Traced: from the badges tab, showBadges() gives 0:0 and 1:1, and showOpenTasks() gives 0:0.
    // The last showBadges() adds only 1:1, because the tasks tab is selected already and selecting
    // it again is no click.
    EXPECT_EQ(clicks, (Lines{"0:0", "1:1", "0:0", "1:1"}));
}

TEST_F(TasksWindowTest, ATabChosenBeforeTheTabBarExistsIsAppliedWhenTheWindowIsMade) {
    // Keeps the shell from putting the window on the stage, so the window exists while its tab bar
    // does not.
    shell->attaching = false;
    mediator->showBadges();
    ASSERT_TRUE(mediator->tasksWindow());
    EXPECT_EQ(window().toggleButtonBar(), nullptr);
    // The window remembers the chosen index by itself until there is a bar to apply it to.
    EXPECT_EQ(window().selectedIndexOfTabNavigation(), 1);
    // Joining the stage is what builds the tab bar, and the remembered index must reach it then.
    shell->screen->addChild(mediator->tasksWindow());
    ASSERT_TRUE(window().toggleButtonBar());
    EXPECT_EQ(window().toggleButtonBar()->selectedIndex(), 1);
    EXPECT_EQ(page_(), "badges");
}

TEST_F(TasksWindowTest, ClosingResetsTabAndStateAndBringsTheTeasersBack) {
    auto t = add({.id = 1, .trigger = "a"});
    mediator->showTaskTeasers();
    mediator->showBadges();
    // Called while the badges tab is selected, so the details have to change the tab as well as
    // the state.
    mediator->showTaskDetails(t);
    ASSERT_EQ(window().currentState(), OpenTasksWindow::DETAIL_STATE);
    EXPECT_EQ(page_(), "detail") << "the details take the window back to the tasks tab";
    Lines clicks;
    // Listens only from here on, so the tab changes of the setup do not count and whatever arrives
    // comes from the closing.
    auto clickListener = window().toggleButtonBar()->addEventListener(
        Text(platform::ToggleButtonBar::ITEM_CLICK), [&](platform::Event&) { clicks.push_back("click"); });

    mediator->closeOpenTasks();
    EXPECT_FALSE(windowOnScreen());
    EXPECT_EQ(window().toggleButtonBar()->selectedIndex(), 0);
    EXPECT_TRUE(clicks.empty()) << "the reset is no user's click";
    EXPECT_EQ(window().currentState(), "");
    EXPECT_EQ(window().selectedTask(), nullptr);
    EXPECT_FALSE(mediator->isOpenTaskDialogOpen());
    EXPECT_TRUE(teasersOnScreen());
    EXPECT_EQ(logged("removeWindow").size(), 1u);
    mediator->closeOpenTasks();  // not on screen: nothing
    EXPECT_EQ(logged("removeWindow").size(), 1u);

    // Reopened, the window is the same one, on the list of the tasks tab.
    auto before = mediator->tasksWindow();
    mediator->showOpenTasks(false, nullptr);
    EXPECT_EQ(mediator->tasksWindow(), before);
    EXPECT_EQ(page_(), "list");
}

TEST_F(TasksWindowTest, TheCloseControlTracksLeavingATasksDetailsInTheFirstSessionOnly) {
    struct Case {
        int32_t sessionCount;
        bool detail;
        bool cancelled;
        bool tracked;
    };
    // The first case is the only tracked one; each of the others changes a single condition of it:
    // a later session, the list instead of the details, or a vetoed close.
    const Case cases[] = {
        {1, true, false, true}, {2, true, false, false}, {1, false, false, false}, {1, true, true, false}};
    add({.id = 1, .trigger = "triggerUsePublicChat"});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.sessionCount << (c.detail ? " detail" : " list") << (c.cancelled ? " cancelled" : ""));
        // The cases share one fixture, so without this the first case's page view would still be
        // found in the later ones.
        log->clear();
        profile->setSessionCount(c.sessionCount);
        mediator->showOpenTasks(c.detail, nullptr);
        ASSERT_TRUE(windowOnScreen());
        // Declared inside the loop, so a veto ends with its own case and does not reach the next
        // one.
        Subscription veto;
        if (c.cancelled)
            veto = window().addEventListener(
                Text(OpenTasksWindow::CLOSE), [](platform::Event& e) { e.preventDefault(); }, false, 1);
        click(*window().closeButton());
        // The path holds the trigger of the task whose details were showing, which is why this
        // task has a telling trigger instead of a letter.
        EXPECT_EQ(logged("trackPage"),
                  c.tracked ? Lines{"trackPage /Client/TaskDialog/triggerUsePublicChat/Click/ExitCross"} : Lines{});
        EXPECT_FALSE(windowOnScreen()) << "closed, cancelled or not";
        // The test never asks for the teasers itself; closing the window puts them up.
        EXPECT_TRUE(teasersOnScreen());
    }
}

TEST_F(TasksWindowTest, ACompletionMovesTheWindowToTheNextTaskOrClosesIt) {
    // Tasks a and c ask to reopen the window and b does not, so the three completions go through
    // three outcomes: next task, closed by choice, closed for want of tasks.
    auto a = add({.id = 1, .trigger = "a", .order = 1}, true);
    auto b = add({.id = 2, .trigger = "b", .order = 2});
    auto c = add({.id = 3, .trigger = "c", .order = 3}, true);
    ASSERT_EQ(mediator->showOpenTasks(true, nullptr), a);

    // Reopening with two visible tasks left: the details of the first of them.
    complete(a);
    ASSERT_TRUE(windowOnScreen());
    EXPECT_EQ(window().selectedTask(), b);
    EXPECT_EQ(page_(), "detail");

    // A task that does not reopen closes the window; the teasers return with what is left.
    complete(b);
    EXPECT_FALSE(windowOnScreen());
    ASSERT_TRUE(teasersOnScreen());
    ASSERT_EQ(mediator->teasers()->tasks().size(), 1u);
    EXPECT_EQ(mediator->teasers()->tasks()[0], c);

    // Reopening with nothing left closes it too.
    mediator->showOpenTasks(false, nullptr);
    complete(c);
    EXPECT_FALSE(windowOnScreen());
    EXPECT_FALSE(mediator->isOpenTaskDialogOpen());
    EXPECT_TRUE(mediator->teasers()->tasks().empty());
    // One posted alert for each of the three completions, whether the window stayed or closed.
    EXPECT_EQ(std::count(postOffice->log.begin(), postOffice->log.end(), "add "), 3);
}

TEST_F(TasksWindowTest, TheFeedDialogShowsAtMostOnceAndOnlyForTasksThatOfferIt) {
    auto offering = add({.id = 1, .trigger = "a"}, false, true);
    auto silent = add({.id = 2, .trigger = "b"});
    auto viaAlert = add({.id = 3, .trigger = "c"}, false, true);
    // All three are completed up front and their messages kept, because the offer belongs to the
    // message and is used up or withdrawn there.
    const auto offered = complete(offering);
    const auto notOffered = complete(silent);
    const auto openedFromAlert = complete(viaAlert);

    // Without the social network nothing shows, and the message keeps its offer.
    mediator->showFeedDialog(offered);
    EXPECT_TRUE(shell->dialogs.empty());
    features::enable(features::facebookIntegration);
    page->pageAvailable = false;
    // The same message again: a refused attempt must not use up the offer, or the successful call
    // further down would show nothing.
    mediator->showFeedDialog(offered);
    EXPECT_TRUE(shell->dialogs.empty()) << "no page to reach the network";
    page->pageAvailable = true;

    // Through the context, as the completion alert's share button asks.
    tasksUi().showFeedDialog(offered);
    ASSERT_EQ(shell->dialogs.size(), 1u);
    // The shell holds its dialogs by a general type; the cast also proves that the right kind of
    // dialog was shown.
    auto dialog = std::dynamic_pointer_cast<TaskCompletedModalDialog>(shell->dialogs[0]);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->shortDescription(), "a text");
    ASSERT_FALSE(page->calls.empty());
    // Showing the dialog asks the page for the connection status, and this is the last call the
    // page got.
    EXPECT_EQ(page->calls.back().function, "fb_connectStatus");

    mediator->showFeedDialog(offered);  // used already
    mediator->showFeedDialog(notOffered);
    // Opening the window for a message takes its offer away.
    tasksUi().showOpenTasks(false, openedFromAlert);
    mediator->showFeedDialog(openedFromAlert);
    // Counts over the whole test: the one dialog shown, and none for the message already used, the
    // one without an offer and the one whose offer was taken away.
    EXPECT_EQ(logged("addModalDialog").size(), 1u);

    // Posting takes the dialog away and posts the task's caption.
    shell->screen->addChild(dialog);
    click(*dialog->postButton());
    EXPECT_TRUE(shell->dialogs.empty());
    const auto posts = logged("postToOwnFeed");
    ASSERT_EQ(posts.size(), 1u);
    // The caption's {0} is filled with the task's short description. Searching inside the entry
    // leaves the other logged arguments free to change.
    EXPECT_NE(posts[0].find("has completed the following task on Kalvo: a text"), std::string::npos) << posts[0];
}

TEST_F(TasksWindowTest, FailuresAreRethrownWithTheOperationsName) {
    auto offering = add({.id = 1, .trigger = "a"}, false, true);
    // Completed before the shell starts to fail, so the message itself is in order and only
    // showing the dialog can go wrong.
    const auto message = complete(offering);
    add({.id = 2, .trigger = "b"});
    // Needed for the feed dialog case: with the network off the mediator returns early, never
    // reaches the shell and throws nothing.
    features::enable(features::facebookIntegration);
    shell->failure = "shell gone";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"error while tasksMediator.showOpenTasks()", [&] { mediator->showOpenTasks(true, nullptr); }},
        {"error while tasksMediator.showBadges()", [&] { mediator->showBadges(); }},
        {"error while tasksMediator.showFeedDialog(msg)", [&] { mediator->showFeedDialog(message); }},
    };
    // The cases run on one mediator, each from whatever state the failed one before it left
    // behind.
    for (const auto& [suffix, run] : cases) {
        try {
            run();
            // Reached only if the operation returned normally; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << suffix << ": nothing thrown";
        } catch (const Error& e) {
            // The original message comes first, then the mediator's own description, then the
            // operation, as in "shell gone <mediator> error while tasksMediator.showBadges()".
            EXPECT_EQ(e.message().str(), "shell gone " + mediator->toString().str() + " " + suffix);
        }
    }
}

TEST_F(TasksWindowTest, TheWorldBusReportsEnteredRoomsAndRoomEditing) {
    auto t = add({.id = 1, .trigger = "a", .action = "action://joinroom/1-5-2"});
    mediator->showTaskDetails(t);
    // Events go in through the registered bus, not to the mediator, so its subscription to these
    // operations is covered as well.
    auto bus = Contexts::get(contexts::WorldBus);
    EXPECT_TRUE(window().taskButtonVisible());
    bus->call("enterRoom", {Value(Text("1-5-2"))});
    EXPECT_FALSE(window().taskButtonVisible()) << "the user is in that room already";
    EXPECT_FALSE(testing::named<platform::Button>(window(), "taskButton")->visible());
    // Another room makes the action worth offering again, so the button has to come back and not
    // just vanish once.
    bus->call("enterRoom", {Value(Text("1-9-9"))});
    EXPECT_TRUE(testing::named<platform::Button>(window(), "taskButton")->visible());

    // The action runs and the window gives way to it.
    click(*testing::named<platform::Button>(window(), "taskButton"));
    // The trailing null is the second argument of the call: the action runs with nothing else
    // attached.
    EXPECT_EQ(logged("executeAction"), Lines{"executeAction action://joinroom/1-5-2 null"});
    EXPECT_FALSE(windowOnScreen());

    // Teasers that point at something come to the front in the new room.
    ASSERT_TRUE(teasersOnScreen());
    bus->call("enterRoom", {Value(Text("1-9-8"))});
    EXPECT_TRUE(logged("bringChromelessWindowToFront").empty());
    // The entry before this changed rooms without the arrow and moved nothing, so the single entry
    // below comes from the flag.
    mediator->teasers()->setShowPointingArrow(true);
    bus->call("enterRoom", {Value(Text("1-9-7"))});
    EXPECT_EQ(logged("bringChromelessWindowToFront").size(), 1u);

    // Editing a room hides the teasers for as long as it lasts; the end of it restores them
    // without a new request.
    bus->call("changeRoomEditingState", {Value(true)});
    EXPECT_FALSE(teasersOnScreen());
    bus->call("changeRoomEditingState", {Value(false)});
    EXPECT_TRUE(teasersOnScreen());
}

// "com.kalvo::PropertyManager": fills the start room's property of an action.
class StartRoomProperties : public ControllerMediator, public Recording<IPropertyManager> {
public:
    Text getMediatorName() const override { return Text("PropertyManager"); }
    void initialize() override {}
    void dispose() override {}
    // Names the property interface as what this mediator answers, so the context can pass
    // replace() on to it.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPropertyManager::desc}; }
    Text replace(Text text, bool) override {
        std::string out = text.str();
        const std::string property = "%{tasks.startRoom}";
        if (auto at = out.find(property); at != std::string::npos) out.replace(at, property.size(), "1-5-2");
        return Text(out);
    }
};

// The window compares the room of an action with its properties filled, and the click runs the
// filled action; without the property manager the action stays as it is.
TEST_F(TasksWindowTest, AnActionsPropertiesAreFilledBeforeItsRoomIsComparedAndItRuns) {
    auto t = add({.id = 1, .trigger = "a", .action = "action://joinroom/%{tasks.startRoom}"});
    mediator->showTaskDetails(t);
    EXPECT_EQ(window().resolvedAction(), "action://joinroom/%{tasks.startRoom}");
    // Registered while the window is already showing the task, so the next line holds only if the
    // action is resolved anew when asked for.
    client.context(contexts::PropertyManager, std::make_shared<StartRoomProperties>());
    EXPECT_EQ(window().resolvedAction(), "action://joinroom/1-5-2");
    auto bus = Contexts::get(contexts::WorldBus);
    // The raw action ends in the placeholder and would never equal "1-5-2"; the button disappears
    // only if the filled action is compared.
    bus->call("enterRoom", {Value(Text("1-5-2"))});
    EXPECT_FALSE(testing::named<platform::Button>(window(), "taskButton")->visible());
    bus->call("enterRoom", {Value(Text("1-9-9"))});
    EXPECT_TRUE(testing::named<platform::Button>(window(), "taskButton")->visible());
    click(*testing::named<platform::Button>(window(), "taskButton"));
    EXPECT_EQ(logged("executeAction"), Lines{"executeAction action://joinroom/1-5-2 null"});
}

// How many pixels of the object's box in the picture are near the colour.
int pixelsOf(const platform::BitmapData& shot, const platform::DisplayObject& object, uint32_t color) {
    // Compares the three low bytes one by one and leaves the top byte out. Each may differ by up
    // to 24: F5 against E0 is 21 and passes, F5 against DC is 25 and fails. The casts to int keep
    // a negative difference from wrapping around before abs().
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
                return false;
        return true;
    };
    // The picture covers the whole stage, so the object's corner is needed in stage coordinates.
    const auto at = object.localToGlobal({0, 0});
    int n = 0;
    // The end is exclusive and fractions are cut off: from 10 with a width of 99.5 the columns are
    // 10 to 108. Points outside the picture are skipped, so an object entirely off it, or one
    // without size, counts 0.
    for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y + object.height()); ++y)
        for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + object.width()); ++x)
            if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height()) n += near(shot.getPixel(x, y), color);
    return n;
}

// The window drawn on a stage of its own: the tab icons, the rows of the list, then a task's
// details.
TEST(OpenTasksWindowLookTest, TheTabIconsTheListAndTheDetailsAreDrawn) {
    testing::UITestStage ui(520, 480);
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("tasks"));
    for (const auto& [key, text] : {std::pair{"TabTitleTasks", "My Tasks"},
                                    {"TabTitleBadges", "My Badges"},
                                    {"DialogTitle", "Tasks&Badges"},
                                    {"moreTasks", "More tasks"}})
        texts->set(Text(key), Value(Text(text)));
    // Goes in before the window is made, since this test has no fixture to supply the texts.
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    auto tasks = std::make_shared<OpenUserTasks>();
    for (const auto& [trigger, text] : {std::pair{"a", "Say hello in the public chat"}, {"b", "Visit your room"}}) {
        auto t = task({.id = 1, .trigger = trigger, .action = "action://joinroom/0-1-2"});
        t->setShortDescription(Text(text));
        t->setLongDescription(Text("Type a line in the chat and press enter."));
        t->setRewardDescription(Text("20 fame points"));
        t->setActionName(Text("Go"));
        tasks->add(t);
    }
    auto window = ui.add(std::make_shared<OpenTasksWindow>(tasks, TaskTabIds::tabConfigs()));
    window->move(10, 10);
    platform::Renderer renderer;
    const auto shoot = [&](const char* name) {
        // Lets a few frames pass so that layout and drawing have caught up with the last change
        // before the picture is taken.
        ui.runFrames(3);
        auto shot = renderer.snapshot(ui.stage());
        platform::testing::keepScreenshot(*shot, name);
        return shot;
    };

    auto list = shoot("tasks-window-list");
    // The picture is fixed but pixelsOf() takes an object's box as it stands at the call, so the
    // checks on the list come before the click that changes the page.
    const auto& buttons = window->toggleButtonBar()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // The pixel counts here and below are floors, not exact numbers, so smoothed edges and small
    // shifts in drawing do not break the test.
    EXPECT_GT(pixelsOf(*list, *buttons[0], 0xF5A623), 50) << "the tasks icon";
    EXPECT_GT(pixelsOf(*list, *buttons[1], 0x1ABC9C), 50) << "the badges icon";
    ASSERT_EQ(window->taskRows().size(), 2u);
    for (const auto& row : window->taskRows()) {
        EXPECT_GT(row->width(), 100);
        EXPECT_GT(pixelsOf(*list, *row, testing::UITestStage::kTextColor), 20) << row->text().str();
    }

    // Index 1 is the second task added, b, whose title is expected below.
    window->clickTaskRow(1);
    auto detail = shoot("tasks-window-detail");
    // Either is enough for the list to be gone: the row has left the stage, or the box around the
    // rows is hidden.
    EXPECT_FALSE(window->taskRows()[0]->stage() && testing::named<platform::VBox>(*window, "taskList")->visible());
    EXPECT_EQ(testing::named<platform::Label>(*window, "taskTitle")->text(), "Visit your room");
    EXPECT_GT(
        pixelsOf(*detail, *testing::named<platform::Label>(*window, "taskTitle"), testing::UITestStage::kTextColor),
        20);
    // The floor is lower than for the title because the button's text is as short as "Go".
    EXPECT_GT(
        pixelsOf(*detail, *testing::named<platform::Button>(*window, "taskButton"), testing::UITestStage::kTextColor),
        5)
        << "the action button";
}

}  // namespace
}  // namespace kalvo::taskstest
