// Buy-and-send interactions: the product list loaded once for every waiting caller, the decisions
// before a send goes out in their order, the 15 s per sender and recipient, and the shortfalls.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/userInteraction/UserInteractionController.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/proxy/ItemPendingResponder.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RpcMember.h"

namespace kalvo::testing {
namespace {

// Plays the signed-in user with the fixed id 1001. The room and the privileges are public fields,
// so a test can change them between two sends without building a new user.
class Sender : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return 1001; }
    Text currentRoom() override { return room; }
    // Matches the exact name in the set, so an empty set refuses whatever is asked.
    bool hasPrivilege(Text privilege) override { return privileges.count(privilege.str()) > 0; }
    // The value is the end of the context name "com.kalvo.world::Room1-5" that the fixture
    // creates. With "1-6" or an empty text there is no room context to find.
    Text room = Text("1-5");
    std::set<std::string> privileges;
};

// The room's avatars: the positions of those standing in it.
class Room : public ControllerMediator, public IAvatarController::Unbuilt {
public:
    Text getMediatorName() const override { return Text("Mediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAvatarController::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Null means the user is not in the room. Otherwise x is the id modulo 100, so 1001 stands at
    // x 1 and 1002 at x 2, which lets a test tell the sender's position from the recipient's in
    // the recorded arguments.
    std::shared_ptr<P2D> getAvatarPosition(uint32_t id) override {
        if (!present.count(id)) return nullptr;
        auto p = std::make_shared<P2D>();
        p->setX(id % 100);
        p->setY(3);
        return p;
    }
    // The sender 1001 has to be in the set as well, because a send carries both positions. 1004
    // and 1099 are left out, and the decision table uses them as recipients who are not in the
    // room.
    std::set<uint32_t> present{1001, 1002, 1003};
};

// Counts the responders that heard of the products.
class Waiter : public IResponder {
public:
    // The event itself is ignored. The count shows whether a waiter was told exactly once or
    // several times.
    void result(const Value&) override { ++results; }
    void fault(const Value&) override { ++faults; }
    int results = 0, faults = 0;
};

// With the flags left out the product is an ordinary one that can be sent, so a call spells out
// just the flag that makes its product special.
std::shared_ptr<ClientInteractionProduct> product(const char* sku, bool vip = false, bool hidden = false,
                                                  bool trash = false) {
    auto p = std::make_shared<ClientInteractionProduct>();
    p->setSku(Text(sku));
    p->setIsVip(vip);
    p->setHidden(hidden);
    p->setTrash(trash);
    return p;
}

// Puts the real controller among recorded neighbours. Calls to the shop service end up in rpc and
// calls to the other hosts in log, and a test plays the server by firing the responder of a
// recorded call.
class UserInteractionControllerTest : public CoreTest {
protected:
    UserInteractionControllerTest() {
        // The loop runs on the manual clock, so time stands still until a test advances it and the
        // pause between two sends can be checked to the millisecond.
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(sender);
        base->setProfileId(1001);
        base->setVipStatus(VipStatus::NONE);
        // The recorded host hands out this same object, so a later setVipStatus on base reaches
        // the controller without registering a new answer.
        log->answer("getBaseProfileInfo", Value(std::static_pointer_cast<Object>(base)));
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RpcMember<ShopService>>(rpc)});
        facade->createContext(contexts::ProfileManager, Text(), {}, {profiles});
        facade->createContext(contexts::Analytics, Text(), {}, {analytics});
        facade->createContext(contexts::PremiumMembership, Text(), {}, {premium});
        facade->createContext(contexts::Billing, Text(), {}, {billing});
        facade->createContext(contexts::DimesManager, Text(), {}, {dimes});
        // The context name has to end with the sender's current room, "1-5", for the room's
        // avatars to be found.
        facade->createContext(Text("com.kalvo.world::Room1-5"), Text(), {}, {room});
        // Created last, so the contexts the controller works with are already there when it
        // starts.
        facade->createContext(contexts::UserInteraction, Text(), {}, {controller});
    }
    // Goes through the registered context as another module would, not straight to the controller
    // object.
    IUserInteraction::Stub stub() { return Contexts::get(contexts::UserInteraction)->as<IUserInteraction>(); }
    // Returns copies in the order of the calls. An index therefore counts calls of this one
    // operation, and a result that a test keeps stays valid while rpc->calls grows.
    std::vector<RecordingRPCManager::Call> callsOf(const char* operation) const {
        std::vector<RecordingRPCManager::Call> out;
        for (const auto& c : rpc->calls)
            if (c.operation == operation) out.push_back(c);
        return out;
    }
    // Answers the load with one product for each rule: cake and rose are ordinary, party is for
    // VIPs, rain is hidden and kiss is withdrawn. The load must have been requested before,
    // otherwise at() throws.
    void answerProducts(std::size_t index = 0) {
        auto list = std::make_shared<ArrayCollection>(
            ValueList{Value(product("cake")), Value(product("rose")), Value(product("party", true)),
                      Value(product("rain", false, true)), Value(product("kiss", false, false, true))});
        callsOf("getInteractions")
            .at(index)
            .responder->result(Value(std::make_shared<ResultEvent>(Value(list), nullptr, nullptr)));
    }
    // Gives the decision as text so that it can be compared with a table entry. An
    // ItemPendingError passes through to the caller.
    std::string send(const char* sku, int32_t recipient) {
        return stub().buyAndSendInteraction(Text(sku), recipient)->val().str();
    }

    // Members are initialised in the order they are declared, so the clock must stand before the
    // loop that takes it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<RecordingRPCManager> rpc = std::make_shared<RecordingRPCManager>();
    // Has to stay above the recording members, whose initialisers take this log.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Sender> sender = std::make_shared<Sender>();
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    std::shared_ptr<RecordingMember<IProfileHost>> profiles =
        std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log);
    std::shared_ptr<RecordingMember<IAnalytics>> analytics =
        std::make_shared<RecordingMember<IAnalytics>>("Analytics", log);
    std::shared_ptr<RecordingMember<IPremiumMembership>> premium =
        std::make_shared<RecordingMember<IPremiumMembership>>("PremiumMembershipMediator", log);
    std::shared_ptr<RecordingMember<IBilling>> billing = std::make_shared<RecordingMember<IBilling>>("Billing", log);
    std::shared_ptr<RecordingMember<IDimesManager>> dimes =
        std::make_shared<RecordingMember<IDimesManager>>("DimesManager", log);
    std::shared_ptr<Room> room = std::make_shared<Room>();
    std::shared_ptr<UserInteractionController> controller = std::make_shared<UserInteractionController>();
};

TEST_F(UserInteractionControllerTest, BeforeTheListEveryCallerWaitsOnOneLoadAndNothingIsSent) {
    auto a = std::make_shared<Waiter>(), b = std::make_shared<Waiter>();
    for (const auto& waiter : {a, b}) {
        try {
            // The getter throws while the list is not there, and the caller attaches its responder
            // to the caught error. FAIL covers a getter that returns instead, which would
            // otherwise leave the waiter unregistered without a clear reason.
            stub().getInteractionProducts();
            FAIL() << "no pending error";
        } catch (ItemPendingError& pending) {
            EXPECT_EQ(Text(pending.what()), "InteractionProducts pending!");
            pending.addResponder(waiter);
        }
    }
    // Sending and asking whether a product can be sent need the list too, so they throw the same
    // error and join the load already under way.
    EXPECT_THROW(send("cake", 1002), ItemPendingError);
    EXPECT_THROW(stub().interactionIsBuyAndSendable(Text("cake")), ItemPendingError);
    // One load for all of them, sorted by price, lowest first.
    ASSERT_EQ(callsOf("getInteractions").size(), 1u);
    auto sort = callsOf("getInteractions")[0].args.at(0).as<SortCriteria>();
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->type()->val(), "PRICE");
    EXPECT_EQ(sort->order()->val(), "ASCENDING");
    EXPECT_TRUE(callsOf("buyAndSendInteraction").empty());
    // A send that stopped at the missing list leaves no entry here, so the recipient can be sent
    // something as soon as the list has arrived.
    EXPECT_TRUE(controller->proceededInteractions().empty());
    // One answer settles both errors, and each waiter hears of it once although the load was
    // shared.
    answerProducts();
    EXPECT_EQ(a->results, 1);
    EXPECT_EQ(b->results, 1);
    // The hidden and the withdrawn product are in the list as well: five went in and five come
    // out. They are refused when somebody tries to send them, not when the list is loaded.
    EXPECT_EQ(stub().getInteractionProducts()->length(), 5u);
    EXPECT_EQ(callsOf("getInteractions").size(), 1u);
}

TEST_F(UserInteractionControllerTest, AFailedLoadTellsTheWaitersAndTheNextCallLoadsAgain) {
    auto waiter = std::make_shared<Waiter>();
    try {
        stub().getInteractionProducts();
    } catch (ItemPendingError& pending) {
        // If the getter did not throw, the waiter would never be attached and the check for one
        // fault below would fail.
        pending.addResponder(waiter);
    }
    auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("x"), Text("down")), nullptr, nullptr);
    callsOf("getInteractions").at(0).responder->fault(Value(fault));
    EXPECT_EQ(waiter->faults, 1);
    // The failed load is not remembered as being under way. The next getter starts a second
    // request and again throws the pending error.
    EXPECT_THROW(stub().getInteractionProducts(), ItemPendingError);
    EXPECT_EQ(callsOf("getInteractions").size(), 2u);
}

TEST_F(UserInteractionControllerTest, TheDecisionsInTheirOrder) {
    EXPECT_THROW(stub().getInteractionProducts(), ItemPendingError);
    answerProducts();
    struct Case {
        const char* name;
        const char* sku;
        int32_t recipient;
        const char* vip;
        bool editObjects;
        const char* room;
        const char* expected;
        bool sent;
    };
    // The rows share one controller and the clock never moves, so their order matters. The fourth
    // row sends to 1002 and starts the pause that the eighth row runs into. The last two rows also
    // name 1002 but give FAULT_EXCEPTION, so a missing room is reported ahead of the pause.
    const Case cases[] = {
        {"unknown product", "pillow", 1002, "NONE", false, "1-5", "FAULT_PRODUCT_IS_HIDDEN_OR_TRASH", false},
        {"withdrawn, even for an editor", "kiss", 1002, "GOLD_VIP", true, "1-5", "FAULT_PRODUCT_IS_HIDDEN_OR_TRASH",
         false},
        {"hidden for an ordinary user", "rain", 1002, "NONE", false, "1-5", "FAULT_PRODUCT_IS_HIDDEN_OR_TRASH", false},
        {"hidden, sent by an editor", "rain", 1002, "NONE", true, "1-5", "SUCCESS", true},
        {"VIP only, no VIP", "party", 1003, "NONE", false, "1-5", "FAULT_SENDER_NEEDS_VIP", false},
        {"VIP only, gold VIP", "party", 1003, "GOLD_VIP", false, "1-5", "SUCCESS", true},
        {"VIP only, hidden VIP", "party", 1004, "HIDDEN", false, "1-5", "FAULT", false},
        {"VIP only, an editor without VIP", "party", 1002, "NONE", true, "1-5", "FAULT_RECEIVER_IN_COOLDOWN", false},
        {"recipient elsewhere", "cake", 1099, "NONE", false, "1-5", "FAULT", false},
        {"no room", "cake", 1002, "NONE", false, "", "FAULT_EXCEPTION", false},
        {"a room without its context", "cake", 1002, "NONE", false, "1-6", "FAULT_EXCEPTION", false},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base->setVipStatus(std::make_shared<VipStatus>(Text(c.vip)));
        // Privileges stay on the shared sender, so an editor row would otherwise make the next row
        // an editor too.
        sender->privileges.clear();
        if (c.editObjects) sender->privileges.insert("EDIT_OBJECTS");
        sender->room = Text(c.room);
        EXPECT_EQ(send(c.sku, c.recipient), c.expected);
        if (c.sent) ++sent;
        // Compared after each row, so a refusal that still reached the server shows up at the row
        // that caused it. The two SUCCESS rows bring the total to 2.
        EXPECT_EQ(callsOf("buyAndSendInteraction").size(), sent);
    }
    // The VIP offer opened once, tracked.
    EXPECT_EQ(log->count("openPremiumMembershipDialog"), 1u);
    EXPECT_EQ(log->of("trackPage"), std::vector<std::string>{"trackPage /Client/topToolbar/VIP/Open"});
    // What went out: the product, the recipient and both positions.
    const auto first = callsOf("buyAndSendInteraction").at(0);
    EXPECT_EQ(first.args.at(0).asText(), "rain");
    EXPECT_EQ(first.args.at(1).asNumber(), 1002);
    // The sender's position comes before the recipient's: 1001 % 100 is 1 and 1002 % 100 is 2.
    EXPECT_EQ(first.args.at(2).as<P2D>()->x(), 1);
    EXPECT_EQ(first.args.at(3).as<P2D>()->x(), 2);
}

// Both sends start at time 0. At 14999 ms recipient 1002 is still refused, and at exactly 15000 ms
// the send goes through, so the end of the pause is not part of it.
TEST_F(UserInteractionControllerTest, OneRecipientOncePerFifteenSecondsWhateverTheServerSaid) {
    EXPECT_THROW(stub().getInteractionProducts(), ItemPendingError);
    answerProducts();
    EXPECT_EQ(send("cake", 1002), "SUCCESS");
    // Another recipient at once is fine.
    EXPECT_EQ(send("rose", 1003), "SUCCESS");
    // The server's fault does not end the pause: the outcome is unknown.
    auto fault =
        std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("Call.Failed"), Text("lost")), nullptr, nullptr);
    // Index 0 is the cake for 1002, the recipient that is tried again below.
    callsOf("buyAndSendInteraction").at(0).responder->fault(Value(fault));
    loop->advance(14999);
    EXPECT_EQ(send("rose", 1002), "FAULT_RECEIVER_IN_COOLDOWN");
    loop->advance(1);
    EXPECT_EQ(send("rose", 1002), "SUCCESS");
    // Cake to 1002, rose to 1003 and the late rose to 1002. The refused attempt made no call.
    EXPECT_EQ(callsOf("buyAndSendInteraction").size(), 3u);
    // The key is sender and recipient, which is why 1003 was free at once. The value is the time
    // of the latest send, so the second send to 1002 replaced 0 with 15000.
    EXPECT_EQ(controller->proceededInteractions().at("1001-1002"), 15000);
}

TEST_F(UserInteractionControllerTest, ShortfallsOpenThePaymentScreenOrTheDimesExchange) {
    EXPECT_THROW(stub().getInteractionProducts(), ItemPendingError);
    answerProducts();
    // The rows differ in the fault code alone; the text is the same for all of them, so the
    // reaction must come from the code.
    auto shortfall = [&](const char* code) {
        auto f = std::make_shared<Fault>(Text(code), Text("short"));
        return Value(std::make_shared<FaultEvent>(f, nullptr, nullptr));
    };
    struct Case {
        const char* code;
        bool billingFeature;
        std::size_t screens, exchanges;
    };
    // The expected numbers are running totals over the rows. Missing credit opens the payment
    // screen when the billing feature is on, missing dimes start an exchange even with it off, and
    // the last row's ordinary failure adds nothing.
    const Case cases[] = {{"IllegalState.InsufficientCredit", false, 0, 0},
                          {"IllegalState.InsufficientCredit", true, 1, 0},
                          {"IllegalState.InsufficientDimes", false, 1, 1},
                          {"Call.Failed", true, 1, 1}};
    // A new recipient for each row, 1002 to 1005, because the clock stands still and the previous
    // one is still in the pause.
    int32_t recipient = 1002;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.billingFeature)
            features::enable(features::billing);
        else
            features::disable(features::billing);
        // 1004 and 1005 are not in the room by default and would get FAULT without this. It has to
        // come before the send, which moves recipient on.
        room->present.insert(static_cast<uint32_t>(recipient));
        // Must succeed before going on: without a new call, back() would pick the call of the row
        // before.
        ASSERT_EQ(send("cake", recipient++), "SUCCESS");
        callsOf("buyAndSendInteraction").back().responder->fault(shortfall(c.code));
        EXPECT_EQ(log->count("showBillingScreen"), c.screens);
        EXPECT_EQ(log->count("aquireDimes"), c.exchanges);
    }
    // The switch is set through a free function and not through the fixture, so the test puts it
    // back itself.
    features::disable(features::billing);
}

}  // namespace
}  // namespace kalvo::testing
