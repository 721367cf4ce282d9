#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/Geometry.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/composites/AreaMediator.h"
#include "module/world2/objects/composites/AvoidAreaMediator.h"
#include "module/world2/objects/composites/ContextDestroyer.h"
#include "module/world2/objects/composites/MouseEventMediator.h"
#include "module/world2/objects/composites/MovieClipMediator.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using Point = AreaMediator::Point;

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Keeps the order of the vertices, since neighbours in the list form the polygon's edges.
std::shared_ptr<ArrayCollection> pointsOf(const std::vector<Point>& points) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& p : points) list->addItem(Value(std::static_pointer_cast<Object>(at(p.x, p.y))));
    return list;
}

// The signed-on user as the areas read it: only the debug right matters.
class DebugUser : public IUserData::Unbuilt {
public:
    // Read on each privilege question, so a test can flip it while the host is already registered.
    bool debug = false;
    bool hasPrivilege(Text name) override { return debug && name == "SHOW_DEBUG_INFO"; }
};

class UserHostStandIn : public testing::LambdaMediator, public IUserHost::Unbuilt {
public:
    UserHostStandIn() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<DebugUser> user = std::make_shared<DebugUser>();
};

class ErrorsStandIn : public testing::LambdaMediator, public IErrorManager::Unbuilt {
public:
    ErrorsStandIn() : LambdaMediator(Text("Errors"), {&IErrorManager::desc}) {}
    // Keeps level and text alone, joined by a space: level 500 with text "x" is recorded as "500
    // x". The other arguments are dropped, so no test can tell them apart.
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        shown.push_back(std::to_string(level) + " " + text.str());
    }
    std::vector<std::string> shown;
};

class BillingStandIn : public testing::LambdaMediator, public IBilling::Unbuilt {
public:
    BillingStandIn() : LambdaMediator(Text("Billing"), {&IBilling::desc}) {}
    void showBillingScreen(std::shared_ptr<Function> onCharge, std::shared_ptr<Function> onClose) override {
        ++opened;
        // Sticky: one call with either callback sets it for good, so a single check at the end
        // covers all earlier calls.
        withCallbacks = withCallbacks || onCharge || onClose;
    }
    int opened = 0;
    bool withCallbacks = false;
};

class SoundStandIn : public testing::LambdaMediator, public ISoundEffect::Unbuilt {
public:
    SoundStandIn() : LambdaMediator(Text("Sound"), {&ISoundEffect::desc}) {}
    void playSound(Text name, double) override { played.push_back(name.str()); }
    std::vector<std::string> played;
};

// A room with an id on the world bus, one container at (100, 100) and an object context per test
// holding the object as "Model" and its view as "Mediator"; what the object context raises is
// recorded, with the script relays apart.
class ObjectBehavioursTest : public testing::CoreTest {
protected:
    // The bus context has to exist before open(), because area members register there as they
    // start. Positions add up along the parents: container (100, 100) plus object (10, 0) puts the
    // object at (110, 100) on screen, which the coordinates in the tests build on.
    ObjectBehavioursTest() {
        EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        World2PartSprite::registerMakers(PartDisplays::getInstance());
        facade->createContext(contexts::WorldBus, Text(), {}, {bus});
        room = std::make_shared<World2RoomImpl>();
        room->setIsrn(Text("1-3100"));
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C1"));
        container->setPosition(at(100, 100));
        container->setParent(room);
        object = std::make_shared<World2ObjectImpl>();
        object->setUid(Text("O1"));
        object->setPosition(at(10, 0));
        // An empty list rather than none: the avoid-area test adds its part here before the view
        // is built.
        object->setChildren(std::make_shared<ArrayCollection>());
        object->setParent(container);
    }

    // The object context with the object, its view and the members, in this order.
    std::shared_ptr<IContextFacade> open(std::vector<std::shared_ptr<IControllerMediator>> members) {
        // A new view for each opening, since some tests delete the context and open it again for
        // the same object.
        view = std::make_shared<World2ObjectMediator>();
        members.insert(members.begin(), view);
        context = facade->createContext(Text("com.kalvo.world.room1-3100::C1_O1"), Text(),
                                        {std::dynamic_pointer_cast<IProxy>(object)}, members);
        // Listening begins after createContext has returned, so whatever the members raise while
        // starting is not in the lists.
        for (const char* type : {AreaMediator::AREA_MATCHED.data(), AdvanceAreaMediator::AREA_LEAVED.data()})
            heard.push_back(context->addEventListener(Text(type), [this, type](Event&) { events.emplace_back(type); }));
        // The cast relies on RELAY being raised as a KalvoVMEvent; of the event only the relayed
        // trigger's name is kept.
        heard.push_back(context->addEventListener(Text(KalvoVMEvent::RELAY), [this](Event& e) {
            relays.push_back(static_cast<KalvoVMEvent&>(e).trgName.str());
        }));
        return context;
    }
    // Reports the end of a walk over the bus, the way the members hear it. The flag marks the
    // walk-in on entering the room and defaults to false, a real stop.
    void stop(double x, double y, bool initialMove = false) {
        Contexts::get(contexts::WorldBus)->call("movementFinished", {Value(at(x, y)), Value(initialMove)});
    }
    // Reports a position during a walk, which only a member registered for "playerMoved" receives.
    void step(double x, double y) { Contexts::get(contexts::WorldBus)->call("playerMoved", {Value(at(x, y))}); }
    // The object's area: a 20 x 20 square at its screen position (110, 100).
    void square() { object->setArea(pointsOf({{0, 0}, {20, 0}, {20, 20}, {0, 20}})); }

    // Runs on a manual clock, so waits such as a part's loading delay end only when a test
    // advances the loop.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3);
    // Held here as well as in its context, so that tests can ask it how many members are
    // registered for a call.
    std::shared_ptr<BusMediator> bus = std::make_shared<BusMediator>();
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    std::shared_ptr<World2ObjectImpl> object;
    std::shared_ptr<World2ObjectMediator> view;
    std::shared_ptr<IContextFacade> context;
    std::vector<std::string> events;
    std::vector<std::string> relays;
    // Declared last and therefore destroyed first, before the lists its handlers write to.
    std::vector<Subscription> heard;
};

// An odd number of edge crossings means inside. For (15, 10.5) in the L, going left crosses x = 10
// and x = 0, two edges, so it is outside; from (5, 15) only x = 0 is crossed, so it is inside.
// Points on an edge or a corner count as inside, and fewer than three vertices match nothing.
TEST(AreaInsideTest, CountsCrossingsAwayFromTheAreaAndTakesEdgesAsInside) {
    const std::vector<Point> square = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    // An L: its notch (15, 15) lies within the bounds but outside the area.
    const std::vector<Point> ell = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    struct Row {
        const char* what;
        std::vector<Point> polygon;
        Point point;
        bool inside;
    } rows[] = {
        {"centre", square, {10, 10}, true},
        {"the room point (1, 1) inside an area that covers it", square, {1, 1}, true},
        {"outside, left", square, {-5, 10}, false},
        {"outside, on the line of an edge", square, {30, 0}, false},
        {"on an edge", square, {20, 7}, true},
        {"on a corner", square, {0, 0}, true},
        {"level with a corner, inside", ell, {5, 10}, true},
        {"level with a corner, outside", ell, {15, 10.5}, false},
        {"in the notch", ell, {15, 15}, false},
        {"in the foot", ell, {5, 15}, true},
        {"two points never match", {{0, 0}, {20, 20}}, {10, 10}, false},
        {"nor an empty polygon", {}, {0, 0}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AreaMediator::pointInPolyGon(row.polygon, row.point), row.inside) << row.what;
}

// Three stops are turned down for three different reasons before any is accepted, so each
// condition is tested alone.
TEST_F(ObjectBehavioursTest, AnAreaMatchesOnlyRealStopsInsideItWhileTheObjectIsShown) {
    square();
    auto area = std::make_shared<AreaMediator>();
    open({area});
    EXPECT_EQ(bus->targetCount("movementFinished"), 1u);

    stop(115, 105, true);  // the walk-in after entering the room
    // Beyond the right edge: the square spans x 110 to 130 on screen.
    stop(140, 105);
    // Hidden after the member has started, so visibility must be read at each stop and not once at
    // the start.
    view->view()->setVisible(false);
    stop(115, 105);
    EXPECT_TRUE(events.empty());

    view->view()->setVisible(true);
    // Two stops inside without leaving in between give two matches; every stop is judged by
    // itself. The second, (130, 120), is the vertex (20, 20) moved by (110, 100).
    stop(115, 105);
    stop(130, 120);  // on the far corner
    EXPECT_EQ(events, (std::vector<std::string>{"areaMatched", "areaMatched"}));
    // The declaration's scripts hear it too (a door's asks for its room change).
    EXPECT_EQ(std::count(relays.begin(), relays.end(), "areaMatched"), 2);

    // Deleting the context must also take the member off the bus, or the bus would keep calling a
    // member whose context is gone.
    facade->deleteContext(context->getContext());
    EXPECT_EQ(bus->targetCount("movementFinished"), 0u);
}

// The polygon is worked out in screen coordinates at the start and not again, so moving the
// container later has no effect on it.
TEST_F(ObjectBehavioursTest, TheAreaStaysWhereTheObjectStoodWhenTheMemberStarted) {
    square();
    auto area = std::make_shared<AreaMediator>();
    open({area});
    container->setPosition(at(300, 300));
    // Proves that the object really moved; otherwise the stops below would say nothing about a
    // fixed polygon.
    ASSERT_EQ(object->screenPosition()->x(), 310);

    // Would match if the area had followed the object, since it would then span x 310 to 330 and y
    // 300 to 320.
    stop(315, 305);
    EXPECT_TRUE(events.empty());
    stop(115, 105);
    EXPECT_EQ(events, std::vector<std::string>{"areaMatched"});
    EXPECT_EQ(area->polygon().front().x, 110);
}

// The object has no area in the first two openings. They differ only in the user's debug right,
// which decides whether the message appears.
TEST_F(ObjectBehavioursTest, WithoutAreaNothingIsWatchedAndOnlyDebugUsersAreTold) {
    auto user = std::make_shared<UserHostStandIn>();
    auto errors = std::make_shared<ErrorsStandIn>();
    facade->createContext(contexts::User, Text(), {}, {user});
    facade->createContext(contexts::ErrorManager, Text(), {}, {errors});

    open({std::make_shared<AreaMediator>()});
    EXPECT_TRUE(errors->shown.empty());
    facade->deleteContext(context->getContext());

    // Changed on the registered host, so the second opening asks the same host and gets another
    // answer.
    user->user->debug = true;
    open({std::make_shared<AreaMediator>()});
    EXPECT_EQ(errors->shown, std::vector<std::string>{"500 initRectAndArea will not execute because area is null"});
    EXPECT_EQ(bus->targetCount("movementFinished"), 0u);

    // An area of an object outside a room: no polygon, no watch, no message.
    facade->deleteContext(context->getContext());
    square();
    object->setParent(nullptr);
    open({std::make_shared<AreaMediator>()});
    EXPECT_EQ(bus->targetCount("movementFinished"), 0u);
    // Still the one message from before, although the user keeps the debug right: the message is
    // about a null area, not about a missing room.
    EXPECT_EQ(errors->shown.size(), 1u);
}

// The member watches steps only between a match and the leave that follows, which keeps it off the
// bus's frequent "playerMoved" calls the rest of the time.
TEST_F(ObjectBehavioursTest, AnAdvanceAreaTellsEachLeaveOnceAfterAMatch) {
    square();
    auto area = std::make_shared<AdvanceAreaMediator>();
    open({area});
    step(200, 200);  // nothing matched yet: not even registered
    EXPECT_EQ(bus->targetCount("playerMoved"), 0u);

    stop(115, 105);
    stop(116, 106);  // a second stop inside keeps one registration
    EXPECT_EQ(bus->targetCount("playerMoved"), 1u);
    step(118, 108);  // still inside
    view->view()->setVisible(false);
    // Outside but hidden: the leave is not reported, and the registration has to survive, because
    // the same step reports it once the view is shown again.
    step(200, 200);  // hidden: no leave
    view->view()->setVisible(true);
    step(200, 200);
    // The leave at (200, 200) ended the registration, so this step reaches nobody and no second
    // leave is recorded.
    step(210, 210);
    EXPECT_EQ(bus->targetCount("playerMoved"), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"areaMatched", "areaMatched", "areaLeaved"}));

    events.clear();
    // After a leave the area can match again. The context is then deleted while matched: both
    // registrations go, and the teardown is not reported as a leave.
    stop(115, 105);
    EXPECT_TRUE(area->isMatched());
    facade->deleteContext(context->getContext());
    EXPECT_EQ(bus->targetCount("playerMoved"), 0u);
    EXPECT_EQ(bus->targetCount("movementFinished"), 0u);
    EXPECT_EQ(events, std::vector<std::string>{"areaMatched"});
}

TEST_F(ObjectBehavioursTest, TheRelayLetsOnlyMouseDownThroughToTheRoom) {
    auto relay = std::make_shared<MouseEventMediator>();
    open({relay});
    // Stands for the room above the object: whatever bubbles past the view arrives here.
    auto roomLayer = std::make_shared<Sprite>();
    roomLayer->addChild(view->view());
    auto sprite = std::dynamic_pointer_cast<Sprite>(view->view());
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->buttonMode());
    EXPECT_TRUE(sprite->useHandCursor());

    std::vector<std::string> relayed, inRoom;
    std::vector<Subscription> subs;
    for (const char* type : MouseEventMediator::relayedTypes()) {
        // The type is captured by value because the loop variable changes. The sender is checked
        // through relatedObject, which the relay sets to the view.
        subs.push_back(context->addEventListener(Text(type), [&, type](Event& e) {
            auto& mouse = static_cast<MouseEvent&>(e);
            relayed.push_back(std::string(type) + (mouse.relatedObject.lock() == view->view() ? " from view" : ""));
        }));
        subs.push_back(roomLayer->addEventListener(Text(type), [&inRoom, type](Event&) { inRoom.emplace_back(type); }));
    }
    // Dispatched as bubbling events; without that none could reach the room layer and the check on
    // it would prove nothing.
    for (const char* type : MouseEventMediator::relayedTypes())
        view->view()->dispatchEvent(std::make_shared<MouseEvent>(Text(type), true));

    // Asserted before the loop, which uses the same index for the recorded list and the list of
    // types.
    ASSERT_EQ(relayed.size(), 10u);
    for (std::size_t i = 0; i < relayed.size(); ++i)
        EXPECT_EQ(relayed[i], std::string(MouseEventMediator::relayedTypes()[i]) + " from view");
    // The other nine types were relayed too but stopped at the view.
    EXPECT_EQ(inRoom, std::vector<std::string>{"mouseDown"});
}

// The clicks start at a child of the view, so the phase in which the relay listens decides who
// hears them first.
TEST_F(ObjectBehavioursTest, InTheCapturePhaseTheRelayComesBeforeTheObjectsOwnContent) {
    auto relay = std::make_shared<MouseEventMediator>();
    open({relay});
    auto content = std::make_shared<Sprite>();
    view->view()->addChild(content);
    std::vector<std::string> order;
    auto own = content->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { order.emplace_back("content"); });
    auto relayed = context->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { order.emplace_back("relayed"); });

    content->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK), true));
    // Moves the relay from bubbling to capture on a running member. In capture the view's turn
    // comes before its child's, and as the relay stops the click there, the content hears only the
    // first of the two clicks.
    relay->setMouseInteractivityIsCapture(true);
    relay->setMouseInteractivityIsCapture(true);  // the same phase again adds nothing
    content->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK), true));
    // Bubbling: the content first; capture: the relay first, and the click stops there.
    EXPECT_EQ(order, (std::vector<std::string>{"content", "relayed", "relayed"}));
}

// The feature is switched while the context is open, so the opener has to ask for it at the click
// and not when it starts.
TEST_F(ObjectBehavioursTest, TheBillingOpenerSoundsOnHoverAlwaysAndOpensOnlyWithBilling) {
    auto billing = std::make_shared<BillingStandIn>();
    auto sound = std::make_shared<SoundStandIn>();
    facade->createContext(contexts::Billing, Text(), {}, {billing});
    facade->createContext(contexts::SoundEffect, Text(), {}, {sound});
    open({std::make_shared<ShowBillingScreenMediator>()});
    auto press = [&](const char* type) { view->view()->dispatchEvent(std::make_shared<MouseEvent>(Text(type), true)); };

    features::disable(features::billing);
    press(MouseEvent::ROLL_OVER);
    press(MouseEvent::CLICK);
    // Exactly one sound, from the hover; the click with billing off added none.
    EXPECT_EQ(sound->played, std::vector<std::string>{"alternative_money_sound"});
    EXPECT_EQ(billing->opened, 0);

    features::enable(features::billing);
    press(MouseEvent::CLICK);
    EXPECT_EQ(billing->opened, 1);
    // The screen is asked for without any callback, so the opener is not told about a charge or a
    // close.
    EXPECT_FALSE(billing->withCallbacks);
}

TEST_F(ObjectBehavioursTest, TheClipHelperStoresTheTopCentreOfTheView) {
    auto helper = std::make_shared<MovieClipMediator>();
    open({helper});
    auto box = std::make_shared<Shape>();
    // The drawn rectangle gives the view a width to take the middle of.
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 40, 30);
    view->view()->addChild(box);
    view->view()->setX(100);
    view->view()->setY(50);

    // The result goes into the object context under the given name. With the view at (100, 50) and
    // 40 wide, the point is x = 100 + 40 / 2 = 120 at the top edge, y = 50.
    helper->setCurrentPosition(Text("door"));
    auto stored = context->getValue("door").as<P2D>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->x(), 120);
    EXPECT_EQ(stored->y(), 50);
}

TEST_F(ObjectBehavioursTest, TheClipHelperHidesEnablesAndLeavesPreviews) {
    // Hidden before the view is there: applied once it is.
    auto helper = std::make_shared<MovieClipMediator>();
    // A context of its own without a view, which open() could not give since it always puts the
    // view first.
    auto earlyContext = facade->createContext(Text("com.kalvo.world.room1-3100::C1_early"), Text(),
                                              {std::dynamic_pointer_cast<IProxy>(object)}, {helper});
    helper->hide();
    auto earlyView = std::make_shared<World2ObjectMediator>();
    // The hide asked for earlier takes effect at this registration, so the helper must remember it
    // until a view appears.
    earlyContext->registerMediator(earlyView);
    EXPECT_FALSE(earlyView->view()->visible());
    helper->show();
    EXPECT_TRUE(earlyView->view()->visible());
    facade->deleteContext(earlyContext->getContext());

    helper = std::make_shared<MovieClipMediator>();
    open({helper});
    // Puts the hover tint on by hand, so that disable() has a highlight to take off; a disabled
    // object gets no roll-out to do it.
    view->view()->setColorTransform(World2InteractiveObjectMediator::standardOverTransform());
    helper->disable();
    // The two flags are set as a pair with opposite values, and enable() has to turn both round
    // again.
    EXPECT_FALSE(object->explicitMouseInteractivity());
    EXPECT_TRUE(object->explicitMousePassivity());
    EXPECT_EQ(view->view()->colorTransform().redOffset, 0);
    helper->enable();
    EXPECT_TRUE(object->explicitMouseInteractivity());
    EXPECT_FALSE(object->explicitMousePassivity());
    facade->deleteContext(context->getContext());

    // In a preview (a room without id) the helper leaves at once.
    room->setIsrn(Text());
    open({std::make_shared<MovieClipMediator>()});
    // Only the helper removes itself; the view, and with it the context, stays in use for the
    // preview.
    EXPECT_FALSE(context->retrieveMediator(Text(MovieClipMediator::NAME)));
    EXPECT_TRUE(context->retrieveMediator(Text("Mediator")));
}

// The member can act only when the part reports, since the clip it searches does not exist before
// that.
TEST_F(ObjectBehavioursTest, TheAvoidAreaHidesTheClipsHitAreaAndWallOnceThePartIsThere) {
    auto part = std::make_shared<World2PartImpl>();
    part->setOffset(at(0, 0));
    // Added before open(), so that the view builds a display for the part, found below as its
    // first child.
    object->children()->addItem(Value(std::static_pointer_cast<Object>(part)));
    open({std::make_shared<AvoidAreaMediator>()});

    // The part has nothing to load: it reports after its wait. Until then a clip stands in its
    // loader's place.
    auto partDisplay = std::dynamic_pointer_cast<DisplayObjectContainer>(view->view()->getChildAt(0));
    ASSERT_TRUE(partDisplay);
    // Builds the nesting part display, loader, clip, with three named shapes in the clip. The lamp
    // is the control: its name is not one the member looks for.
    auto loader = std::make_shared<Sprite>();
    auto clip = std::make_shared<Sprite>();
    auto hitArea = std::make_shared<Shape>(), wall = std::make_shared<Shape>(), lamp = std::make_shared<Shape>();
    hitArea->setName(Text("mcHitArea"));
    wall->setName(Text("mcWall"));
    lamp->setName(Text("lamp"));
    for (const auto& child : {hitArea, wall, lamp}) clip->addChild(child);
    loader->addChild(clip);
    partDisplay->addChild(loader);
    // The state before the part reports; it shows that the mouse is switched off by the member and
    // not from the start.
    EXPECT_TRUE(clip->mouseEnabled());

    // Advances by exactly the wait after which a part with nothing to load reports.
    loop->advance(World2PartSprite::kNothingToLoadMs);
    EXPECT_FALSE(hitArea->visible());
    EXPECT_FALSE(wall->visible());
    EXPECT_TRUE(lamp->visible());
    // Both switches matter: one takes the clip itself out of mouse handling, the other its
    // children, the visible lamp included.
    EXPECT_FALSE(clip->mouseEnabled());
    EXPECT_FALSE(clip->mouseChildren());
}

TEST_F(ObjectBehavioursTest, TheContextDestroyerDeletesItsContextWithEveryMember) {
    auto destroyer = std::make_shared<ContextDestroyer>();
    auto area = std::make_shared<AreaMediator>();
    square();
    open({area, destroyer});
    // Copied first, because the name is still needed after the context has gone.
    const Text name = context->getContext();
    ASSERT_EQ(bus->targetCount("movementFinished"), 1u);

    // Called by context name with no arguments, as code without the facade would do it; the
    // destroyer answers the call from inside the context it deletes.
    Contexts::get(name.view())->call("deleteContext", {});
    EXPECT_FALSE(Contexts::has(name.view()));
    EXPECT_EQ(bus->targetCount("movementFinished"), 0u);
    // The test still holds the destroyer, so this shows that it was detached from the context and
    // not merely freed.
    EXPECT_FALSE(destroyer->facade());
}

}  // namespace
}  // namespace kalvo
