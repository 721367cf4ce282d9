/*
 * Runs one or two complete clients, each in a runtime of its own, against a TestWorld with
 * accounting and profile services, and checks what reaches their balances, profiles, caches and
 * logs. The fixture's start() waits until the remote-call managers have their service repository;
 * signOn() then sets the profile id, and the balance fetch and the channel subscription follow
 * from that. Afterwards a test pushes messages on a user's channel, or sends a notice from one
 * client to the other. Results arrive asynchronously, so a test waits for a condition with run()
 * before it compares values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/RPCManager.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/utils/TickProvider.h"
#include "domain/Messages.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/user/UserController.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/Clients.h"
#include "support/client/SessionNeighbours.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::sessiontest {
namespace {

using testing::TestWorld;
using testing::typedObject;

constexpr const char* kUserDestination = "userMessagingDestination";

// The error manager, noting the loop's time of each text it shows.
class TimedErrorManager : public ErrorManager {
public:
    // Log and loop are held by reference, so both have to outlive this object. Client passes its
    // own log and the loop of its base class.
    TimedErrorManager(Log& log, EventLoop& loop) : ErrorManager(log), loop_(loop) {}
    void showErrorText(int32_t level, Text text, Text headline, bool button, Text label, Text action,
                       std::shared_ptr<Function> onButton) override {
        // Noted before the call is passed on, so whoever has seen the text in the log finds its
        // time here already.
        shownAt.push_back(loop_.clock().nowMs());
        ErrorManager::showErrorText(level, text, headline, button, label, action, onButton);
    }
    // Milliseconds of the loop's clock in the order of the calls. Entry 0 is the first text shown,
    // from which the fault test measures its minutes.
    std::vector<int64_t> shownAt;

private:
    EventLoop& loop_;
};

// One client in a runtime of its own: its user data with an own profile, the remote-call
// manager logged in under its id, the profile cache, the user session's controller in
// "com.kalvo::User", and recording neighbours.
struct Client : testing::RunningClient {
    Client(TestWorld& world, int32_t id) : RunningClient(world, id), id(id) {
        profile->setProfileId(static_cast<uint32_t>(id));
        profile->setHelpInfo(std::make_shared<HelpInfo>());
        record->setProfile(profile);
        errors = std::make_shared<TimedErrorManager>(log, *loop);
        facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {std::make_shared<TickProvider>()});
        facade->createContext(contexts::Alert, Text(), {}, {postOffice});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {std::make_shared<TaskManager>(log)});
        facade->createContext(contexts::FunctionalItemInventory, Text(), {}, {std::make_shared<FunctionalItems>(log)});
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
        rpc = RPCManager::create(Text(world.brokerUrls()), user, nullptr);
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        rpc->setCredentials(Text(std::to_string(id)), Text("secret"));
        // The cache is built on the remote-call manager, so the manager has to exist first. The
        // destructor releases the two the other way round.
        cache = ProfileHost::create(rpc, stage);
        facade->createContext(contexts::ProfileManager, Text(), {}, {cache});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host, controller});
    }
    ~Client() override {
        // The user context goes first, while the contexts its controller works with still exist.
        // Only then is the remote-call manager disabled and released, after the cache that was
        // built on it, and last the facade and the repository.
        facade->deleteContext(contexts::User);
        if (rpc) rpc->disableRPC();
        cache.reset();
        rpc.reset();
        facade.reset();
        repository.reset();
    }
    // The profile has had its id since the constructor, but the record gets it only here, and that
    // sets the session going. The call comes from test code outside the client's loop, so the
    // scope enters the client's runtime for it.
    void signOn() {
        Runtime::Scope scope(runtime());
        record->setProfileId(id);
    }
    // Compares whole lines: a part of a logged line does not match.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    size_t countOf(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    int32_t id;
    Log log;
    // Members are initialised in the order they are declared: record has to stand before user,
    // user before controller, and log before the post office that writes to it.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<PostOffice> postOffice = std::make_shared<PostOffice>(log);
    std::shared_ptr<TimedErrorManager> errors;
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ProfileHost> cache;
    std::shared_ptr<UserController> controller = std::make_shared<UserController>(user);
};

class BalancesAndNoticesEndToEndTest : public ::testing::Test {
protected:
    static constexpr int32_t kA = 1234567;
    static constexpr int32_t kB = 7654321;
    // No client runs under this id and the profile service has no user for it. It serves as the
    // false sender in the notice test.
    static constexpr int32_t kC = 5550001;

    BalancesAndNoticesEndToEndTest() : accounting(world), profiles(world) {
        world.addListener("s1.kalvo.test");
        profiles.setUser({.id = kA, .name = "Ada", .level = 12});
        profiles.setUser({.id = kB, .name = "Bo", .level = 31});
        // 500 coins at rate 0 under transaction id 4. The first test pushes a balance with id 3,
        // which is older than this one.
        accounting.setTransientBalance(500, 0, 4);
    }
    // After the listeners stop, the clients get three steps of 1000 ms to work off what the
    // closing sets going, while the world and the services still exist.
    ~BalancesAndNoticesEndToEndTest() override {
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 3; ++i) clients.advance(1000);
    }
    // True as soon as pred holds, false if the time limit passes first, so a caller that needs the
    // condition has to check the result.
    bool run(const std::function<bool()>& pred, int64_t maxMs = 20000) { return clients.runUntil(pred, maxMs); }
    // Starts the clients and waits until their remote-call managers know the servers (and so
    // have their messaging members), as sign-on does.
    void start(bool both) {
        a = &clients.start<Client>(world, kA);
        if (both) b = &clients.start<Client>(world, kB);
        // b stays null when one client was started, so its manager is asked only if it exists. A
        // failed ASSERT leaves start() but not the test that called it.
        ASSERT_TRUE(run([&] { return a->rpc->serviceRepository() && (!b || b->rpc->serviceRepository()); }));
    }
    // Exactly one subscriber counts, on "user.1234567" for A. A second subscription for the same
    // user would make this false as well.
    bool subscribed(const Client& c) const {
        return world.subscriberCount(kUserDestination, "user." + std::to_string(c.id)) == 1;
    }
    // A message as the server pushes it on a user's channel.
    void pushTo(const Client& c, const char* type, Value body) {
        auto m = std::make_shared<platform::AsyncMessage>();
        m->setHeader("KalvoType", Value(type));
        m->body = std::move(body);
        world.push(kUserDestination, "user." + std::to_string(c.id), Value(m));
    }

    // Declared before the services and the clients, so it is built before them and destroyed after
    // them.
    TestWorld world;
    testing::AccountingService accounting;
    testing::ProfileService profiles;
    testing::Clients clients;
    // Both are null until start(), which sets b only when two clients are asked for.
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(BalancesAndNoticesEndToEndTest, TheCoinBalanceIsFetchedAtConnectAndPushesApplyNewestFirst) {
    start(false);
    a->signOn();
    // The text after << is put together only if the wait fails. It lists the calls the world
    // received and the client's log.
    ASSERT_TRUE(run([&] { return a->record->storedBalance() == 500; })) << [&] {
        std::string s;
        for (auto& c : world.calls()) s += c.destination + "." + c.operation + "\n";
        for (auto& l : a->log) s += l + "\n";
        return s;
    }();
    EXPECT_EQ(world.callCount("AccountingService", "getTransientBalance"), 1);

    // An older balance, then energy: when the energy is there the balance was passed over.
    pushTo(*a, "com.kalvo.service.room.message.TransientBalanceChanged",
           typedObject("com.kalvo.user.accounting.TransientBalanceImpl",
                       {{"balance", Value(1)}, {"rate", Value(0)}, {"tid", Value(3.0)}}));
    pushTo(*a, "com.kalvo.service.room.message.EnergyChangedMessage",
           typedObject("com.kalvo.domain.EnergyChangedMessage",
                       {{"energy", Value(10)}, {"delta", Value(2)}, {"transactionId", Value(7)}}));
    ASSERT_TRUE(run([&] { return a->profile->energy() == 10; }));
    // The pushed id 3 is below the fetched id 4, so 500 stays and the pushed 1 is not taken.
    EXPECT_EQ(a->record->storedBalance(), 500);
    // The inventory is reached through a context that may answer in a later turn, so the line can
    // come after the profile already shows 10.
    ASSERT_TRUE(run([&] { return a->logged("increment energy 10"); }));

    // The own compact profile is not cached yet: its home value is set once it has arrived.
    pushTo(*a, "com.kalvo.service.room.message.HomeValueChangedMessage",
           typedObject("com.kalvo.domain.HomeValueChangedMessage",
                       {{"homeValue", Value(2500.0)}, {"delta", Value(5.0)}, {"transactionId", Value(1.0)}}));
    ASSERT_TRUE(run([&] { return a->cache->hasBaseProfileInfo(kA); }));
    EXPECT_EQ(a->profile->homeValue(), 2500);
    // Reading before the wait above could throw ItemPendingError, since the profile has to be
    // fetched first.
    a->in([&] { EXPECT_EQ(a->cache->getBaseProfileInfo(kA)->homeValue(), 2500); });
}

TEST_F(BalancesAndNoticesEndToEndTest, ABalanceFetchFaultTellsTheUserAndFetchesAgainAfterWholeMinutes) {
    // Scripted before the client starts, because the fetch leaves by itself at sign-on. Only the
    // first fetch fails; the second gets the 500 set in the constructor.
    world.script("AccountingService", "getTransientBalance", 1,
                 testing::WorldReply::failure("Server.Processing", "accounting is down"));
    start(false);
    a->in([&] {
        auto texts = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
        texts->set(Text("uninspiredResourceNameFromFlash1"), Value(Text("No coins for now")));
        ResourceManager::getInstance().addResourceBundle(texts);
        // Values other than 0, so that the zeros expected below can only come from the handling of
        // the fault.
        a->record->setBalance(80);
        a->record->setRate(-1);
    });
    a->signOn();
    ASSERT_TRUE(run([&] { return a->logged("showErrorText 0 No coins for now"); }));
    EXPECT_EQ(a->record->storedBalance(), 0);
    EXPECT_EQ(a->record->rate(), 0);
    const int64_t faultAt = a->errors->shownAt.at(0);

    // The next fetch leaves at a whole minute from 1 to 5 after the fault, not before.
    int minutes = 0;
    // The failed fetch counts too, so 2 means one repeat.
    auto fetchedAgain = [&] { return world.callCount("AccountingService", "getTransientBalance") == 2; };
    a->in([&] {
        for (int k = 1; k <= 5 && !minutes; ++k) {
            // The step is worked out from the clock each time, so time spent in earlier rounds
            // does not add up. With the fault at 2000, round 1 goes to 61999, finds no fetch, and
            // 1 ms later stands at 62000, the whole minute.
            a->loop->advance(faultAt + k * 60000 - 1 - a->loop->clock().nowMs());
            ASSERT_FALSE(a->loop->runUntil(fetchedAgain, 200)) << k << " minutes less 1 ms";
            a->loop->advance(1);
            if (a->loop->runUntil(fetchedAgain, 3000)) minutes = k;
        }
    });
    // Still 0 if no round saw the fetch, or if the ASSERT above left the lambda early, since that
    // ends only the lambda.
    EXPECT_GE(minutes, 1);
    ASSERT_TRUE(run([&] { return a->record->storedBalance() == 500; }));
}

TEST_F(BalancesAndNoticesEndToEndTest, ABlacklistEntryMarksTheOtherClientsCachedProfileAndVisitsAreAnnounced) {
    start(true);
    a->signOn();
    b->signOn();
    // Pushes and notices travel on the user channels, so both subscriptions have to stand before
    // the first one is sent.
    ASSERT_TRUE(run([&] { return subscribed(*a) && subscribed(*b); }));
    // B has A's compact profile in its cache.
    b->in([&] {
        // The first request finds nothing cached and throws ItemPendingError, but it also starts
        // the fetch. The exception is therefore expected, and the wait below sees the profile
        // arrive.
        try {
            b->cache->getBaseProfileInfo(kA);
        } catch (const ItemPendingError&) {
        }
    });
    ASSERT_TRUE(run([&] { return b->cache->hasBaseProfileInfo(kA); }));
    // Usable only once the profile is cached; before that the call would throw out of the waiting
    // condition.
    auto aSeenByB = [&] { return b->cache->getBaseProfileInfo(kA); };

    pushTo(*a, "com.kalvo.service.room.message.BlackListEntryAddedMessage",
           typedObject("com.kalvo.domain.BlackListEntryAddedMessage", {{"profileId", Value(kB)}}));
    // The push went to A's channel, yet the flag is read in B's cache, so the news has to travel
    // from A's client to B's.
    ASSERT_TRUE(run([&] { return aSeenByB()->isBlockingMe(); }));
    pushTo(*a, "com.kalvo.service.room.message.BlackListEntryRemovedMessage",
           typedObject("com.kalvo.domain.BlackListEntryRemovedMessage", {{"profileId", Value(kB)}}));
    ASSERT_TRUE(run([&] { return !aSeenByB()->isBlockingMe(); }));

    // A enters B's room: B is told once; a notice from A that claims to come from C is dropped.
    auto sendRoomEntered = [&](int32_t claimedSender) {
        // Sent from A's runtime through A's own manager, which is logged in as A whatever
        // claimedSender says. The claimed id stands in both the body and the header.
        a->in([&] {
            auto body = std::make_shared<UserRoomEnteredMessage>();
            body->setSenderId(claimedSender);
            // The middle part is B's id, so it has to change together with kB.
            body->setIsrn(Text("1-7654321-1"));
            body->setName(Text("Ada"));
            auto m = std::make_shared<platform::AsyncMessage>();
            m->setHeader("KalvoType", Value("com.kalvo.service.notification.UserRoomEnteredMessage"));
            m->setHeader("srcProfileId", Value(claimedSender));
            m->body = Value(std::static_pointer_cast<Object>(body));
            IMessagingManager::Stub(Contexts::get(contexts::RPCManager)).sendToUser(kB, m);
        });
    };
    // The false notice goes first: if it were accepted, it would be filed first and the sender
    // check at the end would find kC.
    sendRoomEntered(kC);
    sendRoomEntered(kA);
    ASSERT_TRUE(run([&] { return b->logged("notice UserRoomEnteredMessage"); }));
    sendRoomEntered(kA);  // within the pause
    // The condition never holds, so this lets the full 3000 ms pass and gives a second notice time
    // to turn up before the count.
    run([] { return false; }, 3000);
    EXPECT_EQ(b->countOf("notice UserRoomEnteredMessage"), 1u);
    ASSERT_EQ(b->postOffice->filed.size(), 1u);
    EXPECT_EQ(b->postOffice->filed[0]->content().as<UserRoomEnteredMessage>()->senderId(), kA);
}

}  // namespace
}  // namespace kalvo::sessiontest
