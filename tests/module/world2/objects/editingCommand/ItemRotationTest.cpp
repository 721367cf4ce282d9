#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "module/world2/EditingStandIns.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/editingCommand/RotateEditingCommand.h"
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "platform/value/Dictionary.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/PlantedProduct.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo {
namespace {

using Menu = World2ObjectContainerContextMenu;
using testing::PlantedProduct;
using testing::RoomBuilder;

// From the current facing the search goes round the compass, clockwise for right and the other way
// for left, and stops at the first offered facing. From "W" turning left it passes "S", which is
// not offered, and takes "E". If only the starting facing is offered the result is empty, meaning
// there is nothing to turn to.
TEST(ItemRotationFacings, TheNextFacingIsTheFirstOfferedOneInTurningOrder) {
    struct Case {
        const char* from;
        std::vector<const char*> offered;
        bool left;
        const char* expected;
    };
    const Case cases[] = {
        {"N", {"N", "E", "W"}, false, "E"},
        {"N", {"N", "E", "W"}, true, "W"},
        {"N", {"N", "S"}, false, "S"},
        {"N", {"N", "S"}, true, "S"},
        {"E", {"N", "E", "W"}, false, "W"},
        {"W", {"N", "E", "W"}, false, "N"},
        {"W", {"N", "E", "W"}, true, "E"},
        {"SE", {"NE", "SW"}, false, "SW"},
        {"SE", {"NE", "SW"}, true, "NE"},
        {"N", {"N"}, false, ""},
        {"N", {"N"}, true, ""},
        // A facing outside the list turns as if it were "N".
        {"up", {"N", "E"}, false, "E"},
    };
    for (const Case& c : cases) {
        std::vector<Text> offered;
        for (const char* f : c.offered) offered.emplace_back(f);
        EXPECT_EQ(World2ObjectContainerEditingMediator::nextFacing(Text(c.from), c.left, offered).str(), c.expected)
            << c.from << (c.left ? " left" : " right");
    }
}

// An item of an own room whose product's facings are stored in the test world's repository;
// the room editor is a stand-in that keeps the pending protocol.
class ItemRotationTest : public rpctest::RPCManagerTest {
protected:
    // The aliases tie the type names in repository data to the implementation classes, so that
    // loaded facings arrive as objects the item can take over.
    ItemRotationTest() : repository(world, "s1.kalvo.test") {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto& classes = runtime.classes();
        classes.registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        classes.registerAlias(Product::ALIAS, ProductImpl::classInfoStatic());
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerAlias(World2Object::ALIAS, World2ObjectImpl::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        classes.registerAlias(World2ObjectComponent::ALIAS, World2ObjectComponentImpl::classInfoStatic());
        start();
        // The remote service is looked up through the manager when the resolver asks for it, not
        // when the resolver is built.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        // Resolver and cache are installed through static setters, so each test puts its own in
        // place of those of the test before.
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
        room->setIsrn(Text("0-42-0"));
        // The room needs its list before the first item is made, because item() adds to it.
        room->setObjects(std::make_shared<ArrayCollection>());
        editor = std::make_shared<testing::StandInRoomEditor>(room);
        roomFacade = facade->createContext(Text("com.kalvo.world::Room0-42-0"), Text(), {room}, {editor});
    }
    ~ItemRotationTest() override {
        // Answers still held are let go first, then the loop runs for a while so that they arrive
        // while their receivers exist. The predicate never holds, so the run uses up its limit.
        // The editing context goes before the room's, which it was opened from, and the static
        // cache is cleared last.
        for (const auto& uri : held) repository.release(uri);
        loop->runUntil([] { return false; }, 50);
        if (editing) editing->deleteContext();
        roomFacade->deleteContext();
        ObjectRefImpl::setInstanceCache(nullptr);
    }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // Each round moves the clock by one frame, which lets the resolver send, and then gives
        // the loop a short time for the reply. After 400 rounds it gives up and returns false, so
        // a turn that never ends fails the test instead of hanging it.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }
    void plant(const PlantedProduct& p) {
        testing::plantProduct(repository, runtime.classes(), p);
        // Noted so that the destructor can release the facing even if a test stops early. After a
        // normal run it is released a second time there.
        if (!p.heldFacing.empty()) held.push_back(p.facingUri(p.heldFacing));
    }
    // The item as the room file gives it: facing "N", objects A and B with the user's tooltips and
    // client state, at (200, 100), placed from the product at uri.
    std::shared_ptr<World2ObjectContainerImpl> item(const std::string& uri, const char* facing = "N") {
        auto c = std::make_shared<World2ObjectContainerImpl>();
        c->setUid(Text("ITEM0001"));
        c->setAttitude(Text(facing));
        // The uri leads from the item to its product and so to the facings on offer; the line item
        // id is there to show that a turn keeps it.
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setUri(Text(uri));
        info->setSku(Text("LAMP"));
        info->setLineItemId(7);
        c->setInventoryInfo(info);
        auto anchor = std::make_shared<P2D>();
        c->setContextMenuAnchor(anchor);
        auto position = std::make_shared<P2D>();
        position->setX(200);
        position->setY(100);
        c->setPosition(position);
        ValueList objects;
        for (const char* uid : {"A", "B"}) {
            auto o = std::make_shared<World2ObjectImpl>();
            o->setUid(Text(uid));
            o->setTooltip(Text(std::string("tip ") + uid));
            auto state = makeObject();
            // Different counts, 3 for A and 4 for B, reveal state that ends up on the wrong
            // object.
            state->set("count", Value(std::string(uid) == "A" ? 3 : 4));
            o->setTransients(state);
            objects.push_back(Value(std::static_pointer_cast<Object>(o)));
        }
        c->setObjects(std::make_shared<ArrayCollection>(objects));
        // Item and room are linked both ways: the parent points to the room, and the room's list
        // holds the item.
        c->setParent(room);
        room->objects()->addItem(Value(std::static_pointer_cast<Object>(c)));
        return c;
    }
    std::shared_ptr<World2ObjectContainerEditingMediator> edit(const std::shared_ptr<World2ObjectContainer>& c) {
        // The editing context is left in the fixture, so a test that edits several items has to
        // delete it before the next one.
        return testing::editContainer(*facade, *roomFacade, c, &editing);
    }
    std::shared_ptr<World2Object> objectAt(const std::shared_ptr<World2ObjectContainer>& c, std::size_t i) {
        return c->objects()->getItemAt(i).as<World2Object>();
    }
    void turn(World2ObjectContainerEditingMediator& m, bool left) {
        // Turns through the menu, as a user does, so the menu's own rotating state is exercised
        // too.
        m.menu()->changeEditingMode(Text(left ? Menu::ROTATE_LEFT : Menu::ROTATE_RIGHT));
    }

    testing::RepositoryService repository;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<testing::StandInRoomEditor> editor;
    std::shared_ptr<IContextFacade> roomFacade;
    // Null until edit() has run, which the destructor checks.
    std::shared_ptr<IContextFacade> editing;
    std::vector<std::string> held;
};

// Each case runs a whole turn, from the menu to the commit. With a single facing the item still
// goes pending and is committed, but keeps its facing and its objects.
TEST_F(ItemRotationTest, TurningTakesTheNextOfferedFacingAndCommitsTheItemBack) {
    struct Case {
        const char* what;
        std::vector<const char*> facings;
        bool left;
        const char* expected;
    };
    const Case cases[] = {
        {"right of N, E and W", {"N", "E", "W"}, false, "E"},
        {"left of N, E and W", {"N", "E", "W"}, true, "W"},
        {"right of N and S", {"N", "S"}, false, "S"},
        {"left of N and S", {"N", "S"}, true, "S"},
        {"one facing", {"N"}, false, "N"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PlantedProduct p;
        // A uri of its own for each case, so that a product cached by an earlier case cannot
        // answer for this one.
        p.uri = "object:/Products/P" + std::to_string(n++);
        for (const char* f : k.facings)
            p.facings.push_back({f, {PlantedProduct::object("A"), PlantedProduct::object("B")}});
        plant(p);
        auto c = item(p.uri);
        auto m = edit(c);
        // The list itself is kept, not a copy, so that the last check can compare identity.
        const auto before = c->objects();
        turn(*m, k.left);
        // isRotating ends only after loading and swapping, so the state below is final.
        ASSERT_TRUE(waitFrames([&] { return !m->isRotating(); }));
        EXPECT_EQ(c->attitude().str(), k.expected);
        EXPECT_FALSE(c->isPending()) << "committed back";
        EXPECT_TRUE(editor->inRoom(c));
        EXPECT_FALSE(m->isEditing());
        EXPECT_FALSE(m->menu()->isRotating());
        ASSERT_FALSE(editor->calls.empty());
        // The first call names the command under which the item went pending, and the last one is
        // the commit. Other calls in between are allowed.
        EXPECT_EQ(editor->calls.front(), "pending ITEM0001 com.kalvo.world2::RotateEditingCommand");
        EXPECT_EQ(editor->calls.back(), "commit ITEM0001");
        if (k.facings.size() == 1) {
            EXPECT_EQ(c->objects(), before) << "nothing was replaced";
        }
        // Back to an empty room without an editing context. The log is cleared too, because the
        // next case reads its first entry.
        editing->deleteContext();
        editing.reset();
        room->objects()->removeAll();
        editor->calls.clear();
    }
}

// Old and new objects are matched by their place in the list. The first two take over uid, tooltip
// and state from the user's objects; the third and fourth have no counterpart and come as the
// facing gives them, apart from a repeated uid.
TEST_F(ItemRotationTest, ATurnKeepsUidsStateAndConfiguredValuesAndShiftsByTheAnchors) {
    auto p = PlantedProduct::threeFacings();
    // With nothing held, every facing is answered as soon as it is asked for.
    p.heldFacing.clear();
    // The new facing would hold one uid twice.
    p.facings[1].objects = {PlantedProduct::object("A"), PlantedProduct::object("B"), PlantedProduct::object("X"),
                            PlantedProduct::object("X")};
    plant(p);
    auto c = item(p.uri);
    // Kept to show afterwards that the item holds another object with the same uid and equal
    // state.
    auto oldA = objectAt(c, 0);
    auto m = edit(c);
    turn(*m, false);
    ASSERT_TRUE(waitFrames([&] { return !m->isRotating(); }));
    ASSERT_EQ(c->attitude().str(), "E");
    EXPECT_EQ(c->uid().str(), "ITEM0001");
    // The link to the purchased line item belongs to the item and not to the facing, so it must
    // outlast the swap.
    EXPECT_EQ(c->inventoryInfo()->lineItemId(), 7);
    ASSERT_EQ(c->objects()->length(), 4u);
    auto a = objectAt(c, 0);
    EXPECT_NE(a, oldA) << "the objects are the new facing's";
    EXPECT_EQ(a->uid().str(), "A");
    EXPECT_EQ(objectAt(c, 1)->uid().str(), "B");
    EXPECT_EQ(a->tooltip().str(), "tip A");
    EXPECT_EQ(objectAt(c, 1)->tooltip().str(), "tip B");
    ASSERT_TRUE(a->transients());
    EXPECT_EQ(a->transients()->get("count").asNumber(), 3);
    // Equal content in a separate object: a later change to the new state cannot reach the old
    // objects, which come back if the turn is undone.
    EXPECT_NE(a->transients(), oldA->transients()) << "a copy";
    EXPECT_EQ(objectAt(c, 1)->transients()->get("count").asNumber(), 4);
    // Beyond the old list the objects keep their own uids; a repeated one gets a fresh short uid.
    EXPECT_EQ(objectAt(c, 2)->uid().str(), "X");
    EXPECT_EQ(objectAt(c, 3)->uid().size(), 8u);
    EXPECT_NE(objectAt(c, 3)->uid().str(), "X");
    // The anchor of E lies 10 pixels further left: the item moves 10 pixels right.
    EXPECT_EQ(c->position()->x(), 210);
    EXPECT_EQ(c->position()->y(), 100);
    // The item moves against the change of its anchor, so that the anchor point stays put on
    // screen: 200 - (-10 - 0) = 210.
    EXPECT_EQ(c->contextMenuAnchor()->x(), -10);
    ASSERT_TRUE(c->boundary());
    // item() sets no boundary, so these four points came with the new facing.
    EXPECT_EQ(c->boundary()->length(), 4u);
    // The new objects have to point to this item, since screen positions are found through the
    // parents.
    EXPECT_EQ(objectAt(c, 0)->parent().get(), c.get());
}

// An item that does not stand well keeps its new facing but is not committed. The pending command
// holds what is needed to go back, until another change begins.
TEST_F(ItemRotationTest, AnItemWhoseNewFacingIsMisplacedStaysPendingAndIsTurnedBackWhenAnotherChangeStarts) {
    auto p = PlantedProduct::threeFacings();
    p.heldFacing.clear();
    plant(p);
    auto c = item(p.uri);
    auto oldObjects = c->objects();
    auto m = edit(c);
    editor->valid["ITEM0001"] = false;
    turn(*m, false);
    ASSERT_TRUE(waitFrames([&] { return !m->isRotating(); }));
    EXPECT_EQ(c->attitude().str(), "E");
    EXPECT_TRUE(c->isPending());
    EXPECT_FALSE(editor->inRoom(c));

    // Another item starts to change: the waiting turn is undone.
    editor->valid["ITEM0001"] = true;
    auto other = std::make_shared<World2ObjectContainerImpl>();
    other->setUid(Text("OTHER"));
    other->setParent(room);
    // A command for another item is enough to set off the undo. It carries an empty mediator
    // pointer, because it is never carried out here.
    editor->setObjectContainerPending(
        std::make_shared<RotateEditingCommand>(other, std::weak_ptr<World2ObjectContainerEditingMediator>()));
    EXPECT_EQ(c->attitude().str(), "N");
    EXPECT_EQ(c->objects(), oldObjects) << "the objects themselves come back";
    // Position and anchor go back together; restoring only one would leave the item shifted
    // against its anchor.
    EXPECT_EQ(c->position()->x(), 200);
    EXPECT_EQ(c->contextMenuAnchor()->x(), 0);
    EXPECT_FALSE(c->isPending());
    EXPECT_TRUE(editor->inRoom(c));
}

// The held facing in each case is the one the first turn leads to: left from "N" goes to "W",
// right goes to "E". The second turn is tried in both directions.
TEST_F(ItemRotationTest, ATurnWaitingForItsFacingIgnoresFurtherTurnsUntilTheLoadArrives) {
    struct Case {
        const char* held;
        bool firstLeft;
        bool secondLeft;
    };
    const Case cases[] = {{"W", true, true}, {"W", true, false}, {"E", false, false}, {"E", false, true}};
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.firstLeft ? "left" : "right") + " then " + (k.secondLeft ? "left" : "right"));
        auto p = PlantedProduct::threeFacings();
        p.uri = "object:/Products/Held" + std::to_string(n++);
        p.heldFacing = k.held;
        plant(p);
        auto c = item(p.uri);
        auto m = edit(c);
        turn(*m, k.firstLeft);
        // The component arrives; the held facing does not.
        ASSERT_TRUE(waitFrames([&] { return !editor->calls.empty(); }));
        // Extra time in which a turn that did not wait for its facing would finish and show up in
        // the checks below.
        loop->runUntil([] { return false; }, 50);
        EXPECT_TRUE(m->isRotating());
        EXPECT_TRUE(m->menu()->isRotating());
        EXPECT_EQ(c->attitude().str(), "N");
        turn(*m, k.secondLeft);
        // The one entry is the pending call of the first turn; a second turn that was taken up
        // would have added another.
        EXPECT_EQ(editor->calls.size(), 1u) << "the second turn is ignored";

        // Lets the answer through, and the first turn goes on from where it waited.
        repository.release(p.facingUri(k.held));
        ASSERT_TRUE(waitFrames([&] { return !m->isRotating(); }));
        // A second turn that had merely been queued would have carried the item past this facing.
        EXPECT_EQ(c->attitude().str(), k.held) << "one turn, to the held facing";
        EXPECT_FALSE(c->isPending());
        editing->deleteContext();
        editing.reset();
        room->objects()->removeAll();
        editor->calls.clear();
    }
}

// A failed load must still end the rotating state, or the menu would ignore every later turn. The
// item keeps its old facing and is not committed.
TEST_F(ItemRotationTest, AFacingThatFailsToLoadEndsTheTurnWithTheItemPending) {
    auto p = PlantedProduct::threeFacings();
    p.heldFacing.clear();
    // The facing a right turn from "N" leads to, so the load that fails is the one this turn
    // needs.
    p.failingFacing = "E";
    plant(p);
    auto c = item(p.uri);
    auto m = edit(c);
    turn(*m, false);
    ASSERT_TRUE(waitFrames([&] { return !m->isRotating(); }));
    EXPECT_EQ(c->attitude().str(), "N");
    EXPECT_TRUE(c->isPending());
    EXPECT_FALSE(m->menu()->isRotating()) << "the next turn may start";
}

TEST_F(ItemRotationTest, TheRoomEditorHoldsATurnAsItsCommandAndUndoesItWhenAnotherChangeStarts) {
    // The room editor itself: without a room view nothing stands well, so the turned item waits.
    roomFacade->removeMediator(Text("RoomEditorMediator"));
    auto realEditor = std::make_shared<World2RoomEditorMediator>();
    roomFacade->registerMediator(realEditor);
    auto p = PlantedProduct::threeFacings();
    p.heldFacing.clear();
    plant(p);
    auto c = item(p.uri);
    auto oldObjects = c->objects();
    auto m = edit(c);
    turn(*m, false);
    ASSERT_TRUE(waitFrames([&] { return !m->isRotating(); }));
    EXPECT_EQ(c->attitude().str(), "E");
    EXPECT_TRUE(c->isPending());
    // The room keeps its pending items in a dictionary with the container as key and its command
    // as value.
    auto commands = std::dynamic_pointer_cast<Dictionary>(room->pendingObjectContainers());
    ASSERT_TRUE(commands);
    // The lookup goes by the container object itself, not by its uid.
    ASSERT_TRUE(commands->get(Value(std::static_pointer_cast<Object>(c))).as<RotateEditingCommand>());

    auto other = std::make_shared<World2ObjectContainerImpl>();
    other->setUid(Text("OTHER"));
    other->setParent(room);
    // Starting another change makes the editor undo the waiting turn, which restores facing,
    // objects and position.
    realEditor->setObjectContainerPending(
        std::make_shared<RotateEditingCommand>(other, std::weak_ptr<World2ObjectContainerEditingMediator>()));
    EXPECT_EQ(c->attitude().str(), "N");
    EXPECT_EQ(c->objects(), oldObjects);
    EXPECT_EQ(c->position()->x(), 200);
    EXPECT_TRUE(commands->get(Value(std::static_pointer_cast<Object>(c))).isNullish()) << "its command is gone";
    EXPECT_TRUE(c->isPending()) << "still misplaced, it waits without a command";
}

}  // namespace
}  // namespace kalvo
