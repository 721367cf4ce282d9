#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AvatarContestService.h"

namespace kalvo::tour {

using testing::AvatarContestService;
using testing::SmallWorld;
using testing::WorldReply;

// The tasks' "Vote in the style contest" leads to the style contest on Bobba's entry. A vote the
// world fails tells Smalla the contest cannot be shown; she closes it and comes back by the task:
// a vote for Bobba goes through and Cetta's entry follows; skipping it leaves no more styles to
// vote on. The world holds one yes and one skip.
TEST(StyleContestVoteTour, TheTaskOpensTheVotingAVoteFaultSaysSoAndTheVotesGoThroughPairByPair) {
    Tour tour;
    tour.small().plantTasks();
    tour.small().avatarContestService().setRunning({.id = SmallWorld::kRunningContest,
                                                    .name = "Beach style",
                                                    .description = "Sun, sand and sea.",
                                                    .timeline = {-86400, -3600, 7200, 10800},
                                                    .votingActive = true,
                                                    .entries = {{SmallWorld::kUserId, "Beach", "", false, 0, ""},
                                                                {SmallWorld::kBobbaId, "Surf", "", false, 0, ""},
                                                                {SmallWorld::kCettaId, "Dune", "", false, 0, ""}}});
    tour.world().script(AvatarContestService::destination, "vote", 1,
                        WorldReply::failure("Server.Processing", "the ballot box is jammed"));
    TourClient& smalla = tour.signOn();
    smalla.waitFor("openTasksWindow");
    smalla.press("openTasksWindowCloseButton");
    smalla.waitGone("openTasksWindow");

    smalla.press("toolbarAchievements");
    smalla.press("ToolbarTasks");
    smalla.press("Vote in the style contest");
    smalla.press("To the contest");
    smalla.waitForPointer("votePositiveButton");
    smalla.press("votePositiveButton");
    smalla.waitForCall(AvatarContestService::destination, "vote");
    smalla.waitForText("The contest cannot be shown right now.");
    smalla.press("AvatarContestPanelCloseButton");
    smalla.waitGone("AvatarContestPanel");

    smalla.press("toolbarAchievements");
    smalla.press("ToolbarTasks");
    smalla.press("Vote in the style contest");
    smalla.press("To the contest");
    smalla.waitForPointer("votePositiveButton");
    smalla.press("votePositiveButton");
    const auto yes = smalla.waitForCall(AvatarContestService::destination, "vote", 2);
    EXPECT_NE(yes.back().arguments.find(std::to_string(SmallWorld::kBobbaId)), std::string::npos)
        << yes.back().arguments;
    smalla.waitForText("Completed task: Vote in the style contest");
    // Cetta's entry follows: the skip names her.
    smalla.waitForPointer("voteSkipButton");
    smalla.press("voteSkipButton");
    const auto skip = smalla.waitForCall(AvatarContestService::destination, "vote", 3);
    EXPECT_NE(skip.back().arguments.find(std::to_string(SmallWorld::kCettaId)), std::string::npos)
        << skip.back().arguments;
    smalla.waitForText("more styles to vote on");
    EXPECT_EQ(tour.small().avatarContestService().votes(),
              (std::vector<std::string>{std::to_string(SmallWorld::kBobbaId) + ":yes",
                                        std::to_string(SmallWorld::kCettaId) + ":skip"}));
}

}  // namespace kalvo::tour
