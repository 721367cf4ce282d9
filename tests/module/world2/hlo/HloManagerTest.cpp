/*
 * Drives the item manager of a room through a simulated client and reads back what it sends,
 * opens, blocks and logs. Tests build items in rooms, hand them to the manager, then play the
 * server by answering or faulting the recorded calls by hand. Nothing arrives unasked:
 * descriptors, products, inventory and extended statuses stay outstanding until a helper answers
 * them, and delays pass when the client loop is advanced. The usual order is therefore load data,
 * make items, complete the room, answer the details, and then hover or click.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/rpc/ServiceAnswers.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubbleMediator.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/hlo/HloMembers.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryController.h"
#include "module/world2/hlo/controller/HLOBubbleMediators.h"
#include "module/world2/hlo/controller/HLOClickMediators.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/controller/HLONeedsPool.h"
#include "module/world2/hlo/controller/HelpObjectController.h"
#include "module/world2/hlo/controller/ProductCacheController.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/VectorObject.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/RecordingMember.h"
#include "support/world/WorldValues.h"

namespace kalvo::worldservices {
namespace {

using Texts = std::vector<std::string>;

// Every need gets the count 2, and reward values are stored as text, so a price or ceiling is
// passed as "5" or "3" and not as a number. Without needs the descriptor still carries a list, an
// empty one.
std::shared_ptr<HLObjectDescriptor> descriptor(const std::map<std::string, std::string>& rewards,
                                               const std::vector<std::string>& needs = {}) {
    auto d = std::make_shared<HLObjectDescriptor>();
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& sku : needs) {
        auto n = std::make_shared<HLONeedItem>();
        n->setSku(Text(sku));
        n->setNeededCount(2);
        // asValue, which makes the same conversion, is declared further down, so the cast to
        // Object is spelled out here.
        list->addItem(Value(std::static_pointer_cast<Object>(n)));
    }
    d->setNeeds(list);
    auto map = makeObject();
    for (const auto& [key, value] : rewards) map->set(Text(key), Value(Text(value)));
    d->setRewards(map);
    return d;
}

// Left out, the help delta is the NO_HELP_DELTA constant, which stands for "no delta given"; pass
// 0 to give a delta of zero.
std::shared_ptr<HLObjectStatus> status(const char* state, int32_t progress = 0, int32_t counter = 0,
                                       int32_t helpDelta = HLObjectStatus::NO_HELP_DELTA) {
    auto s = std::make_shared<HLObjectStatus>();
    s->setState(std::make_shared<HLOState>(Text(state)));
    s->setProgress(progress);
    s->setCounter(counter);
    s->setHelpDelta(helpDelta);
    return s;
}

// Both times are in seconds while the client loop counts milliseconds: a clickTimeout of 90 runs
// out after advancing 90000. The allowed actions are bits added together, as in 10 = 8 + 2.
std::shared_ptr<HLObjectExtendedStatus> extended(const char* state, int32_t allowed, int32_t clickTimeout,
                                                 int32_t finishDeltaPlain) {
    auto s = std::make_shared<HLObjectExtendedStatus>();
    s->setState(std::make_shared<HLOState>(Text(state)));
    s->setAllowedActions(allowed);
    s->setClickTimeout(clickTimeout);
    s->setFinishDeltaPlain(finishDeltaPlain);
    return s;
}

// Takes a pointer to the base class, so that pointers to statuses, descriptors, products and items
// convert at the call without a cast.
Value asValue(const std::shared_ptr<Object>& o) {
    return Value(o);
}

// "com.kalvo::ProfileManager", answering the room descriptions it was given.
class RoomDescriptions : public ControllerMediator, public Recording<IProfileHost> {
public:
    // This is the mediator's own name; the context it lives in is named separately, by
    // contexts::ProfileManager where the test creates it.
    Text getMediatorName() const override { return Text("ProfileHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}
};

// The friends' "AskFriendsMediator", keeping each request for Helps.
class AskRecorder : public ControllerMediator, public IAskFriends {
public:
    // The room is kept as the pointer that was passed, so a test can check that it is the very
    // same object and not merely an equal one.
    struct Request {
        int32_t helps;
        std::shared_ptr<BaseRoomDescription> room;
        std::string objectKey;
    };
    Text getMediatorName() const override { return Text("AskFriendsMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAskFriends::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Requests pile up in call order. A test that asks in a loop has to clear them before each
    // round, or index 0 would still be the first round's request.
    void askForHelps(int32_t number, std::shared_ptr<BaseRoomDescription> room, Text text) override {
        requests.push_back({number, std::move(room), text.str()});
    }
    std::vector<Request> requests;
};

// The item manager with the real descriptor pool, product cache, inventory and help deltas, over
// the recorded services, and functional items in rooms made here: "0-4711-0" is the user's own.
class HloManagerTest : public WorldServicesTest {
protected:
    // The member initialisers further down have run before this body, so all controllers exist
    // when their contexts are made. The manager and the help controller share one context, while
    // the inventory, cache, pool and analytics recorder get one each.
    HloManagerTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        registerHloTypeBridges(TypeBridges::of(client.runtime()));
        client.context(contexts::FunctionalItemInventory, inventory);
        client.context(contexts::HLOFIProductCache, cache);
        client.context(contexts::HLONeedsPool, pool);
        client.context(contexts::Analytics, pages);
        // The facade is kept because tests look up open bubbles and dialogs in it by mediator
        // name.
        hlo = client.facade().createContext(contexts::HLOManager, Text(), {}, {manager, helps});
    }

    // One room object exists per isrn, and later calls return it. The owner flag counts on the
    // first call alone: after room("0-99-0", false), a call with true for the same isrn still
    // returns a room the user does not own.
    std::shared_ptr<World2Room> room(const std::string& isrn, bool own) {
        // A reference to the map's slot, so assigning the new room below also stores it.
        auto& r = rooms[isrn];
        if (!r) {
            r = std::make_shared<World2Room>();
            r->setIsrn(Text(isrn));
            r->setUserIsOwner(own);
        }
        return r;
    }
    // An item "O<n>" in container "C<n>" of the room, with the status and a context of its own.
    std::shared_ptr<World2PersistableObjectImpl> item(const std::string& isrn, const char* state, bool own = true,
                                                      const char* sku = "LAMP", bool withTransients = true) {
        // The number is read before the item is stored, so the first item of a test is O0 in C0.
        // It runs across all rooms, and expected paths such as "children.C3" rely on the order in
        // which a test creates its items.
        const std::string n = std::to_string(items.size());
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C" + n));
        auto info = std::make_shared<InventoryInfo>();
        info->setSku(Text(sku));
        container->setInventoryInfo(info);
        container->setParent(room(isrn, own));
        auto object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text("O" + n));
        object->setPtype(Text("HLO"));
        object->setParent(container);
        // An empty object rather than none, so a test can add a property such as "textCeiling"
        // afterwards.
        object->setProperties(makeObject());
        // Without transients the state argument goes unused, and the item has no status until
        // setStatus() gives it one.
        if (withTransients) setStatus(*object, status(state));
        // Each item has its own context, whose name carries the item's number. push() dispatches
        // its event on this facade, so it has to be set before a status can be pushed.
        auto context = client.facade().createContext(Text("com.kalvo.world2::Object" + n), Text(), {object}, {});
        object->setFacade(context);
        // The fixture holds both for the whole test. The items also supply the next number, so
        // taking one out of the list would make a later item reuse an existing uid and context
        // name.
        containers.push_back(container);
        items.push_back(object);
        return object;
    }
    // Swaps the status and dispatches no propertyChanged event itself, which lets a test change an
    // item behind the manager's back. Use push() where the manager should be told. Other
    // transients stay as they are, and a missing transients object is created.
    static void setStatus(World2PersistableObject& object, const std::shared_ptr<HLObjectStatus>& s) {
        auto transients = object.transients() ? object.transients() : makeObject();
        transients->set(Text("status"), asValue(s));
        object.setTransients(transients);
    }
    // The server's push of a new status, as the room controller applies it.
    void push(World2PersistableObjectImpl& object, const std::shared_ptr<HLObjectStatus>& next) {
        // The old status has to be read before it is overwritten, since the event carries both and
        // the release of a block depends on how they differ. The item must already have transients
        // here.
        const Value old = object.transients()->get("status");
        setStatus(object, next);
        // The arguments are positional: changed path, old value, new value.
        object.facade()->dispatchEvent(std::make_shared<KalvoVMArgumentEvent>(
            Text("propertyChanged"), ValueList{Value(Text("transients.status")), old, asValue(next)}));
    }
    // The vector is typed by the World2PersistableObject class, in name and in element class,
    // although the entries are of the Impl class.
    static std::shared_ptr<VectorObject> listOf(const std::vector<std::shared_ptr<World2PersistableObjectImpl>>& list) {
        ValueList values;
        for (const auto& o : list) values.push_back(asValue(o));
        auto v = std::make_shared<VectorObject>(Text("World2PersistableObject"), values);
        v->setElementClass(&World2PersistableObject::classInfoStatic());
        return v;
    }
    // The descriptors of the skus arrive, then the inventory's counts and the products.
    void loadData(const std::map<std::string, std::shared_ptr<HLObjectDescriptor>>& descriptors) {
        // The descriptors travel as a map by sku, so their order does not matter for the reply.
        // The pool's newest request is the one answered, which is why the load is started here and
        // answered straight after.
        auto skus = std::make_shared<Array>();
        auto map = makeObject();
        for (const auto& [sku, d] : descriptors) {
            skus->push(Value(Text(sku)));
            map->set(Text(sku), asValue(d));
        }
        pool->loadHLObjectDescriptors(skus, Text("0-4711-0"));
        answer(*callsOf("getHLObjectDescriptors").back(), Value(map));
        // The inventory is left unanswered here; a test that needs it calls answerInventory()
        // itself, and can so hold an item between the two loads.
        answerProducts();
    }
    // Answers each product request that is still open, with one product per requested sku and
    // nothing but the sku set. A request without a responder was answered earlier and is passed
    // over, so repeated calls are harmless.
    void answerProducts() {
        for (auto* call : callsOf("getHlosOrFisBySku")) {
            if (!call->responder) continue;
            auto list = std::make_shared<Array>();
            for (const Value& sku : answerItems(call->args.at(0))) {
                auto p = std::make_shared<ProductImpl>();
                p->setSku(coerceText(sku));
                list->push(asValue(p));
            }
            // Taken out before the result is delivered, so the request already counts as answered
            // while the reply is being handled.
            auto responder = std::move(call->responder);
            responder->result(Value(std::make_shared<platform::ResultEvent>(asValue(list), nullptr, nullptr)));
        }
    }
    // Replies with an empty object, an inventory without entries. With no request open it does
    // nothing, so tests may call it both before and after a hover.
    void answerInventory() {
        for (auto* call : callsOf("getFunctionalItemInventory"))
            if (call->responder)
                std::exchange(call->responder, nullptr)
                    ->result(Value(std::make_shared<platform::ResultEvent>(Value(makeObject()), nullptr, nullptr)));
    }
    // The index counts updateProperty calls since the recorder was last cleared, starting at 0; an
    // index past the end throws instead of reading beyond the list.
    std::shared_ptr<PropertyUpdateCommand> command(std::size_t i) {
        return callsOf("updateProperty").at(i)->args.at(0).as<PropertyUpdateCommand>();
    }
    // What each answered responder heard, in order.
    std::shared_ptr<IResponder> heard(const std::string& name) {
        // The name is captured by value and may be a temporary, but the fixture is captured by
        // pointer, so the responder must not be called after the test has ended. A request that
        // was dropped leaves no entry at all.
        return makeResponder([this, name](const Value&) { log.push_back(name + " result"); },
                             [this, name](const Value&) { log.push_back(name + " fault"); });
    }
    // Gives each message as "code | text". Calls to "log" whose first argument is not a LogMessage
    // are skipped.
    Texts serverLogs() {
        Texts out;
        for (auto* call : callsOf("log"))
            if (auto m = call->args.at(0).as<LogMessage>())
                out.push_back(m->faultCode().str() + " | " + m->message().str());
        return out;
    }
    // The own room completes with these items, and the server answers their extended statuses.
    void giveDetails(const std::vector<std::pair<std::shared_ptr<World2PersistableObjectImpl>,
                                                 std::shared_ptr<HLObjectExtendedStatus>>>& entries) {
        // Objects and replies are filled in step because the manager matches replies to items by
        // position. Items must be in a state the manager asks about: one left out of the batch,
        // such as a CEILING item, would shift every later reply onto the wrong item. The list must
        // not be empty, and the first item's room is used for all.
        std::vector<std::shared_ptr<World2PersistableObjectImpl>> objects;
        ValueList replies;
        for (const auto& [object, details] : entries) {
            objects.push_back(object);
            replies.push_back(asValue(details));
        }
        manager->roomCompleteSyncHLOStates(objects.at(0)->getIsrn(), listOf(objects));
        // The batch goes out after this delay, so each use of the helper moves the client clock
        // on. Start timing measurements after it.
        client.loop().advance(HLOManager::DETAILS_DELAY_MS);
        auto asked = callsOf("getHLObjectExtendedStatuses");
        // A failed ASSERT leaves this helper but not the calling test, which carries on without
        // details.
        ASSERT_FALSE(asked.empty());
        answer(*asked.back(), Value(std::make_shared<Array>(replies)));
    }
    void giveDetails(const std::shared_ptr<World2PersistableObjectImpl>& object,
                     const std::shared_ptr<HLObjectExtendedStatus>& details) {
        giveDetails({{object, details}});
    }
    // Gives "none" without a bubble, so tests can compare plain strings and need no null check.
    std::string bubbleName() {
        auto b = manager->currentHLOBubbleMediator();
        return b ? b->getMediatorName().str() : std::string("none");
    }

    std::shared_ptr<FunctionalItemInventoryController> inventory =
        std::make_shared<FunctionalItemInventoryController>();
    std::shared_ptr<ProductCacheController> cache = std::make_shared<ProductCacheController>();
    std::shared_ptr<HLONeedsPool> pool = std::make_shared<HLONeedsPool>();
    std::shared_ptr<HelpObjectController> helps = std::make_shared<HelpObjectController>();
    // The base class is constructed before these members, so client.log() can already be used
    // here.
    std::shared_ptr<testing::RecordingMember<IAnalytics>> pages =
        std::make_shared<testing::RecordingMember<IAnalytics>>("Analytics", client.log());
    std::shared_ptr<HLOManager> manager = std::make_shared<HLOManager>();
    std::shared_ptr<IContextFacade> hlo;
    std::map<std::string, std::shared_ptr<World2Room>> rooms;
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers;
    std::vector<std::shared_ptr<World2PersistableObjectImpl>> items;
    // Holds the entries written by the responders from heard(); the client's and the gui's
    // recordings are kept elsewhere.
    Texts log;
};

// --- extended statuses

TEST_F(HloManagerTest, ARoomCompletionSendsOneBatchFiftyMillisecondsLaterWithoutItemsThatLeftTheWatchedStates) {
    std::vector<std::shared_ptr<World2PersistableObjectImpl>> list;
    for (int i = 0; i < 10; ++i) list.push_back(item("0-4711-0", i % 2 ? "FLOOR" : "DISABLED"));
    // Twelve items are announced and ten keys expected. Item 10 starts on the floor and leaves it
    // before the batch is sent, item 11 is at the ceiling from the start, and both have to be
    // missing.
    list.push_back(item("0-4711-0", "FLOOR"));
    list.push_back(item("0-4711-0", "CEILING"));
    manager->roomCompleteSyncHLOStates(Text("0-4711-0"), listOf(list));
    // Changed after the completion but before the delay ends, so the states have to be looked at
    // again when the batch is built.
    setStatus(*list[10], status("CEILING"));
    client.loop().advance(HLOManager::DETAILS_DELAY_MS - 1);
    EXPECT_TRUE(callsOf("getHLObjectExtendedStatuses").empty());
    client.loop().advance(1);
    auto asked = callsOf("getHLObjectExtendedStatuses");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->destination, "RoomService(0-4711-0)");
    const ValueList keys = answerItems(asked[0]->args.at(0));
    ASSERT_EQ(keys.size(), 10u);
    // Keys keep the order of the list, so index 3 is the fourth item, O3 in C3. The path names the
    // container, the key names the item's status inside it.
    auto first = keys[3].as<PathKey>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path().str(), "children.C3");
    EXPECT_EQ(first->key().str(), "children.O3.transients.status");

    // The reply is matched by position as far as it reaches; the creation is the client clock.
    client.loop().advance(500);
    answer(*asked[0], Value(std::make_shared<Array>(
                          ValueList{asValue(extended("DISABLED", 1, 0, 0)), asValue(extended("FLOOR", 4, 0, 0))})));
    ASSERT_TRUE(manager->detailsOf(list[1]));
    // The 500 ms passed between request and reply tell the two moments apart: the creation is
    // stamped when the reply arrives, not when the batch was sent.
    EXPECT_EQ(manager->detailsOf(list[1])->creation(), client.loop().getTimer());
    EXPECT_FALSE(manager->detailsOf(list[2]));
}

// An item without a status cannot be judged at completion, so the first batch goes out without it
// and holds one key. The manager must not forget it, though: it follows in a batch of its own.
TEST_F(HloManagerTest, AnItemWhoseTransientsComeLaterJoinsOneMillisecondAfterThem) {
    auto early = item("0-4711-0", "FLOOR");
    auto late = item("0-4711-0", "FLOOR", true, "LAMP", false);
    manager->roomCompleteSyncHLOStates(Text("0-4711-0"), listOf({early, late}));
    client.loop().advance(HLOManager::DETAILS_DELAY_MS);
    ASSERT_EQ(callsOf("getHLObjectExtendedStatuses").size(), 1u);
    EXPECT_EQ(answerItems(callsOf("getHLObjectExtendedStatuses")[0]->args.at(0)).size(), 1u);

    setStatus(*late, status("DISABLED"));
    // Two delays add up: the late check has to notice the transients first, and the item then
    // waits the normal batch delay.
    client.loop().advance(HLOManager::LATE_CHECK_MS + HLOManager::DETAILS_DELAY_MS);
    ASSERT_EQ(callsOf("getHLObjectExtendedStatuses").size(), 2u);
    auto key = answerItems(callsOf("getHLObjectExtendedStatuses")[1]->args.at(0)).at(0).as<PathKey>();
    EXPECT_EQ(key->key().str(), "children.O1.transients.status");
}

// --- commands and their block

TEST_F(HloManagerTest, ACommandBlocksItsItemUntilAStateOrProgressChangeIsPushed) {
    auto lamp = item("0-4711-0", "FLOOR");
    manager->roomCompleteSyncHLOStates(Text("0-4711-0"), listOf({lamp}));
    manager->doAction(lamp, Text("click"), nullptr, heard("first"));
    ASSERT_EQ(callsOf("updateProperty").size(), 1u);
    EXPECT_EQ(callsOf("updateProperty")[0]->destination, "RoomService(0-4711-0)");
    auto sent = command(0);
    EXPECT_EQ(sent->isrn().str(), "0-4711-0");
    EXPECT_EQ(sent->path().str(), "children.C0");
    EXPECT_EQ(sent->key().str(), "children.O0.transients.status");
    EXPECT_EQ(sent->command().str(), "click");
    // The call passed no arguments, and the command still carries an empty array instead of null.
    EXPECT_EQ(sent->args()->length(), 0);

    // Dropped without a trace for its caller: "second" hears neither a result nor a fault, as the
    // log below shows.
    manager->doAction(lamp, Text("click"), nullptr, heard("second"));
    EXPECT_EQ(callsOf("updateProperty").size(), 1u);
    answer(*callsOf("updateProperty")[0], Value(0));
    EXPECT_EQ(log, Texts{"first result"});
    EXPECT_TRUE(manager->isObjectPending(lamp)) << "the reply of an own item does not release it";

    push(*lamp, status("FLOOR", 0, 5, 3));
    EXPECT_TRUE(manager->isObjectPending(lamp)) << "only the counter and the help delta changed";
    // The pushed progress goes from 0 to 1 while state and counter stay the same, and that alone
    // lifts the block.
    push(*lamp, status("FLOOR", 1, 5));
    EXPECT_FALSE(manager->isObjectPending(lamp));
    manager->doAction(lamp, Text("click"), nullptr, heard("third"));
    EXPECT_EQ(callsOf("updateProperty").size(), 2u);
}

TEST_F(HloManagerTest, WithoutAPushTheFirstHoverAfterThirtySecondsLogsOnceAndReleasesTheItem) {
    loadData({{"LAMP", descriptor({})}});
    auto lamp = item("0-4711-0", "FLOOR");
    // Done before the command, so that the batch delay inside does not count towards the thirty
    // seconds.
    giveDetails(lamp, extended("FLOOR", 4, 0, 0));
    manager->doAction(lamp, Text("click"), nullptr, heard("c"));
    // At exactly 30 seconds the block still holds: nothing is logged and the hover shows no
    // bubble. One second later the limit has been passed, and the message reports 31 seconds.
    client.loop().advance(30000);
    manager->mouseOverFloorOrIntermediate(lamp);
    EXPECT_TRUE(serverLogs().empty());
    EXPECT_EQ(bubbleName(), "none");
    client.loop().advance(1000);
    manager->mouseOverFloorOrIntermediate(lamp);
    // The hover before it has already released the item, so this one finds no block and adds no
    // second message.
    manager->mouseOverFloorOrIntermediate(lamp);
    EXPECT_EQ(serverLogs(), Texts{"HLOError.missingPropertyStateChangedMessage | HLO missing "
                                  "PropertyStateChangedMessage after 31 seconds: LAMP"});
    EXPECT_EQ(bubbleName(), "HLOStatusBubble");
    manager->doAction(lamp, Text("click"), nullptr, heard("c"));
    EXPECT_EQ(callsOf("updateProperty").size(), 2u);
}

// In the user's own room the reply leaves the block in place and a pushed change lifts it. Here
// the room belongs to someone else, and the reply alone is enough.
TEST_F(HloManagerTest, InAnotherUsersRoomTheReplyReleasesTheItem) {
    auto lamp = item("0-99-0", "HELP", false);
    manager->doAction(lamp, Text("help"), nullptr, heard("help"));
    EXPECT_TRUE(manager->isObjectPending(lamp));
    answer(*callsOf("updateProperty")[0], Value(0));
    EXPECT_FALSE(manager->isObjectPending(lamp));
}

// Each fault releases the item, and the code decides what else happens. A match on the
// "IllegalArgument" prefix would not do: the NothingNeededBuyableException code shares it, yet
// reloads the inventory and logs nothing. The IllegalState code does neither.
TEST_F(HloManagerTest, FaultsReachTheCallerFirstAndThenLogOrReloadTheInventoryByCode) {
    struct Case {
        const char* code;
        bool logs;
        bool reloads;
    };
    for (const Case& c : {Case{"IllegalArgument.HLOStateMismatch", true, false}, Case{"IllegalArgument", true, false},
                          Case{"IllegalArgument.NothingNeededBuyableException", false, true},
                          Case{"IllegalState.Other", false, false}}) {
        // Each round counts calls from zero, so the recorded calls and the callers' log are
        // emptied first. The item is new as well, so no earlier block carries over.
        rpc->calls.clear();
        log.clear();
        auto lamp = item("0-4711-0", "FLOOR");
        manager->doAction(lamp, Text("click"), nullptr, heard("caller"));
        fail(*callsOf("updateProperty").back(), c.code);
        EXPECT_EQ(log, Texts{"caller fault"}) << c.code;
        EXPECT_FALSE(manager->isObjectPending(lamp)) << c.code;
        const std::string expected =
            std::string(c.code) + " | HLOManager: Update hlo property failed: " + c.code + "//refused/LAMP";
        EXPECT_EQ(serverLogs(), c.logs ? Texts{expected} : Texts{}) << c.code;
        EXPECT_EQ(callsOf("getFunctionalItemInventory").size(), c.reloads ? 1u : 0u) << c.code;
    }
}

// Enabling and boosting share one block per item: after the first call neither another enable nor
// a boost is sent. The reply ends the block even though the room is the user's own, unlike the
// reply to a command from doAction.
TEST_F(HloManagerTest, ASecondSatisfyBeforeTheReplySendsNothingAndTheReplyReleases) {
    auto lamp = item("0-4711-0", "DISABLED");
    manager->satisfyForEnable(lamp, 1, 3, nullptr, heard("buy"));
    manager->satisfyForEnable(lamp, 1, 3, nullptr, heard("again"));
    manager->satisfyForBoost(lamp, 0, 2, heard("boost"));
    ASSERT_EQ(callsOf("satisfyForEnableHLObject").size(), 1u);
    EXPECT_TRUE(callsOf("satisfyForBoostHLObject").empty());
    const auto& args = callsOf("satisfyForEnableHLObject")[0]->args;
    EXPECT_EQ(coerceText(args.at(0)).str(), "LAMP");
    EXPECT_EQ(toInt32(args.at(1)), 1);
    EXPECT_EQ(toInt32(args.at(2)), 3);
    client.loop().advance(60000);
    EXPECT_TRUE(manager->isObjectPending(lamp)) << "no time limit without a timestamp";
    answer(*callsOf("satisfyForEnableHLObject")[0], Value(0));
    EXPECT_EQ(log, Texts{"buy result"});
    EXPECT_FALSE(manager->isObjectPending(lamp));
}

// Covers both kinds of block, one from a command and one from a satisfy call, in two different
// rooms. Tearing down one room lifts both, although the second item is not in it.
TEST_F(HloManagerTest, ARoomsTeardownClearsTheBlocksOfEveryRoom) {
    auto own = item("0-4711-0", "FLOOR");
    auto other = item("0-99-0", "HELP", false);
    manager->doAction(own, Text("click"), nullptr, heard("a"));
    manager->satisfyForEnable(other, 0, 1, nullptr, heard("b"));
    manager->roomDestroySyncedHLOStates(Text("0-4711-0"));
    EXPECT_FALSE(manager->isObjectPending(own));
    EXPECT_FALSE(manager->isObjectPending(other));
}

// --- time running, slots and waiting

TEST_F(HloManagerTest, TimeIsRunningByClickTimeoutThenBoostThenTime) {
    // The timeout and finish values are seconds from the server, while the elapsed time is in
    // milliseconds and counts from the arrival of the details.
    struct Case {
        const char* state;
        int32_t allowed, clickTimeout, finish;
        int64_t elapsedMs;
        bool running;
    };
    // The rules apply in turn. A click timeout of 90 s has 1 ms left after 89999 ms and none after
    // 90000. With no timeout set, allowed 10 holds the 8 of TIME plus 2 for BOOST, and BOOST wins
    // although 59 s remain. With TIME alone the item runs for its 60 s; at 70 s the state decides,
    // so INTERMEDIATE still counts as running and FLOOR does not.
    const Case cases[] = {
        {"FLOOR", 4, 90, 0, 89999, true},          // the click timeout runs
        {"FLOOR", 4, 90, 0, 90000, false},         // and has run out
        {"INTERMEDIATE", 10, 0, 60, 1000, false},  // BOOST allowed: never running by time
        {"INTERMEDIATE", 8, 0, 60, 59999, true},   // TIME with time left
        {"INTERMEDIATE", 8, 0, 60, 70000, true},   // past its time, still intermediate
        {"FLOOR", 8, 0, 60, 70000, false},         // past its time on the floor
        {"INTERMEDIATE", 4, 0, 60, 1000, false},   // no TIME
    };
    for (const Case& c : cases) {
        // A new item per case starts without details. The clock runs on across cases, which does
        // no harm because each item is timed from its own reply.
        auto lamp = item("0-4711-0", c.state);
        giveDetails(lamp, extended(c.state, c.allowed, c.clickTimeout, c.finish));
        client.loop().advance(c.elapsedMs);
        EXPECT_EQ(manager->hasPendingIntermediateStateOrClickTimeout(lamp), c.running)
            << c.state << " " << c.allowed << " " << c.clickTimeout << " " << c.finish << " " << c.elapsedMs;
    }
}

TEST_F(HloManagerTest, ClickingARunningItemOpensTheSkipDialogWithItsSecondsWhenSkippable) {
    loadData({{"LAMP", descriptor({{"server.skipTimeCost", "5"}})}, {"PLAIN", descriptor({})}});
    auto timed = item("0-4711-0", "INTERMEDIATE");
    auto clicked = item("0-4711-0", "FLOOR");
    auto plain = item("0-4711-0", "FLOOR", true, "PLAIN");
    // The second item has both times set, 90 s of click timeout and 60 s to finish, to show that
    // the click timeout is the one the dialog displays. No time passes between the reply and the
    // clicks, so the full seconds are expected.
    giveDetails({{timed, extended("INTERMEDIATE", 8, 0, 60)},
                 {clicked, extended("FLOOR", 4, 90, 60)},
                 {plain, extended("FLOOR", 4, 90, 0)}});
    manager->clickFloorOrIntermediate(timed);
    ASSERT_TRUE(manager->currentSkipClickMediator());
    EXPECT_EQ(manager->currentSkipClickMediator()->seconds(), 60);
    manager->clickFloorOrIntermediate(clicked);
    EXPECT_EQ(manager->currentSkipClickMediator()->seconds(), 90);
    auto before = manager->currentSkipClickMediator();
    // This item's click timeout is running too, but its descriptor has no "server.skipTimeCost".
    // The click then opens neither kind of dialog, and the one already open stays.
    manager->clickFloorOrIntermediate(plain);
    EXPECT_EQ(manager->currentSkipClickMediator(), before) << "no skip price: nothing opens";
    EXPECT_FALSE(manager->currentHLOClickMediator());
}

TEST_F(HloManagerTest, AFloorHoverRestartsTheClockAndReportsThePage) {
    loadData({{"LAMP", descriptor({})}});
    auto lamp = item("0-4711-0", "FLOOR");
    giveDetails(lamp, extended("FLOOR", 4, 0, 0));
    // Moves the clock away from the arrival of the details, so an equal creation below can only
    // come from the hover.
    client.loop().advance(2000);
    manager->mouseOverFloorOrIntermediate(lamp);
    EXPECT_EQ(manager->detailsOf(lamp)->creation(), client.loop().getTimer());
    EXPECT_EQ(client.log()->of("trackPage"), Texts{"trackPage /client/HLO/floorBubble/LAMP"});
    EXPECT_EQ(bubbleName(), "HLOStatusBubble");
}

TEST_F(HloManagerTest, BubblesReplaceEachOtherADialogClosesThemTheSkipDialogDoesNot) {
    loadData({{"LAMP", descriptor({{"server.skipTimeCost", "5"}})}});
    answerInventory();
    auto a = item("0-4711-0", "DISABLED");
    auto b = item("0-4711-0", "DISABLED");
    manager->mouseOverDisabledOrHelp(a);
    answerInventory();
    // Hovering again once the inventory is answered makes the bubble independent of whether the
    // first hover had to wait for data.
    manager->mouseOverDisabledOrHelp(a);
    ASSERT_EQ(bubbleName(), "HLOEnableBubble");
    EXPECT_TRUE(manager->hasBubble(a));
    manager->mouseOverDisabledOrHelp(b);
    EXPECT_TRUE(manager->hasBubble(b));
    EXPECT_FALSE(manager->hasBubble(a));
    // Both bubbles go by the same mediator name, so this shows that removing the one for a did not
    // take out the one for b.
    EXPECT_TRUE(hlo->retrieveMediator(Text("HLOEnableBubble")));

    // The item is DISABLED, yet the ceiling click opens the skip dialog: the method called and the
    // skip price in the descriptor are what count here.
    manager->clickCeiling(b);
    EXPECT_TRUE(manager->hasBubble(b)) << "the skip dialog leaves the bubble";
    EXPECT_TRUE(hlo->retrieveMediator(Text("HLOSkipClick")));
    manager->clickDisabledOrHelp(b);
    ASSERT_TRUE(manager->currentHLOClickMediator());
    EXPECT_EQ(bubbleName(), "none");
    EXPECT_FALSE(hlo->retrieveMediator(Text("HLOEnableBubble")));
    // The dialog is the last thing the gui recorded, so closing the bubble adds no entry after it.
    EXPECT_EQ(gui->log.back(), "add HLOEnableClick");
}

TEST_F(HloManagerTest, AHoverDuringADescriptorLoadShowsTheBubbleOnceItArrivesAndAClickMeanwhileIsDropped) {
    auto lamp = item("0-4711-0", "DISABLED");
    manager->mouseOverDisabledOrHelp(lamp);
    // A click during a wait is not queued behind the hover. If it were, a dialog would open as
    // soon as the data arrived.
    manager->clickDisabledOrHelp(lamp);
    EXPECT_TRUE(manager->isWaiting(lamp));
    // The hover needs descriptor and inventory both, so the descriptor's arrival moves the wait on
    // without ending it.
    loadData({{"LAMP", descriptor({})}});
    EXPECT_EQ(bubbleName(), "none") << "the inventory is still loading";
    answerInventory();
    EXPECT_EQ(bubbleName(), "HLOEnableBubble");
    EXPECT_FALSE(manager->currentHLOClickMediator()) << "the click met the hover's wait";
    EXPECT_FALSE(manager->isWaiting(lamp));
}

TEST_F(HloManagerTest, AFailedDescriptorLoadEndsTheWaitSoTheNextHoverAsksAgain) {
    auto lamp = item("0-4711-0", "DISABLED");
    manager->mouseOverDisabledOrHelp(lamp);
    EXPECT_TRUE(manager->isWaiting(lamp));
    auto skus = std::make_shared<Array>(ValueList{Value(Text("LAMP"))});
    // The same load that loadData() makes, but faulted instead of answered. The wait has to end on
    // failure too: an item left waiting would go on swallowing clicks, as the test before this one
    // shows.
    pool->loadHLObjectDescriptors(skus, Text("0-4711-0"));
    fail(*callsOf("getHLObjectDescriptors").back(), "Server.Error");
    EXPECT_FALSE(manager->isWaiting(lamp));
}

// No data is loaded first, so this dialog opens straight from the click without a descriptor.
TEST_F(HloManagerTest, ASecondClickOnAnExpiredItemWithItsDialogOpenDoesNothingAndTheDialogResetsIt) {
    auto lamp = item("0-4711-0", "REWARD_EXPIRED");
    manager->clickRewardExpired(lamp);
    auto dialog = manager->currentHLOClickMediator();
    ASSERT_TRUE(dialog);
    manager->clickRewardExpired(lamp);
    EXPECT_EQ(manager->currentHLOClickMediator(), dialog);
    // The mediator name ends in the object's key, so the dialog is tied to this one item. Exactly
    // one such entry means the second click did not close and reopen it.
    EXPECT_EQ(std::count(gui->log.begin(), gui->log.end(),
                         "add HLORewardExpiredClick" + HLOManager::createObjectKey(*lamp).str()),
              1);
    ASSERT_TRUE(dialog->dialog()->press("resetHLObject"));
    ASSERT_EQ(callsOf("updateProperty").size(), 1u);
    EXPECT_EQ(command(0)->command().str(), "resetHLObject");
    // A mediator that has been removed has no facade any more.
    EXPECT_FALSE(dialog->facade()) << "the dialog took itself out";
}

TEST_F(HloManagerTest, TheEnableDialogAsksFriendsForTheHelpsStillMissingInTheItemsRoom) {
    auto profiles = std::make_shared<RoomDescriptions>();
    auto ask = std::make_shared<AskRecorder>();
    auto ownRoom = std::make_shared<BaseRoomDescription>();
    ownRoom->setIsrn(Text("0-4711-0"));
    // The same description is given whatever room is asked for, so the test can compare the
    // pointer that reaches the friends.
    profiles->recorded().answer("getBaseRoomDescription", asValue(ownRoom));
    client.facade().createContext(Text(contexts::ProfileManager), Text(), {}, {profiles});
    client.facade().createContext(Text(contexts::Friends), Text(), {}, {ask});
    struct Case {
        const char* helpCeiling;  // none: the item takes no help
        int32_t helpDelta;        // the helps it has, which the dialog counts over the counter
        int32_t counter;
        int32_t asked;  // 0: "Ask friends" is not offered
    };
    // The number asked for is the ceiling minus the help delta: 3 - 0 = 3, 3 - 1 = 2, 3 - 3 = 0.
    // The second row has a counter of 2 to show that the delta is used in its place. A ceiling of
    // "0" and a missing one both mean there is nothing to ask for.
    const Case cases[] = {
        {"3", 0, 0, 3}, {"3", 1, 2, 2}, {"3", 3, 0, 0}, {"0", 0, 0, 0}, {nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.helpCeiling ? c.helpCeiling : "none") + " " + std::to_string(c.helpDelta));
        std::map<std::string, std::string> rewards;
        if (c.helpCeiling) rewards["server.helpCeiling"] = c.helpCeiling;
        // The pool and the cache live as long as the test, so each case needs a sku of its own to
        // avoid meeting the descriptor of an earlier one.
        const std::string sku = "HELPME" + std::to_string(items.size());
        loadData({{sku, descriptor(rewards)}});
        auto lamp = item("0-4711-0", "HELP", true, sku.c_str());
        setStatus(*lamp, status("HELP", 0, c.counter, c.helpDelta));
        const Text key = HLOManager::createObjectKey(*lamp);
        manager->clickDisabledOrHelp(lamp);
        // The wait for a help delta is expected for a ceiling above zero; for "0" or none the
        // click goes on without it, and no delta is supplied.
        if (std::string(c.helpCeiling ? c.helpCeiling : "0") != "0") {
            ASSERT_TRUE(manager->isWaiting(lamp)) << "the click waits for the help delta";
            helps->setHelpDeltaByObjectKey(c.helpDelta, key);
        }
        // Answers whatever inventory request is still open; if an earlier round has settled it,
        // nothing happens here.
        answerInventory();
        auto dialog = std::dynamic_pointer_cast<HLOEnableClickMediator>(manager->currentHLOClickMediator());
        ASSERT_TRUE(dialog && dialog->dialog());
        const auto actions = dialog->dialog()->actions();
        const bool offered = std::find(actions.begin(), actions.end(), Text("askFriends")) != actions.end();
        EXPECT_EQ(offered, c.asked > 0);
        // Emptied before the early continue as well, so index 0 below belongs to this case.
        ask->requests.clear();
        if (!offered) continue;
        ASSERT_TRUE(dialog->dialog()->press("askFriends"));
        ASSERT_EQ(ask->requests.size(), 1u);
        EXPECT_EQ(ask->requests[0].helps, c.asked);
        EXPECT_EQ(ask->requests[0].room, ownRoom);
        EXPECT_EQ(ask->requests[0].objectKey, key.str());
        EXPECT_FALSE(dialog->facade()) << "the dialog closed";
    }
}

// The text comes from the item's own properties and is read at each hover, so adding it later is
// enough for the next hover to show the bubble. No descriptor is loaded for it.
TEST_F(HloManagerTest, ACeilingItemWithoutCeilingTextShowsNoBubble) {
    auto lamp = item("0-4711-0", "CEILING");
    manager->mouseOverCeiling(lamp);
    EXPECT_EQ(bubbleName(), "none");
    lamp->properties()->set(Text("textCeiling"), Value(Text("Full!")));
    manager->mouseOverCeiling(lamp);
    EXPECT_EQ(bubbleName(), "HLOCeilingBubble");
}

}  // namespace
}  // namespace kalvo::worldservices
