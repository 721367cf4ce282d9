#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/chat/PublicChatMessageImpl.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/controller/UserTaskManager.h"
#include "module/tasks/view/ProgressionDialog.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/UserTaskService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::UserTaskService;
using testing::WorldReply;

constexpr int32_t kSmalla = SmallWorld::kUserId;
constexpr const char* kChat = contexts::Chat.data();

// A whole client of the small world with the run's progress and tasks of its user: the tasks
// load at login, and what she does completes them at the world's task service.
class TasksEndToEndTest : public ::testing::Test {
protected:
    TasksEndToEndTest() { small.plantTasks(); }

    static std::shared_ptr<OpenUserTasks> openTasks() {
        auto tasks = Contexts::available(SmallWorld::kTasksContext);
        if (!tasks) return nullptr;
        return std::dynamic_pointer_cast<OpenUserTasks>(tasks->facade()->retrieveProxy(Text(OpenUserTasks::NAME)));
    }
    static bool loaded() {
        auto tasks = Contexts::available(SmallWorld::kTasksContext);
        return tasks && tasks->as<IUserTaskManager>().areTasksLoaded();
    }
    void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered" && Contexts::available(kChat); }))
            << client.roomStatus();
        ASSERT_TRUE(client.settle(loaded));
    }
    static void say(WorldClient& client, const std::string& text) {
        client.in([&] {
            auto line = std::make_shared<PublicChatMessageImpl>();
            line->setMessage(Text(text));
            Contexts::get(kChat)->as<IChat>().doSendMessage(line);
        });
    }
    static int32_t ownLevel(WorldClient& client) {
        return client.in([] {
            auto cache = Contexts::available(contexts::ProfileManager);
            if (!cache) return -1;
            // Asks the cache for the profile while it is not there yet.
            return readOr([&] { return cache->as<IProfileHost>().getBaseProfileInfo(kSmalla, false)->level(); }, -1);
        });
    }
    std::vector<int32_t> completions() { return small.taskService().completions(kSmalla); }
    // The level-up dialog on the client's stage, if one shows.
    static std::shared_ptr<DialogLevelUp> levelUpOn(const platform::DisplayObjectPtr& display) {
        if (auto dialog = std::dynamic_pointer_cast<DialogLevelUp>(display)) return dialog;
        auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(display);
        for (int i = 0; container && i < container->numChildren(); ++i)
            if (auto found = levelUpOn(container->getChildAt(i))) return found;
        return nullptr;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world, /*roomChat=*/true};
};

// The tasks load with the rules: the hidden one is held but not shown, the rest by order.
TEST_F(TasksEndToEndTest, TheOpenTasksLoadAtLogin) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    smalla.in([] {
        auto list = openTasks();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->sortedTaskList()->length(), 5u);
        EXPECT_EQ(list->filteredTaskList()->length(), 4u);
        auto hidden = list->taskByTrigger(Text("triggerFIRSTUserRoomEdit"));
        ASSERT_TRUE(hidden);
        EXPECT_FALSE(hidden->showTaskTeaser()) << "a hidden task is no teaser";
    });
}

// Her chat line completes the chat task at the server; the fame push of its reward takes her from
// level 30 to 31. The second line waits for the first's held answer.
TEST_F(TasksEndToEndTest, AChatLineCompletesItsTaskAndTheFamePushRaisesTheLevel) {
    world.script(UserTaskService::destination, "taskCompleted", 1, WorldReply::asUsual().held("first"));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    ASSERT_TRUE(smalla.settle([&] { return ownLevel(smalla) == 30; }));
    say(smalla, "hello");
    say(smalla, "hello again");
    ASSERT_TRUE(smalla.settle([&] { return world.waitingCount("first") == 1; }));
    smalla.advance(2000);
    EXPECT_EQ(completions(), std::vector<int32_t>{1}) << "one call of a trigger at a time";
    world.release("first");
    ASSERT_TRUE(smalla.settle([&] { return completions().size() == 2; }));
    EXPECT_EQ(completions(), (std::vector<int32_t>{1, 1}));
    ASSERT_TRUE(smalla.settle([&] {
        return !smalla.in([] { return openTasks()->taskByTrigger(Text("triggerUsePublicChat")); });
    })) << "two of two repetitions done";
    // Each completion's fame comes pushed: the first already makes level 31.
    auto famePoints = [&] {
        return smalla.in(
            [] { return Contexts::get(contexts::User)->as<IUserHost>().authUser()->profile()->famePoints(); });
    };
    ASSERT_TRUE(smalla.settle([&] { return ownLevel(smalla) == 31 && famePoints() == 14690; })) << famePoints();
    // The push that made level 31 shows its dialog, with the reward of that level.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return levelUpOn(smalla.stage()) != nullptr; }); }));
    smalla.in([&] {
        auto dialog = levelUpOn(smalla.stage());
        EXPECT_EQ(dialog->level(), 31);
        EXPECT_NE(dialog->pic().str().find("levelUpGifts/031.png"), std::string::npos) << dialog->pic().str();
        EXPECT_EQ(dialog->rewardText(), "A fountain for your garden");
        auto ui = std::dynamic_pointer_cast<TasksMediator>(
            Contexts::get(SmallWorld::kTasksContext)->facade()->retrieveMediator(Text(TasksMediator::NAME)));
        ASSERT_TRUE(ui);
        EXPECT_TRUE(ui->isLevelUpVisible());
        // Its OK button takes it away.
        dialog->close();
        EXPECT_FALSE(ui->isLevelUpVisible());
        EXPECT_EQ(levelUpOn(smalla.stage()), nullptr);
    });
}

// Saving her own room reports the room edit, then the first room edit; both wait at the task
// service meanwhile, so the client's calls in flight show the order they were sent in.
class TasksOwnRoomEndToEndTest : public OwnRoomEditEndToEndTest {
protected:
    TasksOwnRoomEndToEndTest() { small.plantTasks(); }
    static std::vector<std::string> inFlight() {
        auto tasks = Contexts::available(SmallWorld::kTasksContext);
        auto manager = tasks ? std::dynamic_pointer_cast<UserTaskManager>(
                                   tasks->facade()->retrieveMediator(Text(UserTaskManager::NAME)))
                             : nullptr;
        std::vector<std::string> out;
        if (manager)
            for (const auto& trigger : manager->currentlyPendingTriggers()) out.push_back(trigger.str());
        return out;
    }
};

TEST_F(TasksOwnRoomEndToEndTest, SavingTheOwnRoomSendsTheRoomEditThenTheFirstRoomEdit) {
    // The first completion is the visit of the own room; the two of the save wait.
    for (int call = 2; call <= 3; ++call)
        world.script(UserTaskService::destination, "taskCompleted", call, WorldReply::asUsual().held("tasks"));
    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    ASSERT_TRUE(owner.settle([&] { return small.taskService().completions(SmallWorld::kUserId).size() == 1; }));
    // The tasks window that her task with openDialog opened at the load steps aside.
    owner.in([] { Contexts::get(SmallWorld::kTasksContext)->as<ITasksUi>().closeOpenTasks(); });
    // A change saved as the panel's save button saves it.
    owner.in([] {
        auto room = roomModel(SmallWorld::kUserRoom);
        room->setHasChanges(true);
        room->commitChanges();
    });
    ASSERT_TRUE(owner.settle([&] { return small.roomManagementService().userRoomUpdates().size() == 1; }));
    ASSERT_TRUE(owner.settle([&] {
        const auto sent = owner.in([] { return inFlight(); });
        return std::count(sent.begin(), sent.end(), "triggerFIRSTUserRoomEdit") == 1;
    }));
    EXPECT_EQ(owner.in([] { return inFlight(); }),
              (std::vector<std::string>{"triggerEditUserroom", "triggerFIRSTUserRoomEdit"}));
    world.release("tasks");
    ASSERT_TRUE(owner.settle([&] {
        const auto done = small.taskService().completions(SmallWorld::kUserId);
        return std::count(done.begin(), done.end(), 3) == 1 && std::count(done.begin(), done.end(), 4) == 1;
    }));
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return inFlight().empty(); }); }));
}

}  // namespace
}  // namespace kalvo::app
