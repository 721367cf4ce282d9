/*
 * Drives the contest's proxy, controller and mediator on a manual clock, with the test playing the
 * server. Creating the context sends an overview request; the test answers the recorded call, and
 * the controller converts the timeline, works out phase and view state, and sends further calls
 * that are answered in the same way. User actions enter as events on the view or as calls on the
 * mediator or controller, and the outcome is read from the proxy, the recorded calls and the call
 * log. Replies are handled before answer() or fail() returns, while countdowns and timers move
 * only when the loop is advanced. Animations have to be switched before the overview is answered,
 * as they decide which voting state is shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/adapter/ILocaleBundles.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/cache/InstanceCache.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/utils/TimeUtils.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/avatarContest/KalvoFlexModuleAvatarContest.h"
#include "module/avatarContest/controller/AvatarContestController.h"
#include "module/avatarContest/controller/AvatarContestMediator.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/events/AvatarContestSubmitStyleEvent.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/loop/Random.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

// The signed-in user's profile id. Entries of other owners use other numbers, so a test can tell
// whose entry it got.
constexpr int32_t kOwnId = 7;
constexpr int32_t kRunning = 41;
constexpr int32_t kUpcoming = 42;
// 2020-01-01T00:00:00Z: a whole second.
constexpr double kWallStart = 1577836800000.0;

// "com.kalvo::RPCManager": hands out the two contest stubs, whose calls are recorded.
class RpcMember : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    // The stubs get the recorder as a weak pointer, so calls_ has to hold it for as long as they
    // may send.
    explicit RpcMember(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {
        contest_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        admin_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
    }
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    // Both stubs record into the same list; the destination of a call tells which one was used. A
    // name other than these two gives null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name == "AvatarContestService") return contest_;
        if (name == "AvatarContestAdminService") return admin_;
        return nullptr;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::shared_ptr<AvatarContestService> contest_ = std::make_shared<AvatarContestService>();
    std::shared_ptr<AvatarContestAdminService> admin_ = std::make_shared<AvatarContestAdminService>();
};

class FakeUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return kOwnId; }
    Text name() override { return Text("Owna"); }
    // Only the ADMIN privilege can be granted, and only while the flag is set. The submission test
    // flips the flag between its cases.
    bool hasPrivilege(Text privilege) override { return admin && privilege == "ADMIN"; }
    bool admin = false;
};

class Users : public testing::LambdaMediator, public IUserHost::Unbuilt {
public:
    explicit Users(std::shared_ptr<IUserData> user)
        : LambdaMediator(Text("UserHost"), {&IUserHost::desc}), user_(std::move(user)) {}
    // The same object is handed out each time, so a change the test makes to user->admin counts
    // from the next question on.
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<IUserData> user_;
};

class Profiles : public testing::LambdaMediator, public IProfileHost::Unbuilt {
public:
    Profiles() : LambdaMediator(Text("ProfileHost"), {&IProfileHost::desc}) {}
    // The name is made from the id asked for, so "Owner12" in a result proves that profile 12 was
    // looked up.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t profileId, bool, bool) override {
        auto profile = std::make_shared<BaseProfileInfo>();
        profile->setName(Text("Owner" + std::to_string(profileId)));
        return profile;
    }
};

// "Month0" .. "Month11" of "toolbar" as "Month<n>".
class MonthTexts : public ILocaleBundles {
public:
    // The key comes back as the text, so a date shows which month key was used. Months count from
    // 0: March reads "Month2".
    Text getString(const Text& bundle, const Text& key, const Value&, const Value&) override {
        return bundle == "toolbar" ? key : Text();
    }
    Value getObject(const Text&, const Text&, const Value&) override { return Value(); }
};

// A configuration reference whose object is already loaded.
class LoadedRef : public ObjectRef, public IDataLoadingReference {
public:
    explicit LoadedRef(std::shared_ptr<AvatarConfig> config) : config_(std::move(config)) {}
    // A reference made without a configuration gives a null value, which stands for a style that
    // cannot be read.
    Value getData() override { return config_ ? Value(std::static_pointer_cast<Object>(config_)) : Value::null(); }

private:
    std::shared_ptr<AvatarConfig> config_;
};

// "com.kalvo::AvatarShop": keeps each try-on as "codes name sex".
class Shop : public testing::LambdaMediator, public IShop::Unbuilt {
public:
    Shop() : LambdaMediator(Text("AvatarShop"), {&IShop::desc}) {}
    // Writes the purchase down as one line. Codes a1, a2 and b1 for Owner12 with the female sex
    // give "a1,a2,b1 Owner12 FEMALE"; a missing sex is written as a dash.
    void openShopWithDirectPurchase(std::shared_ptr<Array> skus, Text userName,
                                    std::shared_ptr<AvatarSex> otherSex) override {
        std::string codes;
        // The comma goes in only once a code has been written, so the list neither starts nor ends
        // with one.
        for (const Value& sku : skus->items()) codes += (codes.empty() ? "" : ",") + sku.asText().str();
        opened.push_back(codes + " " + userName.str() + " " + (otherSex ? otherSex->val().str() : "-"));
    }
    std::vector<std::string> opened;
};

// The repository's objects by uri; what was invalidated is recorded.
class Objects : public IInstanceCache {
public:
    Value getObject(const Text&, int32_t) override { return Value(); }
    Value getObjectByRef(const std::shared_ptr<ObjectRef>& ref, int32_t) override {
        // Counted before the look-up, so a read that finds nothing counts too. An unknown uri
        // gives an empty value.
        ++reads;
        auto found = byUri.find(ref->uri().str());
        return found == byUri.end() ? Value() : found->second;
    }
    // Only noted down: the object stays in byUri and can be read again afterwards.
    void invalidate(const std::shared_ptr<ObjectRef>& ref) override { invalidated.push_back(ref->uri().str()); }
    int32_t httpStatus() const override { return 200; }
    std::map<std::string, Value> byUri;
    std::vector<std::string> invalidated;
    int reads = 0;
};

// Only the owner is set, since the tests tell entries apart by profile id alone.
std::shared_ptr<AvatarContestEntry> entry(int32_t owner) {
    auto e = std::make_shared<AvatarContestEntry>();
    e->setProfileId(owner);
    return e;
}

// Seconds relative to the server's reply, negative for the past. {-100, -10, 500, 600} is a
// contest whose voting began 10 s ago, ends in 500 s and whose winner is presented in 600 s.
struct Times {
    double submission, votingStart, votingEnd, presentation;
};

// Builds a contest as the server sends it, with the times still in relative seconds. Turning them
// into points in time is the controller's work and part of what is tested.
std::shared_ptr<AvatarContestInfo> contest(int32_t id, Times t, bool participating = false, const char* name = "") {
    auto base = std::make_shared<AvatarContestBaseInfo>();
    base->setContestId(id);
    base->setParticipating(participating);
    auto line = std::make_shared<AvatarContestTimeLine>();
    line->setSubmissionStart(t.submission);
    line->setVotingStart(t.votingStart);
    line->setVotingEnd(t.votingEnd);
    line->setPresentationStart(t.presentation);
    auto info = std::make_shared<AvatarContestInfo>();
    info->setContestBaseInfo(base);
    info->setContestTimeLine(line);
    info->setContestName(Text(name));
    return info;
}

// The contest context as its declaration makes it (model, controller, mediator) on a manual clock,
// with recording neighbours, a plain event source as the window and contest services the test
// answers.
class AvatarContestControllerTest : public testing::CoreTest {
protected:
    AvatarContestControllerTest() {
        // The loop is installed in the runtime before any context is created, so that timers run
        // on the manual clock from the start.
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        // A zone offset of 0 makes the formatted dates and hours UTC, whatever machine runs the
        // test.
        TimeUtils::setTimeZone([](double) { return 0.0; });
        TimeUtils::setLocaleBundles(std::make_shared<MonthTexts>());
        clock->advance(300);  // the reply comes 0.3 s into a second
        // The neighbours are created here and the contest context only in start(), so its members
        // find them in place.
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<RpcMember>(rpc)});
        facade->createContext(contexts::User, Text(), {}, {std::make_shared<Users>(user)});
        facade->createContext(contexts::ProfileManager, Text(), {}, {std::make_shared<Profiles>()});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {tasks});
        facade->createContext(contexts::AvatarShop, Text(), {}, {shop});
        // The view is attached before start() hands the mediator to the context; restart() keeps
        // the same order.
        mediator->setView(view);
    }
    // Creating the context sends the first overview request. Each test calls this itself, so it
    // can first set the animation switch or swap the proxy.
    void start(const std::string& name = std::string(contexts::AvatarContest)) {
        facade->createContext(Text(name), Text(), {proxy}, {controller, mediator});
    }
    // A second contest context with members of its own, as a new opening makes.
    void restart(const std::string& name) {
        // All members are replaced, as the old ones belong to the earlier context. The recorder
        // and overviewsAnswered_ stay, so overview() passes over the requests already answered
        // there.
        proxy = std::make_shared<AvatarContestProxy>();
        controller = std::make_shared<AvatarContestController>();
        mediator = std::make_shared<AvatarContestMediator>();
        view = std::make_shared<platform::EventDispatcher>();
        mediator->setView(view);
        start(name);
    }
    // Sets the switch in both directions, so a test does not depend on how it stood before. With
    // reduced animations voting shows as VOTING, without them as VOTING_ANIMATED.
    void noAnimations(bool reduced) {
        if (reduced)
            features::enable(features::reducedAnimations);
        else
            features::disable(features::reducedAnimations);
    }

    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) out.push_back(call.operation);
        return out;
    }
    // Finds the first call of that name at or after from. If there is none the test is marked as
    // failed but goes on with index 0, so failures after "no call" may only be its consequence.
    std::size_t indexOf(const std::string& operation, std::size_t from = 0) const {
        for (std::size_t i = from; i < rpc->calls.size(); ++i)
            if (rpc->calls[i].operation == operation) return i;
        ADD_FAILURE() << "no call " << operation;
        return 0;
    }
    // Hands the result to the responder wrapped in a ResultEvent. The handlers run inside this
    // call, so a test can check the outcome on the next line. An index beyond the list throws.
    void answer(std::size_t index, Value result) {
        rpc->calls.at(index).responder->result(Value(std::make_shared<ResultEvent>(result, nullptr, nullptr)));
    }
    // The controller chooses its reaction by the code; the fault's text is only a filler.
    void fail(std::size_t index, const char* code) {
        auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(code), Text("no")), nullptr, nullptr);
        rpc->calls.at(index).responder->fault(Value(fault));
    }
    // Answers the oldest overview request not yet answered, which is not necessarily the newest.
    // Either contest may be null.
    void overview(std::shared_ptr<AvatarContestInfo> current, std::shared_ptr<AvatarContestInfo> upcoming = nullptr) {
        auto reply = std::make_shared<AvatarStyleContestsOverview>();
        reply->setCurrentContestInfo(std::move(current));
        reply->setUpcomingContestInfo(std::move(upcoming));
        answer(indexOf("getContestsOverview", overviewsAnswered_), Value(std::static_pointer_cast<Object>(reply)));
        // The search starts from the same place as above and so finds the same call again, even if
        // answering it has added others. If that was call 0, the next search begins at 1.
        overviewsAnswered_ = indexOf("getContestsOverview", overviewsAnswered_) + 1;
    }
    // An owner of 0 sends a null entry in that place.
    void pair(std::size_t index, int32_t first, int32_t second) {
        auto reply = std::make_shared<AvatarContestInitialVoteEntries>();
        reply->setFirstEntry(first ? entry(first) : nullptr);
        reply->setSecondEntry(second ? entry(second) : nullptr);
        answer(index, Value(std::static_pointer_cast<Object>(reply)));
    }
    // The vote queue as owner ids, 0 for an empty item.
    std::vector<int32_t> queue() const {
        std::vector<int32_t> out;
        // No list at all gives an empty vector, whereas a list of two empty items gives {0, 0}.
        if (!proxy->avatarsToVote()) return out;
        for (const Value& v : proxy->avatarsToVote()->items()) {
            auto e = v.as<AvatarContestEntry>();
            out.push_back(e ? e->profileId() : 0);
        }
        return out;
    }
    std::string state() const { return proxy->currentState().isNull() ? "<null>" : proxy->currentState().str(); }
    // The moment a reply's relative times are counted from: now, rounded up to a whole second. At
    // 0.3 s into a second it lies 0.7 s ahead; on a whole second it is the present moment.
    double base() const { return std::ceil(clock->wallTimeMs() / 1000) * 1000; }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kWallStart);
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<FakeUser> user = std::make_shared<FakeUser>();
    std::shared_ptr<testing::RecordingMember<IUserTaskManager>> tasks =
        std::make_shared<testing::RecordingMember<IUserTaskManager>>("UserTaskManager", log);
    std::shared_ptr<Shop> shop = std::make_shared<Shop>();
    std::shared_ptr<platform::EventDispatcher> view = std::make_shared<platform::EventDispatcher>();
    std::shared_ptr<AvatarContestProxy> proxy = std::make_shared<AvatarContestProxy>();
    std::shared_ptr<AvatarContestController> controller = std::make_shared<AvatarContestController>();
    std::shared_ptr<AvatarContestMediator> mediator = std::make_shared<AvatarContestMediator>();

private:
    // Index just after the last overview request answered; overview() starts its search there.
    std::size_t overviewsAnswered_ = 0;
};

TEST_F(AvatarContestControllerTest, TheModuleEntryListsItsMembersAndBundle) {
    KalvoFlexModuleAvatarContest module;
    EXPECT_EQ(module.getClassList().size(), 3u);
    EXPECT_EQ(module.getResourceBundleDependencies(), std::vector<Text>{Text("avatarContest")});
    EXPECT_EQ(module.getRevision().str(), "0");
    EXPECT_EQ(AvatarContestProxy::classInfoStatic().qualifiedName(), "com.kalvo.avatarContest::AvatarContestProxy");
}

TEST_F(AvatarContestControllerTest, TimelinesAreConvertedOnceAgainstTheReplyRoundedUpAndGiveThePhase) {
    noAnimations(true);
    struct Case {
        const char* name;
        bool running;
        Times times;
        const char* phase;
        const char* state;
    };
    // The third column is the phase, the last the state worked out from it, with nullptr where the
    // phase alone gives none. A running contest whose entries are still to come counts as waiting
    // for the winner. A presentation time of 0 counts as reached, although the base it is added to
    // lies 0.7 s ahead of the clock.
    const Case cases[] = {
        {"taking entries", true, {-10, 50, 100, 200}, AvatarContestPhase::SUBMISSION, nullptr},
        {"voting", true, {-100, -10, 100, 200}, AvatarContestPhase::VOTING, AvatarContestStates::VOTING},
        {"voting closed",
         true,
         {-100, -50, -10, 100},
         AvatarContestPhase::WAIT_FOR_WINNER,
         AvatarContestStates::WAIT_FOR_WINNER},
        {"entries still to come",
         true,
         {10, 50, 100, 200},
         AvatarContestPhase::WAIT_FOR_WINNER,
         AvatarContestStates::WAIT_FOR_WINNER},
        {"presented",
         true,
         {-100, -50, -20, 0},
         AvatarContestPhase::PRESENTATION,
         AvatarContestStates::WINNER_ANNOUNCED},
        {"only an upcoming one",
         false,
         {10, 50, 100, 200},
         AvatarContestPhase::NO_ACTUAL_CONTEST,
         AvatarContestStates::NO_ACTUAL_CONTEST},
        {"none", false, {0, 0, 0, 0}, AvatarContestPhase::NO_CONTESTS, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh proxy for each case keeps the contests and state of the case before out of the
        // comparison.
        auto fresh = std::make_shared<AvatarContestProxy>();
        controller->setProxy(fresh);
        proxy = fresh;
        // Only the first case creates the context. In the later ones the request to answer is
        // expected as the newest recorded call, hence the search from size() - 1.
        if (rpc->calls.empty()) start();
        const std::size_t asked = indexOf("getContestsOverview", rpc->calls.size() - 1);
        // Taken before the answer; the clock stands still in this test, so the controller rounds
        // to the same base.
        const double replyBase = base();
        auto running = contest(kRunning, c.times);
        auto reply = std::make_shared<AvatarStyleContestsOverview>();
        if (c.running) reply->setCurrentContestInfo(running);
        // The case without contests also has running set to false, so the phase decides whether an
        // upcoming one is sent. Wrapping it in a string compares the characters, not the pointers.
        if (!c.running && c.phase == std::string(AvatarContestPhase::NO_ACTUAL_CONTEST))
            reply->setUpcomingContestInfo(contest(kUpcoming, c.times));
        answer(asked, Value(std::static_pointer_cast<Object>(reply)));
        EXPECT_EQ(proxy->currentPhase(), c.phase);
        EXPECT_EQ(proxy->calculatedState().isNull() ? "<null>" : proxy->calculatedState().str(),
                  c.state ? c.state : "<null>");
        EXPECT_TRUE(controller->isInitialized());
        const auto& shown = c.running ? proxy->actualContestInfo() : proxy->upcomingContestInfo();
        // Without any contest there is no timeline to compare.
        if (!shown) continue;
        // A new timeline in ms since 1970; the wire record's own is left as it came.
        EXPECT_EQ(shown->contestTimeLine()->votingStart(), replyBase + c.times.votingStart * 1000);
        EXPECT_EQ(shown->contestTimeLine()->presentationStart(), replyBase + c.times.presentation * 1000);
        if (!c.running) continue;
        EXPECT_NE(shown->contestTimeLine(), running->contestTimeLine());
        EXPECT_EQ(running->contestTimeLine()->votingStart(), c.times.votingStart);
        // Unlike the timeline, the base info is the very object of the reply, so a change to it,
        // such as to the participation, is seen through both.
        EXPECT_EQ(shown->contestBaseInfo(), running->contestBaseInfo());
    }
}

TEST_F(AvatarContestControllerTest, AnUpcomingSubmissionStartOf90ShowsTheUpcomingContest90SecondsFromTheBase) {
    start();
    const double replyBase = base();  // 0.3 s into the second: the base is 0.7 s ahead
    // With the reply at 0.3 s the base is at 1.0 s, so a start of 90 falls at 91.0 s, which is
    // 90.7 s from now.
    overview(nullptr, contest(kUpcoming, {90, 200, 300, 400}));
    EXPECT_FALSE(proxy->upcomingContestVisible());
    // 700 ms to the base plus 90000 ms, less 1: the loop moves 90699 ms and stops a millisecond
    // short of the start.
    loop->advance(static_cast<int64_t>(replyBase + 90000 - clock->wallTimeMs()) - 1);
    EXPECT_FALSE(proxy->upcomingContestVisible());
    loop->advance(1);
    EXPECT_TRUE(proxy->upcomingContestVisible());

    // An upcoming contest already taking entries shows at once.
    controller->getContestsOverview();
    // Asking again hides the upcoming contest at once, before any reply has come.
    EXPECT_FALSE(proxy->upcomingContestVisible());
    overview(nullptr, contest(kUpcoming, {-5, 200, 300, 400}));
    EXPECT_TRUE(proxy->upcomingContestVisible());
}

TEST_F(AvatarContestControllerTest, VotingWithAnimationsShowsTheAnimatedStateOnceAFreshPairHasArrived) {
    noAnimations(false);
    start();
    overview(contest(kRunning, {-100, -10, 3725, 4000}));
    // Voting needs entries to show, so the overview is followed by a request for a pair. Its first
    // argument is the contest and its second a wanted owner, with -1 for nobody in particular.
    const std::size_t asked = indexOf("getInitialVoteEntries");
    EXPECT_EQ(platform::toInt32(rpc->calls[asked].args.at(0)), kRunning);
    EXPECT_EQ(platform::toInt32(rpc->calls[asked].args.at(1)), -1);
    EXPECT_TRUE(mediator->loadingShown());
    // Until the pair arrives the wanted state waits in nextViewState, with the overlay over a view
    // that has no state yet.
    EXPECT_EQ(state(), "<null>");
    EXPECT_EQ(controller->nextViewState(), AvatarContestStates::VOTING_ANIMATED);

    pair(asked, 11, 12);
    EXPECT_EQ(state(), AvatarContestStates::VOTING_ANIMATED);
    // The second entry of the reply goes to the front of the list and the first one to the back,
    // so 11 and 12 give {12, 11}.
    EXPECT_EQ(queue(), (std::vector<int32_t>{12, 11}));
    EXPECT_FALSE(mediator->loadingShown());
    EXPECT_TRUE(controller->nextViewState().isNull());
    ASSERT_TRUE(controller->countdownRunning());

    // The countdown to the end of voting: 3725 s less the 0.3 s into the second.
    loop->advance(1000);
    // The countdown starts with 3725 ticks and the first leaves 3724, which is 3600 + 2 * 60 + 4.
    // Hours are written without padding, minutes and seconds with two digits.
    EXPECT_EQ(proxy->timeLeft(), (std::vector<Text>{Text("1"), Text("02"), Text("04")}));
}

TEST_F(AvatarContestControllerTest, StatisticsAskedForBeforeTheOverviewShowAfterItWithRepliesInEitherOrder) {
    for (bool statisticsFirst : {false, true}) {
        SCOPED_TRACE(statisticsFirst ? "statistics first" : "details first");
        // The second round opens another context under a name of its own, as the first one still
        // exists.
        restart(statisticsFirst ? "com.kalvo::AvatarContest2" : std::string(contexts::AvatarContest));
        mediator->openAvatarContestStatisticsDialog();
        // With no contest known yet the wish can only be stored; it is carried out when the
        // overview arrives.
        EXPECT_EQ(controller->initState(), AvatarContestStates::MY_STATISTICS);
        // Calls from here on belong to this round. Without the mark, the second round would find
        // the first round's calls again.
        const std::size_t mark = rpc->calls.size();
        overview(contest(kRunning, {-100, -10, 500, 600}, true));
        // Carrying out the stored state clears it, so it cannot apply to a later overview too.
        EXPECT_TRUE(controller->initState().isNull());
        const std::size_t details = indexOf("getContestDetails", mark);
        const std::size_t statistics = indexOf("getEntryStatistics", mark);
        // Both calls have to be answered before the view changes; the set holds those still
        // awaited.
        EXPECT_EQ(controller->serviceCallsToNextStateChange().size(), 2u);
        EXPECT_TRUE(proxy->isShowingStatistics());

        auto detailsReply = std::make_shared<AvatarContestDetails>();
        detailsReply->setContestDescription(Text("Summer"));
        detailsReply->setOwnEntry(entry(kOwnId));
        auto stats = std::make_shared<AvatarContestEntryStatistics>();
        stats->setCurrentDayRank(3);
        if (statisticsFirst) {
            answer(statistics, Value(std::static_pointer_cast<Object>(stats)));
            // The first reply alone must not change the view, whichever of the two it is.
            EXPECT_NE(state(), AvatarContestStates::MY_ENTRY);
            answer(details, Value(std::static_pointer_cast<Object>(detailsReply)));
        } else {
            answer(details, Value(std::static_pointer_cast<Object>(detailsReply)));
            EXPECT_NE(state(), AvatarContestStates::MY_ENTRY);
            answer(statistics, Value(std::static_pointer_cast<Object>(stats)));
        }
        // There is no separate view for the statistics here: the wish for MY_STATISTICS ends in
        // MY_ENTRY with the proxy's statistics flag set.
        EXPECT_EQ(state(), AvatarContestStates::MY_ENTRY);
        EXPECT_TRUE(proxy->isShowingStatistics());
        EXPECT_FALSE(mediator->loadingShown());
        EXPECT_EQ(proxy->actualContestInfo()->contestDescription(), "Summer");
        EXPECT_EQ(proxy->actualContestInfo()->statistics(), stats);
        EXPECT_TRUE(proxy->actualContestInfo()->hasReceivedDetails);
        // A later overview goes by the phase: the stored state applied once.
        controller->getContestsOverview();
        overview(contest(kRunning, {-100, -10, 500, 600}, true));
        EXPECT_NE(controller->nextViewState(), AvatarContestStates::MY_STATISTICS);
    }
}

TEST_F(AvatarContestControllerTest, APastContestsRequestMeanwhileAppliesAtOnceAndTheLateRepliesOnlyFillTheModel) {
    start();
    overview(contest(kRunning, {-100, -10, 500, 600}, true));
    mediator->openAvatarContestStatisticsDialog();
    const std::size_t details = indexOf("getContestDetails");
    const std::size_t statistics = indexOf("getEntryStatistics");
    // The past contests need neither of the awaited replies, so the state changes at once and
    // takes the place of the one still waiting.
    view->dispatchEvent(std::make_shared<AvatarContestUIEvent>(Text(AvatarContestUIEvent::SHOW_PAST_CONTESTS)));
    EXPECT_EQ(state(), AvatarContestStates::PAST_CONTEST);
    answer(details, Value(std::static_pointer_cast<Object>(std::make_shared<AvatarContestDetails>())));
    answer(statistics, Value(std::static_pointer_cast<Object>(std::make_shared<AvatarContestEntryStatistics>())));
    // The late replies must not bring back the statistics view the user has left, yet what they
    // carry is still stored, as the next checks show.
    EXPECT_EQ(state(), AvatarContestStates::PAST_CONTEST);
    EXPECT_TRUE(proxy->actualContestInfo()->hasReceivedDetails);
    EXPECT_TRUE(proxy->actualContestInfo()->statistics());
}

TEST_F(AvatarContestControllerTest, AFaultOfAnAwaitedCallHidesTheOverlayAndShowsTheError) {
    start();
    overview(contest(kRunning, {-100, -10, 500, 600}, true), contest(kUpcoming, {-5, 200, 300, 400}));
    for (const char* operation : {"getContestDetails", "getEntryStatistics"}) {
        SCOPED_TRACE(operation);
        // Details and statistics already in the model need not be fetched again. They are cleared
        // so that each round sends both calls, which the searches from before rely on.
        proxy->actualContestInfo()->hasReceivedDetails = false;
        proxy->actualContestInfo()->setStatistics(nullptr);
        const std::size_t before = rpc->calls.size();
        mediator->openAvatarContestStatisticsDialog();
        EXPECT_TRUE(mediator->loadingShown());
        fail(indexOf(operation, before), "Server.Error");
        EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
        EXPECT_FALSE(mediator->loadingShown());
        // The state that was waited for is dropped with the fault; otherwise the other reply could
        // still bring it up.
        EXPECT_TRUE(controller->nextViewState().isNull());
        // The other reply completes nothing.
        const char* other = std::string(operation) == "getContestDetails" ? "getEntryStatistics" : "getContestDetails";
        answer(indexOf(other, before),
               Value(std::static_pointer_cast<Object>(std::make_shared<AvatarContestDetails>())));
        EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
    }
    // The winner's result awaited by a switch, likewise.
    proxy->setActualContestWinnerEntry(nullptr);
    const std::size_t before = rpc->calls.size();
    // The model holds no winner entry now, so the switch has to fetch the result before it can
    // show the winner.
    controller->changeViewState(Text(AvatarContestStates::WINNER_ANNOUNCED));
    fail(indexOf("getContestResult", before), "Server.Error");
    EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
    EXPECT_FALSE(mediator->loadingShown());
}

TEST_F(AvatarContestControllerTest, TheVoteQueueFollowsEachResult) {
    noAnimations(true);
    start();
    overview(contest(kRunning, {-100, -10, 500, 600}));
    pair(indexOf("getInitialVoteEntries"), 11, 12);
    ASSERT_EQ(queue(), (std::vector<int32_t>{12, 11}));

    // One vote and what must follow from it. An owner of -1 as nextIdToVote means nobody is left,
    // and refetch says whether a new pair is requested after the vote.
    struct Step {
        const char* name;
        int32_t nextIdToVote;
        int32_t nextUpcoming;  // 0: none
        std::vector<int32_t> queue;
        bool refetch;
        const char* state;
    };
    // From {12, 11} the vote on 11 drops it, 12 moves back and 13 comes in front: {13, 12}. After
    // the vote on 12 the next should be 13, but the server says 99, so a new pair is fetched. The
    // vote on 13 then leaves {0, 14}: -1 is no mismatch, and 14 can still be voted on. After 14
    // both items are empty and the state changes.
    const Step steps[] = {
        {"in step", 12, 13, {13, 12}, false, AvatarContestStates::VOTING},
        {"out of step", 99, 14, {14, 13}, true, AvatarContestStates::VOTING},
        {"last entry", -1, 0, {0, 14}, false, AvatarContestStates::VOTING},
        {"none left", -1, 0, {0, 0}, false, AvatarContestStates::NO_USERS_TO_VOTE},
    };
    int triggers = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Item 1 is the entry being voted on; item 0 is the one that follows it.
        auto shown = proxy->avatarsToVote()->getItemAt(1).as<AvatarContestEntry>();
        ASSERT_TRUE(shown);
        view->dispatchEvent(std::make_shared<AvatarContestVoteEvent>(Text(AvatarContestVoteEvent::VOTE), shown, true));
        // Taken right after the event, when the vote is the newest call. A call beyond this index
        // can then only come from the answer.
        const std::size_t voted = rpc->calls.size() - 1;
        ASSERT_EQ(rpc->calls[voted].operation, "vote");
        EXPECT_EQ(platform::toInt32(rpc->calls[voted].args.at(1)), shown->profileId());
        // The button is locked while the vote is on its way, so one entry cannot be voted on
        // twice; the result unlocks it.
        EXPECT_FALSE(proxy->voteButtonEnabled());
        auto result = std::make_shared<AvatarContestVoteResult>();
        result->setNextIdToVote(s.nextIdToVote);
        result->setNextUpcomingEntry(s.nextUpcoming ? entry(s.nextUpcoming) : nullptr);
        auto votes = std::make_shared<Votes>();
        votes->setPositive(5);
        result->setVoteResult(votes);
        answer(voted, Value(std::static_pointer_cast<Object>(result)));
        EXPECT_EQ(queue(), s.queue);
        EXPECT_EQ(rpc->calls.size() > voted + 1, s.refetch);
        EXPECT_TRUE(proxy->voteButtonEnabled());
        EXPECT_EQ(state(), s.state);
        EXPECT_EQ(mediator->lastVoteResults(), votes);
        // Each vote completes the task once, so the count grows by exactly one per step.
        EXPECT_EQ(log->count("taskCompleted"), static_cast<std::size_t>(++triggers));
        if (s.refetch) {
            EXPECT_EQ(rpc->calls.back().operation, "getInitialVoteEntries");
            pair(rpc->calls.size() - 1, 13, 14);  // the server's pair replaces the queue
            EXPECT_EQ(queue(), (std::vector<int32_t>{14, 13}));
        }
    }
    EXPECT_EQ(log->of("taskCompleted").front(), "taskCompleted triggerStyleVote");
}

TEST_F(AvatarContestControllerTest, VoteFaultsReEnableVotingAndVotingClosedGoesByTheTicksLeft) {
    noAnimations(true);
    start();
    struct Case {
        const char* code;
        int64_t ticksLeft;
        const char* state;
        bool overview;
    };
    // The same code leads two ways. With 3 ticks left the voting is taken as over and the wait for
    // the winner begins; with 60 left the clocks evidently disagree, so the state stays and a new
    // overview is requested. Another code shows the error.
    const Case cases[] = {
        {"IllegalArgument.VotingNotActive", 3, AvatarContestStates::WAIT_FOR_WINNER, false},
        {"IllegalArgument.VotingNotActive", 60, AvatarContestStates::VOTING, true},
        {"Server.Error", 60, AvatarContestStates::GENERIC_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.ticksLeft));
        controller->getContestsOverview();
        // 0.3 s into the second: the end comes 0.2 s after the last whole tick.
        overview(contest(kRunning, {-100, -10, static_cast<double>(c.ticksLeft) - 0.5, 900}));
        pair(rpc->calls.size() - 1, 11, 12);
        ASSERT_EQ(state(), AvatarContestStates::VOTING);
        // With 3 ticks wanted, voting ends 2.5 s after the base, which is 3.2 s from now and holds
        // three whole ticks.
        ASSERT_EQ(controller->remainingTicks(), c.ticksLeft);
        controller->vote(11, false);
        // Taken after the vote was sent, so the vote is call before - 1 and a call from before on
        // is the fault's doing.
        const std::size_t before = rpc->calls.size();
        fail(before - 1, c.code);
        EXPECT_TRUE(proxy->voteButtonEnabled());
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(rpc->calls.size() > before && rpc->calls.back().operation == "getContestsOverview", c.overview);
        if (c.state == std::string(AvatarContestStates::WAIT_FOR_WINNER)) {
            EXPECT_FALSE(controller->countdownRunning());
        }
        // The next round answers the newest call as its request for a pair. With the old entries
        // gone, voting has to ask for one again.
        proxy->setAvatarsToVote(nullptr);
        // The fault has sent an overview request of its own; one more answer makes up for it.
        if (c.overview) overview(contest(kRunning, {-100, -10, 60, 900}));
    }
}

TEST_F(AvatarContestControllerTest, EntriesRunOutOrFailIntoTheirStates) {
    noAnimations(true);
    start();
    overview(contest(kRunning, {-100, -10, 500, 600}));
    // This code is no failure to the user: it means there is nobody left to vote on and has a
    // state of its own.
    fail(indexOf("getInitialVoteEntries"), "IllegalArgument.NoEntriesToVote");
    EXPECT_EQ(state(), AvatarContestStates::NO_USERS_TO_VOTE);
    EXPECT_FALSE(mediator->loadingShown());
    // Asks for a pair again, so the call to fail is the newest one.
    controller->resetStylesToVote();
    fail(rpc->calls.size() - 1, "Server.Error");
    EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
}

TEST_F(AvatarContestControllerTest, TheCountdownWritesHoursMinutesAndSecondsAndEndsOnTheNextPhase) {
    start();
    // Voting ends 3726 s after the reply's second: 3726.7 s from the reply, 3726 ticks.
    overview(contest(kRunning, {-100, -10, 3726, 9000}));
    ASSERT_EQ(controller->remainingTicks(), 3726);
    // The text is written by the ticks, so it stays empty until the first whole second has passed.
    EXPECT_TRUE(proxy->timeLeft().empty());
    loop->advance(1000);
    EXPECT_EQ(proxy->timeLeft(), (std::vector<Text>{Text("1"), Text("02"), Text("05")}));
    // After the first tick 3725 were left; 3724 more leave a single second.
    loop->advance(3724000);
    EXPECT_EQ(proxy->timeLeft(), (std::vector<Text>{Text("0"), Text("00"), Text("01")}));
    // The last tick comes 3726 s after the reply, 0.7 s before the converted end of voting.
    // Rounded up to a whole second, the clock has reached that end, so the phase can move on.
    loop->advance(1000);
    // The end works the phase out anew: the wait for the winner, with its own countdown.
    EXPECT_EQ(proxy->currentPhase(), AvatarContestPhase::WAIT_FOR_WINNER);
    EXPECT_TRUE(controller->countdownRunning());
}

TEST_F(AvatarContestControllerTest, TheWinnerPrefetchTickIsDrawnOnceAndFiresOnlyOnAWholeTick) {
    struct Case {
        const char* name;
        double wait;  // seconds from now to the presentation
        bool participant;
    };
    // A tick drawn beyond the last whole tick, or 0, never fires: the first tick counts 1.
    const Case cases[] = {
        {"a participant", 1000.5, true}, {"over ten minutes", 1000.5, false}, {"under ten minutes", 400.5, false}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t seed = 77;
        loop->random().reseed(seed);
        // A second generator with the same seed foretells the controller's draw. This only holds
        // while the controller draws once from the loop's generator after the reseeding.
        platform::Random same(seed);
        controller->getContestsOverview();
        // The presentation c.wait seconds after the present moment, whatever the second.
        const double now = clock->wallTimeMs();
        // Contest times count from the base, so the way to it is taken off: at 0.3 s into a
        // second, a wait of 1000.5 s is sent as 999.8.
        const double presentation = (now + c.wait * 1000 - base()) / 1000;
        overview(contest(kRunning, {-300, -200, -100, presentation}, c.participant));
        ASSERT_EQ(proxy->currentPhase(), AvatarContestPhase::WAIT_FOR_WINNER);
        if (c.participant) {
            // NaN means that no prefetch is planned. A participant gets none, so nothing is drawn.
            EXPECT_TRUE(std::isnan(controller->loadWinnerCount()));
            continue;
        }
        const double length = controller->timeLeftToNextPhase();
        // The length went through milliseconds since 1970 and back, so it is compared with a
        // tolerance.
        ASSERT_NEAR(length, c.wait, 1e-6);
        const double r = std::floor(length * same.next() + 0.5);
        // Waits over 600 s add 300 to the draw, and the sum is capped at the length. With 1000.5
        // s, a draw of 0.5 gives 500 + 300 = 800, while 0.9 gives 1200, capped to 1000.5. With
        // 400.5 s, 0.5 gives 200.
        const double expected = std::min(r + (length > 600 ? 300 : 0), length);
        EXPECT_EQ(controller->loadWinnerCount(), expected);
        const std::size_t before = rpc->calls.size();
        // Ticks are whole numbers counted from 1, so neither a capped value such as 1000.5 nor a
        // draw of 0 is ever met.
        const bool fires = expected == std::floor(expected) && expected >= 1;
        if (fires) {
            // Stops one millisecond before the drawn tick to show that the call does not go out
            // early.
            loop->advance(static_cast<int64_t>(expected) * 1000 - 1);
            EXPECT_EQ(rpc->calls.size(), before);
            loop->advance(1);
            ASSERT_EQ(rpc->calls.size(), before + 1);
            EXPECT_EQ(rpc->calls.back().operation, "getContestResult");
            // Cleared once it has fired, so later ticks do not fetch the result again.
            EXPECT_TRUE(std::isnan(controller->loadWinnerCount()));
        }
    }
}

TEST_F(AvatarContestControllerTest, APushedResultStopsTheCountdownShowsTheWinnerAndCountsToTheUpcomingVoting) {
    start();
    overview(contest(kRunning, {-300, -200, -100, 50}, true), contest(kUpcoming, {-10, 7200, 9000, 9500}));
    ASSERT_EQ(proxy->currentState(), AvatarContestStates::WAIT_FOR_WINNER);
    auto result = std::make_shared<ContestResult>();
    result->setContestId(kRunning);
    result->setContestWinnerStyle(entry(12));
    // The result comes in unasked while 50 s of waiting are left, so it has to end the wait by
    // itself.
    controller->setContestResult(result);
    EXPECT_EQ(state(), AvatarContestStates::WINNER_ANNOUNCED);
    EXPECT_EQ(proxy->actualContestWinnerEntry()->profileId(), 12);
    EXPECT_EQ(proxy->extendedPastContestResultData()->contestId(), kRunning);
    // Results are kept under a text key that contains the contest's id, here 41.
    EXPECT_EQ(controller->receivedWinnerDataDictionary().count("contestID:41"), 1u);
    // The presentation is moved to the present moment, so the timeline agrees with the winner
    // already being shown.
    EXPECT_EQ(proxy->actualContestInfo()->contestTimeLine()->presentationStart(), clock->wallTimeMs());
    // Seconds to the upcoming voting start, rounded up.
    EXPECT_EQ(controller->remainingTicks(),
              static_cast<int64_t>(std::ceil(
                  (proxy->upcomingContestInfo()->contestTimeLine()->votingStart() - clock->wallTimeMs()) / 1000)));
    EXPECT_FALSE(mediator->loadingShown());
}

TEST_F(AvatarContestControllerTest, ASubmissionGoesToTheServiceItsSenderMayUseAndFillsTheConfirmation) {
    // 7 March 2020, 18:05 and 9:00 UTC (the pinned zone).
    // Half a minute past, so the converted time is clear of the minute's edge.
    const double march7 = 1583539200000.0 + 30000;
    struct Case {
        const char* name;
        bool admin;
        int32_t additional;
        const char* baseUri;
        double votingAt;
        const char* service;
        bool mobile;
        const char* time;
    };
    // The admin service is used only when both hold: the sender is an admin and the additional
    // number is not 0. The mobile flag follows from the style's uri, and the hour is written
    // without padding, so nine o'clock reads "9:00".
    const Case cases[] = {
        {"admin with 4", true, 4, "s3:/a/b", march7 + (18 * 60 + 5) * 60000.0, "testSubmitContestEntry", false,
         "18:05"},
        {"admin with 0", true, 0, "s3:/a/Mobile", march7 + 9 * 3600000.0, "submitContestEntry", true, "9:00"},
        {"user with 4", false, 4, "s3:/a/b", march7 + 9 * 3600000.0, "submitContestEntry", false, "9:00"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->admin = c.admin;
        controller->getContestsOverview();
        // The cases name a fixed moment, while a contest takes seconds from the base, so the
        // moment is converted back here.
        const double votingIn = (c.votingAt - base()) / 1000;
        overview(nullptr, contest(kUpcoming, {-5, votingIn, votingIn + 100, votingIn + 200}, false, "Beach"));
        auto style = std::make_shared<AvatarStyle>();
        style->setName(Text("Mine"));
        style->setAvatarBaseUri(Text(c.baseUri));
        auto config = std::make_shared<AvatarConfig>();
        auto preview = std::make_shared<ByteArray>();
        auto request = std::make_shared<AvatarContestSubmitStyleEvent>(
            Text(AvatarContestSubmitStyleEvent::SUBMIT_STYLE), std::make_shared<LoadedRef>(config), style, preview,
            c.additional, true);
        view->dispatchEvent(request);
        EXPECT_TRUE(mediator->loadingShown());
        // A reference into the list of calls, so it may be used only until another call is
        // recorded. Its uses all stand before the answer below.
        const auto& call = rpc->calls.back();
        ASSERT_EQ(call.operation, c.service);
        EXPECT_EQ(call.destination, c.admin && c.additional ? "AvatarContestAdminService" : "AvatarContestService");
        EXPECT_EQ(platform::toInt32(call.args.at(0)), kUpcoming);
        // The submission is the last argument for both services. The admin call has the additional
        // number before it, so a fixed index would not fit both.
        auto submission = call.args.back().as<AvatarContestEntrySubmission>();
        ASSERT_TRUE(submission);
        if (c.admin && c.additional) {
            EXPECT_EQ(platform::toInt32(call.args.at(1)), 4);
        }
        EXPECT_EQ(submission->avatarConfig(), config);
        EXPECT_EQ(submission->preview(), preview);
        EXPECT_EQ(submission->styleName(), "Mine");
        EXPECT_EQ(submission->isMobileStyle(), c.mobile);

        const std::size_t tasksBefore = log->count("taskCompleted");
        // The server answers with the stored entry, which becomes the user's own entry in the
        // upcoming contest and marks the user as participating.
        answer(rpc->calls.size() - 1, Value(std::static_pointer_cast<Object>(entry(kOwnId))));
        EXPECT_FALSE(mediator->loadingShown());
        EXPECT_EQ(state(), AvatarContestStates::STYLE_ADDED_CONFIRMATION);
        EXPECT_EQ(proxy->upcomingContestInfo()->ownEntry()->profileId(), kOwnId);
        EXPECT_TRUE(proxy->upcomingContestInfo()->participating());
        // The confirmation gets the contest's name and the day and time its voting starts.
        EXPECT_EQ(proxy->contestOfSubmissionData(),
                  (std::vector<Text>{Text("Beach"), Text("7 Month2 2020"), Text(c.time)}));
        EXPECT_EQ(log->count("taskCompleted"), tasksBefore + 1);
        EXPECT_EQ(log->of("taskCompleted").back(), "taskCompleted triggerStyleSubmission");
    }
}

TEST_F(AvatarContestControllerTest, ASubmissionFaultOrAnUnreadableStyleHidesTheOverlayAndShowsTheError) {
    start();
    overview(nullptr, contest(kUpcoming, {-5, 200, 300, 400}));
    auto style = std::make_shared<AvatarStyle>();
    auto request = std::make_shared<AvatarContestSubmitStyleEvent>(
        Text("submitStyle"), std::make_shared<LoadedRef>(nullptr), style, nullptr);
    controller->submitStyleEntry(request);
    EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
    EXPECT_FALSE(mediator->loadingShown());
    // The overview request is still the only call: a style that cannot be read is never sent.
    EXPECT_EQ(rpc->calls.size(), 1u);

    // The same request is used again, now with a configuration that can be read.
    request->objRef = std::make_shared<LoadedRef>(std::make_shared<AvatarConfig>());
    controller->submitStyleEntry(request);
    // The error state still stands from the first half. Moving to another state makes the check
    // after the fault prove that the fault itself brought the error back.
    controller->changeViewState(Text(AvatarContestStates::TERMS_AND_CONDITIONS));
    ASSERT_EQ(rpc->calls.back().operation, "submitContestEntry");
    fail(rpc->calls.size() - 1, "Server.Error");
    EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
    EXPECT_FALSE(mediator->loadingShown());
}

TEST_F(AvatarContestControllerTest, WithdrawingTheEntryClearsItAndShowsTheEntryView) {
    start();
    overview(nullptr, contest(kUpcoming, {-5, 200, 300, 400}, true));
    // The model is filled by hand as if the details had arrived, so no fetch of them gets in
    // between.
    proxy->upcomingContestInfo()->setOwnEntry(entry(kOwnId));
    proxy->upcomingContestInfo()->hasReceivedDetails = true;
    // The first event only brings up the question; the second one, sent by the confirmation, makes
    // the call.
    view->dispatchEvent(std::make_shared<platform::Event>(Text("removeStyle")));
    EXPECT_EQ(state(), AvatarContestStates::DELETE_STYLE_CONFIRMATION);
    view->dispatchEvent(std::make_shared<platform::Event>(Text("deleteStyleConfirmed")));
    ASSERT_EQ(rpc->calls.back().operation, "removeContestEntry");
    // The service has nothing to return here, so a null result still counts as success.
    answer(rpc->calls.size() - 1, Value::null());
    EXPECT_EQ(state(), AvatarContestStates::MY_ENTRY);
    EXPECT_FALSE(proxy->upcomingContestInfo()->participating());
    EXPECT_FALSE(proxy->upcomingContestInfo()->ownEntry());
}

TEST_F(AvatarContestControllerTest, TopStylesFetchTheResultThenTheWinnersAndAreCachedPerContest) {
    start();
    overview(nullptr, contest(kUpcoming, {-5, 200, 300, 400}));
    // The winner is 100 plus the contest id, so 105 shows that the result of contest 5 was stored.
    auto resultOf = [](int32_t id) {
        auto r = std::make_shared<ContestResult>();
        r->setContestId(id);
        r->setContestWinner(100 + id);
        return Value(std::static_pointer_cast<Object>(r));
    };
    // Two winners with consecutive ids, so the first owner tells which contest's reply was used:
    // 50 or 60.
    auto winners = [](int32_t first) {
        return Value(std::make_shared<Array>(ValueList{Value(std::static_pointer_cast<Object>(entry(first))),
                                                       Value(std::static_pointer_cast<Object>(entry(first + 1)))}));
    };
    mediator->openTopTwelveOfContest(5);
    // The view changes before any reply has come; the styles are filled in later.
    EXPECT_EQ(state(), AvatarContestStates::TOP_STYLES);
    ASSERT_EQ(ops().back(), "getContestResult");
    answer(rpc->calls.size() - 1, resultOf(5));
    ASSERT_EQ(ops().back(), "getContestWinners");
    const std::size_t winnersOf5 = rpc->calls.size() - 1;
    // The id of the contest last asked for. Winners that arrive for another contest are recognised
    // by it.
    EXPECT_EQ(controller->contestIdCurrentlyRequestingWinnersFor(), 5);
    EXPECT_EQ(proxy->pastContestResult()->contestWinner(), 105);

    // Another contest asked for before the first one's winners arrive: the first reply is dropped.
    auto chosen = std::make_shared<ExtendedPastContestResult>();
    chosen->setContestId(6);
    view->dispatchEvent(std::make_shared<AvatarContestShowWinnersOfContestEvent>(
        Text(AvatarContestShowWinnersOfContestEvent::SHOW_WINNERS_OF_CONTEST), chosen));
    answer(rpc->calls.size() - 1, resultOf(6));
    const std::size_t winnersOf6 = rpc->calls.size() - 1;
    // Contest 6 has been requested meanwhile, so the winners of 5 must not be shown under it;
    // nothing is stored.
    answer(winnersOf5, winners(50));
    EXPECT_FALSE(proxy->extendedPastContestResultData());
    answer(winnersOf6, winners(60));
    ASSERT_TRUE(proxy->extendedPastContestResultData());
    EXPECT_EQ(proxy->extendedPastContestResultData()->contestId(), 6);
    ASSERT_TRUE(proxy->extendedPastContestResultData()->topStyles);
    EXPECT_EQ(proxy->extendedPastContestResultData()->topStyles->size(), 2u);
    EXPECT_EQ(proxy->extendedPastContestResultData()->topStyles->front()->profileId(), 60);

    // Cached: no call.
    const std::size_t calls = rpc->calls.size();
    // Result and winners of contest 6 are both at hand, so the model is filled from them without a
    // request.
    controller->getTopStylesOfContest(6);
    EXPECT_EQ(rpc->calls.size(), calls);
    EXPECT_EQ(proxy->pastContestResult()->contestId(), 6);

    // A fault of the result fetch shows the error.
    controller->getTopStylesOfContest(8);
    fail(rpc->calls.size() - 1, "Server.Error");
    EXPECT_EQ(state(), AvatarContestStates::GENERIC_ERROR);
}

TEST_F(AvatarContestControllerTest, ATryOnReadsTheOutfitAnewAndOpensTheShopWithEveryCodeInOrder) {
    start();
    auto objects = std::make_shared<Objects>();
    // The cache is set for the whole class, not for one reference, and must be taken back at the
    // end of the test. The checks in between are all EXPECTs, which do not leave the test early.
    ObjectRefImpl::setInstanceCache(objects);
    auto config = std::make_shared<AvatarConfig>();
    // The codes come in groups, [a1, a2] and [b1]. The shop must get them as one flat list in the
    // same order.
    config->setCompressedSkus(std::make_shared<Array>(
        ValueList{Value(std::make_shared<Array>(ValueList{Value(Text("a1")), Value(Text("a2"))})),
                  Value(std::make_shared<Array>(ValueList{Value(Text("b1"))}))}));
    config->setSex(AvatarSex::FEMALE);
    objects->byUri["object:/u/12/AvatarConfig"] = Value(std::static_pointer_cast<Object>(config));
    auto shown = std::make_shared<ObjectRefImpl>(Text("object:/u/12/AvatarConfig"));
    view->dispatchEvent(std::make_shared<AvatarContestDirectPurchaseEvent>(
        Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE), shown, 12));
    // A fresh reference, dropped from the cache first, so the outfit is read anew.
    EXPECT_EQ(objects->invalidated, std::vector<std::string>{"object:/u/12/AvatarConfig"});
    // One try-on reads the outfit exactly once.
    EXPECT_EQ(objects->reads, 1);
    EXPECT_EQ(shop->opened, std::vector<std::string>{"a1,a2,b1 Owner12 FEMALE"});
    // An outfit that cannot be read opens nothing.
    view->dispatchEvent(
        std::make_shared<AvatarContestDirectPurchaseEvent>(Text(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE),
                                                           std::make_shared<ObjectRefImpl>(Text("object:/none")), 13));
    // Still the one purchase from before: the unreadable outfit added none.
    EXPECT_EQ(shop->opened.size(), 1u);
    ObjectRefImpl::setInstanceCache(nullptr);
}

TEST_F(AvatarContestControllerTest, OpeningWithAnotherUsersIdDuringVotingFetchesAPairWithThatEntryFirst) {
    noAnimations(true);
    start();
    overview(contest(kRunning, {-100, -10, 500, 600}));
    pair(indexOf("getInitialVoteEntries"), 11, 12);
    const std::size_t before = rpc->calls.size();
    // The user's own entry is not something to vote on, so opening with this id neither sends a
    // request nor touches the queue.
    mediator->openAvatarContestDialog(kOwnId);
    EXPECT_EQ(rpc->calls.size(), before);
    EXPECT_EQ(queue(), (std::vector<int32_t>{12, 11}));
    mediator->openAvatarContestDialog(30);
    ASSERT_EQ(rpc->calls.size(), before + 1);
    // The owner asked for takes the place of the -1 that an ordinary request sends.
    EXPECT_EQ(platform::toInt32(rpc->calls.back().args.at(1)), 30);
    pair(rpc->calls.size() - 1, 30, 31);
    // The wish is used up by this pair; the next request asks for nobody in particular again.
    EXPECT_EQ(proxy->userToVote(), -1);
    // The wanted entry came first in the reply and so ends up as item 1, the one voted on next.
    EXPECT_EQ(queue(), (std::vector<int32_t>{31, 30}));
}

}  // namespace
}  // namespace kalvo
