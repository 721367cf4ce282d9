#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/context/Contexts.h"
#include "core/features/FeatureHost.h"
#include "core/mvc/IContextFacade.h"
#include "core/utils/ActionUtil.h"
#include "domain/Shared.gen.h"
#include "module/avatarContest/data/AvatarContestPhase.h"
#include "module/avatarContest/data/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/view/AvatarContestMediator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/remoting/AsyncMessage.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AvatarContestService.h"

namespace kalvo::app {
namespace {

using testing::AvatarContestService;
using testing::SmallWorld;

// Smalla's client with the style contest, opened by its action link: the context loads on first
// use and fetches the overview; the running contest is voting, with entries of Smalla and Bobba.
class AvatarContestEndToEndTest : public ::testing::Test {
protected:
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    static std::shared_ptr<CallProxy> context() { return Contexts::available(SmallWorld::kAvatarContestContext); }
    static std::shared_ptr<AvatarContestProxy> model() {
        auto c = context();
        return c ? std::dynamic_pointer_cast<AvatarContestProxy>(
                       c->facade()->retrieveProxy(Text(AvatarContestProxy::NAME)))
                 : nullptr;
    }
    static std::shared_ptr<AvatarContestMediator> mediator() {
        auto c = context();
        return c ? std::dynamic_pointer_cast<AvatarContestMediator>(
                       c->facade()->retrieveMediator(Text(AvatarContestMediator::NAME)))
                 : nullptr;
    }
    static std::string state(WorldClient& client) {
        return client.in([] {
            auto m = model();
            return m && !m->currentState().isNull() ? m->currentState().str() : std::string();
        });
    }
    // The vote queue as owner ids, 0 for an empty item.
    static std::vector<int32_t> queue(WorldClient& client) {
        return client.in([] {
            std::vector<int32_t> out;
            auto m = model();
            if (!m || !m->avatarsToVote()) return out;
            for (const Value& v : m->avatarsToVote()->items()) {
                auto e = v.as<AvatarContestEntry>();
                out.push_back(e ? e->profileId() : 0);
            }
            return out;
        });
    }
    static void openByLink(WorldClient& client, bool animations) {
        client.in([animations] {
            if (animations) FeatureHost::getInstance().disableFeature("reducedAnimations");
            ActionUtil::execute(Text("action://openAvatarContest"));
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(AvatarContestEndToEndTest, TheLinkShowsTheAnimatedVotingOnceAFreshPairArrivedAndAVoteEmptiesTheQueue) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, true);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING_ANIMATED; })) << state(smalla);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestsOverview"), 1);
    // Only Bobba's entry is Smalla's to vote on: shown, with none behind it.
    EXPECT_EQ(queue(smalla), (std::vector<int32_t>{0, SmallWorld::kBobbaId}));
    smalla.in([] {
        EXPECT_EQ(model()->currentPhase(), AvatarContestPhase::VOTING);
        EXPECT_TRUE(model()->isParticipatingInContest());
        EXPECT_FALSE(mediator()->loadingShown());
    });
    // Voting ends 7200 s after the reply's second: the first tick leaves 7199.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return !model()->timeLeft().empty(); }); }));
    smalla.in([] {
        const auto& left = model()->timeLeft();
        EXPECT_EQ(left.at(0).str(), "1");
        EXPECT_EQ(left.at(1).str(), "59");
    });

    smalla.in([] {
        auto shown = model()->avatarsToVote()->getItemAt(1).as<AvatarContestEntry>();
        mediator()->view()->dispatchEvent(
            std::make_shared<AvatarContestVoteEvent>(Text(AvatarContestVoteEvent::VOTE), shown, true));
    });
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::NO_USERS_TO_VOTE; })) << state(smalla);
    EXPECT_EQ(small.avatarContestService().votes(), std::vector<std::string>{"1002:yes"});
    EXPECT_EQ(queue(smalla), (std::vector<int32_t>{0, 0}));
    smalla.in([] {
        EXPECT_TRUE(model()->voteButtonEnabled());
        ASSERT_TRUE(mediator()->lastVoteResults());
        EXPECT_EQ(mediator()->lastVoteResults()->positive(), 1);
    });
}

TEST_F(AvatarContestEndToEndTest, StatisticsAskedForBeforeTheOverviewShowOnceDetailsAndStatisticsAreIn) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    small.avatarContestService().hold("getContestsOverview");
    small.avatarContestService().hold("getEntryStatistics");
    smalla.in([] {
        Contexts::resolve({Text(SmallWorld::kAvatarContestContext)}, [](const std::vector<Value>& proxies) {
            if (auto c = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                c->as<IAvatarContestView>().openAvatarContestStatisticsDialog();
        });
    });
    ASSERT_TRUE(
        smalla.settle([&] { return world.waitingCount(AvatarContestService::holdKey("getContestsOverview")) == 1; }));
    world.release(AvatarContestService::holdKey("getContestsOverview"));
    // The details come first; the statistics wait.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto m = model();
            return m && m->actualContestInfo() && m->actualContestInfo()->hasReceivedDetails;
        });
    }));
    ASSERT_TRUE(
        smalla.settle([&] { return world.waitingCount(AvatarContestService::holdKey("getEntryStatistics")) == 1; }));
    EXPECT_NE(state(smalla), AvatarContestStates::MY_ENTRY);
    smalla.in([] { EXPECT_TRUE(mediator()->loadingShown()); });
    world.release(AvatarContestService::holdKey("getEntryStatistics"));
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::MY_ENTRY; })) << state(smalla);
    smalla.in([] {
        auto m = model();
        EXPECT_TRUE(m->isShowingStatistics());
        EXPECT_FALSE(mediator()->loadingShown());
        EXPECT_EQ(m->actualContestInfo()->contestDescription().str(), "Sun, sand and sea.");
        ASSERT_TRUE(m->actualContestInfo()->ownEntry());
        EXPECT_EQ(m->actualContestInfo()->ownEntry()->profileId(), SmallWorld::kUserId);
        ASSERT_TRUE(m->actualContestInfo()->statistics());
        EXPECT_EQ(m->actualContestInfo()->statistics()->currentDayRank(), 1);
        EXPECT_EQ(m->actualContestInfo()->statistics()->contestEntriesCount(), 2);
    });
}

TEST_F(AvatarContestEndToEndTest, APushedResultShowsTheWinnerAtOnceAndCountsToTheUpcomingVoting) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    const int before = world.callCount(AvatarContestService::destination, "getContestResult");

    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value("com.kalvo.service.usrmsg.AvatarContestResultMessage"));
    message->body = testing::typedObject(
        "com.kalvo.domain.AvatarContestResult",
        {{"contestResult",
          AvatarContestService::contestResult(SmallWorld::kRunningContest, SmallWorld::kBobbaId, "")}});
    world.push("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId), Value(std::move(message)));
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::WINNER_ANNOUNCED; })) << state(smalla);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestResult"), before);
    smalla.in([] {
        auto m = model();
        ASSERT_TRUE(m->actualContestWinnerEntry());
        EXPECT_EQ(m->actualContestWinnerEntry()->profileId(), SmallWorld::kBobbaId);
        EXPECT_EQ(m->extendedPastContestResultData()->contestId(), SmallWorld::kRunningContest);
    });
    // The countdown now runs to the upcoming contest's voting start, a day away.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return !model()->timeLeft().empty(); }); }));
    smalla.in([] { EXPECT_EQ(model()->timeLeft().at(0).str(), "23"); });
}

}  // namespace
}  // namespace kalvo::app
