// The list of two-player games sold as products: one load for every caller, lookups by sku that
// wait on it, one reload for a missing sku and its warning, and which games may be offered.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/services/ShopService.gen.h"
#include "module/dualPlayerNextGen/controller/DualPlayerProductController.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RpcMember.h"

namespace kalvo::dualPlayerNextGen {
namespace {

using testing::RecordingRPCManager;

// The signed-in user of these tests. The answer is looked up in a plain set at each call, so a
// test can grant or take a privilege between two calls on the same object.
class User : public IUserData::Unbuilt {
public:
    bool hasPrivilege(Text privilege) override { return privileges.count(privilege.str()) > 0; }
    std::set<std::string> privileges;
};

// What a responder heard: the product's sku, or the fault's code and text.
class Heard : public IResponder {
public:
    // A single product is written with its sku. Any other result, such as the whole list, becomes
    // the bare word "result", which is how the tests tell an answer to a sku lookup from one to a
    // list request.
    void result(const Value& v) override {
        auto event = v.as<platform::ResultEvent>();
        auto product = event ? event->result.as<ClientDualPlayerGameProduct>() : nullptr;
        lines.push_back(product ? "product " + product->sku().str() : std::string("result"));
    }
    // Code and text are joined with spaces, so code "Server.Down" with text "down" is written as
    // "fault Server.Down down". An event without a fault gives just "fault".
    void fault(const Value& v) override {
        auto event = v.as<platform::FaultEvent>();
        lines.push_back(event && event->fault
                            ? "fault " + event->fault->faultCode.str() + " " + event->fault->faultString.str()
                            : std::string("fault"));
    }
    // One entry for each answer, in order of arrival. The tests compare the whole vector, so a
    // responder answered twice fails as surely as one never answered.
    std::vector<std::string> lines;
};

std::shared_ptr<ClientDualPlayerGameProduct> product(const char* sku, bool hidden = false, bool trash = false) {
    auto p = std::make_shared<ClientDualPlayerGameProduct>();
    p->setSku(Text(sku));
    p->setHidden(hidden);
    p->setTrash(trash);
    return p;
}

// The controller is reached through its context and its remote calls end in the recording manager.
// No load is answered until a test does so through answer(), which lets a test look at the state
// before, between and after loads.
class DualPlayerProductControllerTest : public testing::CoreTest {
protected:
    DualPlayerProductControllerTest() {
        // The loop and the type bridges go into the runtime before any context is created, so they
        // are in place when the controller starts to work.
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RpcMember<ShopService>>(rpc)});
        // The controller's context comes after the user and the RPC manager because its creation
        // already sends the first load: the first test finds that call recorded before it has used
        // the stub.
        facade->createContext(Text(DualPlayerProductController::CONTEXT), Text(), {}, {controller});
    }
    IDualPlayerProductController::Stub stub() {
        return Contexts::get(DualPlayerProductController::CONTEXT)->as<IDualPlayerProductController>();
    }
    // Picks the product loads out of all recorded calls, so an index counts these loads alone: 0
    // is the one made at start, 1 the first made after it. The list is built anew at each call and
    // therefore includes the latest load.
    std::vector<RecordingRPCManager::Call> loads() const {
        std::vector<RecordingRPCManager::Call> out;
        for (const auto& c : rpc->calls)
            if (c.operation == "getDualPlayerGameProducts") out.push_back(c);
        return out;
    }
    // Answers load `index` with a visible, a hidden and a trashed game, and `extra` if given.
    void answer(std::size_t index, const char* extra = nullptr) {
        // The three standard games cover the three states the controller tells apart. With `extra`
        // the list has four entries, which is how a test recognises that a newer list has taken
        // over.
        ValueList items{Value(product("dpg_dice")), Value(product("dpg_hidden", true)),
                        Value(product("dpg_trashed", false, true))};
        if (extra) items.push_back(Value(product(extra)));
        auto list = std::make_shared<ArrayCollection>(items);
        // at() throws if the load has not been made yet, so a test that answers a missing call
        // fails here instead of reading past the end.
        loads().at(index).responder->result(Value(
            std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(list)), nullptr, nullptr)));
    }
    // The sku's product, or the pending error's text with `heard` added to it.
    std::string lookUp(const char* sku, const std::shared_ptr<Heard>& heard) {
        // There are two ways out. A sku found in a loaded list returns at once and leaves `heard`
        // untouched, while a pending one returns the error's text and lets `heard` receive the
        // later answer.
        try {
            return "product " + stub().getDualPlayerGameProduct(Text(sku))->sku().str();
        } catch (ItemPendingError& pending) {
            pending.addResponder(heard);
            // The text tells which wait it is: "DualPlayerGameProducts pending!" means the list
            // itself is still loading, "DualPlayerGameProduct pending!" that the list is there but
            // lacks the sku.
            return pending.what();
        }
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The loop is built from the clock, so the clock has to be declared above it.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<RecordingRPCManager> rpc = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<DualPlayerProductController> controller = std::make_shared<DualPlayerProductController>();
};

TEST_F(DualPlayerProductControllerTest, EveryCallerOfTheFirstLoadSharesItsErrorAndItsOneCall) {
    // Asked for at start, by date, oldest first.
    ASSERT_EQ(loads().size(), 1u);
    auto sort = loads()[0].args.at(0).as<SortCriteria>();
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->type()->val(), "DATE");
    EXPECT_EQ(sort->order()->val(), "ASCENDING");
    // The errors are copied out of their handlers so that the two can be compared after both
    // catches have ended.
    std::vector<ItemPendingError> errors;
    auto a = std::make_shared<Heard>(), b = std::make_shared<Heard>();
    for (const auto& heard : {a, b}) {
        try {
            stub().getDualPlayerGameProducts();
            // FAIL leaves the test at once, so an unexpected list cannot lead to errors[0] and
            // errors[1] being read from an empty vector.
            FAIL() << "the list is there before its load";
        } catch (ItemPendingError& pending) {
            EXPECT_STREQ(pending.what(), "DualPlayerGameProducts pending!");
            pending.addResponder(heard);
            errors.push_back(pending);
        }
    }
    // Both callers hold the same pending error, so the one answer to the load reaches the
    // responders of both.
    EXPECT_TRUE(errors[0].sameAs(errors[1]));
    // A sku asked for twice while the list loads: one error of its own, answered once each.
    auto c = std::make_shared<Heard>(), d = std::make_shared<Heard>();
    EXPECT_EQ(lookUp("dpg_dice", c), "DualPlayerGameProducts pending!");
    EXPECT_EQ(lookUp("dpg_dice", d), "DualPlayerGameProducts pending!");
    // Two list requests and two sku lookups have been made by now, and still just the call from
    // the start is on record.
    EXPECT_EQ(loads().size(), 1u);
    answer(0);
    EXPECT_EQ(a->lines, (std::vector<std::string>{"result"}));
    EXPECT_EQ(b->lines, (std::vector<std::string>{"result"}));
    // The sku lookups hear the product and not the list: the controller looks it up in the arrived
    // list before it answers them.
    EXPECT_EQ(c->lines, (std::vector<std::string>{"product dpg_dice"}));
    EXPECT_EQ(d->lines, (std::vector<std::string>{"product dpg_dice"}));
    // A listed sku is answered at once, without another call.
    EXPECT_EQ(lookUp("dpg_hidden", c), "product dpg_hidden");
    // The list keeps all three games, the hidden and the trashed one too. Whether a game may be
    // offered is decided elsewhere, in gameProductIsBuyAndSendable.
    EXPECT_EQ(stub().getDualPlayerGameProducts()->length(), 3u);
    EXPECT_EQ(loads().size(), 1u);
}

// The list is loaded first, so the lookups below fail on a missing sku and not on a missing list.
TEST_F(DualPlayerProductControllerTest, AMissingSkuIsLookedForOnceMoreThenGetsTheWarning) {
    answer(0);
    auto first = std::make_shared<Heard>(), second = std::make_shared<Heard>();
    EXPECT_EQ(lookUp("dpg_x", first), "DualPlayerGameProduct pending!");
    EXPECT_EQ(lookUp("dpg_x", second), "DualPlayerGameProduct pending!");
    ASSERT_EQ(loads().size(), 2u) << "one reload, also for the second lookup";
    // The reload brings the same three games. dpg_x is still absent, so both waiting lookups get
    // the warning and no further load follows.
    answer(1);
    const std::vector<std::string> warned{"fault Warning Product with sku dpg_x is not a dual player game!"};
    EXPECT_EQ(first->lines, warned);
    EXPECT_EQ(second->lines, warned);
    // A sku the reload brings is answered from it, and the list is the new one.
    auto late = std::make_shared<Heard>();
    EXPECT_EQ(lookUp("dpg_new", late), "DualPlayerGameProduct pending!");
    // The failed search for dpg_x does not block a later one: another missing sku causes a load of
    // its own, here the third, with index 2.
    answer(2, "dpg_new");
    EXPECT_EQ(late->lines, (std::vector<std::string>{"product dpg_new"}));
    EXPECT_EQ(stub().getDualPlayerGameProducts()->length(), 4u);
}

// One failed call has to release two kinds of waiters, those for the list and those for a sku, and
// must leave the controller able to load again.
TEST_F(DualPlayerProductControllerTest, FailedLoadsAnswerTheirCallersAndTheNextCallAsksAgain) {
    auto list = std::make_shared<Heard>(), sku = std::make_shared<Heard>();
    try {
        // No FAIL is needed after this call. If it returned normally, `list` would never be
        // registered and the check of its lines below would fail.
        stub().getDualPlayerGameProducts();
    } catch (ItemPendingError& pending) {
        pending.addResponder(list);
    }
    EXPECT_EQ(lookUp("dpg_dice", sku), "DualPlayerGameProducts pending!");
    auto down = std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Server.Down"), Text("down")), nullptr, nullptr);
    // The fault is passed on unchanged to both waiters, with the code and text of the remote call.
    loads().at(0).responder->fault(Value(down));
    EXPECT_EQ(list->lines, (std::vector<std::string>{"fault Server.Down down"}));
    EXPECT_EQ(sku->lines, (std::vector<std::string>{"fault Server.Down down"}));
    // The failure is not kept as an answer: the next lookup waits again and sends a second call.
    EXPECT_EQ(lookUp("dpg_dice", sku), "DualPlayerGameProducts pending!");
    EXPECT_EQ(loads().size(), 2u);
    answer(1);
    // Only the last entry counts here, since `sku` still holds the fault from the first load.
    EXPECT_EQ(sku->lines.back(), "product dpg_dice");
}

TEST_F(DualPlayerProductControllerTest, WhichGamesMayBeOffered) {
    // Before the list has arrived the question has no answer, so it throws the pending error and
    // does not return false.
    EXPECT_THROW(stub().gameProductIsBuyAndSendable(Text("dpg_dice")), ItemPendingError);
    answer(0);
    struct Case {
        const char* sku;
        bool editObjects;
        bool offered;
    };
    // A visible game is offered to everyone, a hidden one only to a user with EDIT_OBJECTS, and a
    // trashed one to nobody, whatever the privilege.
    const Case cases[] = {
        {"dpg_dice", false, true},  {"dpg_dice", true, true},      {"dpg_hidden", false, false},
        {"dpg_hidden", true, true}, {"dpg_trashed", false, false}, {"dpg_trashed", true, false},
    };
    for (const auto& c : cases) {
        // The same controller and user serve all rows, so the privilege must be read at each
        // question. A remembered answer would fail as soon as the rows for one sku differ.
        user->privileges.clear();
        if (c.editObjects) user->privileges.insert("EDIT_OBJECTS");
        EXPECT_EQ(stub().gameProductIsBuyAndSendable(Text(c.sku)), c.offered) << c.sku << " " << c.editObjects;
    }
}

}  // namespace
}  // namespace kalvo::dualPlayerNextGen
