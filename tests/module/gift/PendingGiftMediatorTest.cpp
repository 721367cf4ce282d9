/*
 * Runs the PendingGiftMediator among recording neighbours and checks what accepting a gift sends
 * out and what the answer sets off. A request goes through the manager's stub, takes a tag from
 * the inventory and ends as a remote call kept in rpc together with its responder. The test then
 * plays the server by calling result or fault on that responder, and reads the follow-up calls
 * from the shared log. Remote calls and calls to neighbours are therefore found in two different
 * places. start() has to come before gifts(), because it creates the manager's context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/gift/PendingGiftMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

using Strings = std::vector<std::string>;
using testing::RecordingMember;

// "com.kalvo::RPCManager": the gift service's calls land in one recording manager.
class Rpc : public RecordingMember<IRPCManager> {
public:
    Rpc(std::shared_ptr<testing::RecordingRPCManager> calls, std::shared_ptr<CallLog> log)
        : RecordingMember<IRPCManager>("RPCManager", std::move(log)), calls_(std::move(calls)) {}
    // Answers with a working service instead of only recording the request. Any name but
    // "GiftService" gets null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "GiftService") return nullptr;
        // Each lookup makes a new service, but all of them report to the same calls_, so calls
        // made through different lookups add up in one list.
        auto service = std::make_shared<GiftService>();
        // The service holds the manager only weakly; calls_ is the owning reference that keeps it
        // alive.
        service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return service;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
};

// The gift manager beside a recording inventory (tags by product type), post office and task
// manager, for the signed-on user 123.
class PendingGiftTest : public testing::CoreTest {
protected:
    // Sets up everything except the Inventory and GiftManager contexts. Those are left to start(),
    // so that a test can choose whether a tag can be had.
    PendingGiftTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        // This id returns in the expected log message as "User 123".
        record->setProfileId(123);
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<Rpc>(rpc, log)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<UserData>(record));
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::Alert, Text(), {},
                              {std::make_shared<RecordingMember<IMessagingPostOffice>>("MessagingMediator", log)});
        facade->createContext(contexts::UserTaskManager, Text(), {},
                              {std::make_shared<RecordingMember<IUserTaskManager>>("UserTaskManager", log)});
        // A fixed answer for every message. The "gift_7" in the expected calls shows that the
        // computed key was passed on; its 7 does not come from the gift's project id.
        log->answer("calculateEnvelopeKey", Value(Text("gift_7")));
    }
    // Without an inventory the context is still created, but with no member in it, so it is the
    // method that cannot be found and not the context.
    void start(bool withInventory = true) {
        if (withInventory) {
            facade->createContext(contexts::Inventory, Text(), {},
                                  {std::make_shared<RecordingMember<IInventory>>("Inventory", log)});
            // The first part of the tag. For a pet gift the pet's id follows it: "pet" and
            // "123-77" give "pet123-77".
            log->answer("getInventoryTag", Value(Text("pet")));
        } else {
            facade->createContext(contexts::Inventory, Text(), {}, {});
        }
        // Created last, when all of its neighbours are already there.
        facade->createContext(contexts::GiftManager, Text(), {}, {manager});
    }
    IPendingGiftMediator::Stub gifts() { return Contexts::get(contexts::GiftManager)->as<IPendingGiftMediator>(); }

    // Builds a new object on each call, always with project id 7. Two calls with the same
    // arguments thus give one gift in two objects. Sender 0 makes it a system gift, and a null pet
    // makes it a plain Gift instead of a PetGift.
    static std::shared_ptr<Gift> gift(int32_t sender, const char* pet = nullptr) {
        std::shared_ptr<Gift> g;
        if (pet) {
            auto p = std::make_shared<PetGift>();
            p->setRecipientPet(Text(pet));
            g = p;
        } else {
            g = std::make_shared<Gift>();
        }
        g->setGiftProjectId(7);
        g->setSenderProfileId(sender);
        g->setType(std::make_shared<ProductType2>(Text("PET_HAT")));
        g->setGiftType(Value(Text("USER")));
        return g;
    }
    // Picks out the "acceptGift" calls as a new list each time; a list taken earlier does not grow
    // with later calls.
    std::vector<testing::RecordingRPCManager::Call> accepts() const {
        std::vector<testing::RecordingRPCManager::Call> out;
        for (const auto& c : rpc->calls)
            if (c.operation == "acceptGift") out.push_back(c);
        return out;
    }
    // The server's success answer: a ResultEvent around an array with a single line item, which is
    // what the mark is then made with.
    static Value answerWithItem() {
        auto item = std::make_shared<LineItem>();
        auto list = makeArray({Value(std::static_pointer_cast<Object>(item))});
        return Value(
            std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(list)), nullptr, nullptr));
    }
    // The calls the gift's answer led to, without the ones asked before it.
    Strings after(std::size_t from) const { return Strings(log->entries().begin() + from, log->entries().end()); }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 7);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // Held here besides its context, because the tests read pendingGiftAccepts() on the object
    // itself and not through the stub.
    std::shared_ptr<PendingGiftMediator> manager = std::make_shared<PendingGiftMediator>();
};

// Two requests before the answer make one call; after a result or a fault the gift can be
// accepted again.
TEST_F(PendingGiftTest, OneAcceptanceAtATimePerGift) {
    start();
    // The two requests carry different Gift objects, so the second is held back by what the gift
    // is and not by its address.
    gifts().acceptGift(gift(5));
    gifts().acceptGift(gift(5));
    ASSERT_EQ(accepts().size(), 1u);
    // A failed call has to clear the pending entry just as a result does, or the gift could not be
    // tried again. Nothing is marked in that case.
    accepts()[0].responder->fault(Value(std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Call.Failed"), Text("lost")), nullptr, nullptr)));
    EXPECT_TRUE(manager->pendingGiftAccepts().empty());
    EXPECT_EQ(log->count("markLineItem"), 0u);
    gifts().acceptGift(gift(5));
    // Nothing was cleared in between: the failed call and the new one make 2.
    EXPECT_EQ(accepts().size(), 2u);
}

// What an accepted gift leads to: the mark (with the pet's id for a pet gift), its notification
// removed (system gift) or read locally (a user's gift), and the system gift's task trigger.
TEST_F(PendingGiftTest, AnAcceptedGiftIsMarkedAndItsNotificationTidied) {
    struct Case {
        const char* name;
        int32_t sender;
        const char* pet;
        bool hide;
        const char* tag;
        // Compared whole and in order, so an extra or a swapped call fails too. The null in a mark
        // is the absent pet id of a plain gift.
        Strings calls;
    };
    for (const Case& c : std::vector<Case>{
             {"pet gift of a user",
              5,
              "123-77",
              false,
              "pet123-77",
              {"markLineItem [object ILineItem] gift 123-77 false", "calculateEnvelopeKey [object IMessage]",
               "markNotificationEnvelopeRead gift_7 false"}},
             {"system gift",
              0,
              nullptr,
              false,
              "pet",
              {"markLineItem [object ILineItem] gift null false", "calculateEnvelopeKey [object IMessage]",
               "removeNotificationEnvelope gift_7", "taskCompleted triggerFetchSystemGift"}},
             {"hidden", 0, nullptr, true, "pet", {}}}) {
        SCOPED_TRACE(c.name);
        // Only the first case creates the contexts; the later ones go on with the same manager.
        if (!Contexts::available(contexts::GiftManager)) start();
        // Makes calls[0] this case's own call. The last two cases send the same gift, which works
        // because the case before has already been answered.
        rpc->calls.clear();
        gifts().acceptGift(gift(c.sender, c.pet), c.hide);
        const auto calls = accepts();
        ASSERT_EQ(calls.size(), 1u);
        const auto& args = calls[0].args;
        ASSERT_EQ(args.size(), 3u);
        EXPECT_EQ(platform::toInt32(args[0]), 7);
        EXPECT_EQ(args[1].asText(), "USER");
        EXPECT_EQ(args[2].asText(), c.tag);
        // Taken between the request and its answer, so the tag lookup lies before the cut. For the
        // hidden gift nothing may follow it, although the remote call itself was made.
        const std::size_t before = log->entries().size();
        calls[0].responder->result(answerWithItem());
        EXPECT_EQ(after(before), c.calls);
    }
}

// Without an inventory to name the tag, nothing goes to the gift service; one server log record
// says why, and the gift stays acceptable.
TEST_F(PendingGiftTest, AGiftWithoutInventoryTagIsLoggedAndStaysAcceptable) {
    start(false);
    gifts().acceptGift(gift(5, "123-77"));
    EXPECT_TRUE(accepts().empty());
    // No call went out, so no answer could ever clear an entry left here.
    EXPECT_TRUE(manager->pendingGiftAccepts().empty());
    ASSERT_EQ(ServerLog::instance().pending().size(), 1u);
    const auto& entry = ServerLog::instance().pending().front();
    // The short message is also the first line of the full one, which adds the class, the product
    // type and whether the inventory has the method.
    EXPECT_EQ(entry.shortMessage, "Accept Gift Tag is null: User 123");
    EXPECT_EQ(entry.message,
              "Accept Gift Tag is null: User 123\nclass: [object PendingGiftMediator]\n gift.type: "
              "PET_HAT\n hasMethod getInventoryTag:false");
    EXPECT_EQ(entry.faultCode, "IllegalState.nullInventoryTag");
    EXPECT_EQ(entry.logSeverity, "Warning");
}

}  // namespace
}  // namespace kalvo
