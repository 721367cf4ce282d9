/*
 * Checks that marking a line item stores the mark under a shop state's tag and brings up the place
 * that shows the item: a registered shop, a newly made room shop or one of the user's own rooms.
 * The shops are recording members that share the fixture's log, so each test reads there what was
 * opened. The later tests cover the shop state itself and the check of what the avatar wears,
 * which has to wait while the worn configuration is loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "InventoryFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "core/shop/IInventoryShopState.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::inventorytest {
namespace {

using Strings = std::vector<std::string>;

// A shop member of a room context or of the room-template shop: it answers IShop by recording.
class ShopMember : public Mediator, public Recording<IShop> {
public:
    ShopMember(const char* name, std::shared_ptr<CallLog> log) : Recording<IShop>(std::move(log)), name_(name) {}
    Text getMediatorName() const override { return Text(name_); }
    void initialize() override {}
    void dispose() override {}
    Value getViewComponent() const override { return Value::null(); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShop::desc}; }

private:
    // Kept as a bare pointer, so the name must outlive the member; the callers here pass string
    // literals.
    const char* name_;
};

// "com.kalvo.world::WorldShopFactory": hands out a new room-template shop per request.
class ShopFactory : public ControllerMediator, public Recording<IShopRoomFactory> {
public:
    // The log is for the shops made here and is not given to the factory's own recording base, so
    // the test's log shows a shop being opened but not the request that made it.
    explicit ShopFactory(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    Text getMediatorName() const override { return Text("WorldShopFactory"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShopRoomFactory::desc}; }
    std::shared_ptr<IMediator> getRoomShopMediator() override {
        ++made;
        return std::make_shared<ShopMember>("WorldShop", log_);
    }
    int made = 0;

private:
    std::shared_ptr<CallLog> log_;
};

class MarksTest : public InventoryTest {
protected:
    // Each item has the sku "x", so items differ only by type and id.
    std::shared_ptr<ILineItem> owned(const char* type2, int32_t id = 9) { return item("x", true, id, type2); }
    // The rooms are sent in the order given, so finding the highest slot is left to the inventory.
    void answerRooms(const Strings& ids) {
        auto list = makeArray();
        for (const auto& id : ids) {
            auto room = std::make_shared<PlainRoomDescription>();
            room->setIsrn(Text(id));
            list->push(Value(std::static_pointer_cast<Object>(room)));
        }
        call("listUserRooms").responder->result(Value(std::static_pointer_cast<Object>(list)));
    }
};

// A marked item opens the shop whose inventory shows it, with the mark in its tag's state.
TEST_F(MarksTest, AMarkOpensTheShopOfItsItem) {
    client.context(contexts::AvatarShop, std::make_shared<ShopMember>("ShopMediator", log));
    client.context(contexts::PetShop, std::make_shared<RecordingMember<IPetShop>>("ShopPetMediator", log));
    // The name ends in the room id of the FURNITURE case below, so this is the shop of the room
    // the user is in there, a room of the user's own profile 123.
    client.context("com.kalvo.world::Room0-123-2", std::make_shared<ShopMember>("RoomShopMediator", log));
    struct Case {
        const char* type2;
        const char* petId;
        const char* room;
        const char* state;
        Strings calls;
    };
    // The tag for a pet is "pet" followed by its id, so 123-77 gives "pet123-77". The last case
    // has a pet item without a pet id: no shop opens, and the null state skips the check of the
    // marks.
    for (const Case& c : std::vector<Case>{
             {"MALE_TORSO", nullptr, "1-3100-0", "avatar", {"openShopWithInventory true"}},
             {"PET_HAT", "123-77", "1-3100-0", "pet123-77", {"openPetShopWithPetProfilIdInInventory 123-77 true"}},
             {"FURNITURE", nullptr, "0-123-2", "room", {"openShopWithInventory true"}},
             {"PET_HAT", nullptr, "1-3100-0", nullptr, {}}}) {
        SCOPED_TRACE(c.state ? c.state : "pet without id");
        log->clear();
        record->setCurrentRoom(Text(c.room));
        auto line = owned(c.type2);
        stub().markLineItem(line, Text("gift"), c.petId ? Text(c.petId) : Text());
        EXPECT_EQ(log->entries(), c.calls);
        // Checked before the skip below, because the source is set on the item even when no shop
        // can be opened for it.
        EXPECT_EQ(line->markSource(), "gift");
        if (!c.state) continue;
        auto marked = stub().getShopState(Text(c.state))->markedLineItems();
        // Exactly one mark is expected because each case uses a different tag, so no mark of an
        // earlier case is counted.
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(marked[0], line);
    }
}

// Outside the own rooms a furniture mark takes the user to the own room of the highest slot.
TEST_F(MarksTest, FurnitureMarkedElsewhereGoesToTheLastOwnRoom) {
    struct Case {
        Strings rooms;
        bool fails;
        const char* target;
    };
    // The slot is the last number of the room id: of 0, 5 and 2 the 5 wins, although it stands in
    // the middle of the list. An empty list and a failed lookup both lead to slot 0.
    for (const Case& c : std::vector<Case>{
             {{"0-123-0", "0-123-5", "0-123-2"}, false, "0-123-5"}, {{}, false, "0-123-0"}, {{}, true, "0-123-0"}}) {
        SCOPED_TRACE(c.target);
        log->clear();
        client.rpcCalls().calls.clear();
        // Profile 1234 is not the user, though its number begins with the user's 123; comparing
        // only the start of the id would take this for an own room.
        record->setCurrentRoom(Text("0-1234-0"));
        stub().markLineItem(owned("FURNITURE"), Text("gift"));
        ASSERT_EQ(sent("RoomManagementService"), Strings{"listUserRooms"});
        EXPECT_EQ(platform::toInt32(call("listUserRooms").args.at(0)), kOwnId);
        if (c.fails)
            call("listUserRooms").responder->fault(faultOf("Server.Error"));
        else
            answerRooms(c.rooms);
        EXPECT_EQ(log->of("requestRoomChange"),
                  Strings{std::string("requestRoomChange ") + c.target + " true false false false false"});
        EXPECT_TRUE(stub().getShopState(Text("room"))->hasMarkedLineItems());
    }
}

// A room template opens one room-template shop in the inventory's context, and no second one
// while it is open.
TEST_F(MarksTest, ARoomTemplateOpensOneRoomShop) {
    auto factory = std::make_shared<ShopFactory>(log);
    client.context(contexts::WorldShopFactory, factory);
    // The two items have different ids, so the second mark is a new one and not a repeat, yet it
    // neither makes nor opens another shop.
    stub().markLineItem(owned("ROOM", 1), Text("gift"));
    stub().markLineItem(owned("ROOM", 2), Text("gift"));
    EXPECT_EQ(factory->made, 1);
    EXPECT_NE(Contexts::get(contexts::Inventory)->facade()->retrieveMediator(Text("WorldShop")), nullptr);
    EXPECT_EQ(log->entries(), Strings{"openShopWithInventory true"});
}

// Marks and holds are separate: marking the same item twice counts once, while a hold works on a
// bare id and needs no item, as with 6 here. After 6 is released, clearing the list drops the
// remaining 5.
TEST_F(MarksTest, ShopStatesKeepMarksAndHeldItems) {
    auto state = stub().getShopState(Text("room"));
    EXPECT_EQ(stub().getShopState(Text("room")), state) << "one state per tag for the whole run";
    auto a = owned("FURNITURE", 5);
    state->markLineItem(a);
    state->markLineItem(a);
    EXPECT_EQ(state->markedLineItems().size(), 1u);
    state->holdLineItemId(5);
    state->holdLineItemId(6);
    EXPECT_TRUE(state->isItemIdHold(6));
    state->removeHoldLineItem(6);
    EXPECT_FALSE(state->isItemIdHold(6));
    state->clearHoldItemsList();
    EXPECT_FALSE(state->isItemIdHold(5));
    // Deleting the owned item drops its mark.
    stub().removeLineItem(nullptr, a);
    // The mark is gone although the test has not answered the remote delete.
    EXPECT_FALSE(state->hasMarkedLineItems());
    EXPECT_EQ(sent(), Strings{"deleteLineItem"});
}

// The worn-items check: each ","-group needs one of its "|"-skus; one check at a time.
TEST_F(MarksTest, AvatarCurrentlyWearsChecksEveryGroup) {
    auto config = std::make_shared<AvatarConfigImpl>();
    config->setSex(std::make_shared<AvatarSex>(Text("MALE")));
    std::shared_ptr<PendingState> pending;
    bool loaded = false;
    // Until loaded is set, the source throws with a PendingState that collects the responders of
    // whoever waits. Each throw replaces pending, so a second check that asked the source again
    // would put the first one's responders out of the test's reach.
    inventory->setWornConfigurationSource([&](bool) -> std::shared_ptr<AvatarConfigImpl> {
        if (!loaded) {
            pending = std::make_shared<PendingState>();
            throw ItemPendingError(pending);
        }
        return config;
    });
    Strings answers;
    auto answer = [&](const char* text) {
        // text is copied because it is a parameter that is gone when the function runs; answers
        // outlives the calls and is shared by reference.
        return std::make_shared<Function>([&answers, text](Args) {
            answers.push_back(text);
            return Value();
        });
    };
    struct Case {
        Strings worn;
        const char* answer;
    };
    // "a|b,c" asks for a or b, and also for c. Wearing b and c meets both groups, b alone lacks c,
    // and wearing nothing meets neither.
    for (const Case& c : std::vector<Case>{{{"b", "c"}, "yes"}, {{"b"}, "no"}, {{"a", "c"}, "yes"}, {{}, "no"}}) {
        SCOPED_TRACE(c.answer);
        answers.clear();
        loaded = false;
        auto skus = makeObject();
        auto hair = makeArray(), head = makeArray();
        // The first worn sku goes under hair and the second under head, so a "yes" needs skus
        // gathered from both entries.
        if (c.worn.size() > 0) hair->push(Value(Text(c.worn[0])));
        if (c.worn.size() > 1) head->push(Value(Text(c.worn[1])));
        skus->set(Text("hair"), Value(std::static_pointer_cast<Object>(hair)));
        skus->set(Text("head"), Value(std::static_pointer_cast<Object>(head)));
        config->setCompressedSkus(skus);
        // The configuration is MALE and no case wears z, so a "yes" can only come from the first
        // list.
        stub().avatarCurrentlyWears(Text("a|b,c"), Text("z"), answer("yes"), answer("no"));
        // Sent while the first check still waits; neither of its answers may appear.
        stub().avatarCurrentlyWears(Text("z"), Text("z"), answer("second yes"), answer("second no"));
        EXPECT_TRUE(answers.empty());
        // Set before the responders run, so a check that asks the source again when it is told
        // gets the configuration instead of another pending error.
        loaded = true;
        // The responders are moved out before they are called, so one that registers again does
        // not change the list being walked.
        for (const auto& r : std::exchange(pending->responders, {}))
            r->result(Value(std::static_pointer_cast<Object>(config)));
        EXPECT_EQ(answers, Strings{c.answer}) << "only the first check is answered";
    }
}

}  // namespace
}  // namespace kalvo::inventorytest
