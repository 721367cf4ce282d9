/*
 * Checks the user task manager from both sides: the calls it sends to the server and the calls it
 * makes to the tasks UI, each read from a log. A typical test fills in the profile and the launch
 * parameters, calls start(), answers or fails the recorded getOpenTasks call, and then reports
 * completions, whose results it also answers by hand. That makes the states between a call and its
 * result visible. The later tests send fame, social and help changes, which alter the profile or
 * animate the UI without needing the task list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/tasks/TasksFixture.h"

namespace kalvo::taskstest {
namespace {

using Lines = std::vector<std::string>;

// One call per trigger in flight: completions before the load wait for it, repeats during a
// call wait for its result and are sent one after another.
TEST_F(TasksTest, CompletionsOfOneTriggerAreSentOneAtATime) {
    start();
    tasks().taskCompleted(Text("chat"));
    tasks().taskCompleted(Text("chat"));
    EXPECT_EQ(sent(), Lines{"getOpenTasks"});
    // The load releases the queue: the first chat goes out for id 11, the second stays behind
    // because its trigger is now in flight.
    answerTasks({task({.id = 11, .trigger = "chat", .repeats = 5}), task({.id = 12, .trigger = "room"})});
    EXPECT_EQ(sent(), (Lines{"getOpenTasks", "taskCompleted 11"}));

    answerCompletion(0, 4);  // the first's result lets the second go
    EXPECT_EQ(sent(), (Lines{"getOpenTasks", "taskCompleted 11", "taskCompleted 11"}));
    for (int i = 0; i < 3; ++i) tasks().taskCompleted(Text("chat"));
    EXPECT_EQ(sent().size(), 3u) << "never two calls of one trigger at once";
    // Three requests are out before the loop: the load and two completions. Each result frees the
    // trigger for just one waiting repeat, so after n results 3 + n have been sent, six at the
    // end.
    for (std::size_t n = 1; n <= 3; ++n) {
        answerCompletion(n, 4 - static_cast<int32_t>(n));
        EXPECT_EQ(sent().size(), 3 + n);
    }
    // The result before this one said 1 left, this one says 2. The counter follows the latest
    // result, 5 - 2 = 3, and is not a count of the results received.
    answerCompletion(4, 2);
    auto chat = openTasks->taskByTrigger(Text("chat"));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->completionCounter(), 3) << "2 left of 5";
    EXPECT_EQ(uiLog->count("handleTaskCompleted"), 5u);

    // Another trigger is not held up, and one that no task has is dropped.
    tasks().taskCompleted(Text("room"));
    tasks().taskCompleted(Text("unknown"));
    EXPECT_EQ(sent().back(), "taskCompleted 12");
    EXPECT_EQ(sent().size(), 7u);
}

TEST_F(TasksTest, NoRepetitionLeftRemovesTheTaskFromBothListsAndDropsItsRepeat) {
    start();
    answerTasks({task({.id = 1, .trigger = "a"}), task({.id = 2, .trigger = "b", .hidden = true})});
    tasks().taskCompleted(Text("a"));
    tasks().taskCompleted(Text("a"));
    // Zero left removes a. The hidden b stays in the sorted list and still exists for taskExist,
    // but the filtered list leaves out hidden tasks and so ends up empty.
    answerCompletion(0, 0, "rk");
    EXPECT_EQ(triggers(*openTasks->sortedTaskList()), Lines{"b"});
    EXPECT_TRUE(triggers(*openTasks->filteredTaskList()).empty());
    EXPECT_EQ(sent().size(), 2u) << "the repeat of a removed task is dropped";
    EXPECT_FALSE(tasks().taskExist(Text("a")));
    EXPECT_TRUE(tasks().taskExist(Text("b")));
}

// A fault frees the trigger: its waiting repeats are dropped, a later completion is sent.
TEST_F(TasksTest, AFaultReleasesItsTriggerAndDropsItsRepeats) {
    start();
    answerTasks({task({.id = 3, .trigger = "a", .repeats = 3})});
    tasks().taskCompleted(Text("a"));
    tasks().taskCompleted(Text("a"));
    call("taskCompleted").responder->fault(Value(Text("down")));
    EXPECT_TRUE(manager->queuedTriggers().empty());
    EXPECT_TRUE(manager->currentlyPendingTriggers().empty());
    tasks().taskCompleted(Text("a"));
    EXPECT_EQ(sent(), (Lines{"getOpenTasks", "taskCompleted 3", "taskCompleted 3"}));
}

TEST_F(TasksTest, ServerCompletionsCountOnlyAfterTheLoadAndLeaveTheCallInFlight) {
    start();
    auto message = [](const char* trigger, int32_t remaining) {
        auto m = std::make_shared<TaskCompletedMessage>();
        m->setTrigger(Text(trigger));
        m->setRemainingRepetitions(remaining);
        return m;
    };
    // Its 0 would have removed a if it had been kept until the load, so finding the task
    // afterwards proves the loss.
    tasks().taskCompletedByServer(message("a", 0));  // before the load: lost
    answerTasks({task({.id = 3, .trigger = "a", .repeats = 3})});
    ASSERT_TRUE(openTasks->taskByTrigger(Text("a")));
    tasks().taskCompleted(Text("a"));
    // One left of 3 makes the counter 2. The message does not answer the client's own call, so
    // that trigger stays pending.
    tasks().taskCompletedByServer(message("a", 1));
    EXPECT_EQ(openTasks->taskByTrigger(Text("a"))->completionCounter(), 2);
    EXPECT_EQ(manager->currentlyPendingTriggers().size(), 1u);
}

// Before the load every trigger waits; the queue keeps the newest 100.
TEST_F(TasksTest, TheQueueBeforeTheLoadKeepsTheNewest) {
    start();
    for (int i = 0; i < 120; ++i) tasks().taskCompleted(Text("t" + std::to_string(i)));
    ASSERT_EQ(manager->queuedTriggers().size(), UserTaskManager::kMaxQueuedTriggers);
    EXPECT_EQ(manager->queuedTriggers().front(), "t20");
    EXPECT_EQ(manager->queuedTriggers().back(), "t119");
}

// A failed load is asked again 5, 15, 35, 75 and 155 s after the first fault, then never.
TEST_F(TasksTest, AFailedLoadIsRetriedFiveTimesWithDoublingWaits) {
    start();
    std::vector<int64_t> askedAt;
    // The waits are 5, 10, 20, 40 and 80 s. A sixth would be 160 s and end at 315 s, so running to
    // 700 s is long enough to show that it never comes.
    for (int64_t now = 0; now <= 700000; now += 1000) {
        // Each request not yet noted is stamped and failed at once, before the clock moves, so the
        // next wait counts from now. The newest request has the index askedAt.size() - 1.
        while (sent().size() > askedAt.size()) {
            askedAt.push_back(now);
            call("getOpenTasks", askedAt.size() - 1).responder->fault(Value(Text("down")));
        }
        loop->advance(1000);
    }
    EXPECT_EQ(askedAt, (std::vector<int64_t>{0, 5000, 15000, 35000, 75000, 155000}));
    EXPECT_FALSE(tasks().areTasksLoaded());
}

struct LoadCase {
    const char* name;
    std::vector<TaskSpec> tasks;
    std::map<std::string, std::string> parameters;
    // From 11533810 on, the box and clock tasks lose their hidden mark; one below, the box task
    // keeps it.
    int32_t profileId;
    Lines taken;         // triggers by order
    Lines shown;         // not hidden, by order
    Lines teasers;       // with showTaskTeaser, by order
    std::string uiCall;  // the first call of the tasks UI
};

class LoadingTest : public TasksTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingTest, TheLoadingRulesDecideWhatIsTakenAndShown) {
    const LoadCase& c = GetParam();
    for (const auto& [k, v] : c.parameters) parameters->values[k] = v;
    record->setProfileId(c.profileId);
    start();
    std::vector<std::shared_ptr<OpenUserTask>> list;
    for (const auto& s : c.tasks) list.push_back(task(s));
    answerTasks(list);
    EXPECT_TRUE(tasks().areTasksLoaded());
    EXPECT_EQ(triggers(*openTasks->sortedTaskList()), c.taken);
    EXPECT_EQ(triggers(*openTasks->filteredTaskList()), c.shown);
    Lines teasers;
    // Collected from the sorted list and not the filtered one, so a hidden task that kept its
    // teaser flag would show up here.
    for (const auto& v : openTasks->sortedTaskList()->toArray())
        if (v.as<OpenUserTask>()->showTaskTeaser()) teasers.push_back(v.as<OpenUserTask>()->completionTrigger().str());
    EXPECT_EQ(teasers, c.teasers);
    ASSERT_FALSE(uiLog->entries().empty());
    EXPECT_EQ(uiLog->entries().front(), c.uiCall);
}

// Rows give the tasks, launch parameters and profile id, then the four results. Without allowfs
// the fullscreen task is not taken at all, so it is missing from all three lists, whereas a hidden
// task is taken and only left out of the shown ones. In the last row two tasks share the trigger
// dialog and one entry remains; early with 99 stands before late, whose 100 can only grow. The
// openDialog flag there changes the first UI call from showTaskTeasers to showOpenTasks.
INSTANTIATE_TEST_SUITE_P(
    Rules, LoadingTest,
    ::testing::Values(LoadCase{"FullscreenOnlyWithAllowfs",
                               {{.id = 1, .trigger = "triggerFullscreen"}, {.id = 2, .trigger = "b", .order = 1}},
                               {},
                               4711,
                               {"b"},
                               {"b"},
                               {"b"},
                               "showTaskTeasers"},
                      LoadCase{"FullscreenTakenWithAllowfsTrue",
                               {{.id = 1, .trigger = "triggerFullscreen"}},
                               {{"allowfs", "true"}},
                               4711,
                               {"triggerFullscreen"},
                               {"triggerFullscreen"},
                               {"triggerFullscreen"},
                               "showTaskTeasers"},
                      LoadCase{"BelowTheThresholdBoxesStayHiddenAndLoseTheirTeaser",
                               {{.id = 1, .trigger = "TRIGGER_UNPACK_BOXES", .hidden = true}},
                               {},
                               11533809,
                               {"TRIGGER_UNPACK_BOXES"},
                               {},
                               {},
                               "showTaskTeasers"},
                      LoadCase{"FromTheThresholdBoxesShow",
                               {{.id = 1, .trigger = "TRIGGER_UNPACK_BOXES", .hidden = true},
                                {.id = 2, .trigger = "TRIGGER_FIX_CLOCK", .order = 1, .hidden = true}},
                               {},
                               11533810,
                               {"TRIGGER_UNPACK_BOXES", "TRIGGER_FIX_CLOCK"},
                               {"TRIGGER_UNPACK_BOXES", "TRIGGER_FIX_CLOCK"},
                               {"TRIGGER_UNPACK_BOXES", "TRIGGER_FIX_CLOCK"},
                               "showTaskTeasers"},
                      LoadCase{"OrdersAndTheDialog",
                               {{.id = 1, .trigger = "late", .order = 100},
                                {.id = 2, .trigger = "early", .order = 99},
                                {.id = 3, .trigger = "dialog", .order = 5, .openDialog = true},
                                {.id = 4, .trigger = "dialog", .order = 1}},
                               {},
                               4711,
                               {"dialog", "early", "late"},
                               {"dialog", "early", "late"},
                               {"dialog", "early", "late"},
                               "showOpenTasks true null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TasksTest, AnOrderFromHundredGetsARandomPartOfAHundred) {
    start();
    answerTasks({task({.id = 1, .trigger = "a", .order = 99}), task({.id = 2, .trigger = "b", .order = 100}),
                 task({.id = 3, .trigger = "c", .order = 150})});
    EXPECT_EQ(openTasks->taskByTrigger(Text("a"))->order(), 99);
    const int32_t b = openTasks->taskByTrigger(Text("b"))->order();
    const int32_t c = openTasks->taskByTrigger(Text("c"))->order();
    // The random part is a whole number from 0 to 99, so only a range can be checked: 100 gives
    // 100 to 199, 150 gives 150 to 249, and 99 stays as it is.
    EXPECT_GE(b, 100);
    EXPECT_LE(b, 199);
    EXPECT_GE(c, 150);
    EXPECT_LE(c, 249);
}

TEST_F(TasksTest, ALevelUpMadeWhileAwayShows50msAfterTheStart) {
    profile->setLevelledUp(true);
    profiles->base->setLevel(7);
    start();
    loop->advance(49);
    EXPECT_EQ(uiLog->count("showLevelUpBubble"), 0u);
    loop->advance(1);
    // Only the present level, 7, is set, so the old one passed to the bubble is the level below
    // it, 6.
    EXPECT_EQ(uiLog->of("showLevelUpBubble"), Lines{"showLevelUpBubble 7 6"});
}

TEST_F(TasksTest, LaunchParametersArePassedOnOnlyAsPlainNames) {
    EXPECT_TRUE(UserTaskManager::safeParameter("sku-12_a.b:c"));
    for (const char* bad : {"", "a/b", "x?y", "a b", "joinroom/1", "%2F"})
        EXPECT_FALSE(UserTaskManager::safeParameter(bad)) << bad;
    // Two placeholders stand in the link and the first wins. Its text is split at the dot into
    // bundle and property; without a dot there is no result.
    auto p = UserTaskManager::firstPlaceholder("action://joinroom/%{rooms.start}/%{x.y}");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->bundle, "rooms");
    EXPECT_EQ(p->property, "start");
    EXPECT_FALSE(UserTaskManager::firstPlaceholder("action://joinroom/%{rooms}"));
}

// --- levels

struct LevelCase {
    const char* name;
    int32_t level;
    double before;
    double after;
    bool force;
    int32_t expected;
    Lines ui;  // the tasks UI's calls
    // How often hasLevelChanged is fired: once for a rise, even over several levels, and not at
    // all for the forced drop, although the level falls there.
    int levelEvents;
};

class LevelsTest : public TasksTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelsTest, FameChangesWalkTheLevelFromTheKnownOne) {
    const LevelCase& c = GetParam();
    profiles->base->setLevel(c.level);
    profile->setFamePoints(c.before);
    int events = 0;
    auto listening = profiles->base->addEventListener(Text("hasLevelChanged"), [&](Event&) { ++events; });
    start();
    // Drops what start() itself made the UI do, so that c.ui lists only the effects of the fame
    // message.
    uiLog->clear();
    auto m = std::make_shared<FamePointsChangedMessage>();
    m->setFamePoints(c.after);
    m->setFamePointCounter(Text("GAMES_WON"));
    m->setFamePointCounterValue(3);
    m->setForce(c.force);
    tasks().handleFameChange(m);
    EXPECT_EQ(profiles->base->level(), c.expected);
    EXPECT_EQ(uiLog->entries(), c.ui);
    EXPECT_EQ(events, c.levelEvents);
    // Holds in each row: the named counter is written even when an unforced drop leaves the level
    // alone and the UI silent.
    EXPECT_EQ(profile->fameDetails()->gamesWon(), 3);
    if (c.after > c.before || c.force) {
        EXPECT_EQ(profile->famePoints(), c.after);
    }
    if (c.expected != c.level) {
        EXPECT_EQ(profile->mySocialNetworkFriendInfo()->level(), c.expected);
    }
}

// The rows pin both sides of two entries: 179 stays at level 0 and 180 gives level 1; 999 stays at
// 4 and 1000 gives 5. A jump from 780 to 1500 climbs from 4 to 7 and opens one dialog that names
// both ends. The forced drop to 900 animates and lowers 5 to 4 but opens none.
INSTANTIATE_TEST_SUITE_P(
    Walks, LevelsTest,
    ::testing::Values(
        LevelCase{"ToTheEntryRisesALevel",
                  4,
                  780,
                  1000,
                  false,
                  5,
                  {"animateFamePoints 780 1000", "showLevelUpBubble 5 4"},
                  1},
        LevelCase{"BelowTheEntryStays", 4, 780, 999, false, 4, {"animateFamePoints 780 999"}, 0},
        LevelCase{"FromNothing", 0, 0, 180, false, 1, {"animateFamePoints 0 180", "showLevelUpBubble 1 0"}, 1},
        LevelCase{"JustShortOfTheFirst", 0, 0, 179, false, 0, {"animateFamePoints 0 179"}, 0},
        LevelCase{"AForcedDropLowersWithoutADialog", 5, 1000, 900, true, 4, {"animateFamePoints 1000 900"}, 0},
        LevelCase{"AnUnforcedDropChangesNothingButTheCounter", 5, 1000, 900, false, 5, {}, 0},
        LevelCase{"SeveralLevelsOneDialog",
                  4,
                  780,
                  1500,
                  false,
                  7,
                  {"animateFamePoints 780 1500", "showLevelUpBubble 7 4"},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TasksTest, CounterNamesAddressTheirFieldAndAnUnknownOneIsLogged) {
    profile->setFamePoints(0);
    start();
    auto m = std::make_shared<FamePointsChangedMessage>();
    m->setFamePoints(10);
    m->setFamePointCounter(Text("COINS_SPENT_ON_GIFTS"));
    m->setFamePointCounterValue(42);
    tasks().handleFameChange(m);
    EXPECT_EQ(profile->fameDetails()->coinsSpentOnGifts(), 42);
    EXPECT_EQ(profile->famePoints(), 10);

    // The same message is sent again with a total of 500. The unmapped name is reported through
    // the log call and the total stays at 10, so one bad name stops the whole change.
    m->setFamePointCounter(Text("NO_SUCH_COUNTER"));
    m->setFamePoints(500);
    tasks().handleFameChange(m);
    ASSERT_EQ(sent("EmailService").size(), 1u);
    const auto& record = call("log").args.at(0).as<LogMessage>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortMessage(), "Famepoint counter mapping missing");
    EXPECT_EQ(record->faultCode(), "IllegalState.FamepointCounter.MappingMissing");
    EXPECT_NE(record->message().str().find("\ncounter: NO_SUCH_COUNTER"), std::string::npos);
    EXPECT_EQ(profile->famePoints(), 10) << "an unknown counter changes no total";
}

TEST_F(TasksTest, SocialPointsWalkThePrestigeTable) {
    profiles->base->setPrestige(1);
    profile->setSocialPoints(60);
    start();
    uiLog->clear();
    auto m = std::make_shared<SocialPointsChangedMessage>();
    // 320 lies two steps above prestige 1, so the walk passes 2 without a dialog of its own and
    // shows one for 3, with 1 as the old value.
    m->setSocialPoints(320);
    m->setSocialPointCounter(Text("COMMUNICATION"));
    m->setSocialPointCounterValue(9);
    tasks().handleSocialPointsChange(m);
    EXPECT_EQ(profiles->base->prestige(), 3);
    EXPECT_EQ(uiLog->entries(), (Lines{"animateSocialPoints 60 320", "showPrestigeUpBubble 3 1"}));
    EXPECT_EQ(profile->socialDetails()->communication(), 9);
    EXPECT_EQ(profile->mySocialNetworkFriendInfo()->prestige(), 3);
}

TEST_F(TasksTest, HelpChangesAnimateWithTheOtherValueOfTheProfile) {
    profile->helpInfo()->setMaxCount(8);
    profile->helpInfo()->setClientCount(3);
    start();
    uiLog->clear();
    // Each call names the old and new value; the third number in the log is read from the profile,
    // the count 3 for a new maximum and the maximum 8 for a new count.
    tasks().handleMaxHelpsChange(5, 8);
    tasks().handleHelpsChange(3, 4);
    EXPECT_EQ(uiLog->entries(), (Lines{"animateMaxHelps 5 8 3", "animateHelps 3 4 8"}));
}

// "com.kalvo::PropertyManager": every bundle is there at once; a property reads as scripted.
class Properties : public ControllerMediator, public Recording<IPropertyManager> {
public:
    Text getMediatorName() const override { return Text("PropertyManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPropertyManager::desc}; }
};

// A first-session user who starts in a public room: the join-room task whose placeholder names
// that room comes first and the others move one place down; a hidden join-room task shows only
// when its link names the room as written.
TEST_F(TasksTest, InTheFirstSessionTheTaskThatJoinsTheStartRoomComesFirst) {
    auto properties = std::make_shared<Properties>();
    // The same value as the target room set below; this match is what lets the placeholder in join
    // stand for the start room.
    properties->recorded().answer("getBundleProp", Value(Text("1-77-0")));
    facade->createContext(contexts::PropertyManager, Text(), {}, {properties});
    profile->setSessionCount(1);
    profile->setTargetIsrn(Text("1-77-0"));
    start();
    answerTasks(
        {task({.id = 1, .trigger = "chat", .order = 1}),
         task({.id = 2, .trigger = "join", .order = 5, .hidden = true, .action = "action://joinroom/%{rooms.start}"}),
         task({.id = 3, .trigger = "visit", .order = 7, .hidden = true, .action = "action://joinroom/1-77-0"})});
    EXPECT_EQ(properties->recorded().of("ensureBundle"), Lines{"ensureBundle rooms"});
    // join takes 0 and chat moves from 1 to 2, which keeps the order among the others.
    EXPECT_EQ(openTasks->taskByTrigger(Text("join"))->order(), 0);
    EXPECT_EQ(openTasks->taskByTrigger(Text("chat"))->order(), 2);
    EXPECT_EQ(triggers(*openTasks->sortedTaskList()), (Lines{"join", "chat", "visit"}));
    EXPECT_EQ(triggers(*openTasks->filteredTaskList()), (Lines{"chat", "visit"}))
        << "only a link that names the start room as written shows its hidden task";
}

}  // namespace
}  // namespace kalvo::taskstest
