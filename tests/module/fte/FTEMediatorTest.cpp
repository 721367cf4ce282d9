// The side bar's activation: it opens the bar once the own level or a public room allows it,
// waits for the own profile and the task manager, and deletes its own context when done.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/fte/FTEInterestList.h"
#include "module/fte/FTEInterestObject.h"
#include "module/fte/FTEMediator.h"
#include "platform/events/Event.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "support/client/CoreTest.h"

namespace kalvo::testing {
namespace {

// A bar that only counts. It sits in the bar's own context, so a call made through IUserStreamBar
// lands in shown, and a count of 1 means opened exactly once.
class Bar : public ControllerMediator, public IUserStreamBar::Unbuilt {
public:
    Text getMediatorName() const override { return Text("UserStreamBarMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserStreamBar::desc}; }
    void initialize() override {}
    void dispose() override {}
    void showStreamBar(std::shared_ptr<platform::Event>) override { ++shown; }
    int shown = 0;
};

// A task manager whose answers are public fields, set by a test before the activation asks.
// Untouched, it reports loaded tasks.
class Tasks : public ControllerMediator, public IUserTaskManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    bool areTasksLoaded() override {
        // Checked first, so the failure wins whatever loaded says.
        if (failLoadedCheck) throw Error(Text("tasks broken"));
        return loaded;
    }
    // With open left empty, as in the tests here, the answer is false for every trigger.
    bool taskExist(Text trigger) override {
        for (const auto& t : open)
            if (trigger.view() == t) return true;
        return false;
    }
    // The same dispatcher that finishLoading() uses, so a listener added through the interface
    // hears "tasksLoaded".
    std::shared_ptr<EventDispatcher> dispatcher() override { return events; }
    void finishLoading() {
        // Set before the event goes out: a listener that asks areTasksLoaded() during the dispatch
        // must already get true.
        loaded = true;
        events->dispatchEvent(std::make_shared<platform::Event>(Text("tasksLoaded")));
    }
    bool loaded = true;
    bool failLoadedCheck = false;
    std::vector<std::string> open;
    std::shared_ptr<EventDispatcher> events = std::make_shared<EventDispatcher>();
};

// The own profile whose compact profile is there only once written: no cache to fetch it from.
class OwnProfile : public MyProfileInfoImpl {
public:
    std::shared_ptr<IBaseProfileInfo> baseProfileInfo() override {
        return written ? MyProfileInfoImpl::baseProfileInfo() : nullptr;
    }
    void write(std::shared_ptr<IBaseProfileInfo> base) {
        // Set first, so that a read of baseProfileInfo() from within the setter below no longer
        // gets null.
        written = true;
        setBaseProfileInfo(std::move(base));
    }
    bool written = false;
};

// The user and bar contexts exist from the start, while tasks, compact profile and activation are
// added by each test, which thereby chooses the order in which they arrive.
class FTEMediatorTest : public CoreTest {
protected:
    static constexpr const char* kContext = contexts::UserStreamBarActivation.data();

    // The members declared below already have their objects when this body runs. The profile goes
    // into the record still unwritten, so its compact profile stays null until withProfile().
    FTEMediatorTest() {
        record->setProfile(profile);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::UserStreamBar, Text(), {}, {bar});
    }
    // Fills in level and id before handing the record over. A second call changes the same base
    // object rather than making a new one.
    void withProfile(int32_t level) {
        base->setLevel(level);
        base->setProfileId(1001);
        profile->write(base);
    }
    void withTasks() { facade->createContext(contexts::UserTaskManager, Text(), {}, {tasks}); }
    // Makes a new mediator each time, so a test can activate again once the former context has
    // deleted itself. The first check runs inside createContext(): its effects, or its error, are
    // there when this returns.
    void startActivation() {
        fte = std::make_shared<FTEMediator>();
        facade->createContext(Text(kContext), Text(), {}, {fte});
    }
    bool activationExists() { return facade->contextExists(Text(kContext)); }
    // Sets the level and then announces it by hand. levelUp(1) at level 1 is thus an event without
    // any rise.
    void levelUp(int32_t level) {
        base->setLevel(level);
        base->dispatchEvent(std::make_shared<platform::Event>(Text(ProfileHost::HAS_LEVEL_CHANGED)));
    }

    // Must stay above user, whose initializer reads it: members are initialized in the order of
    // their declaration.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<OwnProfile> profile = std::make_shared<OwnProfile>();
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    std::shared_ptr<Bar> bar = std::make_shared<Bar>();
    std::shared_ptr<Tasks> tasks = std::make_shared<Tasks>();
    // Keeps the mediator object alive after its context is gone, until the next startActivation()
    // replaces it.
    std::shared_ptr<FTEMediator> fte;
};

TEST_F(FTEMediatorTest, ALevelAlreadyReachedOpensTheBarAtOnceAndTheContextDeletesItself) {
    withProfile(2);
    withTasks();
    startActivation();
    EXPECT_EQ(bar->shown, 1);
    EXPECT_FALSE(activationExists());
    EXPECT_NE(std::find(traces.begin(), traces.end(), "facade deleted"), traces.end()) << traces.size();
    // Later changes reach nothing.
    levelUp(3);
    // Either change would open the bar if a listener were left behind, so the count would go to 2.
    record->setCurrentRoom(Text("1-5"));
    EXPECT_EQ(bar->shown, 1);
}

TEST_F(FTEMediatorTest, InAPrivateRoomBelowTheLevelItWaitsForAPublicRoomOrTheLevel) {
    struct Case {
        const char* name;
        bool byRoom;
    };
    // Both rounds share one fixture. The first ends at level 5 in public room "1-4", so level,
    // room and count are all set back before the next activation; otherwise that one would open
    // the bar at once.
    for (const Case c : {Case{"public room", true}, Case{"level", false}}) {
        SCOPED_TRACE(c.name);
        bar->shown = 0;
        withProfile(1);
        record->setCurrentRoom(Text("0-1001-1"));
        // The task context outlives a round, unlike the activation's.
        if (!facade->contextExists(contexts::UserTaskManager)) withTasks();
        startActivation();
        EXPECT_EQ(bar->shown, 0);
        EXPECT_TRUE(activationExists());
        // Another private room and an unchanged level: both are announced, neither meets a
        // condition.
        record->setCurrentRoom(Text("0-1002-1"));
        levelUp(1);
        EXPECT_EQ(bar->shown, 0);
        // The room id "10-..." is no public room: only the part before the first "-" counts.
        record->setCurrentRoom(Text("10-3"));
        EXPECT_EQ(bar->shown, 0);
        if (c.byRoom)
            record->setCurrentRoom(Text("1-3"));
        else
            levelUp(2);
        EXPECT_EQ(bar->shown, 1);
        EXPECT_FALSE(activationExists());
        // The condition the round did not use now comes true as well, and the count must stay at
        // 1.
        record->setCurrentRoom(Text("1-4"));
        levelUp(5);
        EXPECT_EQ(bar->shown, 1);
    }
}

TEST_F(FTEMediatorTest, ItWaitsForTheOwnProfileAndTheTasks) {
    tasks->loaded = false;
    withTasks();
    startActivation();
    // Without the own compact profile a completed task is ignored.
    IFTE::Stub(Contexts::get(kContext)).handleCompletedTask();
    EXPECT_EQ(bar->shown, 0);
    // Level 4 is past the required 2, so the unloaded tasks are all that still holds the bar back.
    withProfile(4);
    EXPECT_EQ(bar->shown, 0);
    EXPECT_TRUE(activationExists());
    tasks->finishLoading();
    EXPECT_EQ(bar->shown, 1);
    EXPECT_FALSE(activationExists());
}

TEST_F(FTEMediatorTest, ACompletedTaskTestsAgainAndAFailingTaskCheckNamesTheMember) {
    withProfile(1);
    withTasks();
    startActivation();
    EXPECT_TRUE(activationExists());
    base->setLevel(2);  // unannounced: only the next test sees it
    EXPECT_EQ(bar->shown, 0);
    // Nothing else has changed since the level was set, so the bar opening here proves that the
    // completed task made the mediator read the level again.
    IFTE::Stub(Contexts::get(kContext)).handleCompletedTask();
    EXPECT_EQ(bar->shown, 1);
    EXPECT_FALSE(activationExists());

    tasks->failLoadedCheck = true;
    // Level 1 would not open the bar, yet the task check is still reached and its error comes out
    // of startActivation().
    withProfile(1);
    try {
        startActivation();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const std::string message = e.what();
        // The message must keep the original error's text and add the name of the member that
        // failed.
        EXPECT_NE(message.find("tasks broken"), std::string::npos) << message;
        EXPECT_NE(message.find("fte mediator"), std::string::npos) << message;
    }
}

TEST(FTEInterestTest, TheOnlyInterestIsTheBarFromTheSecondLevelOrInAPublicRoom) {
    // This test uses no fixture, so it brings its own Runtime.
    Runtime runtime;
    FTEInterestList list;
    ASSERT_EQ(list.getInterests()->length(), 1u);
    auto bar = list.getInterests()->getItemAt(0).as<FTEInterestObject>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->levelResolves);
    // The limits the mediator tests lean on: level 1 waits and level 2 opens. A completed task is
    // no condition of its own, only a moment to test again.
    EXPECT_EQ(bar->level, 2);
    EXPECT_TRUE(bar->changeToPublicRoomResolves);
    EXPECT_FALSE(bar->tasksResolves);
}

}  // namespace
}  // namespace kalvo::testing
