#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/chat/PublicChatMessageImpl.h"
#include "module/tasks/OpenUserTasks.h"
#include "module/tasks/UserTaskManager.h"
#include "platform/value/Pending.h"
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
constexpr const char* kChat = "com.kalvo.chat::Chat";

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
            auto cache = Contexts::available("com.kalvo::ProfileManager");
            if (!cache) return -1;
            // Asks the cache for the profile while it is not there yet.
            return readOr([&] { return cache->as<IProfileHost>().getBaseProfileInfo(kSmalla, false)->level(); }, -1);
        });
    }
    std::vector<int32_t> completions() { return small.taskService().completions(kSmalla); }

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
        EXPECT_EQ(list->sortedTaskList()->length(), 4u);
        EXPECT_EQ(list->filteredTaskList()->length(), 3u);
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
    ASSERT_TRUE(smalla.settle([&] { return ownLevel(smalla) == 31; }));
    smalla.in([] {
        auto user = Contexts::get("com.kalvo::User")->as<IUserHost>().authUser();
        EXPECT_EQ(user->profile()->famePoints(), 14690);
    });
}

}  // namespace
}  // namespace kalvo::app
