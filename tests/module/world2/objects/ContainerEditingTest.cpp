/*
 * Drives room item editing and avatar seating through a simulated pointer and a clock the tests
 * advance themselves. The base fixture builds a room; place() puts an item into it and gives its
 * objects views, and edit() then adds the editing context whose menu, drags and tints are checked.
 * What the tested code asks of its surroundings ends up in recorders for editor calls, errors,
 * bubbles and avatar walks, and the tests compare those lists. The seat fixture builds on this
 * with avatars, seat parts and seat members. Parts have to be added after place(), because place()
 * gives the objects fresh child lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/EditingStandIns.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2InteractiveObjectImpl.h"
#include "module/world2/objects/World2InteractivePartImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/controller/World2UserRoomEditingStateWatcherMediator.h"
#include "module/world2/objects/editingCommand/MoveEditingCommand.h"
#include "module/world2/objects/events/InvalidationEvent.h"
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/Shape.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/LogTestSupport.h"
#include "support/ui/KalvoWindowFixture.h"
#include "support/world/RoomBuilder.h"
#include "uikit/bubbles/IBubble.h"

// The object editor forms.
#include "core/persistence/PersistenceUtil.h"
#include "module/world2/objects/World2AdPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/editors/ActionTextEditor.h"
#include "module/world2/objects/editors/DoorEditor.h"
#include "module/world2/objects/editors/HttpLinkEditor.h"
#include "module/world2/objects/editors/ToolboxAddEditor.h"
#include "module/world2/objects/editors/UserDoorEditor.h"
#include "module/world2/objects/editors/UserImageEditor.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/persistence/strategies/VideoScreen.h"

// Seats and beds.
#include <numbers>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/world2/objects/IActionQueueExecutor.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2AvatarSleepContainerPartImpl.h"
#include "module/world2/objects/World2BedObjectImpl.h"
#include "module/world2/objects/World2ChairObjectImpl.h"
#include "module/world2/objects/composites/BedMediator.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"

namespace kalvo {
namespace {

using Menu = World2ObjectContainerContextMenu;
using testing::StandInRoomEditor;

// Makes a new point on each call, so two items never share one by accident. That matters because
// points are mutable and some tests shift one in place.
std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// A 60 x 60 hit square, so the object's display takes the pointer without any part loaded.
std::shared_ptr<ArrayCollection> square() {
    // Only the first corner names std::pair; the other braces take their type from it. The corners
    // run around the outline: (0,0), (60,0), (60,60), (0,60).
    ValueList corners;
    for (auto [x, y] : {std::pair{0, 0}, {60, 0}, {60, 60}, {0, 60}})
        corners.push_back(Value(std::static_pointer_cast<Object>(at(x, y))));
    return std::make_shared<ArrayCollection>(corners);
}

// The cast by reference throws std::bad_cast for an object that is no WorldModelMember, so a wrong
// object fails loudly here rather than as a null further on.
std::shared_ptr<IContextFacade> facadeOf(const std::shared_ptr<World2Object>& o) {
    return dynamic_cast<WorldModelMember&>(*o).facade();
}

// Turns a tint into text such as "200,1,1" for red, green and blue, so a failed comparison prints
// readable numbers. Fractions are cut off, not rounded.
std::string offsets(const platform::ColorTransform& t) {
    return std::to_string(static_cast<int>(t.redOffset)) + "," + std::to_string(static_cast<int>(t.greenOffset)) + "," +
           std::to_string(static_cast<int>(t.blueOffset));
}

// Records the bubbles asked for.
class RecordingBubbles : public testing::LambdaMediator, public Recording<IBubbleManager> {
public:
    RecordingBubbles() : LambdaMediator(Text("BubbleManager"), {&IBubbleManager::desc}) {}
    std::shared_ptr<IBubble> createTimoutBubble(int32_t seconds, std::shared_ptr<platform::DisplayObjectContainer>,
                                                Text position, Value content, Value, bool closeable,
                                                std::shared_ptr<Array>, bool onlyVisible) override {
        // One line per request, with optional words only for flags that are set: 5 seconds,
        // position "auto", text "Drag me" and both flags give "5 auto Drag me closeable
        // visible-only". Content that is not text leaves an empty place in the line.
        asked.push_back(std::to_string(seconds) + " " + position.str() + " " +
                        (content.isText() ? content.asText().str() : "") + (closeable ? " closeable" : "") +
                        (onlyVisible ? " visible-only" : ""));
        // The caller gets no bubble back, so the tested code has to record that the hint was shown
        // without relying on the returned object.
        return nullptr;
    }
    void removeBubble(std::shared_ptr<IBubble>) override { asked.push_back("remove"); }
    std::vector<std::string> asked;
};

// An own room's context with a stand-in room editor, the room view's container on an 800 x 600
// stage, and placed items whose objects have contexts with views in the view's content layer.
class ContainerEditingTest : public testing::WindowTest {
protected:
    // The three client contexts are registered before the room context and any editing context
    // exist, so members that look up the user, errors or bubbles while starting find these
    // recorders.
    ContainerEditingTest() {
        client.context(contexts::User, users);
        client.context(contexts::ErrorManager, errors);
        client.context(contexts::BubbleManager, bubbles);
        room->setIsrn(Text("0-42-0"));
        // place() adds to this collection through room->objects(), so the room needs one before
        // the first item is placed.
        room->setObjects(std::make_shared<ArrayCollection>());
        // The editor is built here and not at its declaration because it takes the room, and it
        // has to exist before the room context that receives it as a member.
        editor = std::make_shared<StandInRoomEditor>(room);
        roomFacade = client.facade().createContext(Text("com.kalvo.world::Room0-42-0"), Text(), {room}, {editor});
        // Puts the room view into the window and runs a frame, so that later pointer moves and
        // coordinate conversions work on a view that is already part of the display tree.
        layer->addChild(view);
        ui.runFrames(1);
    }
    // Contexts go in the reverse order of their building: editing first, then the objects, and the
    // room they hang under last. Contexts that clearRoom() already deleted are gone from these
    // lists and are not deleted twice.
    ~ContainerEditingTest() override {
        for (auto& c : editing) c->deleteContext();
        for (auto& c : objectContexts) c->deleteContext();
        roomFacade->deleteContext();
    }

    // A placed item at (x, y) holding objects of the given uids, each in a complete context.
    std::shared_ptr<World2ObjectContainerImpl> place(const std::string& uid, double x, double y,
                                                     std::vector<std::shared_ptr<World2Object>> objects = {}) {
        auto c = std::make_shared<World2ObjectContainerImpl>();
        c->setUid(Text(uid));
        c->setPosition(at(x, y));
        c->setParent(room);
        // The list is taken by value so that this default can be added to it: an item placed
        // without objects gets one plain object, which the tests then reach through getItemAt(0).
        if (objects.empty()) objects.push_back(std::make_shared<World2ObjectImpl>());
        ValueList items;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // The object uid is built from the item's uid and an index, so "C1" holds "C1o0",
            // "C1o1" and so on. Since both uids go into the context address, different item uids
            // keep the addresses apart.
            objects[i]->setUid(Text(uid + "o" + std::to_string(i)));
            objects[i]->setPosition(at(0, 0));
            objects[i]->setHitArea(square());
            // Replaces whatever children the object had. A part added before place() would be lost
            // here, which is why the tests add theirs afterwards.
            objects[i]->setChildren(std::make_shared<ArrayCollection>());
            items.push_back(Value(std::static_pointer_cast<Object>(objects[i])));
        }
        c->setObjects(std::make_shared<ArrayCollection>(items));
        room->objects()->addItem(Value(std::static_pointer_cast<Object>(c)));
        for (auto& o : objects) showObject(c, o);
        return c;
    }
    // Gives one object its own context and view. It is separate from place() because a bought item
    // needs its editing context first and its views later.
    void showObject(const std::shared_ptr<World2ObjectContainer>& c, const std::shared_ptr<World2Object>& o) {
        // An interactive object's view takes the pointer itself.
        std::shared_ptr<World2ObjectMediator> mediator = std::make_shared<World2ObjectMediator>();
        // The kind of view follows the object's type. An interactive part inside a plain object
        // does not change it, as only the object itself is tested for IInteractive.
        if (dynamic_cast<IInteractive*>(o.get())) mediator = std::make_shared<World2InteractiveObjectMediator>();
        // The address extends the room's own with "::", the item uid, "_" and the object uid, so
        // item "C1" with object "C1o0" ends in "::C1_C1o0".
        auto context = client.facade().createContext(
            Text(roomFacade->getContextUri().str() + "::" + c->uid().str() + "_" + o->uid().str()), Text(),
            {std::dynamic_pointer_cast<IProxy>(o)}, {mediator});
        mediator->setContainer(view->layer(World2RoomContainer::ROOM_CONTENT));
        // Sets the finished state by hand, as nothing is loaded in these tests. The view has its
        // container by then.
        context->setCurrentState(Text(RoomObjectStates::COMPLETE));
        objectContexts.push_back(context);
    }
    // Starts editing for an item that is already in the room and returns the mediator under test.
    // The context is kept in a list for the destructor and for clearRoom(), which takes the newest
    // one.
    std::shared_ptr<World2ObjectContainerEditingMediator> edit(const std::shared_ptr<World2ObjectContainer>& c) {
        std::shared_ptr<IContextFacade> context;
        auto mediator = testing::editContainer(client.facade(), *roomFacade, c, &context);
        editing.push_back(context);
        // The menu goes into the overlay layer, apart from the content layer that holds the object
        // views.
        mediator->setContainer(overlay());
        return mediator;
    }
    std::shared_ptr<DisplayObjectContainer> overlay() const { return view->layer(World2RoomContainer::ROOM_OVERLAY); }
    // Yields null when the object's context has no object mediator under the name "Mediator". The
    // callers here use the result directly, so they need an object that went through showObject().
    std::shared_ptr<World2ObjectSprite> viewOf(const std::shared_ptr<World2Object>& o) {
        auto m = std::dynamic_pointer_cast<World2ObjectMediator>(facadeOf(o)->retrieveMediator(Text("Mediator")));
        return m ? m->view() : nullptr;
    }
    // Reads the first object of the item only; for an item with several objects the tint of the
    // others is not looked at.
    std::string tintOf(const std::shared_ptr<World2ObjectContainer>& c) {
        return offsets(viewOf(c->objects()->getItemAt(0).as<World2Object>())->colorTransform());
    }
    // Both parts of the condition count: a user who may not edit has no menu at all, while a
    // hidden menu still exists but is off the stage.
    bool menuShown(const World2ObjectContainerEditingMediator& m) const { return m.menu() && m.menu()->stage(); }
    // Shows the menu's custom forms: each form's name and the object it edits.
    static std::pair<std::vector<std::string>, std::vector<std::shared_ptr<Object>>> customForms(
        World2ObjectContainerEditingMediator& m) {
        // Switching the mode is what fills the custom area, so the children are read after it. The
        // forms stay open when this returns; a caller can go on to close them or change the mode
        // again.
        m.menu()->changeEditingMode(Text(Menu::EDIT_CUSTOM));
        const auto& area = m.menu()->customContainer();
        std::pair<std::vector<std::string>, std::vector<std::shared_ptr<Object>>> out;
        for (int i = 0; i < area->numChildren(); ++i) {
            out.first.push_back(area->getChildAt(i)->name().str());
            // A child that is no ObjectEditorView is listed by name but adds no edited object, so
            // the second list can be shorter than the first and their indexes need not match.
            if (auto form = std::dynamic_pointer_cast<ObjectEditorView>(area->getChildAt(i)))
                out.second.push_back(form->data());
        }
        // Names and edited objects come back in display order, which lets the tests check the
        // order of the forms as well as their presence.
        return out;
    }
    // Takes every item out, with its editing and object contexts.
    void clearRoom() {
        // The room list is emptied while the contexts still exist; they are deleted after it.
        room->objects()->removeAll();
        // Deletes just the newest editing context. It needs at least one, since back() on an empty
        // vector is undefined, and a test that edited two items would keep the older context.
        editing.back()->deleteContext();
        editing.pop_back();
        for (auto& ctx : objectContexts) ctx->deleteContext();
        objectContexts.clear();
    }
    // The pointer rests on the item until its menu shows.
    void hover(double x, double y) {
        // The delay starts with the pointer move, so the order of these two calls matters: time
        // advanced before the move would not count towards the menu.
        ui.moveTo(x, y);
        ui.loop().advance(World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    }

    std::shared_ptr<testing::EditingUserHost> users = std::make_shared<testing::EditingUserHost>();
    std::shared_ptr<testing::RecordingErrors> errors = std::make_shared<testing::RecordingErrors>();
    std::shared_ptr<RecordingBubbles> bubbles = std::make_shared<RecordingBubbles>();
    // Members with initialisers like this one are built before the constructor body runs, so the
    // room and the view can be used there straight away.
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<StandInRoomEditor> editor;
    std::shared_ptr<IContextFacade> roomFacade;
    std::shared_ptr<World2RoomContainer> view = std::make_shared<World2RoomContainer>();
    std::vector<std::shared_ptr<IContextFacade>> objectContexts;
    std::vector<std::shared_ptr<IContextFacade>> editing;
};

TEST_F(ContainerEditingTest, TheMenuShowsAfterTheRestElevenScreenPixelsRightOfAndAboveThePointerAtAnyZoom) {
    auto c = place("C1", 100, 100);
    auto m = edit(c);
    // The zoom changes while the same mediator lives on, so the menu has to be placed and scaled
    // anew at each showing and cannot keep values from the first one.
    for (double zoom : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(zoom);
        view->setScaleX(zoom);
        view->setScaleY(zoom);
        // The item's corner is drawn at 100 * zoom, and 20 pixels further is still inside its
        // square at each zoom: at 0.5 the square is 30 pixels wide, at 2.0 it is 120. For 2.0 the
        // pointer rests at (220, 220).
        const double x = 100 * zoom + 20;
        const double y = 100 * zoom + 20;
        ui.moveTo(x, y);
        // Stops one millisecond short of the delay, so that the next single millisecond pins the
        // exact moment at which the menu appears.
        ui.loop().advance(World2ObjectContainerEditingMediator::SHOW_DELAY_MS - 1);
        EXPECT_FALSE(menuShown(*m));
        ui.loop().advance(1);
        ASSERT_TRUE(menuShown(*m));
        // The menu's origin is converted to screen coordinates, since its own x and y are in the
        // zoomed layer. At zoom 2.0 the corner is expected at (231, 209).
        const auto corner = m->menu()->localToGlobal({0, 0});
        EXPECT_NEAR(corner.x, x + 11, 1e-9);
        EXPECT_NEAR(corner.y, y - 11, 1e-9);
        // Ten units inside the menu have to measure ten screen pixels, which holds only if the
        // menu cancels the zoom of the layer it sits in.
        EXPECT_NEAR(m->menu()->localToGlobal({10, 0}).x - corner.x, 10, 1e-9) << "the menu keeps its size";
        // Away from item and menu: it hides 250 ms later.
        ui.moveTo(790, 590);
        ui.loop().advance(World2ObjectContainerEditingMediator::HIDE_DELAY_MS);
        EXPECT_FALSE(menuShown(*m));
    }
}

TEST_F(ContainerEditingTest, APointerLeavingWithinTheRestShowsNoMenuAndOneMovingOntoTheMenuKeepsIt) {
    auto c = place("C1", 100, 100);
    auto m = edit(c);
    ui.moveTo(120, 120);
    // This rest has to stay shorter than SHOW_DELAY_MS; with a shorter delay the menu would
    // already be up and the case would test something else.
    ui.loop().advance(200);
    ui.moveTo(400, 400);
    // Long enough that a delay left running after the pointer went away would have shown the menu
    // by now.
    ui.loop().advance(1000);
    EXPECT_FALSE(menuShown(*m));

    hover(120, 120);
    ASSERT_TRUE(menuShown(*m));
    // Aims five pixels inside the entry, in screen coordinates, so that the pointer lands on the
    // entry and not on its edge.
    const auto entry = m->menu()->entry(Menu::CLOSE)->localToGlobal({5, 5});
    ui.moveTo(entry.x, entry.y);
    // No time is advanced between leaving the item and reaching the menu. The second that follows
    // would be enough for a hide that was started but not cancelled.
    ui.loop().advance(1000);
    EXPECT_TRUE(menuShown(*m)) << "the pointer reached the menu before it hid";
    // Its close entry hides it at once.
    ui.click(entry.x, entry.y);
    EXPECT_FALSE(menuShown(*m));
}

TEST_F(ContainerEditingTest, APressBeforeTheMenuShowsStartsNoDragAndReachesTheItem) {
    auto c = place("C1", 100, 100);
    auto m = edit(c);
    int reached = 0;
    // Listens on the object's own view, where the press arrives if editing does not take it. The
    // count would stay at zero if the mediator swallowed the press before its menu is shown.
    auto seen = viewOf(c->objects()->getItemAt(0).as<World2Object>())
                    ->addEventListener(
                        Text(MouseEvent::MOUSE_DOWN), [&](Event&) { ++reached; }, false, -1);
    ui.moveTo(120, 120);
    ui.press(120, 120);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(m->isDragging());
    EXPECT_TRUE(editor->calls.empty());
    ui.release(120, 120);
}

TEST_F(ContainerEditingTest, ADragMovesTheItemValidatesEveryTickWithTheTintsAndAValidDropCommitsIt) {
    auto c = place("C1", 100, 100);
    auto m = edit(c);
    // Collects the room context's invalidation events through the whole drag, so the check at the
    // end covers both the pick-up and the drop.
    std::vector<std::string> invalidations;
    auto heard = roomFacade->addEventListener(Text(InvalidationEvent::INVALIDATION), [&](Event& e) {
        invalidations.push_back(static_cast<InvalidationEvent&>(e).kind.str());
    });
    hover(120, 120);
    // The press lands at (120, 120) on an item at (100, 100). That distance of 20 in both
    // directions is kept while dragging.
    ui.press(120, 120);
    ASSERT_TRUE(m->isDragging());
    // Picking the item up registers one pending command with the room editor. The item leaves the
    // room list at this point, and a valid drop brings it back.
    ASSERT_EQ(editor->calls, (std::vector<std::string>{"pending C1 com.kalvo.world2::MoveEditingCommand"}));
    auto command = std::dynamic_pointer_cast<MoveEditingCommand>(editor->commands.at(c));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->startedByMouse());
    EXPECT_TRUE(c->isPending());
    EXPECT_FALSE(editor->inRoom(c));

    editor->valid["C1"] = false;
    ui.moveTo(150, 140);
    // The pointer at (150, 140) minus the grip of (20, 20) gives the item's new corner (130, 120).
    EXPECT_EQ(c->position()->x(), 130);
    EXPECT_EQ(c->position()->y(), 120);
    EXPECT_EQ(editor->validations, 0) << "pointer moves do not validate";
    // Validation runs on a timer and not on pointer moves, so the tint changes only once an
    // interval has passed, even though the answer was set before the move.
    ui.loop().advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    EXPECT_EQ(editor->validations, 1);
    EXPECT_EQ(tintOf(c), "200,1,1") << "misplaced, pointer over it";
    editor->valid["C1"] = true;
    ui.loop().advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    EXPECT_EQ(tintOf(c), "25,25,25") << "well placed, pointer over it";

    ui.release(150, 140);
    EXPECT_FALSE(m->isDragging());
    EXPECT_EQ(editor->calls.back(), "commit C1");
    EXPECT_TRUE(editor->inRoom(c));
    EXPECT_EQ(room->objects()->getItemAt(0).asPtr<Object>(), c.get()) << "a valid drop puts it first";
    EXPECT_FALSE(c->isPending());
    // One "remove" comes from the pick-up and one "add" from the commit; the ticks and pointer
    // moves in between announce nothing.
    EXPECT_EQ(invalidations, (std::vector<std::string>{"remove", "add"}));
    // Ticks end with the drop.
    ui.loop().advance(1000);
    // Still the two ticks from the drag: the drop itself adds no validation to the counter, and a
    // timer that kept running would have raised it during this second.
    EXPECT_EQ(editor->validations, 2);
    // Away from it, a placed item shows no tint.
    ui.moveTo(700, 500);
    // The hover tint goes with the menu, after the hide delay and not as soon as the pointer
    // leaves.
    ui.loop().advance(World2ObjectContainerEditingMediator::HIDE_DELAY_MS);
    EXPECT_EQ(tintOf(c), "0,0,0");
}

// Follows a command that outlives its drag. Dropping A on a bad place neither commits nor undoes
// anything; the pending move is settled when the next item is picked up.
TEST_F(ContainerEditingTest, AMisplacedDropStaysPendingAndTintedUntilAnotherItemsMoveUndoesItsCommand) {
    auto a = place("A", 100, 100);
    auto b = place("B", 300, 300);
    auto ma = edit(a);
    auto mb = edit(b);
    editor->valid["A"] = false;
    hover(120, 120);
    ui.press(120, 120);
    ui.moveTo(170, 130);
    ui.loop().advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    ui.release(170, 130);
    EXPECT_TRUE(a->isPending());
    EXPECT_FALSE(editor->inRoom(a));
    // A was gripped at (20, 20), so the pointer at x 170 leaves it at x 150. It stays there
    // although the drop was refused.
    EXPECT_EQ(a->position()->x(), 150);
    ui.moveTo(700, 100);
    // Lets the hover end, so that the tint read next is that of a misplaced item alone:
    // "225,25,25", against "200,1,1" with the pointer over it.
    ui.loop().advance(500);
    EXPECT_EQ(tintOf(a), "225,25,25") << "misplaced, pointer away";

    // A's old place is fine: the move of B undoes A's move and puts A back.
    editor->valid["A"] = true;
    hover(320, 320);
    ui.press(320, 320);
    // A returns to the corner it had before its drag, (100, 100), and not to the place of the
    // refused drop.
    EXPECT_EQ(a->position()->x(), 100);
    EXPECT_EQ(a->position()->y(), 100);
    EXPECT_TRUE(editor->inRoom(a));
    EXPECT_FALSE(a->isPending());
    EXPECT_TRUE(b->isPending());
    ui.release(320, 320);
    (void)ma;
    (void)mb;
}

TEST_F(ContainerEditingTest, TheMoveEntryDragsWithoutAPressAndItsCommandIsNotStartedByTheMouse) {
    auto c = place("C1", 100, 100);
    auto m = edit(c);
    hover(120, 120);
    // The entry can be reached only after hover() has shown the menu; its screen position depends
    // on where the pointer rested.
    const auto entry = m->menu()->entry(Menu::MOVE_BUTTON)->localToGlobal({5, 5});
    ui.moveTo(entry.x, entry.y);
    ui.click(entry.x, entry.y);
    ASSERT_TRUE(m->isDragging());
    EXPECT_FALSE(std::dynamic_pointer_cast<MoveEditingCommand>(editor->commands.at(c))->startedByMouse());
    ui.moveTo(entry.x + 40, entry.y);
    // The grip is taken from where the entry was clicked. Moving 40 pixels on shifts the item from
    // 100 to 140, although the pointer was not over the place where the item was first touched.
    EXPECT_EQ(c->position()->x(), 140);
    // The click's own release did not end the drag; this later one does, and it commits the item.
    ui.release(entry.x + 40, entry.y);
    EXPECT_TRUE(editor->inRoom(c));
}

TEST_F(ContainerEditingTest, AMoveCommandsUndoPutsTheItemBackAsANewPointAndItsObjectsFollow) {
    auto c = place("C1", 100, 100);
    auto object = c->objects()->getItemAt(0).as<World2Object>();
    // The command notes the start position while it is being built, so it has to exist before the
    // item is moved.
    MoveEditingCommand command(c, {}, true);
    c->setPosition(at(400, 250));
    auto dragged = c->position();
    dragged->setX(410);  // a turn shifts the point in place; the start must not follow
    int moves = 0;
    auto heard = c->addEventListener(Text("positionChanged"), [&](Event&) { ++moves; });
    command.undo();
    // The position is set once as a whole. Writing x and y into the existing point would leave the
    // item holding the shifted point, which the next check rules out.
    EXPECT_EQ(moves, 1);
    EXPECT_NE(c->position(), dragged);
    EXPECT_EQ(c->position()->x(), 100);
    EXPECT_EQ(c->position()->y(), 100);
    // The object lies at (0, 0) in its item, so its screen position equals the item's corner once
    // it has followed the undo.
    EXPECT_EQ(object->screenPosition()->x(), 100);
    command.dispose();
    EXPECT_EQ(command.container(), nullptr);
    command.undo();  // a disposed command changes nothing
    EXPECT_EQ(c->position()->x(), 100);
}

// What takes the clicks in an item: the item itself, or a part of a plain item.
enum class Content { Plain, InteractiveObject, InteractivePart };

// The object of an item; an interactive part comes once it is placed (addInteractivePart).
std::shared_ptr<World2Object> itemWith(Content content) {
    // Only the interactive object needs another class. For InteractivePart the result is the same
    // plain object as for Plain, and the test has to add the part itself.
    if (content == Content::InteractiveObject) return std::make_shared<World2InteractiveObjectImpl>();
    return std::make_shared<World2ObjectImpl>();
}

// Runs the same rest, press and release for each combination of lock, right and content, and
// expects menu and dragging to follow one permission. Mouse handling of the view is checked
// separately, as a locked item has to ignore the pointer altogether.
TEST_F(ContainerEditingTest, LockedItemsHaveAMenuOnlyForUsersWithEditRooms) {
    struct Case {
        const char* what;
        bool locked;
        bool editRooms;
        Content content;
        bool menu;
        bool viewTakesMouse;  // as one piece, its parts not
    };
    const Case cases[] = {
        {"free item, owner", false, false, Content::Plain, true, true},
        {"locked item, owner", true, false, Content::Plain, false, false},
        {"locked item, EDIT_ROOMS", true, true, Content::Plain, true, true},
        // Its content would take the clicks: the view ignores the mouse altogether.
        {"locked interactive item, owner", true, false, Content::InteractiveObject, false, false},
        {"locked interactive item, EDIT_ROOMS", true, true, Content::InteractiveObject, true, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set before the item is placed and edited, because the permission and the existence of
        // the menu are checked right after edit() with no event in between.
        users->user->editRooms = k.editRooms;
        const std::string uid = "L" + std::to_string(n++);
        std::vector<std::shared_ptr<World2Object>> objects{itemWith(k.content)};
        auto c = place(uid, 100, 100, objects);
        // The lock comes after place() but before edit(), so the mediator finds the item already
        // locked when it starts.
        c->setLocked(k.locked);
        auto m = edit(c);
        EXPECT_EQ(m->isEditingAllowed(), k.menu);
        EXPECT_EQ(m->menu() != nullptr, k.menu);
        if (m->menu()) {
            // Looks for the four basic entries and tolerates others, so an additional menu entry
            // does not break this test.
            const auto entries = m->menu()->entries();
            for (auto mode : {Menu::ROTATE_LEFT, Menu::ROTATE_RIGHT, Menu::MOVE_BUTTON, Menu::DELETE_OBJECT})
                EXPECT_NE(std::find(entries.begin(), entries.end(), mode), entries.end()) << mode;
            EXPECT_EQ(m->menu()->objectIsLocked(), k.locked);
        }
        EXPECT_EQ(viewOf(objects[0])->mouseEnabled(), k.viewTakesMouse);
        EXPECT_FALSE(viewOf(objects[0])->mouseChildren());
        hover(120, 120);
        EXPECT_EQ(menuShown(*m), k.menu);
        // Where there is no permission the press happens at the same spot and after the same wait,
        // so a missing drag is due to the permission and not to the timing.
        ui.press(120, 120);
        EXPECT_EQ(m->isDragging(), k.menu);
        ui.release(120, 120);
        ui.moveTo(790, 590);
        // Gives the menu time to hide before the item is removed, so that the next case starts
        // with no menu from this one.
        ui.loop().advance(1000);
        // The next case's item stands at the same place.
        clearRoom();
        editor->calls.clear();
    }
}

TEST_F(ContainerEditingTest, DeletingRemovesTheItemUnlessTheRoomIsPublicAlready) {
    auto c = place("C1", 100, 100);
    auto m = edit(c);
    // The menu still offers deletion in an immutable room. The refusal comes when the entry is
    // used: one error text, no editor call and no change noted on the room.
    room->setImmutable(true);
    m->menu()->changeEditingMode(Text(Menu::DELETE_OBJECT));
    EXPECT_EQ(
        errors->texts,
        (std::vector<std::string>{"0 " + std::string(World2ObjectContainerEditingMediator::IMMUTABLE_DELETE_TEXT)}));
    EXPECT_TRUE(editor->calls.empty());
    EXPECT_FALSE(room->hasChanges());

    // The same menu is used again after the refusal, which shows that the room's state is read at
    // each use and not remembered from the first.
    room->setImmutable(false);
    m->menu()->changeEditingMode(Text(Menu::DELETE_OBJECT));
    EXPECT_EQ(editor->calls, (std::vector<std::string>{"delete C1"}));
    EXPECT_TRUE(room->hasChanges());
    EXPECT_FALSE(editor->inRoom(c));
}

// Builds its item by hand where other tests use place(), because the editing context has to exist
// before the object views do.
TEST_F(ContainerEditingTest, AnItemJustBoughtIsDraggedOnceOnArrivalAndLeavesNoSquareBehind) {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setUid(Text("NEW"));
    c->setPosition(at(0, 0));
    c->setParent(room);
    // Asks for the drag on arrival. The flag has to be set before edit(), and it is expected to be
    // cleared after the drop so that the item is not picked up again.
    c->setDragOnInit(true);
    // Two objects, so that the item is complete only after more than one view has arrived.
    std::vector<std::shared_ptr<World2Object>> objects{std::make_shared<World2ObjectImpl>(),
                                                       std::make_shared<World2ObjectImpl>()};
    ValueList items;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->setUid(Text("o" + std::to_string(i)));
        objects[i]->setPosition(at(0, 0));
        objects[i]->setHitArea(square());
        objects[i]->setChildren(std::make_shared<ArrayCollection>());
        items.push_back(Value(std::static_pointer_cast<Object>(objects[i])));
    }
    c->setObjects(std::make_shared<ArrayCollection>(items));
    room->objects()->addItem(Value(std::static_pointer_cast<Object>(c)));
    // The pointer is set before anything is shown, as the item jumps to wherever the pointer is
    // when the drag begins.
    ui.moveTo(300, 200);
    // The editing context comes first; the objects' views arrive after it.
    auto m = edit(c);
    EXPECT_FALSE(m->isDragging());
    for (auto& o : objects) showObject(c, o);
    ASSERT_TRUE(m->isDragging());
    EXPECT_EQ(editor->calls, (std::vector<std::string>{"pending NEW com.kalvo.world2::MoveEditingCommand"}));
    EXPECT_TRUE(menuShown(*m));
    // A missing square would make the next line read through a null pointer, hence an ASSERT here.
    ASSERT_TRUE(m->transparent());
    EXPECT_EQ(m->transparent()->parent(), overlay());
    // Under the pointer, by half its view's size.
    EXPECT_EQ(c->position()->x(), 330);
    EXPECT_EQ(c->position()->y(), 230);
    ui.moveTo(320, 210);
    // The square and the menu travel together with the pointer during the drag.
    EXPECT_EQ(m->transparent()->x(), m->menu()->x());
    ui.release(320, 210);
    EXPECT_FALSE(c->dragOnInit());
    EXPECT_EQ(m->transparent(), nullptr);
    EXPECT_EQ(overlay()->numChildren(), 1) << "only the menu";
    EXPECT_EQ(editor->calls.back(), "commit NEW");
}

TEST_F(ContainerEditingTest, AQuickClickOnAnItemWithInteractiveContentShowsTheHintOnce) {
    auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    // The hint text is looked up under this key, so registering a known text lets the expected
    // bubble line be written out in full.
    bundle->set(Text("RoomEditorHelp"), Value(Text("Drag me")));
    platform::ResourceManager::getInstance().addResourceBundle(bundle);
    struct Case {
        const char* uid;
        Content content;
        bool hint;
    };
    for (const Case& k : {Case{"Box", Content::InteractivePart, true}, Case{"TV", Content::InteractiveObject, true},
                          Case{"Vase", Content::Plain, false}}) {
        SCOPED_TRACE(k.uid);
        bubbles->asked.clear();
        const auto item = itemWith(k.content);
        auto c = place(k.uid, 100, 100, {item});
        // The part is added after place(), which resets the children, and before edit(), so the
        // item already has its interactive content when editing begins.
        if (k.content == Content::InteractivePart) {
            auto part = std::make_shared<World2InteractivePartImpl>();
            part->initDefaults();
            item->children()->addItem(Value(std::static_pointer_cast<Object>(part)));
            ASSERT_TRUE(viewOf(item)->visible());
        }
        auto m = edit(c);
        // A click with no rest before it: the menu is not up yet, so this is a press on the item's
        // own content, the situation the hint is meant for.
        ui.click(120, 120);
        if (k.hint) {
            EXPECT_EQ(bubbles->asked, (std::vector<std::string>{"5 auto Drag me closeable visible-only"}));
        } else {
            EXPECT_TRUE(bubbles->asked.empty());
        }
        // The mediator's own flag has to agree with the bubbles asked for. It is what remains to
        // tell that the hint was given, since the recorder returns no bubble.
        EXPECT_EQ(m->wasHintBubbleShown(), k.hint);
        ui.click(120, 120);
        EXPECT_EQ(bubbles->asked.size(), k.hint ? 1u : 0u) << "once";
        ui.moveTo(790, 590);
        clearRoom();
    }
}

TEST_F(ContainerEditingTest, TheWatcherTellsTheObjectWhenTheRoomEntersAndLeavesEditMode) {
    auto c = place("C1", 100, 100);
    auto object = c->objects()->getItemAt(0).as<World2Object>();
    std::vector<std::string> heard;
    std::vector<Subscription> subs;
    // The room is already in edit mode when the watcher joins, so the first event has to come from
    // the state it finds and not from a change.
    roomFacade->setCurrentState(Text("editing"));
    auto watcher = std::make_shared<World2UserRoomEditingStateWatcherMediator>();
    auto context = facadeOf(object);
    // The type is captured by value because the loop variable is gone when the events arrive. Both
    // listeners are in place before the watcher is registered, since its first event is sent
    // during registration.
    for (const char* type : {"roomEnterEditingState", "roomExitEditingState"})
        subs.push_back(context->addEventListener(Text(type), [&, type](Event&) { heard.push_back(type); }));
    context->registerMediator(watcher);
    EXPECT_EQ(heard, (std::vector<std::string>{"roomEnterEditingState"})) << "the state it finds counts as entered";
    roomFacade->setCurrentState(Text("viewing"));
    roomFacade->setCurrentState(Text("editing"));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"roomEnterEditingState", "roomExitEditingState", "roomEnterEditingState"}));
    // After removal the watcher has to let go of the room: the change that follows must add no
    // fourth entry.
    context->removeMediator(Text(World2UserRoomEditingStateWatcherMediator::NAME));
    roomFacade->setCurrentState(Text("viewing"));
    EXPECT_EQ(heard.size(), 3u);
    // An object outside any room attaches to nothing and fails nothing.
    auto loose = std::make_shared<World2ObjectImpl>();
    // This address lies outside the room's, so the watcher finds no room to follow. Creating and
    // deleting the context without an exception is the whole check.
    auto looseContext = client.facade().createContext(Text("com.kalvo.world.loose::x"), Text(), {loose},
                                                      {std::make_shared<World2UserRoomEditingStateWatcherMediator>()});
    looseContext->deleteContext();
}

TEST_F(ContainerEditingTest, TheFormsOfAnItemAreListedByTheUsersRole) {
    // The factories are set on the classes, not on objects, so they apply to each object made
    // afterwards. Whether one is set as editor or owner form decides which role sees it: the owner
    // gets the user door's form alone.
    World2HttpLinkObjectImpl::setEditorEditor([] { return std::make_shared<HttpLinkEditor>(); });
    World2DoorObjectImpl::setEditorEditor([] { return std::make_shared<DoorEditor>(); });
    World2UserDoorObjectImpl::setOwnerEditor([] { return std::make_shared<UserDoorEditor>(); });
    World2AdPartImpl::setEditorEditor([] { return std::make_shared<ToolboxAddEditor>(); });
    struct Case {
        const char* what;
        bool editRooms;
        std::vector<std::string> forms;
    };
    const Case cases[] = {
        {"owner", false, {"UserDoorEditor"}},
        {"EDIT_ROOMS", true, {"DoorEditor", "ToolboxAddEditor", "HttpLinkEditor", "UserDoorEditor"}},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        users->user->editRooms = k.editRooms;
        auto door = std::make_shared<World2DoorObjectImpl>();
        auto link = std::make_shared<World2HttpLinkObjectImpl>();
        auto userDoor = std::make_shared<World2UserDoorObjectImpl>();
        auto c = place("F" + std::to_string(n++), 100, 100, {door, link, userDoor});
        auto ad = std::make_shared<World2AdPartImpl>();
        // Added to the door after place(), which had given the door an empty child list. As the
        // door's part, its form is expected between those of the door and the link.
        door->children()->addItem(Value(std::static_pointer_cast<Object>(ad)));
        auto m = edit(c);
        ASSERT_TRUE(m->menu());
        const auto [shown, edited] = customForms(*m);
        const auto& area = m->menu()->customContainer();
        EXPECT_EQ(shown, k.forms) << "objects in list order, each followed by its parts";
        // The exact objects are compared only for the role that sees the four forms; for the owner
        // the name list already covers the single form.
        if (k.editRooms) {
            EXPECT_EQ(edited, (std::vector<std::shared_ptr<Object>>{door, ad, link, userDoor}));
        }
        // The user door's form closes itself: the area is emptied and each form let go of its data.
        auto userDoorForm = std::dynamic_pointer_cast<UserDoorEditor>(area->getChildAt(area->numChildren() - 1));
        ASSERT_TRUE(userDoorForm);
        ui.runFrames(1);
        // Closing one form closes the area as a whole, so the form is held by its own pointer to
        // look at its data after it has left the display.
        userDoorForm->close();
        EXPECT_EQ(area->numChildren(), 0);
        EXPECT_EQ(userDoorForm->data(), nullptr);
        clearRoom();
    }
}

// Persistable objects add their forms through their strategies: a counter whose product allows
// editing its text and a picture frame each once, a video part and a functional item none.
TEST_F(ContainerEditingTest, PersistableObjectsAddTheFormsTheirStrategiesOffer) {
    // The strategy receives its form factory before it is registered. Objects find their strategy
    // by their type name, so registration has to come before items with those types are edited.
    auto oneCounter = std::make_shared<OneCounter>();
    oneCounter->setEditorFactory([] { return std::make_shared<OneCounterEditor>(); });
    PersistenceUtil::registerPersistenceStrategy(oneCounter);
    auto userImage = std::make_shared<UserImage>();
    userImage->setEditorFactory([] { return std::make_shared<UserImageEditor>(); });
    PersistenceUtil::registerPersistenceStrategy(userImage);
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<VideoScreen>());
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<HLO>());
    struct Case {
        const char* what;
        const char* allowed;  // the counter's actionTextEditAllow, null for none
        std::vector<std::string> forms;
    };
    const Case cases[] = {
        {"text editing allowed", "1", {"OneCounterEditor", "UserImageEditor"}},
        {"text editing not allowed", "0", {"UserImageEditor"}},
        {"no such property", nullptr, {"UserImageEditor"}},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto counter = std::make_shared<World2PersistableObjectImpl>();
        counter->setPtype(Text("OneCounter"));
        // With a null value no attributes are applied at all, which keeps "property missing" apart
        // from "property set to 0". Both are expected to give no counter form.
        if (k.allowed) {
            auto attributes = makeObject();
            attributes->set(Text("client.actionTextEditAllow"), Value(Text(k.allowed)));
            counter->applyProductAttributes(attributes);
        }
        auto frame = std::make_shared<World2UserImageObjectImpl>();
        auto screen = std::make_shared<World2ObjectImpl>();
        auto functional = std::make_shared<World2PersistableObjectImpl>();
        functional->setPtype(Text("HLO"));
        auto c = place("P" + std::to_string(n++), 100, 100, {counter, frame, screen, functional});
        // The video part goes in after place() has reset the children. It takes part in the
        // listing but offers no form, as does the functional item after it.
        screen->children()->addItem(
            Value(std::static_pointer_cast<Object>(std::make_shared<World2SharedVideoPartImpl>())));
        auto m = edit(c);
        ASSERT_TRUE(m->menu());
        EXPECT_EQ(m->menu()->hasCustomEditor(), true);
        const auto [shown, edited] = customForms(*m);
        EXPECT_EQ(shown, k.forms);
        // back() on an empty vector is undefined, so the test stops here if no form was found.
        ASSERT_FALSE(edited.empty());
        EXPECT_EQ(edited.back(), frame) << "the frame's form edits the frame";
        // Two forms appear only where text editing is allowed, and then the counter comes first
        // because it is the first object in the item.
        if (shown.size() == 2) {
            EXPECT_EQ(edited.front(), counter);
        }
        // Leaves the custom mode, so that no form is open when the contexts are deleted.
        m->menu()->changeEditingMode();
        clearRoom();
    }
}

// --- seats and beds

// An avatar as its actions leave it for a seat: a model in a context of its own, whose clip is
// the view of the member "World2AvatarMediator"; the own avatar's sent lists are recorded.
class SittingAvatar : public WorldBaseAvatar, public WorldModelMember, public IActionQueueExecutor {
public:
    // The queue methods only record what they are given and run nothing. The tests can therefore
    // inspect a stand-up action without the avatar changing its state.
    void doActionQueue() override {}
    void setOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions) override { sent.push_back(actions); }
    void applyActionQueue(const std::shared_ptr<ArrayCollection>& actions) override { applied.push_back(actions); }
    std::vector<std::shared_ptr<ArrayCollection>> sent;     // lists made for the own avatar and sent
    std::vector<std::shared_ptr<ArrayCollection>> applied;  // lists run here only
};

// The clip, showing one animation.
class AvatarClip : public platform::Sprite, public IShownAnimation {
public:
    Text animationFile() const override { return file; }
    // Decides how a bed places the avatar: "lie" puts the clip on the sleep part, while the
    // default "sit" puts it on the sit part. Changing it sends no event.
    Text file = Text("sit");
};

class ClipMember : public Mediator {
public:
    explicit ClipMember(std::shared_ptr<AvatarClip> clip) : Mediator(Value(std::static_pointer_cast<Object>(clip))) {}
    // The fixed name is how the clip is found in the avatar's context, so it has to stay the same
    // as the name the seats ask for.
    Text getMediatorName() const override { return Text("World2AvatarMediator"); }
    void initialize() override {}
    void dispose() override {}
};

class StandInOverlay : public Mediator, public IWorld2OverlayMediator {
public:
    StandInOverlay() : Mediator(Value()) {}
    Text getMediatorName() const override { return Text("OverlayMediator"); }
    void initialize() override {}
    void dispose() override {}
    void setContainer(const std::shared_ptr<DisplayObjectContainer>&) override {}
    void setRoomBackground(const std::shared_ptr<DisplayObjectContainer>&) override {}
    void setShadowVisible(bool visible) override { shadow = visible; }
    void setVisible(bool) override {}
    std::shared_ptr<DisplayObject> overlayUI() const override { return ui; }
    // Shadow shown and overlay at y 0 are the starting values. The tests compare against them to
    // tell whether a lying avatar was put back as before.
    bool shadow = true;
    std::shared_ptr<platform::Sprite> ui = std::make_shared<platform::Sprite>();
};

// The room view as the seats use it: its display and the own avatar's walk.
class StandInRoomView : public Mediator, public IOwnAvatarController {
public:
    explicit StandInRoomView(std::shared_ptr<DisplayObject> view)
        : Mediator(Value(std::static_pointer_cast<Object>(view))) {}
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
    void makeAvatarMove(std::shared_ptr<P2D> target, std::shared_ptr<IWorld2AvatarContainerPart> seat, bool walkIn,
                        bool lie) override {
        // Writes a walk as one line, for example "115,125 seat lie". Coordinates are cut to whole
        // numbers, so expected values have to be cut in the same way.
        moves.push_back(std::to_string(int(target->x())) + "," + std::to_string(int(target->y())) +
                        (seat ? " seat" : "") + (walkIn ? " walkIn" : "") + (lie ? " lie" : ""));
    }
    std::vector<std::string> moves;
};

class SeatTest : public ContainerEditingTest {
protected:
    // Base members and roomView exist by the time this body runs. The room view is registered
    // before any seat is joined, so a click on a seat finds someone to send walking.
    SeatTest() { roomFacade->registerMediator(roomView); }
    // An avatar of that profile standing at (x, y) in the room, with its clip in the content layer.
    std::shared_ptr<SittingAvatar> avatar(const std::string& profileId, double x, double y) {
        auto a = std::make_shared<SittingAvatar>();
        a->setProfileId(Text(profileId));
        a->setScreenPosition(at(x, y));
        auto clip = std::make_shared<AvatarClip>();
        // The clip starts in the content layer like that of a standing avatar. Tests recognise a
        // seated one by its clip having another parent.
        view->layer(World2RoomContainer::ROOM_CONTENT)->addChild(clip);
        auto overlay = std::make_shared<StandInOverlay>();
        auto context = client.facade().createContext(Text("com.kalvo.world::Avatar" + profileId), Text(), {a},
                                                     {std::make_shared<ClipMember>(clip), overlay});
        clips[a.get()] = clip;
        overlays[a.get()] = overlay;
        avatarContexts.push_back(context);
        return a;
    }
    template <class Part>
    std::shared_ptr<Part> addPart(const std::shared_ptr<World2Object>& object) {
        auto part = std::make_shared<Part>();
        part->initDefaults();
        object->children()->addItem(Value(std::static_pointer_cast<Object>(part)));
        return part;
    }
    // The part makes its display, as the object view does once the part loaded.
    template <class Part>
    std::shared_ptr<platform::Sprite> makeDisplay(Part& part) {
        auto display = std::make_shared<platform::Sprite>();
        viewOf(std::dynamic_pointer_cast<World2Object>(part.parent()))->addChild(display);
        // The display is set before the event goes out, because listeners place a waiting sitter
        // into it when they hear the event.
        part.setViewComponent(display);
        part.dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::ADD_SITTER)));
        return display;
    }
    template <class Member>
    std::shared_ptr<Member> join(const std::shared_ptr<World2Object>& object) {
        auto member = std::make_shared<Member>();
        facadeOf(object)->registerMediator(member);
        return member;
    }
    // Records the adopter events of the object's context into events.
    void heard(const std::shared_ptr<World2Object>& object) {
        // The event type is copied into each listener, and the subscriptions are kept by the
        // fixture so that they last beyond this call.
        for (auto type : {SeatMediator::OCCUPY_ADOPTER, SeatMediator::AFTER_OCCUPY_ADOPTER})
            listeners.push_back(facadeOf(object)->addEventListener(
                Text(type), [this, t = std::string(type)](Event&) { events.push_back(t); }));
    }

    // Uses the base fixture's view, which is already built when the members of this class are
    // initialised.
    std::shared_ptr<StandInRoomView> roomView = std::make_shared<StandInRoomView>(view);
    std::map<const void*, std::shared_ptr<AvatarClip>> clips;
    std::map<const void*, std::shared_ptr<StandInOverlay>> overlays;
    std::vector<std::shared_ptr<IContextFacade>> avatarContexts;
    std::vector<Subscription> listeners;
    std::vector<std::string> events;
};

TEST(SeatRoll, ViewpointNumbersBecomeAnglesFromEast) {
    // The whole numbers follow (roll - 3) * pi / 4: 1 gives -pi/2 and 7 gives pi. A roll that is
    // no viewpoint number, such as 8, -1 or pi/2, becomes 0.
    const std::pair<double, double> cases[] = {
        {0, -3 * std::numbers::pi / 4}, {1, -std::numbers::pi / 2}, {3, 0}, {5, std::numbers::pi / 2},
        {7, std::numbers::pi},          {std::numbers::pi / 2, 0},  {8, 0}, {-1, 0},
    };
    for (auto [roll, angle] : cases) EXPECT_DOUBLE_EQ(seating::fixSitRoll(roll), angle) << roll;
}

TEST_F(SeatTest, ASitterIsDrawnInTheSeatPartAtOnceOrWhenThePartDisplayIsMade) {
    // Runs both orders, since a part's display may be made before or after an avatar sits down,
    // and the result has to be the same.
    for (bool displayFirst : {true, false}) {
        SCOPED_TRACE(displayFirst ? "display made before" : "display made after");
        auto chair = std::make_shared<World2ChairObjectImpl>();
        auto c = place(displayFirst ? "S1" : "S2", 100, 100, {chair});
        // Moves the chair off the item's corner after place() had set it to (0, 0); with a zero
        // offset the subtraction checked below would not show.
        chair->setPosition(at(10, 4));
        auto part = addPart<World2AvatarContainerPartImpl>(chair);
        part->setSitPosition(at(30, 20));
        std::shared_ptr<platform::Sprite> display;
        if (displayFirst) display = makeDisplay(*part);
        auto sitter = avatar(displayFirst ? "7" : "8", 130, 110);
        // No event can reach the seat member for this change, as it has not joined yet. It has to
        // find the sitter when it starts.
        chair->setSitter(sitter);  // set by the sit action before the member starts
        join<InteractiveSeatMediator>(chair);
        if (!displayFirst) {
            EXPECT_EQ(sitter->screenPosition()->x(), 130) << "nothing moves before the part has its display";
            display = makeDisplay(*part);
        }
        EXPECT_EQ(clips[sitter.get()]->parent(), display);
        // The avatar stood at (130, 110) and the chair lies at (10, 4), which leaves (120, 106).
        EXPECT_EQ(sitter->screenPosition()->x(), 120);  // A - O
        EXPECT_EQ(sitter->screenPosition()->y(), 106);
        // The display is shifted by the sit position minus the avatar's place before it was
        // changed: 30 - 130 = -100 and 20 - 110 = -90. Using the already reduced place would give
        // -90 and -86.
        EXPECT_EQ(display->x(), -100);  // sitPosition - A
        EXPECT_EQ(display->y(), -90);
        chair->setSitter(nullptr);
        EXPECT_EQ(clips[sitter.get()]->parent(), display) << "the sit action takes the clip back, not the seat";
    }
}

TEST_F(SeatTest, AClickSendsTheOwnAvatarToTheStandPointAndNeverReachesTheFloor) {
    auto chair = std::make_shared<World2ChairObjectImpl>();
    auto c = place("S1", 100, 100, {chair});
    auto part = addPart<World2AvatarContainerPartImpl>(chair);
    part->setStandPosition(at(15, 25));
    join<InteractiveSeatMediator>(chair);
    int floorClicks = 0;
    auto floor = view->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++floorClicks; });
    const auto objectView = viewOf(chair);
    const Point global = objectView->localToGlobal(Point{15, 25});
    // The stand point is given in the chair's own coordinates. Going through screen coordinates
    // turns it into room coordinates without assuming where the chair's view sits or how the room
    // is zoomed.
    const Point inRoom = view->globalToLocal(global);
    // A taken seat sends the avatar walking just as a free one does; the click handler does not
    // judge whether the place is occupied.
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "free");
        if (taken) chair->setSitter(avatar("9", 0, 0));
        roomView->moves.clear();
        objectView->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
        EXPECT_EQ(roomView->moves, (std::vector<std::string>{std::to_string(int(inRoom.x)) + "," +
                                                             std::to_string(int(inRoom.y)) + " seat"}));
    }
    // The listener on the room view would count a click that passed through the chair, which would
    // make the avatar walk to the floor point as well.
    EXPECT_EQ(floorClicks, 0);
    objectView->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_EQ(offsets(objectView->colorTransform()), "25,25,25");
    objectView->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OUT)));
    EXPECT_EQ(offsets(objectView->colorTransform()), "0,0,0");
}

TEST_F(SeatTest, StandingUpSendsTheOwnAvatarsActionAndChangesOthersHereOnly) {
    struct Case {
        const char* profileId;
        bool own;
    };
    // Profile 42 is treated as the own avatar and 77 as someone else's. The own stand-up is sent,
    // the other is applied here, and each must use just its own way.
    for (const Case& k : {Case{"42", true}, Case{"77", false}}) {
        SCOPED_TRACE(k.profileId);
        auto chair = std::make_shared<World2ChairObjectImpl>();
        place(std::string("U") + k.profileId, 100, 100, {chair});
        auto part = addPart<World2AvatarContainerPartImpl>(chair);
        part->setStandPosition(at(15, 25));
        // The part needs its display before the sitter is set, so that the avatar is really seated
        // when it is told to stand up.
        makeDisplay(*part);
        auto seat = join<SeatMediator>(chair);
        auto sitter = avatar(k.profileId, 120, 120);
        auto sitting = std::make_shared<AvatarPositionAction>();
        auto attitude = std::make_shared<Attitude>();
        attitude->setRoll(7);
        sitting->setAttitude(attitude);
        sitting->setSequenceId(5);
        sitter->setCurrentAction(sitting);
        // The current action is set before the avatar becomes the sitter, since the stand-up takes
        // its sequence number and direction from it.
        chair->setSitter(sitter);
        seat->doStandUp();
        const auto& made = k.own ? sitter->sent : sitter->applied;
        ASSERT_EQ(made.size(), 1u) << (k.own ? "sent" : "run at once, not only stored");
        std::shared_ptr<ArrayCollection> list = made[0];
        EXPECT_TRUE((k.own ? sitter->applied : sitter->sent).empty()) << "one way only";
        ASSERT_EQ(list->length(), 1);
        auto action = list->getItemAt(0).as<AvatarPositionAction>();
        ASSERT_TRUE(action);
        EXPECT_EQ(action->type(), AvatarActionType::IDLE);
        // The own action counts on from 5 to 6, while an action applied here for another avatar
        // keeps the number 5.
        EXPECT_EQ(action->sequenceId(), k.own ? 6 : 5);
        // Viewpoint number 7 becomes the angle pi, the same conversion that SeatRoll checks. The
        // result goes into a new attitude, and the old one still holds 7.
        EXPECT_DOUBLE_EQ(action->attitude()->roll(), std::numbers::pi);
        EXPECT_EQ(attitude->roll(), 7) << "the current action is left as it is";
        const Point inRoom = view->globalToLocal(viewOf(chair)->localToGlobal(Point{15, 25}));
        // The action's position is relative to the chair, so the chair's offset in its item is
        // taken off the stand point in room coordinates.
        EXPECT_EQ(action->position()->x(), inRoom.x - chair->position()->x());
        EXPECT_EQ(action->position()->y(), inRoom.y - chair->position()->y());
    }
}

TEST_F(SeatTest, MovingTurningOrDeletingAnItemStandsItsSitterUpFirst) {
    for (auto mode : {Menu::MOVE_BUTTON, Menu::ROTATE_LEFT, Menu::DELETE_OBJECT}) {
        SCOPED_TRACE(mode);
        auto chair = std::make_shared<World2ChairObjectImpl>();
        auto c = place(std::string("E") + std::string(mode), 100, 100, {chair});
        auto part = addPart<World2AvatarContainerPartImpl>(chair);
        makeDisplay(*part);
        join<SeatMediator>(chair);
        // The mode is part of the profile id to keep the avatar contexts apart. None of these ids
        // is the own avatar's, so the stand-up shows in the applied list.
        auto sitter = avatar("55" + std::string(mode), 120, 120);
        chair->setSitter(sitter);
        auto m = edit(c);
        ASSERT_TRUE(m->menu());
        hover(120, 120);  // a move starts from the menu under the pointer
        m->menu()->changeEditingMode(Text(mode));
        ASSERT_EQ(sitter->applied.size(), 1u) << "the stand-up runs before the item changes";
        EXPECT_EQ(sitter->applied[0]->length(), 1);
        // Ends the drag that the move entry started, so the item is not left in the pointer's hand
        // when the room is cleared.
        ui.release(120, 120);
        ui.moveTo(790, 590);
        clearRoom();
    }
}

TEST_F(SeatTest, ABedShowingLieLiftsTheOverlayHidesTheShadowAndTellsAdoptersOnce) {
    auto bed = std::make_shared<World2BedObjectImpl>();
    place("B1", 100, 100, {bed});
    auto sit = addPart<World2AvatarContainerPartImpl>(bed);
    auto sleep = addPart<World2AvatarSleepContainerPartImpl>(bed);
    sleep->setAdoptIntoObjectContext(true);
    sleep->setSleepPosition(at(40, 10));
    // Both displays exist before the sitter comes, so the bed has a real choice between them and
    // the clip's parent tells which one it took.
    auto sitDisplay = makeDisplay(*sit);
    auto sleepDisplay = makeDisplay(*sleep);
    join<SeatMediator>(bed);
    join<InteractiveBedMediator>(bed);
    heard(bed);
    auto sleeper = avatar("42", 130, 110);
    // Set before the avatar becomes the sitter, because the bed looks at the animation when it
    // hears of the change.
    clips[sleeper.get()]->file = Text("lie");
    auto& overlay = *overlays[sleeper.get()];
    bed->setSitter(sleeper);
    EXPECT_EQ(clips[sleeper.get()]->parent(), sleepDisplay);
    // The lying placement uses the same subtraction as sitting, with the sleep position: (40 -
    // 130, 10 - 110) gives (-90, -100).
    EXPECT_EQ(sleepDisplay->x(), 40 - 130);
    EXPECT_EQ(sleepDisplay->y(), 10 - 110);
    EXPECT_FALSE(overlay.shadow);
    EXPECT_EQ(overlay.ui->y(), -20);
    EXPECT_EQ(events, (std::vector<std::string>{"onOccupyAdopter"}));

    auto next = avatar("43", 0, 0);
    // Emptying the bed is the one change that sends the closing event. The next sitter arrives
    // afterwards and must send nothing, although the bed is taken again.
    bed->setSitter(nullptr);
    bed->setSitter(next);
    EXPECT_EQ(events, (std::vector<std::string>{"onOccupyAdopter", "onAfterOccupyAdopter"}))
        << "one change after the lying placement is heard, the later ones are not";
    // The first avatar's overlay is restored when it leaves: a lift that stayed would still be
    // visible when the avatar walks away.
    EXPECT_TRUE(overlay.shadow);
    EXPECT_EQ(overlay.ui->y(), 0);
    EXPECT_EQ(clips[next.get()]->parent(), sitDisplay) << "not shown lying: placed on the sit part";
    EXPECT_TRUE(overlays[next.get()]->shadow);
    EXPECT_EQ(overlays[next.get()]->ui->y(), 0);

    bed->setSitter(nullptr);
    EXPECT_EQ(overlays[next.get()]->ui->y(), 0) << "a sitter placed sitting has nothing to put back";
    roomView->moves.clear();
    viewOf(bed)->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
    ASSERT_EQ(roomView->moves.size(), 1u);
    // Compares only the end of the line, as the stand point does not matter here: a click on a bed
    // asks for a walk that ends lying down.
    EXPECT_TRUE(roomView->moves[0].ends_with(" seat lie")) << roomView->moves[0];
}

// A room file is checked only when its room is saved, so a seat part may arrive without a position
// that one of its uses needs. That use does nothing, with one warning from each seat behaviour
// that met the gap; the uses that have their positions still work.
TEST_F(SeatTest, APartWithoutThePositionAUseNeedsLeavesThatUseUndoneWithAWarning) {
    auto log = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(log);
    // Counts by a phrase from the message, so warnings about other things do not disturb the
    // numbers. The log grows across the cases, which is why each case compares a count before with
    // one after.
    auto warnings = [&] {
        return std::count_if(log->lines.begin(), log->lines.end(), [](const std::string& line) {
            return line.starts_with("WARN ") && line.find("is left alone") != std::string::npos;
        });
    };
    enum class Use { Sit, Lie, Click, StandUp };
    struct Case {
        const char* what;
        bool bed;
        const char* missing;  // the position the part lacks
        Use use;
        int warnings;
        bool placed;  // whether the clip left the room's layer for a part display
    };
    const Case cases[] = {
        {"a chair's sitter without a sit position", false, "sit", Use::Sit, 1, false},
        {"a click on a chair without a sit position", false, "sit", Use::Click, 1, false},
        {"a click on a chair without a stand position", false, "stand", Use::Click, 1, false},
        {"standing up from a chair without a stand position", false, "stand", Use::StandUp, 1, true},
        {"a bed's sitter shown sitting without a sit position", true, "sit", Use::Sit, 2, false},
        {"a bed's sitter shown lying without a sit position", true, "sit", Use::Lie, 1, true},
        {"a bed's sitter shown lying without a sleep position", true, "sleep", Use::Lie, 1, true},
        {"a click on a bed without a sleep position", true, "sleep", Use::Click, 1, false},
        {"a click on a bed without a stand position", true, "stand", Use::Click, 1, false},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Items of earlier cases stay at the same place. That does no harm, because clicks are
        // sent straight to the seat's view and the uid keeps the contexts apart.
        const std::string uid = "M" + std::to_string(n++);
        std::shared_ptr<World2Object> seat;
        if (k.bed)
            seat = std::make_shared<World2BedObjectImpl>();
        else
            seat = std::make_shared<World2ChairObjectImpl>();
        place(uid, 100, 100, {seat});
        auto part = addPart<World2AvatarContainerPartImpl>(seat);
        auto sitDisplay = makeDisplay(*part);
        std::shared_ptr<World2AvatarSleepContainerPartImpl> sleep;
        std::shared_ptr<platform::Sprite> sleepDisplay;
        if (k.bed) {
            sleep = addPart<World2AvatarSleepContainerPartImpl>(seat);
            sleepDisplay = makeDisplay(*sleep);
        }
        const std::string missing = k.missing;
        // Removes the one position after the part got its defaults and before the seat members
        // join, so the gap is there from their start.
        if (missing == "sit") part->setSitPosition(nullptr);
        if (missing == "stand") part->setStandPosition(nullptr);
        if (missing == "sleep") sleep->setSleepPosition(nullptr);
        std::shared_ptr<SeatMediator> seatMember;
        // A bed has two members that react to a sitter. Both try to seat a sitting avatar, hence
        // two warnings for a missing sit position; lying or clicking concerns one of them and
        // gives one.
        if (k.bed) {
            seatMember = join<SeatMediator>(seat);
            join<InteractiveBedMediator>(seat);
        } else {
            seatMember = join<InteractiveSeatMediator>(seat);
        }
        // Made for click cases too, where the avatar is no sitter. Its clip then has to stay in
        // the content layer at its old place.
        auto sitter = avatar("6" + std::to_string(n), 130, 110);
        if (k.use == Use::Lie) clips[sitter.get()]->file = Text("lie");
        auto setSitter = [&](std::shared_ptr<IWorldBaseAvatar> who) {
            if (auto bed = std::dynamic_pointer_cast<World2BedObjectImpl>(seat))
                bed->setSitter(who);
            else
                std::static_pointer_cast<World2ChairObjectImpl>(seat)->setSitter(who);
        };
        // Taken after the members have joined, so the difference covers the use itself and nothing
        // that was logged while setting up.
        const auto before = warnings();
        roomView->moves.clear();
        int floorClicks = 0;
        auto floor = view->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++floorClicks; });
        if (k.use == Use::Click) {
            viewOf(seat)->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
            EXPECT_EQ(roomView->moves.size(), 0u);
            EXPECT_EQ(floorClicks, 0) << "the click still never reaches the floor";
        } else {
            // Standing up needs someone seated first. That seating works in its case, as only the
            // stand position is missing, so the one warning comes from doStandUp().
            setSitter(sitter);
        }
        if (k.use == Use::StandUp) {
            seatMember->doStandUp();
            EXPECT_FALSE(sitter->actionQueue());
            EXPECT_TRUE(sitter->sent.empty());
        }
        EXPECT_EQ(warnings() - before, k.warnings);
        auto holder = clips[sitter.get()]->parent();
        // A lying avatar without a sleep position still leaves the layer: it ends up on the sit
        // part, with its shadow shown. Without a sit position it lies down as usual.
        EXPECT_EQ(holder != view->layer(World2RoomContainer::ROOM_CONTENT), k.placed);
        if (k.use == Use::Lie) {
            EXPECT_EQ(holder == sleepDisplay, missing != "sleep");
            EXPECT_EQ(overlays[sitter.get()]->shadow, missing == "sleep") << "the shadow hides only when laid down";
        }
        if (!k.placed) {
            EXPECT_EQ(sitter->screenPosition()->x(), 130) << "nothing moved the sitter";
            EXPECT_EQ(sitter->screenPosition()->y(), 110);
        }
        // Empties the seat, so that no avatar is left sitting while the next case runs.
        setSitter(nullptr);
    }
    // The log is shared by the whole process, so the target has to be taken out again or it would
    // go on recording in later tests.
    Log::instance().removeTarget(*log);
}

// The avatar's next seat step tells the bed again with the same sitter: sitting (PRELIE), then
// lying (LIE) lays it down; told again while lying the overlay is lifted only once; shown sitting
// again it goes back to the sit part with its shadow and overlay as before.
TEST_F(SeatTest, ABedToldAgainPlacesTheSameSitterByTheAnimationItShowsNow) {
    auto bed = std::make_shared<World2BedObjectImpl>();
    place("B1", 100, 100, {bed});
    auto sit = addPart<World2AvatarContainerPartImpl>(bed);
    auto sleep = addPart<World2AvatarSleepContainerPartImpl>(bed);
    sleep->setSleepPosition(at(40, 10));
    auto sitDisplay = makeDisplay(*sit);
    auto sleepDisplay = makeDisplay(*sleep);
    join<SeatMediator>(bed);
    join<InteractiveBedMediator>(bed);
    auto sleeper = avatar("42", 130, 110);
    auto& clip = *clips[sleeper.get()];
    auto& overlay = *overlays[sleeper.get()];
    bed->setSitter(sleeper);
    EXPECT_EQ(clip.parent(), sitDisplay);
    struct Step {
        const char* file;
        bool lying;
    };
    // "lie" comes twice on purpose: a lift applied again would put the overlay at -40 instead of
    // -20. The last step checks the way back from lying to sitting with the same avatar.
    for (const auto& [file, lying] : {Step{"lie", true}, Step{"lie", true}, Step{"sit", false}}) {
        SCOPED_TRACE(file);
        clip.file = Text(file);
        // Changing the animation name tells nobody, so the event is sent by hand. The sitter stays
        // the same, and the bed has to decide anew from the animation and not from a change of
        // avatar.
        bed->dispatchEvent(std::make_shared<Event>(Text("sitterChanged")));
        EXPECT_EQ(clip.parent(), lying ? sleepDisplay : sitDisplay);
        EXPECT_EQ(overlay.shadow, !lying);
        EXPECT_EQ(overlay.ui->y(), lying ? -20 : 0);
    }
}

}  // namespace
}  // namespace kalvo
