/*
 * Checks how reportUserTasks and reportUserTask hand triggers to the task manager and what becomes
 * of its errors. The fixture registers a RecordingTasks in the task manager's context, where the
 * reports arrive. Setting failOn to a trigger makes that one throw, so a test can compare what was
 * recorded with what the caller saw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/utils/UserTasks.h"
#include "platform/value/Error.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// The task manager: the triggers reported, in order; it fails on demand.
class RecordingTasks : public ControllerMediator, public IUserTaskManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void taskCompleted(Text trigger) override {
        // Throws before recording, so a failed trigger is missing from the list.
        if (trigger.view() == failOn) throw Error("tasks are down");
        triggers.push_back(trigger.str());
    }
    std::vector<std::string> triggers;
    std::string failOn;
};

class UserTasksTest : public testing::CoreTest {
protected:
    void SetUp() override { facade->createContext(contexts::UserTaskManager, Text(), {}, {tasks}); }
    std::shared_ptr<RecordingTasks> tasks = std::make_shared<RecordingTasks>();
};

TEST_F(UserTasksTest, TriggersArriveInOrderAndAFailureReachesTheCallerUnderItsName) {
    reportUserTasks({"triggerEditUserroom", "triggerFIRSTUserRoomEdit"}, "World2RoomImpl");
    EXPECT_EQ(tasks->triggers, (std::vector<std::string>{"triggerEditUserroom", "triggerFIRSTUserRoomEdit"}));

    // The list is not cleared after the first report: its two triggers and the first of the next
    // report make up the 3 expected below.
    tasks->failOn = "triggerFIRSTUserRoomEdit";
    try {
        reportUserTasks({"triggerEditUserroom", "triggerFIRSTUserRoomEdit"}, "World2RoomImpl");
        ADD_FAILURE() << "the failure must reach the caller";
    } catch (const Error& e) {
        // The message is the task manager's own text, then the reporter's name, then all triggers
        // of the call, not just the one that failed.
        EXPECT_EQ(std::string(e.what()),
                  "tasks are down World2RoomImpl error while taskCompleted triggerEditUserroom "
                  "triggerFIRSTUserRoomEdit");
    }
    EXPECT_EQ(tasks->triggers.size(), 3u) << "the triggers before the failing one were reported";
}

TEST_F(UserTasksTest, AReportThatOnlyLogsNeverThrows) {
    tasks->failOn = "triggerPostAVideo";
    // With TaskFailure::log the error stays inside the call, and the next report still goes
    // through.
    EXPECT_NO_THROW(reportUserTask("triggerPostAVideo", "VideoRoomBlazeProxy", TaskFailure::log));
    EXPECT_NO_THROW(reportUserTask("triggerEnterOwnRoom", "WorldController", TaskFailure::log));
    EXPECT_EQ(tasks->triggers, std::vector<std::string>{"triggerEnterOwnRoom"});
}

}  // namespace
}  // namespace kalvo
