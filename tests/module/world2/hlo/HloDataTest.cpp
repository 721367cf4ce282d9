/*
 * Drives the descriptor pool, the product caches, the help deltas, the item inventory and the
 * count-watching script commands against a recorded shop service whose requests a test answers or
 * fails by hand. A read of something that has not arrived throws ItemPendingError; readOrWait
 * hangs a responder from Readers on that error, and the shared log then shows who was woken, with
 * what and in which order. The fixture puts the controllers into their contexts, so a descriptor
 * load also reaches the room lists of the inventory and the product cache. A request stays in
 * flight until the test calls answer or fail, so the order of those calls is part of the scenario.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/HloMembers.h"
#include "module/world2/hlo/IHelpDeltaChangeListener.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryController.h"
#include "module/world2/hlo/controller/HLONeedsPool.h"
#include "module/world2/hlo/controller/HelpObjectController.h"
#include "module/world2/hlo/controller/HelpProductCacheController.h"
#include "module/world2/hlo/controller/ProductCacheController.h"
#include "module/world2/hlo/scripting/FunctionItemAmountChangeWatcher.h"
#include "module/world2/hlo/scripting/UnwatchFunctionalItemAmount.h"
#include "module/world2/hlo/scripting/WatchFunctionalItemAmount.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/world/WorldValues.h"

namespace kalvo::worldservices {
namespace {

using Texts = std::vector<std::string>;

// Turns whatever a read returns or a responder hears into one short text for the log. The checks
// run from the specific to the general, and the order matters: descriptors, products and lists are
// objects too and would all read as "map" if the plain object check came first.
std::string describe(const Value& v) {
    // A result event is unwrapped by describing its payload, so a reader woken with an event and
    // one woken with the plain value log the same text.
    if (auto event = v.as<platform::ResultEvent>()) return describe(event->result);
    if (auto event = v.as<FaultEvent>())
        return "fault " + event->fault->faultCode.str() + " " + event->fault->faultString.str();
    if (auto d = v.as<HLObjectDescriptor>()) return "descriptor";
    if (auto p = std::dynamic_pointer_cast<IProduct>(v.asObject())) return "product " + p->sku().str();
    if (auto list = v.as<ArrayCollection>()) return "list of " + std::to_string(list->length());
    if (auto list = v.as<Array>()) return "list of " + std::to_string(list->length());
    if (v.asObject()) return "map";
    // Only values that are not objects get here: a count of 1 reads as "1", a flag as "true".
    return toDisplayText(v).str();
}

// Records what each waiting reader hears, in order, as "<name>: <what>".
struct Readers {
    // All readers of a test write to this one log, which makes the order between different readers
    // checkable.
    std::vector<std::string> log;
    // The responder keeps a pointer to this Readers, so it must not be called after the Readers is
    // gone. A fault is logged without running the follow-up.
    std::shared_ptr<IResponder> named(const std::string& name, std::function<void()> then = nullptr) {
        return makeResponder(
            [this, name, then](const Value& v) {
                log.push_back(name + ": " + describe(v));
                // The follow-up runs while the reply is still being delivered, after the reader's
                // own line. Reads made in it therefore show what was already stored at that
                // moment.
                if (then) then();
            },
            [this, name](const Value& v) { log.push_back(name + ": " + describe(v)); });
    }
};

// Reads with fn; a pending read gets the responder and counts as "pending".
template <class F>
std::string readOrWait(F fn, const std::shared_ptr<IResponder>& responder) {
    // Both outcomes become text, so a test can compare an immediate answer and a wait in the same
    // way. Exceptions other than ItemPendingError pass through and fail the test.
    try {
        return describe(fn());
    } catch (ItemPendingError& pending) {
        // The responder is attached to the error that was thrown; when the value was there at
        // once, it is dropped and never called.
        pending.addResponder(responder);
        return "pending";
    }
}

std::shared_ptr<HLONeedItem> need(const char* sku, int32_t count = 1) {
    auto n = std::make_shared<HLONeedItem>();
    n->setSku(Text(sku));
    n->setNeededCount(count);
    return n;
}

// Needs go in as a collection in the given order, which later decides the order of the product
// request. Rewards are text values keyed by names such as "server.reward1". Both are set even when
// empty, so neither is null in a descriptor built here.
std::shared_ptr<HLObjectDescriptor> descriptor(const std::vector<std::shared_ptr<HLONeedItem>>& needs,
                                               const std::map<std::string, std::string>& rewards) {
    auto d = std::make_shared<HLObjectDescriptor>();
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& n : needs) list->addItem(Value(std::static_pointer_cast<Object>(n)));
    d->setNeeds(list);
    auto map = makeObject();
    for (const auto& [key, value] : rewards) map->set(Text(key), Value(Text(value)));
    d->setRewards(map);
    return d;
}

std::shared_ptr<ProductImpl> product(const char* sku, const char* type2 = nullptr) {
    auto p = std::make_shared<ProductImpl>();
    p->setSku(Text(sku));
    // Without a type the product's type2 is left as the constructor made it; only the help product
    // tests group by it.
    if (type2) p->setType2(std::make_shared<ProductType2>(Text(type2)));
    return p;
}

Value listOf(const std::vector<Value>& values) {
    return Value(std::static_pointer_cast<Object>(std::make_shared<Array>(ValueList(values.begin(), values.end()))));
}

Value productsOf(const std::vector<std::shared_ptr<ProductImpl>>& products) {
    std::vector<Value> values;
    for (const auto& p : products) values.push_back(Value(std::static_pointer_cast<Object>(p)));
    return listOf(values);
}

// Reads any list the service or a controller hands over, such as a call's sku argument or a room's
// list, into plain strings that compare with ==.
Texts textsOf(const Value& list) {
    Texts out;
    for (const Value& v : answerItems(list)) out.push_back(coerceText(v).str());
    return out;
}

std::shared_ptr<Array> skus(const Texts& list) {
    auto a = std::make_shared<Array>();
    for (const auto& s : list) a->push(Value(Text(s)));
    return a;
}

// Hears the inventory's counts as "<sku> <amount>", named by who listens.
class CountListener : public Object, public IFunctionItemAmountChangeListener {
public:
    // The log belongs to the test and is kept by reference. Two listeners given the same vector
    // show which of them was told first.
    CountListener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void functionalItemAmountChanged(Text sku, int32_t amount) override {
        log_.push_back(name_ + " " + sku.str() + " " + std::to_string(amount));
    }

private:
    // A reference, so the vector must outlive this listener and any controller that may still call
    // it.
    std::vector<std::string>& log_;
    std::string name_;
};

class DeltaListener : public Object, public IHelpDeltaChangeListener {
public:
    void setHelpDelta(int32_t delta, Text key) override { heard.push_back(key.str() + " " + std::to_string(delta)); }
    std::vector<std::string> heard;
};

// The user controller's side of energy: it takes energy only when enough is there.
class EnergyTaker : public ControllerMediator, public IUserController::Unbuilt {
public:
    // Shares the user's own profile object, so energy taken here shows at once in user->own and in
    // the inventory's energy count.
    explicit EnergyTaker(std::shared_ptr<MyProfileInfoImpl> own) : own_(std::move(own)) {}
    Text getMediatorName() const override { return Text("EnergyTaker"); }
    void initialize() override {}
    void dispose() override {}
    // Makes this mediator the one that answers IUserController calls in the user context, which is
    // how the inventory's energy takes reach it.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserController::desc}; }
    bool decrementEnergyDirectly(uint32_t amount) override {
        // Recorded before the check, so a refused take counts as asked too.
        asked.push_back(amount);
        // All or nothing: with 12 energy a take of 10 leaves 2, and a second take of 10 changes
        // nothing and answers false.
        if (own_->energy() < static_cast<int32_t>(amount)) return false;
        own_->setEnergy(own_->energy() - static_cast<int32_t>(amount));
        return true;
    }
    std::vector<uint32_t> asked;

private:
    std::shared_ptr<MyProfileInfoImpl> own_;
};

// The functional items' data members in their contexts, on the recorded shop service, for user
// 4711 with 12 energy and 3 helps.
class HloDataTest : public WorldServicesTest {
protected:
    // The class mappings and type bridges are registered before any controller is put into its
    // context, so they are in place for whatever a controller does when it starts. The profile is
    // filled first as well, because the inventory reads energy and help from it.
    HloDataTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        registerHloTypeBridges(TypeBridges::of(client.runtime()));
        user->own->setEnergy(12);
        auto helps = std::make_shared<HelpInfo>();
        helps->setClientCount(3);
        user->own->setHelpInfo(helps);
        Contexts::get(contexts::User)->facade()->registerMediator(energy);
        client.context(contexts::FunctionalItemInventory, inventory);
        client.context(contexts::HLOFIProductCache, cache);
        client.context(contexts::HLONeedsPool, pool);
        client.context(contexts::HLOManager, helps_);
    }
    // The skus of each call of the operation, in order.
    std::vector<Texts> requests(const std::string& operation) {
        // One entry per call, with repeats and order kept, so a test sees both how many requests
        // went out and how the skus were split between them.
        std::vector<Texts> out;
        for (auto* call : callsOf(operation)) out.push_back(textsOf(call->args.empty() ? Value() : call->args[0]));
        return out;
    }
    // Builds a descriptor reply: a map from sku to descriptor. Leaving a requested sku out of the
    // map is how a test plays a partial answer.
    static Value descriptorMap(const std::map<std::string, std::shared_ptr<HLObjectDescriptor>>& entries) {
        auto map = makeObject();
        for (const auto& [sku, d] : entries) map->set(Text(sku), Value(std::static_pointer_cast<Object>(d)));
        return Value(map);
    }
    // Builds an inventory reply, a map from sku to the amount held.
    static Value counts(const std::map<std::string, int32_t>& entries) {
        auto map = makeObject();
        for (const auto& [sku, n] : entries) map->set(Text(sku), Value(n));
        return Value(map);
    }
    // Throws ItemPendingError when the room has no list, so it can stand inside EXPECT_THROW as
    // well as in a comparison.
    Texts roomList(const char* isrn) {
        return textsOf(Value(std::static_pointer_cast<Object>(inventory->getFunctionalItemSkusByIsrn(Text(isrn)))));
    }
    // The first argument of each inventory request is the number of loads that failed in a row
    // before it, so the size of this list is the number of requests and its values show the
    // counting.
    std::vector<int32_t> attempts() {
        std::vector<int32_t> out;
        for (auto* call : callsOf("getFunctionalItemInventory")) out.push_back(toInt32(call->args.at(0)));
        return out;
    }

    // Built from the user of the base fixture, which exists by now because base classes are
    // constructed before these members.
    std::shared_ptr<EnergyTaker> energy = std::make_shared<EnergyTaker>(user->own);
    std::shared_ptr<FunctionalItemInventoryController> inventory =
        std::make_shared<FunctionalItemInventoryController>();
    std::shared_ptr<ProductCacheController> cache = std::make_shared<ProductCacheController>();
    std::shared_ptr<HLONeedsPool> pool = std::make_shared<HLONeedsPool>();
    std::shared_ptr<HelpObjectController> helps_ = std::make_shared<HelpObjectController>();
    Readers readers;
};

// --- the descriptor pool

TEST_F(HloDataTest, OneLoadSendsOneRequestAndItsReplyStoresSetsTheRoomWakesThenPrefetches) {
    // A reader before any load waits, and no getter asks the server.
    EXPECT_EQ(
        readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHLObjectDescriptor(Text("A")))); },
                   readers.named("first",
                                 [&] {
                                     // The reply stored everything before the readers run; no prefetch yet.
                                     readers.log.push_back("again: " + describe(Value(std::static_pointer_cast<Object>(
                                                                           pool->getHLObjectDescriptor(Text("B"))))));
                                     // The list must already hold its 4 skus here: the room is set
                                     // before the descriptor readers are woken.
                                     readers.log.push_back("room: " + std::to_string(roomList("0-7-0").size()));
                                     // Still 0 at this point, since the product request goes out
                                     // only after every waiting reader has run.
                                     readers.log.push_back("prefetches: " +
                                                           std::to_string(callsOf("getHlosOrFisBySku").size()));
                                 })),
        "pending");
    // Waits for the same sku as the first reader. Readers are woken in the order they came, so its
    // line ends up behind everything the first one's follow-up logs.
    EXPECT_EQ(
        readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHLObjectDescriptor(Text("A")))); },
                   readers.named("second")),
        "pending");
    // Two reads are waiting and nothing was sent: only an explicit load makes a request.
    EXPECT_TRUE(callsOf("getHLObjectDescriptors").empty());
    // A reader of the room's list waits through the load's discarding of it.
    EXPECT_EQ(
        readOrWait(
            [&] {
                return Value(std::static_pointer_cast<Object>(inventory->getFunctionalItemSkusByIsrn(Text("0-7-0"))));
            },
            readers.named("room")),
        "pending");

    // One request for both skus. The load also discards the room's list, yet the reader already
    // waiting for that list must survive this and be woken by the new one.
    pool->loadHLObjectDescriptors(skus({"A", "B"}), Text("0-7-0"));
    ASSERT_EQ(requests("getHLObjectDescriptors"), (std::vector<Texts>{{"A", "B"}}));
    EXPECT_TRUE(callsOf("getHlosOrFisBySku").empty());

    // Together the two descriptors cover each kind of entry: plain items, energy and help among
    // the needs, and coins, an item, a chance of an item, a product and energy among the rewards.
    auto a = descriptor({need("wood", 2), need("energy"), need("help")}, {{"server.reward1", "coins:5"}});
    auto b = descriptor({need("nail")}, {{"server.reward1", "fi:stone:3"},
                                         {"server.reward2", "rr:10%:fi:gem:1"},
                                         {"server.reward3", "sku:LAMP"},
                                         {"server.reward4", "fi:energy:50"}});
    answer(*callsOf("getHLObjectDescriptors")[0], descriptorMap({{"A", a}, {"B", b}}));
    // The order is the point of this check: the room's reader first, then the first descriptor
    // reader with its follow-up, then the second. By the time "B" is read, the whole reply is
    // stored, not just "A".
    EXPECT_EQ(readers.log, (Texts{"room: list of 4", "first: descriptor", "again: descriptor", "room: 4",
                                  "prefetches: 0", "second: descriptor"}));
    EXPECT_EQ(pool->getHLObjectDescriptor(Text("A")), a);
    // Sorted by name, not by arrival. wood and nail come from the needs, stone from "fi:stone:3"
    // and gem from "rr:10%:fi:gem:1". energy and help are left out because they live in the
    // profile, LAMP because it is a product, and coins because they are no item.
    EXPECT_EQ(roomList("0-7-0"), (Texts{"gem", "nail", "stone", "wood"}));
    // Then one product request: the requested skus, then what the descriptors need and give.
    EXPECT_EQ(requests("getHlosOrFisBySku"),
              (std::vector<Texts>{{"A", "B", "wood", "energy", "help", "nail", "stone", "gem", "LAMP"}}));
}

TEST_F(HloDataTest, ALoadAnsweredAfterThePoolIsDisposedStoresNothingAndSetsNoRoom) {
    pool->loadHLObjectDescriptors(skus({"A"}), Text("0-7-0"));
    ASSERT_EQ(requests("getHLObjectDescriptors"), (std::vector<Texts>{{"A"}}));
    // The request is still open here; the answer below arrives at a pool that must no longer touch
    // its own store, the room list or the product cache.
    pool->dispose();
    answer(*callsOf("getHLObjectDescriptors")[0], descriptorMap({{"A", descriptor({need("wood")}, {})}}));
    // The room's list, trashed by the load, stays pending: no late reply sets it.
    EXPECT_THROW(roomList("0-7-0"), ItemPendingError);
    EXPECT_TRUE(callsOf("getHlosOrFisBySku").empty());
    // The descriptor stays pending as well, although the reply did contain it.
    EXPECT_THROW(pool->getHLObjectDescriptor(Text("A")), ItemPendingError);
}

// A load whose skus are all stored has no reply to wait for, so setting the room's list and
// prefetching must happen within the call itself.
TEST_F(HloDataTest, CachedLoadsSendNothingAndStillSetTheRoomAndPrefetch) {
    pool->loadHLObjectDescriptors(skus({"A"}));
    answer(*callsOf("getHLObjectDescriptors")[0],
           descriptorMap({{"A", descriptor({need("wood"), need("energy")}, {{"server.reward1", "fi:stone:1"}})}}));
    // Forgets the requests so far, so that the checks below count only new ones. The product
    // request sent after the reply stays unanswered, which leaves its skus marked as loading.
    rpc->calls.clear();

    // Everything cached, no room: only the prefetch of the known skus and their inventory skus.
    pool->loadHLObjectDescriptors(skus({"A"}));
    EXPECT_TRUE(callsOf("getHLObjectDescriptors").empty());
    EXPECT_EQ(requests("getHlosOrFisBySku"), (std::vector<Texts>{}));  // all loading or loaded already
    // stone was never loaded by name; it is in flight because it is a reward of A, which shows
    // that the first prefetch covered it.
    EXPECT_TRUE(cache->isLoading("stone"));

    // With a room the list is set at once; an empty load sets an empty list.
    pool->loadHLObjectDescriptors(skus({"A"}), Text("0-7-0"));
    EXPECT_EQ(roomList("0-7-0"), (Texts{"stone", "wood"}));
    // No skus still means a known answer for the room: an empty list, not a pending one. Without
    // it a reader of an empty room would wait forever.
    pool->loadHLObjectDescriptors(skus({}), Text("1-2-0"));
    EXPECT_EQ(roomList("1-2-0"), Texts{});
    EXPECT_TRUE(callsOf("getHLObjectDescriptors").empty());
}

// Two overlapping loads, where the failing one also covers a sku the other has already delivered.
// The failure may only concern skus that are still absent.
TEST_F(HloDataTest, AFailedLoadFaultsItsWaitersAndKeepsWhatAnotherReplyStored) {
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHLObjectDescriptor(Text("A")))); },
               readers.named("A"));
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHelperHLObjectDescriptor(Text("A")))); },
               readers.named("helper A"));
    pool->loadHLObjectDescriptors(skus({"A", "B"}), Text("0-7-0"));
    // B is sent again although the first request already contains it: a load skips stored
    // descriptors, not those in flight.
    pool->loadHLObjectDescriptors(skus({"B"}));
    // The second request answers B first; then the first fails.
    answer(*callsOf("getHLObjectDescriptors")[1], descriptorMap({{"B", descriptor({}, {})}}));
    // The failed request covers A and B, but B has been stored by now, so only A's readers hear a
    // fault.
    fail(*callsOf("getHLObjectDescriptors")[0], "Server.Processing");
    // The plain reader and the helper reader wait separately, and each hears a fault with its own
    // code and text, the plain one first.
    EXPECT_EQ(readers.log,
              (Texts{"A: fault 10001 Aloaderror",
                     "helper A: fault HelperObjectDescriptorError Error getting helper HLObjectDescriptor!"}));
    // The later failure must not remove what the other reply stored.
    EXPECT_NO_THROW(pool->getHLObjectDescriptor(Text("B")));
    // A is absent again: the next read waits for a new load.
    EXPECT_EQ(
        readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHLObjectDescriptor(Text("A")))); },
                   readers.named("later")),
        "pending");
    // The room's list stays discarded until a load of that room succeeds.
    EXPECT_THROW(inventory->getFunctionalItemSkusByIsrn(Text("0-7-0")), ItemPendingError);
}

TEST_F(HloDataTest, TwoLoadsOfOneSkuSendTwiceAndTheSecondReplyReplacesTheFirst) {
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHLObjectDescriptor(Text("A")))); },
               readers.named("A"));
    pool->loadHLObjectDescriptors(skus({"A"}));
    pool->loadHLObjectDescriptors(skus({"A", "A"}));
    // The skus go out as given: A is repeated within the second request, and it is sent although
    // the first request is still open.
    ASSERT_EQ(requests("getHLObjectDescriptors"), (std::vector<Texts>{{"A"}, {"A", "A"}}));
    auto first = descriptor({}, {}), second = descriptor({}, {});
    answer(*callsOf("getHLObjectDescriptors")[0], descriptorMap({{"A", first}}));
    answer(*callsOf("getHLObjectDescriptors")[1], descriptorMap({{"A", second}}));
    // The reader was released by the first reply, so the second one has nobody left to wake and
    // the log holds a single line.
    EXPECT_EQ(readers.log, Texts{"A: descriptor"});
    // The last reply wins, even though a descriptor was already stored.
    EXPECT_EQ(pool->getHLObjectDescriptor(Text("A")), second);

    // A sku the reply leaves out stays pending and is asked for again by the next load.
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHLObjectDescriptor(Text("C")))); },
               readers.named("C"));
    pool->loadHLObjectDescriptors(skus({"C"}));
    // An answer without C neither stores it nor faults its reader; the reader goes on waiting for
    // a later load.
    answer(*callsOf("getHLObjectDescriptors")[2], descriptorMap({}));
    // A is stored and C is not, so of the two only C is sent.
    pool->loadHLObjectDescriptors(skus({"C", "A"}));
    EXPECT_EQ(requests("getHLObjectDescriptors").back(), Texts{"C"});

    // cleanCache drops loaded descriptors and keeps waiting readers.
    pool->cleanCache();
    // A was loaded and is now gone, so reading it waits again.
    EXPECT_THROW(pool->getHLObjectDescriptor(Text("A")), ItemPendingError);
    // C's reader has waited since before the empty answer and through the cleaning, and this reply
    // finally releases it.
    answer(*callsOf("getHLObjectDescriptors")[3], descriptorMap({{"C", first}}));
    EXPECT_EQ(readers.log, (Texts{"A: descriptor", "C: descriptor"}));
}

// Checks the conversion on its own, without a load. In the first case the need "help 9" becomes
// "help 3", since server.helpCost replaces the count, and "wood" and the second help need are
// dropped. In the rewards case reward2 is absent and reward3 stays; the helper's
// "fi:wood:1,coins:2" is split at the comma into reward1 and reward2.
TEST_F(HloDataTest, HelperDescriptorsKeepTheFirstHelpNeedAndSwapTheRewards) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<HLONeedItem>> needs;
        std::map<std::string, std::string> rewards;
        Texts needsAfter;  // sku and count
        std::map<std::string, std::string> rewardsAfter;
    } cases[] = {
        {"first help need, counting the help cost",
         {need("wood"), need("help", 9), need("help", 4)},
         {{"server.helpCost", "3"}},
         {"help 3"},
         {{"server.helpCost", "3"}}},
        {"no help cost counts 0", {need("help", 9)}, {}, {"help 0"}, {}},
        {"no help need: no needs",
         {need("wood"), need("energy")},
         {{"server.helpCost", "3"}},
         {},
         {{"server.helpCost", "3"}}},
        {"rewards 1 and 3: only 1 goes, the helper's take 1 and 2",
         {},
         {{"server.reward1", "coins:5"}, {"server.reward3", "fi:gem:1"}, {"server.helperRewards", "fi:wood:1,coins:2"}},
         {},
         {{"server.reward1", "fi:wood:1"},
          {"server.reward2", "coins:2"},
          {"server.reward3", "fi:gem:1"},
          {"server.helperRewards", "fi:wood:1,coins:2"}}},
        {"without helper rewards the owner's go",
         {},
         {{"server.reward1", "coins:5"}, {"server.reward2", "fi:gem:1"}, {"server.ceiling", "4"}},
         {},
         {{"server.ceiling", "4"}}},
    };
    for (const auto& c : cases) {
        auto original = descriptor(c.needs, c.rewards);
        auto helper = HLONeedsPool::toHelperDescriptor(original);
        // Stops the whole test on a null result, because the lines below dereference it.
        ASSERT_TRUE(helper) << c.name;
        // The result must be a separate object, as the original stays in the pool for the item's
        // owner.
        EXPECT_NE(helper, original) << c.name;
        Texts needs;
        for (const Value& v : helper->needs()->items()) {
            auto n = v.as<HLONeedItem>();
            needs.push_back(n->sku().str() + " " + std::to_string(n->neededCount()));
        }
        EXPECT_EQ(needs, c.needsAfter) << c.name;
        std::map<std::string, std::string> rewards;
        // Compares the complete map, so a reward left over from the owner shows up just as a
        // missing one does.
        for (const auto& [key, value] : helper->rewards()->members().entries())
            rewards[key.str()] = coerceText(value).str();
        EXPECT_EQ(rewards, c.rewardsAfter) << c.name;
        // The cached descriptor stays as it was.
        EXPECT_EQ(original->needs()->length(), c.needs.size()) << c.name;
        EXPECT_EQ(original->rewards()->members().size(), c.rewards.size()) << c.name;
    }
}

// Asking for the helper's view waits on the ordinary descriptor: one load of A is enough, and no
// request of its own is made for the helper.
TEST_F(HloDataTest, AHelperDescriptorIsBuiltOnceItsDescriptorArrives) {
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(pool->getHelperHLObjectDescriptor(Text("A")))); },
               readers.named("helper"));
    pool->loadHLObjectDescriptors(skus({"A"}));
    answer(*callsOf("getHLObjectDescriptors")[0],
           descriptorMap({{"A", descriptor({need("help", 5)}, {{"server.helpCost", "2"}})}}));
    EXPECT_EQ(readers.log, Texts{"helper: descriptor"});
    // The conversion makes new objects, so getting the same pointer twice shows that the result is
    // kept and not rebuilt at each read.
    auto helper = pool->getHelperHLObjectDescriptor(Text("A"));
    EXPECT_EQ(helper, pool->getHelperHLObjectDescriptor(Text("A")));  // built once
    // The count is now the help cost of 2, while the owner's descriptor below keeps its 5, so the
    // need itself was copied and not changed in place.
    EXPECT_EQ(helper->needs()->getItemAt(0).as<HLONeedItem>()->neededCount(), 2);
    EXPECT_EQ(pool->getHLObjectDescriptor(Text("A"))->needs()->getItemAt(0).as<HLONeedItem>()->neededCount(), 5);
}

TEST(HloNeedsPoolSkus, InventorySkusLeaveOutEnergyHelpProductsAndRepeats) {
    // This test does without the fixture and therefore brings its own runtime for the values and
    // objects it creates.
    Runtime runtime;
    // The first descriptor gives wood once and stone. From the second, stone is a repeat, gem is
    // taken out of its "rr:5%:" chance, and TREE, help and coins are left out.
    auto first = descriptor({need("wood"), need("energy"), need("help"), need("wood")},
                            {{"server.reward1", "fi:stone:2"}, {"server.reward2", "sku:LAMP"}});
    auto second = descriptor({need("stone")}, {{"server.reward1", "rr:5%:fi:gem:1"},
                                               {"server.reward2", "rr:5%:sku:TREE"},
                                               {"server.reward3", "fi:help:1"},
                                               {"server.reward4", "coins:30"}});
    std::vector<std::string> out;
    for (const Text& t : HLONeedsPool::inventorySkus({first, second})) out.push_back(t.str());
    // Kept in order of first appearance, needs before rewards. The sorting seen in the room lists
    // is done by the inventory, not here.
    EXPECT_EQ(out, (Texts{"wood", "stone", "gem"}));
}

// --- the product caches

TEST_F(HloDataTest, AnnouncedSkusLoadOnceAndWakeEarlierReaders) {
    // The follow-up reads B while A's reader is being woken, so it shows that the whole reply was
    // stored before anyone was told.
    readOrWait(
        [&] { return Value(std::dynamic_pointer_cast<Object>(cache->getProductBySku(Text("A")))); },
        readers.named("A", [&] {
            readers.log.push_back(
                "again: " + describe(Value(std::dynamic_pointer_cast<Object>(cache->getProductBySku(Text("B"))))));
        }));
    EXPECT_TRUE(callsOf("getHlosOrFisBySku").empty());  // a reader never asks
    // A fresh collection is built for each announcement because setProductSkus may add to the
    // collection it is given.
    auto announce = [&](const Texts& list) {
        cache->setProductSkus(std::make_shared<ArrayCollection>(ValueList(skus(list)->items())));
    };
    // The repeated A is sent once. In the second announcement B is still in flight, so only C goes
    // out.
    announce({"A", "B", "A"});
    announce({"B", "C"});
    EXPECT_EQ(requests("getHlosOrFisBySku"), (std::vector<Texts>{{"A", "B"}, {"C"}}));
    answer(*callsOf("getHlosOrFisBySku")[0], productsOf({product("A"), product("B")}));
    EXPECT_EQ(readers.log, (Texts{"A: product A", "again: product B"}));
    // Stored skus are skipped just like those in flight, so the request count stays at 2.
    announce({"A", "B"});
    EXPECT_EQ(callsOf("getHlosOrFisBySku").size(), 2u);  // loaded: nothing sent

    // Products handed in wake their readers too.
    readOrWait([&] { return Value(std::dynamic_pointer_cast<Object>(cache->getProductBySku(Text("D")))); },
               readers.named("D"));
    // D was never announced or requested; a product handed in directly releases its reader in the
    // same way as a reply.
    cache->addProductsToCache(std::make_shared<ArrayCollection>(ValueList(answerItems(productsOf({product("D")})))));
    EXPECT_EQ(readers.log.back(), "D: product D");
}

TEST_F(HloDataTest, AReplyWithoutASkuAndAFailedBatchEndTheWaits) {
    for (const char* sku : {"A", "B", "C"})
        readOrWait([&] { return Value(std::dynamic_pointer_cast<Object>(cache->getProductBySku(Text(sku)))); },
                   readers.named(sku));
    // Two announcements make two requests, so one can be answered in part and the other can fail
    // without the two affecting each other.
    cache->setProductSkus(std::make_shared<ArrayCollection>(ValueList(skus({"A", "B"})->items())));
    cache->setProductSkus(std::make_shared<ArrayCollection>(ValueList(skus({"C"})->items())));
    // The reply leaves B out: its mark goes and its reader hears so.
    answer(*callsOf("getHlosOrFisBySku")[0], productsOf({product("A")}));
    // The loading mark has to go even though no product came: while it stands, B would be skipped
    // by each later announcement and could never load.
    EXPECT_FALSE(cache->isLoading("B"));
    // Only C belongs to this request, so only C's reader hears the server's own fault code.
    fail(*callsOf("getHlosOrFisBySku")[1], "Server.Processing");
    EXPECT_EQ(readers.log, (Texts{"A: product A", "B: fault ProductMissing no product for the sku B",
                                  "C: fault Server.Processing refused"}));
    // Both can be asked for again.
    cache->setProductSkus(std::make_shared<ArrayCollection>(ValueList(skus({"B", "C"})->items())));
    // Neither sku is stored or marked as loading any more, so both go out together in one new
    // request.
    EXPECT_EQ(requests("getHlosOrFisBySku").back(), (Texts{"B", "C"}));
}

TEST_F(HloDataTest, StickySkusJoinEveryAnnouncementAndReloadAfterCleaning) {
    auto sticky = skus({"S1", "S2"});
    cache->setStickySkus(sticky);
    // The list is compared as an object, not by content. Handing in the same one is ignored, while
    // an equal but new list, as below, is announced again.
    cache->setStickySkus(sticky);  // the same list: loaded once
    ASSERT_EQ(requests("getHlosOrFisBySku"), (std::vector<Texts>{{"S1", "S2"}}));
    cache->setStickySkus(skus({"S1", "S2"}));  // an equal list is announced again: all in flight
    EXPECT_EQ(callsOf("getHlosOrFisBySku").size(), 1u);
    answer(*callsOf("getHlosOrFisBySku")[0], productsOf({product("S1"), product("S2")}));

    auto announced = std::make_shared<ArrayCollection>(ValueList(skus({"X"})->items()));
    cache->setProductSkus(announced);
    // The caller's own collection is extended with the sticky skus, so whoever announced the list
    // sees them too.
    EXPECT_EQ(textsOf(Value(std::static_pointer_cast<Object>(announced))), (Texts{"X", "S1", "S2"}));
    // S1 and S2 are part of the announcement but already loaded, which leaves only X to send.
    EXPECT_EQ(requests("getHlosOrFisBySku").back(), Texts{"X"});

    // Cleaning drops loaded products but keeps the marks of open requests. X is therefore not sent
    // a second time, while S1 and S2 lost their products and are requested at once.
    cache->cleanCache();  // X is in flight, the sticky ones are asked for again
    EXPECT_EQ(requests("getHlosOrFisBySku").back(), (Texts{"S1", "S2"}));
    EXPECT_THROW(cache->getProductBySku(Text("S1")), ItemPendingError);
}

TEST_F(HloDataTest, HelpProductsLoadOnceAndServeTheirTypes) {
    auto help = std::make_shared<HelpProductCacheController>();
    // Putting the controller into its context is what sends the first request; the read further
    // down joins it and sends none.
    client.context(contexts::HelpProductCache, help);
    ASSERT_EQ(callsOf("getHelpProducts").size(), 1u);
    readOrWait(
        [&] {
            return Value(std::static_pointer_cast<Object>(
                help->getProductsByType2(std::make_shared<ProductType2>(Text("HELP_BUNDLE")))));
        },
        readers.named("bundles"));
    // Types are mixed within the reply and sorted out by the controller: two bundles and one
    // extension.
    answer(*callsOf("getHelpProducts")[0], productsOf({product("H1", "HELP_BUNDLE"), product("M1", "MAXHELP_EXTENSION"),
                                                       product("H2", "HELP_BUNDLE")}));
    EXPECT_EQ(readers.log, Texts{"bundles: list of 2"});
    EXPECT_EQ(help->getProductsByType2(std::make_shared<ProductType2>(Text("MAXHELP_EXTENSION")))->length(), 1u);
    // Help products can be read by sku as well, from the same reply.
    EXPECT_EQ(help->getProductBySku(Text("H2"))->sku(), "H2");
    // A type the reply did not hold is asked for again, and its readers hear when it is missing
    // from that answer too; a second reader meanwhile sends nothing more.
    readOrWait(
        [&] {
            return Value(std::static_pointer_cast<Object>(
                help->getProductsByType2(std::make_shared<ProductType2>(Text("PET")))));
        },
        readers.named("pets"));
    // The reload for PET is already running, so this read only waits. The count of 2 below is the
    // first request plus that one reload.
    EXPECT_THROW(help->getProductsByType2(std::make_shared<ProductType2>(Text("PET"))), ItemPendingError);
    ASSERT_EQ(callsOf("getHelpProducts").size(), 2u);
    // This answer still has no PET and holds only one of the two bundles, so it ends the wait with
    // a fault and also tests whether a known type gets overwritten.
    answer(*callsOf("getHelpProducts")[1], productsOf({product("H1", "HELP_BUNDLE")}));
    EXPECT_EQ(readers.log,
              (Texts{"bundles: list of 2", "pets: fault ErrorLoadingHelpProducts No help products of the type PET"}));
    EXPECT_EQ(help->getProductsByType2(std::make_shared<ProductType2>(Text("HELP_BUNDLE")))->length(), 2u)
        << "a loaded type keeps its list";
}

// The reader arrives while the first request is open. If the reply holds nothing of its type, the
// reader must be told, as no further request is on the way.
TEST_F(HloDataTest, ATypeMissingFromTheFirstReplyFailsItsEarlyReaders) {
    auto help = std::make_shared<HelpProductCacheController>();
    client.context(contexts::HelpProductCache, help);
    readOrWait(
        [&] {
            return Value(std::static_pointer_cast<Object>(
                help->getProductsByType2(std::make_shared<ProductType2>(Text("MAXHELP_EXTENSION")))));
        },
        readers.named("extensions"));
    answer(*callsOf("getHelpProducts")[0], productsOf({product("H1", "HELP_BUNDLE")}));
    EXPECT_EQ(readers.log,
              Texts{"extensions: fault ErrorLoadingHelpProducts No help products of the type MAXHELP_EXTENSION"});
    EXPECT_EQ(callsOf("getHelpProducts").size(), 1u) << "asked again only when read again";
}

// When the request itself fails, the waiting types hear a general load error, with the same code
// as a missing type but another text.
TEST_F(HloDataTest, AFailedHelpProductRequestFaultsTheWaitingTypes) {
    auto help = std::make_shared<HelpProductCacheController>();
    client.context(contexts::HelpProductCache, help);
    readOrWait(
        [&] {
            return Value(std::static_pointer_cast<Object>(
                help->getProductsByType2(std::make_shared<ProductType2>(Text("HELP_BUNDLE")))));
        },
        readers.named("bundles"));
    fail(*callsOf("getHelpProducts")[0], "Server.Processing");
    EXPECT_EQ(readers.log, Texts{"bundles: fault ErrorLoadingHelpProducts Error loading help products"});
}

// --- help deltas

TEST_F(HloDataTest, HelpDeltasOnlyFallUnlessForced) {
    // One listener is added twice under the same key; each change must still reach it once.
    auto listener = std::make_shared<DeltaListener>();
    helps_->addChangeListenerByObjectKey(listener, Text("k"));
    helps_->addChangeListenerByObjectKey(listener, Text("k"));  // once
    struct Step {
        int32_t delta;
        bool force;
        // From step to step: 5 is stored as the first value, 7 is higher and ignored, 3 is lower
        // and stored, another 3 changes nothing, and 9 is higher but forced.
        int32_t stored;
    } steps[] = {{5, false, 5}, {7, false, 5}, {3, false, 3}, {3, false, 3}, {9, true, 9}};
    for (const auto& s : steps) {
        helps_->setHelpDeltaByObjectKey(s.delta, Text("k"), s.force);
        EXPECT_EQ(helps_->getHelpDeltaByObjectKey(Text("k")), s.stored) << s.delta;
    }
    // Five calls but three entries: the ignored 7 and the repeated 3 tell the listener nothing.
    EXPECT_EQ(listener->heard, (Texts{"k 5", "k 3", "k 9"}));
    // Removing a listener that was never added must leave the registered one in place, which the
    // next change proves.
    helps_->removeChangeListenerByObjectKey(std::make_shared<DeltaListener>(), Text("k"));  // never added
    // Without the force flag 1 is accepted because it is below the stored 9.
    helps_->setHelpDeltaByObjectKey(1, Text("k"));
    EXPECT_EQ(listener->heard.back(), "k 1");
}

TEST_F(HloDataTest, AReaderBeforeTheFirstDeltaGetsItPlainAndFlushStartsOver) {
    auto listener = std::make_shared<DeltaListener>();
    helps_->addChangeListenerByObjectKey(listener, Text("k"));
    // Uses its own responder instead of Readers, because describe unwraps result events and would
    // hide the difference tested here: the value arrives bare.
    readOrWait([&] { return Value(helps_->getHelpDeltaByObjectKey(Text("k"))); }, makeResponder([&](const Value& v) {
                   readers.log.push_back("reader " + toDisplayText(v).str() +
                                         (v.as<platform::ResultEvent>() ? " event" : " plain"));
               }));
    // Zero is a real delta. It must release the reader and be stored, not be taken for "nothing
    // known yet".
    helps_->setHelpDeltaByObjectKey(0, Text("k"));
    EXPECT_EQ(listener->heard, Texts{"k 0"});
    EXPECT_EQ(readers.log, Texts{"reader 0 plain"});
    EXPECT_EQ(helps_->getHelpDeltaByObjectKey(Text("k")), 0);

    // Drops the stored deltas and the listeners together, so afterwards a read waits again and a
    // new delta reaches no earlier listener.
    helps_->flush();
    EXPECT_THROW(helps_->getHelpDeltaByObjectKey(Text("k")), ItemPendingError);
    helps_->setHelpDeltaByObjectKey(4, Text("k"));
    EXPECT_EQ(listener->heard, Texts{"k 0"});  // listeners went with the room
    // The key is the object's part of a change path: the part from ".transients" on is cut away,
    // and a path without it comes back unchanged.
    EXPECT_EQ(HelpObjectController::objectKeyOf(Text("children.c1.children.o2.transients.status.value")),
              "children.c1.children.o2");
    EXPECT_EQ(HelpObjectController::objectKeyOf(Text("children.c1")), "children.c1");
}

// --- the inventory

TEST_F(HloDataTest, TwoReadsLoadOnceAndPushedIncrementsTellTheSkuThenEverySku) {
    Texts heard;
    auto everySku = std::make_shared<CountListener>(heard, "every");
    auto wood = std::make_shared<CountListener>(heard, "wood");
    // "*" subscribes to every sku. Both listeners write to the same vector, so the order in which
    // they are told can be checked.
    inventory->addFunctionalItemAmountListener(Text("*"), everySku);
    inventory->addFunctionalItemAmountListener(Text("wood"), wood);
    inventory->addFunctionalItemAmountListener(Text("wood"), wood);  // once
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(inventory->functionalItemsBySku())); },
               readers.named("one"));
    readOrWait([&] { return Value(std::static_pointer_cast<Object>(inventory->functionalItemsBySku())); },
               readers.named("two"));
    // The load is already in flight, and its reply will state the full counts. Adding the 2 as
    // well could count it twice, so it is dropped: the later increment of 3 gives 3, not 5.
    inventory->incrementFunctionalItemAmount(Text("wood"), 2);  // before the load: ignored
    ASSERT_EQ(attempts(), std::vector<int32_t>{0});
    answer(*callsOf("getFunctionalItemInventory")[0], counts({{"stone", 4}}));
    EXPECT_EQ(readers.log, (Texts{"one: map", "two: map"}));
    EXPECT_TRUE(heard.empty());  // a load tells no listener

    // wood was not in the reply and so starts from 0. Its own listener hears the new count before
    // the one for every sku.
    inventory->incrementFunctionalItemAmount(Text("wood"), 3);
    EXPECT_EQ(heard, (Texts{"wood wood 3", "every wood 3"}));
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("wood")), 3u);
    inventory->removeFunctionalItemAmountListener(Text("wood"), wood);
    // 4 from the load and 1 more make 5. The "every" listener is still registered, since only the
    // wood listener was removed.
    inventory->incrementFunctionalItemAmount(Text("stone"), 1);
    EXPECT_EQ(heard.back(), "every stone 5");
    EXPECT_EQ(attempts().size(), 1u);
}

TEST_F(HloDataTest, TakingMoreThanHeldAnswersFalseAndStillTellsTheCount) {
    Texts heard;
    inventory->addFunctionalItemAmountListener(Text("stone"), std::make_shared<CountListener>(heard, "l"));
    inventory->loadFunctionalItemInventory();
    answer(*callsOf("getFunctionalItemInventory")[0], counts({{"stone", 4}}));
    // A take is all or nothing: 5 of 4 leaves the 4 untouched, but the listener is still told the
    // current count.
    EXPECT_FALSE(inventory->decrementFunctionalItemAmount(Text("stone"), 5));
    EXPECT_TRUE(inventory->decrementFunctionalItemAmount(Text("stone"), 4));
    // A sku the reply did not contain counts as 0 held, so the take is refused without an error.
    EXPECT_FALSE(inventory->decrementFunctionalItemAmount(Text("gem"), 1));
    EXPECT_EQ(heard, (Texts{"l stone 4", "l stone 0"}));
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("gem")), 0u);
}

TEST_F(HloDataTest, EnergyAndHelpAreTheProfilesAndNeedNoLoad) {
    // 3 and 12 are the values the fixture put into the profile. These two skus never wait and
    // never start a load.
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("help")), 3u);
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("energy")), 12u);
    EXPECT_TRUE(callsOf("getFunctionalItemInventory").empty());
    Texts heard;
    inventory->addFunctionalItemAmountListener(Text("energy"), std::make_shared<CountListener>(heard, "l"));
    // The inventory passes the take on to the user controller and returns its answer: 12 covers
    // the first 10, and the remaining 2 do not cover the second.
    EXPECT_TRUE(inventory->decrementFunctionalItemAmount(Text("energy"), 10));
    EXPECT_FALSE(inventory->decrementFunctionalItemAmount(Text("energy"), 10));
    EXPECT_EQ(energy->asked, (std::vector<uint32_t>{10, 10}));
    EXPECT_EQ(user->own->energy(), 2);
    EXPECT_TRUE(heard.empty());  // taking energy tells nobody
    user->own->setEnergy(40);
    // The amount given is not added for energy. The listener hears the profile's 40; adding 38 to
    // it would have given 78. The profile must therefore be updated before this call.
    inventory->incrementFunctionalItemAmount(Text("energy"), 38);  // the profile holds the new energy
    EXPECT_EQ(heard, Texts{"l energy 40"});
    EXPECT_TRUE(callsOf("getFunctionalItemInventory").empty());
}

TEST_F(HloDataTest, DecrementsMadeWhileLoadingRunOnceTheCountsArrive) {
    Texts heard;
    inventory->addFunctionalItemAmountListener(Text("wood"), std::make_shared<CountListener>(heard, "l"));
    // A take made before the counts are known cannot be decided yet, so it throws as pending and
    // is carried out later without the caller repeating it.
    EXPECT_EQ(readOrWait([&] { return Value(inventory->decrementFunctionalItemAmount(Text("wood"), 2)); },
                         readers.named("first take")),
              "pending");
    EXPECT_EQ(readOrWait([&] { return Value(inventory->decrementFunctionalItemAmount(Text("wood"), 2)); },
                         readers.named("second take")),
              "pending");
    EXPECT_EQ(readOrWait([&] { return Value(static_cast<double>(inventory->getFunctionalItemAmount(Text("wood")))); },
                         readers.named("read")),
              "pending");
    // Two takes and a read share a single load.
    ASSERT_EQ(attempts(), std::vector<int32_t>{0});
    // With 3 held, the first take leaves 1. The second wants 2 of that 1 and changes nothing, but
    // it still tells the listener the count, hence "l wood 1" twice.
    answer(*callsOf("getFunctionalItemInventory")[0], counts({{"wood", 3}}));
    // Each take ran once, in order; the waiters of the sku heard the first one's answer.
    EXPECT_EQ(heard, (Texts{"l wood 1", "l wood 1"}));
    EXPECT_EQ(readers.log, (Texts{"first take: true", "second take: true", "read: 1"}));
    // 1 and not a negative number: the second take was checked against what the first had left.
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("wood")), 1u);
}

TEST_F(HloDataTest, AttemptsCountFailedLoadsAndAFailedReloadKeepsTheCounts) {
    // This read starts the first load, the one with attempt number 0.
    readOrWait([&] { return Value(static_cast<double>(inventory->getFunctionalItemAmount(Text("wood")))); },
               readers.named("read"));
    fail(*callsOf("getFunctionalItemInventory")[0], "Server.Processing");
    // The reader queued behind the failed load hears its fault; the counts read as 0.
    EXPECT_EQ(readers.log, Texts{"read: fault Server.Processing refused"});
    // After a failed load the counts are treated as empty instead of pending. The read starts no
    // new load either; the next request comes from the explicit call below.
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("wood")), 0u);
    inventory->loadFunctionalItemInventory();
    fail(*callsOf("getFunctionalItemInventory")[1], "Server.Processing");
    inventory->loadFunctionalItemInventory();
    answer(*callsOf("getFunctionalItemInventory")[2], counts({{"wood", 6}}));
    inventory->loadFunctionalItemInventory();
    // The two failures raise the number to 1 and 2. The success resets it, so the fourth request
    // carries 0 again.
    EXPECT_EQ(attempts(), (std::vector<int32_t>{0, 1, 2, 0}));
    // A failed reload must not wipe counts that an earlier load delivered: all 6 are still there
    // to be taken.
    fail(*callsOf("getFunctionalItemInventory")[3], "Server.Processing");
    EXPECT_EQ(inventory->getFunctionalItemAmount(Text("wood")), 6u);
    EXPECT_TRUE(inventory->decrementFunctionalItemAmount(Text("wood"), 6));
}

TEST_F(HloDataTest, RoomListsAreSortedCopiesAndATrashKeepsWaitingReaders) {
    readOrWait(
        [&] { return Value(std::static_pointer_cast<Object>(inventory->getFunctionalItemSkusByIsrn(Text("r")))); },
        readers.named("reader"));
    // There is no list yet, only a waiting reader. Discarding must not drop that reader, or the
    // list set below would wake nobody.
    inventory->trashFunctionalItemSkusByIsrn(Text("r"));
    auto given = skus({"wood", "apple"});
    inventory->setFunctionalItemSkusByIsrn(given, Text("r"));
    EXPECT_EQ(readers.log, Texts{"reader: list of 2"});
    // The inventory sorts its own copy, so the caller's array keeps its order.
    EXPECT_EQ(textsOf(Value(std::static_pointer_cast<Object>(given))), (Texts{"wood", "apple"}));
    auto copy = inventory->getFunctionalItemSkusByIsrn(Text("r"));
    EXPECT_EQ(textsOf(Value(std::static_pointer_cast<Object>(copy))), (Texts{"apple", "wood"}));
    // Changing the array that was returned must not reach the stored list, which still has 2
    // entries below.
    copy->push(Value(Text("x")));
    EXPECT_EQ(roomList("r").size(), 2u);
    inventory->trashFunctionalItemSkusByIsrn(Text("r"));
    EXPECT_THROW(inventory->getFunctionalItemSkusByIsrn(Text("r")), ItemPendingError);
}

// --- the scripts' count watch

TEST_F(HloDataTest, AWatchRaisesItsEventOnceLoadedAndAtEachChangeUntilUnwatched) {
    auto scope = client.facade().createContext(Text("test::Lamp"), Text());
    Texts raised;
    auto sub = scope->addEventListener(Text("woodCount"), [&](Event& e) {
        // The watch raises a KalvoVMDataEvent, and the cast relies on it; no other type may be
        // raised under this event name.
        const Value data = static_cast<KalvoVMDataEvent&>(e).data;
        auto arguments = testing::memberOf(data, "arguments").as<Array>();
        // 99 stands for a missing arguments array, so that case cannot be mistaken for an empty
        // one with length 0.
        raised.push_back(coerceText(testing::memberOf(data, "sku")).str() + " " +
                         toDisplayText(testing::memberOf(data, "amount")).str() + " " +
                         std::to_string(arguments ? arguments->length() : 99));
    });
    WatchFunctionalItemAmount watch;
    UnwatchFunctionalItemAmount unwatch;
    // The sku, the name of the event to raise, then any further values, which are passed along as
    // "arguments". Two extra values give the length 2 seen in the raised texts.
    const ValueList watchArgs{Value(Text("wood")), Value(Text("woodCount")), Value(1), Value(Text("x"))};
    // The pending read is handled inside the command: the script gets no exception, and the event
    // follows once the counts arrive.
    watch.exec(scope, Args(watchArgs));
    EXPECT_TRUE(raised.empty());
    ASSERT_EQ(attempts(), std::vector<int32_t>{0});  // the watch's read starts the load
    answer(*callsOf("getFunctionalItemInventory")[0], counts({{"wood", 2}}));
    // The loaded count is reported by the watch itself, since a load tells no inventory listener.
    EXPECT_EQ(raised, Texts{"wood 2 2"});
    inventory->incrementFunctionalItemAmount(Text("wood"), 3);
    inventory->incrementFunctionalItemAmount(Text("stone"), 3);  // no watch of it
    EXPECT_EQ(raised, (Texts{"wood 2 2", "wood 5 2"}));

    // The sku and the event name are enough to find the watch; the extra arguments are not needed
    // to end it.
    const ValueList unwatchArgs{Value(Text("wood")), Value(Text("woodCount"))};
    unwatch.exec(scope, Args(unwatchArgs));
    // Raises the count from 5 to 6 without an event, as the watch is gone.
    inventory->incrementFunctionalItemAmount(Text("wood"), 1);
    EXPECT_EQ(raised.size(), 2u);

    // Watched again, then the context goes: its watcher stops listening.
    watch.exec(scope, Args(watchArgs));
    // The counts are loaded by now, so the new watch reports the current 6 at once, without
    // waiting for a change.
    EXPECT_EQ(raised.back(), "wood 6 2");
    // Deleting the context must end its watch without an unwatch call; otherwise the increment
    // below would raise a fourth event.
    client.facade().getContextManager().deleteContext(Text("test::Lamp"));
    inventory->incrementFunctionalItemAmount(Text("wood"), 1);
    EXPECT_EQ(raised.size(), 3u);
}

}  // namespace
}  // namespace kalvo::worldservices
