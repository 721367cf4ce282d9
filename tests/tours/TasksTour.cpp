#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"

namespace kalvo::tour {

// Smalla's tasks: a task that asks for the window opens it at the load on her first task; once
// closed, the toolbar's achievements entry offers the tasks again: the list holds her open tasks
// (the hidden one left out), a row shows that task's detail with its reward, and "More tasks"
// leads back to the list.
TEST(TasksTour, TheToolbarOpensTheTaskListAndARowItsDetail) {
    Tour tour;
    tour.small().plantTasks();
    TourClient& smalla = tour.signOn();
    smalla.waitForCall("UserTaskService", "getOpenTasks");
    smalla.waitFor("openTasksWindow");
    smalla.waitForText("Say hello twice");
    smalla.waitForText("20 fame points");
    smalla.press("openTasksWindowCloseButton");
    smalla.waitGone("openTasksWindow");

    smalla.press("toolbarAchievements");
    smalla.press("ToolbarTasks");
    smalla.waitFor("openTasksWindow");
    smalla.waitForText("Visit your own room");
    smalla.waitForText("Vote in the style contest");
    EXPECT_FALSE(smalla.showsText("Your first furnishing")) << "a hidden task stays out of the list";
    smalla.press("Visit your own room");
    smalla.waitForText("A plant");
    smalla.waitForTextGone("Say hello twice");
    smalla.press("backButton");
    smalla.waitForText("Say hello twice");
    smalla.waitForText("Furnish your room");
}

// The world fails the load of Smalla's tasks at her sign-on: the client asks again, and the task
// that asks for the window opens it with her tasks as on a load that went through.
TEST(TasksTour, ATaskLoadTheWorldFailsIsAskedAgainAndTheTasksShow) {
    Tour tour;
    tour.small().plantTasks();
    tour.world().script("UserTaskService", "getOpenTasks", 1,
                        testing::WorldReply::failure("Server.Processing", "the tasks are out of order"));
    TourClient& smalla = tour.signOn();
    smalla.waitForCall("UserTaskService", "getOpenTasks", 2);
    smalla.waitFor("openTasksWindow");
    smalla.waitForText("Say hello twice");
    smalla.waitForText("20 fame points");
}

}  // namespace kalvo::tour
