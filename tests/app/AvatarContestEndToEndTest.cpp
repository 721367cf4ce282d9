/*
 * Drives the avatar style contest through a client of the small world, from the contest service's
 * replies to the state the window shows. A test that needs particular contests or held replies
 * sets them on the service before the client opens the contest, because the client works from the
 * overview it fetched then. After that it waits for the model's state to change, with the client's
 * objects touched inside the client and the service's records read from outside. User actions come
 * as events on the mediator's view, as calls on the entry panel or as pointer clicks.
 * Time-dependent cases move the client's clock and compare call counts before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/utils/ActionUtil.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/model/ShopAvatarProxy.h"
#include "module/avatarContest/controller/AvatarContestController.h"
#include "module/avatarContest/controller/AvatarContestMediator.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/model/PastContestsPageableData.h"
#include "module/avatarContest/view/AvatarContestPanel.h"
#include "module/avatarContest/view/MyStyleEntryComponent.h"
#include "platform/display/BitmapData.h"
#include "platform/events/EventDispatcher.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/UIComponent.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/PictureBytes.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/AvatarShop.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AvatarContestService.h"
#include "support/world/services/ProfileService.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::app {
namespace {

using testing::AvatarContestService;
using testing::AvatarShop;
using testing::SmallWorld;

// Smalla's client with the style contest, opened by its action link: the context loads on first
// use and fetches the overview; the running contest is voting, with entries of Smalla and Bobba.
class AvatarContestEndToEndTest : public ::testing::Test {
protected:
    // Waits for the room first, so that the contest is opened in a client that has finished its
    // start. A failure prints the room status it got stuck in.
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    static std::shared_ptr<CallProxy> context() { return Contexts::available(SmallWorld::kAvatarContestContext); }
    // Null until the contest's context has loaded. The tests dereference it without a check only
    // after a wait has seen the model or one of its states.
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
    // The controller is registered among the facade's mediators, hence retrieveMediator and not a
    // lookup of its own kind.
    static std::shared_ptr<AvatarContestController> controller() {
        auto c = context();
        return c ? std::dynamic_pointer_cast<AvatarContestController>(
                       c->facade()->retrieveMediator(Text(AvatarContestController::NAME)))
                 : nullptr;
    }
    // An empty string stands both for a context that has not loaded and for a model without a
    // state, which is the base view. A test that expects the base view must therefore first make
    // sure by other means that the model is there.
    static std::string state(WorldClient& client) {
        return client.in([] {
            auto m = model();
            return m && !m->currentState().isNull() ? m->currentState().str() : std::string();
        });
    }
    // The vote queue as owner ids, 0 for an empty item.
    static std::vector<int32_t> queue(WorldClient& client) {
        // Positions count: the entry shown for voting lies at index 1 and the one behind it at
        // index 0. With Bobba's entry shown and nothing to follow, the result is {0, kBobbaId}; a
        // missing queue gives an empty vector instead of zeros.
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
    // Moves the client's clock by ms in steps of half a second: long waits of the countdown.
    static void fastForward(WorldClient& client, int64_t ms) {
        // The condition never holds, so settle uses up the whole step. 1500 ms become three steps
        // of 500, 700 ms become 500 and 200, and zero or less does nothing.
        for (; ms > 0; ms -= 500) client.settle([] { return false; }, 0, std::min<int64_t>(ms, 500));
    }
    // The feature is switched before the link runs, because it decides which voting view opens:
    // VOTING_ANIMATED with animations set, otherwise VOTING.
    static void openByLink(WorldClient& client, bool animations) {
        client.in([animations] {
            if (animations) features::disable(features::reducedAnimations);
            ActionUtil::execute(Text("action://openAvatarContest"));
        });
    }

    // A pointer click on the window's control of that name, once it shows, can be pressed and stands still.
    static void press(WorldClient& client, const char* name) {
        // Looked up afresh at each use, since a change of state may rebuild the panel's controls.
        // The mediator itself must already exist: the contest has to be open before a press.
        auto control = [name] {
            auto panel = std::dynamic_pointer_cast<AvatarContestPanel>(mediator()->view());
            return panel ? testing::named<platform::UIComponent>(*panel, name) : nullptr;
        };
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto c = control();
                return c && c->stage() && c->visible() && c->enabled();
            });
        })) << name;
        // The position is measured after the control has come to rest; a click aimed during a
        // transition could land beside it.
        ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*control()); }));
        const auto at = client.in([&] { return Pointer::middleOf(*control()); });
        Pointer{client}.click(at.x, at.y);
    }

    testing::TestWorld world;  // outlives every client
    // Built on world and so declared after it, which also makes it go first when the fixture is
    // torn down.
    SmallWorld small{world};
};

TEST_F(AvatarContestEndToEndTest, TheLinkShowsTheAnimatedVotingOnceAFreshPairArrivedAndAVoteEmptiesTheQueue) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, true);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING_ANIMATED; })) << state(smalla);
    // Opening by the link costs one overview call; a second would mean that the loading context
    // and the opening each asked for it.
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
        // 7199 s are 1 h 59 min 59 s: index 0 holds the hours and index 1 the minutes. At the full
        // 7200 s the hours would read 2.
        const auto& left = model()->timeLeft();
        EXPECT_EQ(left.at(0).str(), "1");
        EXPECT_EQ(left.at(1).str(), "59");
    });

    // Votes on the entry at index 1, the one on show. The last argument is the verdict: true
    // reaches the service as "yes".
    smalla.in([] {
        auto shown = model()->avatarsToVote()->getItemAt(1).as<AvatarContestEntry>();
        mediator()->view()->dispatchEvent(
            std::make_shared<AvatarContestVoteEvent>(Text(AvatarContestVoteEvent::VOTE), shown, true));
    });
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::NO_USERS_TO_VOTE; })) << state(smalla);
    EXPECT_EQ(small.avatarContestService().votes(), std::vector<std::string>{"1002:yes"});
    // The queue keeps its two places when it runs dry: both are empty items, not a list of length
    // zero.
    EXPECT_EQ(queue(smalla), (std::vector<int32_t>{0, 0}));
    smalla.in([] {
        // The button is enabled again once the vote has been answered, and the answer's count
        // contains the one yes just given.
        EXPECT_TRUE(model()->voteButtonEnabled());
        ASSERT_TRUE(mediator()->lastVoteResults());
        EXPECT_EQ(mediator()->lastVoteResults()->positive(), 1);
    });
}

// Two replies are held back to fix the order in which the client gets them: first the overview,
// then the statistics. The own entry may be shown when both its details and its statistics have
// arrived, and until then the loading display stays.
TEST_F(AvatarContestEndToEndTest, StatisticsAskedForBeforeTheOverviewShowOnceDetailsAndStatisticsAreIn) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Held before the context is resolved, because loading the context already sends the overview
    // request.
    small.avatarContestService().hold("getContestsOverview");
    small.avatarContestService().hold("getEntryStatistics");
    // Asks through the context's interface as soon as it resolves, while the overview is still
    // held, so the wish for statistics has to be remembered until there is a contest to show them
    // for.
    smalla.in([] {
        Contexts::resolve({Text(SmallWorld::kAvatarContestContext)}, [](const std::vector<Value>& proxies) {
            // The list may come back empty or without a proxy; then nothing is opened and the next
            // wait fails.
            if (auto c = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                c->as<IAvatarContestView>().openAvatarContestStatisticsDialog();
        });
    });
    // A count of 1 shows that the request has reached the service and is parked there, so the
    // release that follows has a call to let go.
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
    // The details alone must not switch the view: at this point the contest is known but its
    // statistics are still missing.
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
        // The running contest has two entries, Smalla's and Bobba's, which is the count her rank
        // of 1 is taken from.
        EXPECT_EQ(m->actualContestInfo()->statistics()->currentDayRank(), 1);
        EXPECT_EQ(m->actualContestInfo()->statistics()->contestEntriesCount(), 2);
    });
}

// The winner comes with a pushed message here, not as the answer to a request. The client must
// take the result from the message's body and move on to the countdown for the next contest.
TEST_F(AvatarContestEndToEndTest, APushedResultShowsTheWinnerAtOnceAndCountsToTheUpcomingVoting) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    // Remembered so that the same count after the push proves that the client did not ask the
    // service for a result it had already been sent.
    const int before = world.callCount(AvatarContestService::destination, "getContestResult");
    const std::string userTopic = "user." + std::to_string(SmallWorld::kUserId);
    // A push reaches those subscribed at that moment. Without this wait the message could go out
    // before the client listens on the user's topic, and the state would not change.
    ASSERT_TRUE(smalla.settleSubscribed(world, "userMessagingDestination", userTopic));

    auto message = std::make_shared<platform::AsyncMessage>();
    // The header names the kind of message and the body holds the result inside a typed wrapper,
    // under "contestResult".
    message->setHeader("KalvoType", Value("com.kalvo.service.usrmsg.AvatarContestResultMessage"));
    message->body = testing::typedObject(
        "com.kalvo.domain.AvatarContestResult",
        {{"contestResult",
          AvatarContestService::contestResult(SmallWorld::kRunningContest, SmallWorld::kBobbaId, "")}});
    world.push("userMessagingDestination", userTopic, Value(std::move(message)));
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
    // Some of the 24 hours has passed by the first tick, so something like 23 h 59 min is left and
    // the hours read 23.
    smalla.in([] { EXPECT_EQ(model()->timeLeft().at(0).str(), "23"); });
}

TEST_F(AvatarContestEndToEndTest, TheEntryPanelEntersTheWornStyleOnceItsPreviewIsInAndThenOffersTheWithdrawal) {
    AvatarShop::plant(world, small);
    // 3 x 6 pixels make the 18 equal colour values. The same bytes are compared with the panel's
    // preview further down, so the picture has to be kept here and served unchanged.
    const auto png = testing::makePng(3, 6, std::vector<uint32_t>(18, 0xFF30A050));
    world.addFile(AvatarShop::dailyLook() + "/thumb/preview_300.png", std::string(png.begin(), png.end()), "image/png");
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);

    // The window's entry view, as it shows the upcoming contest. The world's files are served by
    // each of its listeners; its public storage host is none of them.
    std::string storage = small.clientBase();
    // Cuts the client's base address at its last "/client/", which leaves the root under which the
    // world serves its files. The address must contain that part, as erase throws when rfind finds
    // nothing.
    storage.erase(storage.rfind("/client/"));
    std::shared_ptr<MyStyleEntryComponent> panel;
    smalla.in([&] {
        // The storage bases are set before the panel gets its contest, so that the preview's
        // address is already built from them when loading begins.
        PathBuilder::setS3Bases(Text(storage), Text(storage));
        panel = std::make_shared<MyStyleEntryComponent>();
        // Shown in the contest's window, the view gets the own user from its mediator.
        panel->setHost(mediator());
        // Set after the host, since the choice of the style depends on whose styles they are.
        panel->setAvatarContestInfo(model()->upcomingContestInfo());
        std::static_pointer_cast<KalvoWindow>(mediator()->view())->addChild(panel);
    });
    // The button becomes enabled when the preview has loaded, so this waits for the picture as
    // well as for the style.
    ASSERT_TRUE(
        smalla.settle([&] { return smalla.in([&] { return panel->myStyleEntryConfirmationButtonEnabled(); }); }));
    smalla.in([&] {
        EXPECT_EQ(panel->currentState(), MyStyleEntryComponent::ENTER_STYLE_STATE);
        ASSERT_TRUE(panel->selectedStyle());
        EXPECT_EQ(panel->selectedStyle()->name().str(), AvatarShop::kDailyStyle);
        // Equal bytes, not just an equal picture: the preview is handed on as it was served,
        // without being encoded again.
        EXPECT_EQ(panel->previewBytes()->bytes(), png);
        panel->confirm();
    });
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::STYLE_ADDED_CONFIRMATION; }))
        << state(smalla);
    const auto entered = small.avatarContestService().entriesOf(SmallWorld::kUpcomingContest);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].profileId, SmallWorld::kUserId);
    EXPECT_EQ(entered[0].styleName, AvatarShop::kDailyStyle);
    EXPECT_FALSE(entered[0].mobile);
    // One submission on the regular destination and none through the admin destination's test
    // call, so a normal user's entry takes the normal way.
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "submitContestEntry"), 1);
    EXPECT_EQ(world.callCount(AvatarContestService::adminDestination, "testSubmitContestEntry"), 0);
    smalla.in([&] {
        const auto& confirmation = model()->contestOfSubmissionData();
        ASSERT_EQ(confirmation.size(), 3u);
        EXPECT_EQ(confirmation[0].str(), "Winter style");
        EXPECT_FALSE(confirmation[1].empty());
        EXPECT_NE(confirmation[2].str().find(':'), std::string::npos);
    });

    // The entry is in: the panel offers its withdrawal, which the window confirms.
    ASSERT_TRUE(smalla.settle(
        [&] { return smalla.in([&] { return panel->currentState() == MyStyleEntryComponent::DELETE_STYLE_STATE; }); }));
    // The same confirm() that entered the style now asks for its withdrawal, because the panel's
    // state has changed. The entry stays on the server until the window's own confirmation event
    // follows.
    smalla.in([&] { panel->confirm(); });
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::DELETE_STYLE_CONFIRMATION; }))
        << state(smalla);
    smalla.in(
        [] { mediator()->view()->dispatchEvent(std::make_shared<platform::Event>(Text("deleteStyleConfirmed"))); });
    // Read from the service and not from the panel: what counts is that the entry is gone on the
    // server.
    ASSERT_TRUE(
        smalla.settle([&] { return small.avatarContestService().entriesOf(SmallWorld::kUpcomingContest).empty(); }));
    // The test added this panel and also holds it, so both ties are undone inside the client,
    // where its objects belong. A panel that has lost its parent already is just released.
    smalla.in([&] {
        if (panel->parent()) std::static_pointer_cast<KalvoWindow>(mediator()->view())->removeChild(panel);
        panel.reset();
    });
}

// The window's own entry panel, shown for the upcoming contest, loads the chosen style's preview
// from its storage address, which the common links lead to the world's files.
TEST_F(AvatarContestEndToEndTest, TheUpcomingContestsEntryPanelLoadsTheStylesPreviewFromTheStorage) {
    AvatarShop::plantCatalogue(world, small);
    // Called before the client starts, since the client takes the storage address from the common
    // links it is given.
    small.useWorldStorage();
    // Of the level the run gives her, high enough to enter.
    small.profileService().setProgress(SmallWorld::kUserId, 30, 0);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    // Dispatches the event by which the window asks for the upcoming contest; the view that
    // follows is the one with the own entry.
    smalla.in([] {
        mediator()->view()->dispatchEvent(
            std::make_shared<platform::Event>(Text(AvatarContestUIEvent::SHOW_UPCOMING_CONTEST)));
    });
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::MY_ENTRY; })) << state(smalla);
    // The window may have no entry panel yet when this is first asked, so an empty list of finds
    // becomes null and the wait below simply tries again.
    auto entry = []() -> std::shared_ptr<MyStyleEntryComponent> {
        auto panel = std::dynamic_pointer_cast<AvatarContestPanel>(mediator()->view());
        if (!panel) return nullptr;
        const auto found = testing::allNamed<MyStyleEntryComponent>(*panel, "myStyleEntryComponent");
        return found.empty() ? nullptr : found.front();
    };
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] { return entry() && entry()->myStyleEntryConfirmationButtonEnabled(); });
    })) << "the preview never loaded";
    smalla.in([&] {
        EXPECT_EQ(entry()->currentState(), MyStyleEntryComponent::ENTER_STYLE_STATE);
        ASSERT_TRUE(entry()->selectedStyle());
        EXPECT_EQ(entry()->selectedStyle()->name().str(), AvatarShop::kDailyStyle);
        // The served picture is checked by decoding it: an error page or cut-off data would give
        // no picture, and another style's picture could show in the size.
        auto picture = platform::PngCodec::decode(entry()->previewBytes()->bytes());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), AvatarShop::kPreviewWidth);
        EXPECT_EQ(picture->height(), AvatarShop::kPreviewHeight);
    });
}

TEST_F(AvatarContestEndToEndTest, TheEntryPanelOffersTheStyleOfADescriptionItDoesNotTrust) {
    // Her description's file answers 404: the client works with a substitute it does not trust,
    // which every read fetches anew.
    AvatarShop::plantLookWithFailingDescription(world, small, SmallWorld::kUserId, {"av-shirt-green"});
    // The same level as in the test before, for the same reason: the entry panel is reached
    // through a button that needs a user who may enter.
    small.profileService().setProgress(SmallWorld::kUserId, 30, 0);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    // "Enter now".
    press(smalla, "editOrDeleteEntryButton");
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::MY_ENTRY; })) << state(smalla);
    auto entry = []() -> std::shared_ptr<MyStyleEntryComponent> {
        auto panel = std::dynamic_pointer_cast<AvatarContestPanel>(mediator()->view());
        if (!panel) return nullptr;
        const auto found = testing::allNamed<MyStyleEntryComponent>(*panel, "myStyleEntryComponent");
        return found.empty() ? nullptr : found.front();
    };
    // Waits for the style to be selected and not for the confirmation button, as the question here
    // is whether the style is offered at all.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return entry() && entry()->selectedStyle(); }); }))
        << "the saved styles never showed";
    // Exactly one: the repeated fetches of the description must neither lose the saved style nor
    // list it several times.
    EXPECT_EQ(smalla.in([&] { return entry()->avatarStyles().size(); }), 1u);
}

// Follows one contest from its result to its winners and on into the shop. Call counts show that
// the two requests are made once, and the last part that an entry's configuration is enough to
// fill the shop's purchase.
TEST_F(AvatarContestEndToEndTest, TopStylesFetchTheResultThenTheWinnersOnceAndATryOnOpensTheShopWithTheOutfit) {
    AvatarShop::plant(world, small);
    // Bobba's entry wears Smalla's party outfit (the long shirt): its configuration is in the repository.
    auto running = AvatarContestService::Contest{
        .id = SmallWorld::kRunningContest,
        .name = "Beach style",
        .description = "Sun, sand and sea.",
        .timeline = {-86400, -3600, 7200, 10800},
        .votingActive = true,
        .entries = {{SmallWorld::kBobbaId, "Surf", "", false, 0, "object:" + AvatarShop::configPath(1)},
                    {SmallWorld::kUserId, "Beach", "", false, 0, ""}}};
    // Set before the client starts, so that its first overview already has the entry with the
    // party outfit. The contest is moved, as it is not changed again.
    small.avatarContestService().setRunning(std::move(running));
    small.addUser(SmallWorld::kBobbaId, "Bobba");
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);

    // Empty both without a record and with a record whose styles have not arrived, which lets the
    // wait below cover the two requests in one condition.
    auto topStyles = [&] {
        return smalla.in([] {
            std::vector<int32_t> ids;
            auto record = model()->extendedPastContestResultData();
            if (record && record->topStyles)
                for (const auto& e : *record->topStyles) ids.push_back(e ? e->profileId() : 0);
            return ids;
        });
    };
    smalla.in([] { context()->as<IAvatarContestView>().openTopTwelveOfContest(SmallWorld::kRunningContest); });
    ASSERT_TRUE(smalla.settle([&] { return !topStyles().empty(); }));
    // The order is part of the check: Bobba's entry comes first, and the try-on below relies on
    // that when it takes the front one as the winner's.
    EXPECT_EQ(topStyles(), (std::vector<int32_t>{SmallWorld::kBobbaId, SmallWorld::kUserId}));
    EXPECT_EQ(state(smalla), AvatarContestStates::TOP_STYLES);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestResult"), 1);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestWinners"), 1);
    // Asked for again: the cached record, no call.
    smalla.in([] { context()->as<IAvatarContestView>().openTopTwelveOfContest(SmallWorld::kRunningContest); });
    // There is no event to wait for when nothing should happen, so the clock runs for two seconds
    // to give an unwanted request time to show in the counts.
    smalla.advance(2000);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestResult"), 1);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestWinners"), 1);

    // Trying on the winner's outfit opens the avatar shop on its codes, for Bobba's sex.
    smalla.in([] {
        // The event needs the outfit's reference as well as the owner's id: the first gives the
        // codes to buy, the second whose sex the shop is to show.
        const auto& winner = model()->extendedPastContestResultData()->topStyles->front();
        ASSERT_TRUE(winner->avatarConfigRef());
        mediator()->view()->dispatchEvent(std::make_shared<AvatarContestDirectPurchaseEvent>(
            Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE), winner->avatarConfigRef(),
            winner->profileId()));
    });
    // Null until the shop's context has loaded, which the try-on itself brings about.
    auto shopModel = [] {
        auto shop = Contexts::available(AvatarShop::kContext);
        return shop ? std::dynamic_pointer_cast<ShopAvatarProxy>(shop->facade()->retrieveProxy(Text("ShopProxy")))
                    : nullptr;
    };
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] {
            auto m = shopModel();
            return m && !m->directPurchaseData().isNullish();
        });
    }));
    smalla.in([&] {
        auto skus = shopModel()->directPurchaseData().as<Array>();
        ASSERT_TRUE(skus);
        std::vector<std::string> codes;
        for (const Value& sku : skus->items()) codes.push_back(sku.asText().str());
        // One code, because the outfit differs from what the shop sells by nothing but the long
        // shirt it names.
        EXPECT_EQ(codes, std::vector<std::string>{"av-shirt-long"});
        ASSERT_TRUE(shopModel()->otherSex());
        EXPECT_EQ(shopModel()->otherSex()->val().str(), "MALE");
    });
}

TEST_F(AvatarContestEndToEndTest,
       ARefusedVoteFetchesTheOverviewAgainWithAMinuteLeftAndWaitsForTheWinnerWithThreeSeconds) {
    // Voting has closed on the server while the client still counts down.
    small.avatarContestService().setVotingActive(false);
    // The timeline counts in seconds from now: entries opened a day ago, voting began an hour ago,
    // ends in 60 s, and the wait for the winner ends after 10800 s. votingActive is false, so the
    // service refuses votes although the client still sees a minute of voting.
    auto running = AvatarContestService::Contest{.id = SmallWorld::kRunningContest,
                                                 .name = "Beach style",
                                                 .description = "",
                                                 .timeline = {-86400, -3600, 60, 10800},
                                                 .votingActive = false,
                                                 .entries = {{SmallWorld::kUserId, "Beach", "", false, 0, ""},
                                                             {SmallWorld::kBobbaId, "Surf", "", false, 0, ""}}};
    small.avatarContestService().setRunning(running);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    ASSERT_TRUE(smalla.settle([&] { return queue(smalla) == std::vector<int32_t>{0, SmallWorld::kBobbaId}; }));
    // Reads index 1 at the time of each call, so the queue must be filled again before the second
    // vote. The verdict is a no, which makes no difference to a refusal.
    auto voteShown = [&] {
        smalla.in([] {
            auto shown = model()->avatarsToVote()->getItemAt(1).as<AvatarContestEntry>();
            mediator()->view()->dispatchEvent(
                std::make_shared<AvatarContestVoteEvent>(Text(AvatarContestVoteEvent::VOTE), shown, false));
        });
    };
    // A minute left: the overview is fetched anew; its timeline now ends in three seconds.
    running.timeline.votingEnd = 3;
    // Changes what the server will answer next. The client keeps counting on its old timeline
    // until the refused vote makes it fetch the overview again.
    small.avatarContestService().setRunning(running);
    voteShown();
    ASSERT_TRUE(
        smalla.settle([&] { return world.callCount(AvatarContestService::destination, "getContestsOverview") == 2; }));
    // The new timeline counts down afresh, with under five ticks to go.
    ASSERT_TRUE(smalla.settle(
        [&] {
            // Under five ticks can only be the new three-second timeline, as the old one had about
            // sixty to go. The queue is checked as well, because the second vote needs an entry to
            // send.
            return smalla.in([] { return controller()->countdownRunning() && controller()->remainingTicks() < 5; }) &&
                   state(smalla) == AvatarContestStates::VOTING &&
                   queue(smalla) == std::vector<int32_t>{0, SmallWorld::kBobbaId};
        },
        1000))
        << state(smalla);
    voteShown();
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::WAIT_FOR_WINNER; }, 2000))
        << state(smalla);
    // Still two: with the voting about to end, the refusal leads to the wait for the winner and
    // not to a third overview.
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestsOverview"), 2);
    smalla.in([] {
        // The countdown is stopped by the change of view, and the button is enabled again although
        // the vote was refused, so a later voting would not find it locked.
        EXPECT_FALSE(controller()->countdownRunning());
        EXPECT_TRUE(model()->voteButtonEnabled());
    });
    // Neither of the two refused votes may have been recorded.
    EXPECT_TRUE(small.avatarContestService().votes().empty());
}

// Voting ended 60 s ago and the wait ends in 40 s, so the client opens straight in the wait for
// the winner. It draws a tick of that countdown at which to ask for the result, and the test reads
// the draw and moves the clock up to it and past it.
TEST_F(AvatarContestEndToEndTest, ANonParticipantWaitingForTheWinnerFetchesTheResultAtTheDrawnTick) {
    // Voting is over and Smalla has no entry: the client draws when to ask for the winner.
    small.avatarContestService().setRunning({.id = SmallWorld::kRunningContest,
                                             .name = "Beach style",
                                             .description = "",
                                             .timeline = {-86400, -3600, -60, 40},
                                             .votingActive = false,
                                             .entries = {{SmallWorld::kBobbaId, "Surf", "", false, 0, ""}}});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::WAIT_FOR_WINNER; })) << state(smalla);
    const double tick = smalla.in([] { return controller()->loadWinnerCount(); });
    const double length = smalla.in([] { return controller()->timeLeftToNextPhase(); });
    // NaN is the controller's mark for no draw, so a number here means that a request is planned.
    ASSERT_FALSE(std::isnan(tick));
    // The wait counts from the reply's second rounded up.
    EXPECT_GT(length, 40);
    EXPECT_LT(length, 41);
    // Under ten minutes the tick is drawn within the wait; a fractional one would never come.
    EXPECT_LE(tick, length);
    const int before = world.callCount(AvatarContestService::destination, "getContestResult");
    // The client's seeded draw gives a whole tick, which fires.
    ASSERT_TRUE(tick == std::floor(tick) && tick >= 1) << tick;
    // Stops one tick short. With a drawn tick of 12 this moves 11 s and the count must not have
    // changed; with a tick of 1 the distance is zero and nothing moves.
    fastForward(smalla, static_cast<int64_t>(tick - 1) * 1000);
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getContestResult"), before);
    // One and a half seconds carry the clock past the drawn tick even if it stood just behind the
    // previous one.
    fastForward(smalla, 1500);
    ASSERT_TRUE(smalla.settle(
        [&] { return world.callCount(AvatarContestService::destination, "getContestResult") == before + 1; }, 100));
    // The draw is cleared when it fires, so later ticks of the same wait do not ask again.
    smalla.in([] { EXPECT_TRUE(std::isnan(controller()->loadWinnerCount())); });
}

// The first value of the timeline is the opening of the submission, here 90 s ahead, while the
// running contest stays in its voting. The upcoming contest must appear by the client's own clock,
// without a new overview.
TEST_F(AvatarContestEndToEndTest, AnUpcomingContestStartingIn90SecondsShowsWhenItsSubmissionOpens) {
    small.avatarContestService().setUpcoming({.id = SmallWorld::kUpcomingContest,
                                              .name = "Winter style",
                                              .description = "Snow and ice.",
                                              .timeline = {90, 86400, 172800, 180000},
                                              .votingActive = false,
                                              .entries = {}});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    auto visible = [&] { return smalla.in([] { return model()->upcomingContestVisible(); }); };
    EXPECT_FALSE(visible());
    // 89 s fall just short of the 90 and the 2 s after them go past it, so the change is pinned to
    // the time between the two checks.
    fastForward(smalla, 89000);
    EXPECT_FALSE(visible());
    fastForward(smalla, 2000);
    EXPECT_TRUE(visible());
}

TEST_F(AvatarContestEndToEndTest, PastContestsComeNineAPageToAShortLastPageAndTheirTopStylesTwelveOrTen) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::VOTING; })) << state(smalla);
    std::shared_ptr<PastContestsPageableData> pages;
    int changes = 0;
    Subscription listening;
    smalla.in([&] {
        // Creating the data already fetches the first page: one change is awaited below before a
        // page is turned.
        pages = AbstractPageableData::create<PastContestsPageableData>();
        // The subscription has to be kept, and it writes to a local variable of this test, so it
        // is given up before the pages are released at the end.
        listening = pages->addEventListener(Text(platform::Event::CHANGE), [&](platform::Event&) { ++changes; });
    });
    auto shown = [&] {
        return smalla.in([&] {
            std::vector<int32_t> ids;
            for (const Value& v : pages->data()->items()) ids.push_back(v.as<PastContestResult>()->contestId());
            return ids;
        });
    };
    // Ids from high to low with both ends included: range(222, 214) gives nine, the newest contest
    // first.
    auto range = [](int32_t from, int32_t to) {
        std::vector<int32_t> ids;
        for (int32_t id = from; id >= to; --id) ids.push_back(id);
        return ids;
    };
    ASSERT_TRUE(smalla.settle([&] { return changes == 1; }));
    EXPECT_EQ(shown(), range(222, 214));
    smalla.in([&] { pages->pageForward(); });
    ASSERT_TRUE(smalla.settle([&] { return changes == 2; }));
    EXPECT_EQ(shown(), range(213, 205));
    smalla.in([&] { pages->pageForward(); });
    ASSERT_TRUE(smalla.settle([&] { return changes == 3; }));
    // The 22 past contests, 222 down to 201, split into 9, 9 and 4, so the last page is the short
    // one.
    EXPECT_EQ(shown(), range(204, 201));
    EXPECT_EQ(world.callCount(AvatarContestService::destination, "getPastContestResults"), 3);
    smalla.in([&] {
        listening.reset();
        pages.reset();
    });

    // Asks for a contest's top styles and returns how many came. The contest's id is compared
    // because the record of the contest asked for before may still be in the model. EXPECT_TRUE is
    // used since ASSERT_ cannot return from a lambda that gives back a value.
    auto topStyles = [&](int32_t contest) {
        smalla.in([contest] { context()->as<IAvatarContestView>().openTopTwelveOfContest(contest); });
        EXPECT_TRUE(smalla.settle([&] {
            return smalla.in([contest] {
                auto record = model()->extendedPastContestResultData();
                return record && record->contestId() == contest && record->topStyles;
            });
        }));
        return smalla.in([] { return model()->extendedPastContestResultData()->topStyles->size(); });
    };
    EXPECT_EQ(topStyles(SmallWorld::kNewestPastContest), 12u);
    EXPECT_EQ(topStyles(SmallWorld::kNewestPastContest - 1), 10u);
}

TEST_F(AvatarContestEndToEndTest, WhileTheRunningContestTakesEntriesGoBackFromThePastContestsReturnsToTheBaseView) {
    // The running contest takes entries for another hour: its phase has no view of its own.
    small.avatarContestService().setRunning({.id = SmallWorld::kRunningContest,
                                             .name = "Beach style",
                                             .description = "Sun, sand and sea.",
                                             .timeline = {-60, 3600, 7200, 10800},
                                             .votingActive = false,
                                             .entries = {}});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    openByLink(smalla, false);
    // Waits for the phase and the panel on the stage instead of the state: the state is empty
    // before the context has loaded too, so it would not show that the window is open.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto m = model();
            auto panel = mediator() ? std::dynamic_pointer_cast<AvatarContestPanel>(mediator()->view()) : nullptr;
            return m && m->currentPhase() == AvatarContestPhase::SUBMISSION && panel && panel->stage();
        });
    }));
    EXPECT_EQ(state(smalla), "");
    press(smalla, "pastWinnersCanvas");
    ASSERT_TRUE(smalla.settle([&] { return state(smalla) == AvatarContestStates::PAST_CONTEST; })) << state(smalla);
    press(smalla, "leavePastContestsStateButton");
    // The past contests were seen just before, so the model exists and an empty state can only be
    // the base view here.
    ASSERT_TRUE(smalla.settle([&] { return state(smalla).empty(); })) << "back in the base view, not " << state(smalla);
}

}  // namespace
}  // namespace kalvo::app
