/*
 * Exercises doors, web links and picture frames of a room through their real mediators, against
 * mediators that record what reaches the world bus, the user host and the page. The fixture builds
 * a room, a container and the neighbour contexts; a test then makes an object, opens a context
 * around it, dispatches pointer or display events on the view and checks the recorded room
 * changes, page calls, navigations or overlay children. Objects reach the room through their
 * parent chain, so the container and its room must stand before an object is made. The picture
 * frame tests extend the same fixture and mostly work on the model alone: naming, attachments,
 * property declarations, turning and initialisation. Some state outlives a single object, such as
 * the shared tooltip, the sandbox switch and the log targets, and the tests put back what they
 * change of the last two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/http/HttpHost.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "core/user/ViewPort.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/objects/DeclaredWorldMembers.h"
#include "module/world2/objects/EnterDestination.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2DoorObjectImpl.h"
#include "module/world2/objects/World2HttpLinkObjectImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2UserDoorObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/composites/AreaMediator.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/ContextManager.h"
#include "support/RecordingPageHost.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

using platform::MouseEvent;
using testing::RecordingPageHost;

// Signed on by default and also part of the room's isrn, so tests run as the owner unless they
// change the user's id. It has seven digits, so the picture paths show the padding to nine:
// 1234567 becomes 001/234/567.
constexpr int32_t kOwner = 1234567;

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Corners from (0, 0) to (20, 20) in local coordinates. With the container at (100, 100), a stop
// at (105, 105) lies inside this area and one at (300, 300) outside.
std::shared_ptr<ArrayCollection> square() {
    auto list = std::make_shared<ArrayCollection>();
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {20, 20}, {0, 20}})
        list->addItem(Value(std::static_pointer_cast<Object>(at(x, y))));
    return list;
}

// The world bus as doors use it: room changes and the room view's overlay layer.
class WorldBus : public testing::LambdaMediator, public IWorldController::Unbuilt, public IWorld2RoomImpl::Unbuilt {
public:
    WorldBus() : LambdaMediator(Text("WorldBus"), {&IWorldController::desc, &IWorld2RoomImpl::desc}) {}
    // Keeps the id exactly as the caller passed it and drops the five flags, so a test can see
    // whether a placeholder was still unresolved when it arrived here.
    void requestRoomChange(Text roomId, bool, bool, bool, bool, bool) override { roomChanges.push_back(roomId.str()); }
    // The overlay is an ordinary sprite owned by this mediator, so it can still be inspected after
    // the world bus context has been deleted.
    void addRollOverOverlay(std::shared_ptr<platform::DisplayObject> view) override { overlay->addChild(view); }
    std::vector<std::string> roomChanges;
    std::shared_ptr<platform::Sprite> overlay = std::make_shared<platform::Sprite>();
};

// Both fields are read on every call, so a test can turn the owner into a visitor or add a zoomed
// viewport while a door is already open. The port stays null until a test sets one.
class SignedOn : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return id; }
    std::shared_ptr<ViewPort> viewport() override { return port; }
    int32_t id = kOwner;
    std::shared_ptr<ViewPort> port;
};

class UserHostStandIn : public testing::LambdaMediator, public IUserHost::Unbuilt {
public:
    UserHostStandIn() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<SignedOn> user = std::make_shared<SignedOn>();
};

// The current domain's property bundle: "%{rooms.start}" leads to a room, "%{rooms.closed}" is
// empty here, anything else stays as it is.
class Bundles : public testing::LambdaMediator, public IPropertyManager::Unbuilt {
public:
    Bundles() : LambdaMediator(Text("PropertyManager"), {&IPropertyManager::desc}) {}
    // Compares the whole text, so a placeholder inside a longer string is not replaced. An unknown
    // key comes back unchanged, which differs from a known key with an empty value: the first
    // still counts as a destination for a door, the second does not.
    Text replace(Text text, bool) override {
        if (text == "%{rooms.start}") return Text("1-3100");
        if (text == "%{rooms.closed}") return Text("");
        if (text == "%{doors.label}") return Text("the square");
        return text;
    }
};

// A room of the owner with one container C1 at (100, 100) and contexts for the neighbours that
// doors, links and frames reach by name.
class DoorsLinksFramesTest : public testing::CoreTest {
protected:
    // Installs the event loop and the type bridges before the first context is created, then
    // builds the neighbours, then the room. Derived fixtures may call make() in their own
    // constructors because the container is ready by then.
    DoorsLinksFramesTest() {
        EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::WorldBus, Text(), {}, {relays, bus});
        facade->createContext(contexts::User, Text(), {}, {users});
        facade->createContext(contexts::PropertyManager, Text(), {}, {bundles});
        facade->getContextManager().setHttpHost(http);
        auto world = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        // The door's label fills {0}: a tooltip of "%{doors.label}" is first resolved to "the
        // square" and then shown as "To the square".
        world->set(Text("linkLabel"), Value(Text("To {0}")));
        world->set(Text("TooltipNotConfiguredOwner"), Value(Text("Choose where this door leads")));
        platform::ResourceManager::getInstance().addResourceBundle(world);
        room = std::make_shared<World2RoomImpl>();
        // Gives "0-1234567-0". The middle number is what ties the room to its owner; picture paths
        // and the owner's tooltip follow from it.
        room->setIsrn(Text("0-" + std::to_string(kOwner) + "-0"));
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C1"));
        container->setPosition(at(100, 100));
        container->setParent(room);
    }
    // The switch is static and would otherwise stay on for the tests that run after a web link
    // test.
    ~DoorsLinksFramesTest() override { ClientCloseDispatcher::setOwnSandbox(false); }

    // The door types' event scripts as the declarations give them, and the command they run.
    void declareWorldScripts() {
        // Must run before the context of a scripted object is created in a test. The script host
        // and the command come first, then one declaration per script entry, holding a single
        // state with a single handler.
        auto& manager = facade->getContextManager();
        installScriptHost(manager);
        ScriptHost::getInstance().registerCommand(Text(EnterDestination::NAME), std::make_shared<EnterDestination>());
        DeclarationFile file;
        for (const auto& entry : DeclaredWorldMembers::scripts) {
            auto d = std::make_shared<ContextDeclaration>();
            d->name = Text(entry.contextType);
            ContextStateRecord state;
            state.handlers.push_back({Text(entry.event), Script::parse(entry.script)->tree()});
            d->states.push_back({Text(entry.state), std::move(state)});
            file.declarations.push_back(d);
        }
        // The writer below receives this same class registry, so the declaration classes have to
        // be in it before the file is written.
        registerDeclarationClasses(runtime.classes());
        // The declarations go through their written form instead of being handed over as objects,
        // so the scripts are read back the way a declaration file delivers them.
        manager.attachContextDeclarationCache(writeDeclarationFile(file, runtime.classes()));
    }

    // Defaults are applied first so that they cannot overwrite the uid or the parent. The uid ends
    // up in declaration ids: "O1" in container C1 gives "children.C1.children.O1".
    template <class Kind>
    std::shared_ptr<Kind> make(const char* uid = "O1") {
        auto object = std::make_shared<Kind>();
        object->initDefaults();
        object->setUid(Text(uid));
        object->setParent(container);
        return object;
    }
    // Puts the object in a context of its own with a new mediator and returns just the mediator;
    // the context is kept in contexts.
    template <class Mediator>
    std::shared_ptr<Mediator> open(const std::shared_ptr<World2Object>& object) {
        auto view = std::make_shared<Mediator>();
        // The count at the end keeps names distinct when a test opens several objects with the
        // same uid: the first O1 becomes C1_O10, the next one C1_O11.
        contexts.push_back(facade->createContext(
            Text("com.kalvo.world.room::C1_" + object->uid().str() + std::to_string(contexts.size())), Text(),
            {std::dynamic_pointer_cast<IProxy>(object)}, {view}));
        return view;
    }
    // The display reports that it is complete, having just made itself visible.
    static void complete(World2ObjectMediator& view) {
        // Shown before the event, so a view that is hidden afterwards was hidden by the completion
        // itself. On a repeated call this also undoes the earlier hiding.
        view.view()->setVisible(true);
        view.view()->dispatchEvent(std::make_shared<Event>(Text(RoomObjectEvents::DISPLAY_COMPLETE)));
    }
    static void pointer(World2ObjectMediator& view, const char* type, double stageX = 0, double stageY = 0) {
        auto event = std::make_shared<MouseEvent>(Text(type));
        event->stageX = stageX;
        event->stageY = stageY;
        view.view()->dispatchEvent(event);
    }
    // Null when the overlay is empty, and also when its first child is something other than a link
    // tooltip. Only the first child is looked at.
    std::shared_ptr<LinkTooltip> shownTooltip() {
        if (bus->overlay->numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<LinkTooltip>(bus->overlay->getChildAt(0));
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3);
    std::shared_ptr<BusMediator> relays = std::make_shared<BusMediator>();
    std::shared_ptr<WorldBus> bus = std::make_shared<WorldBus>();
    std::shared_ptr<UserHostStandIn> users = std::make_shared<UserHostStandIn>();
    std::shared_ptr<Bundles> bundles = std::make_shared<Bundles>();
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    // Takes page in its initialiser, so page has to stay declared above it: members are
    // initialised in declaration order.
    std::shared_ptr<HttpHost> http = std::make_shared<HttpHost>(page);
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    // In the order of opening, so front() is the context of the first object a test opened.
    // Declared last, it is released before the room, the container and the mediators above.
    std::vector<std::shared_ptr<IContextFacade>> contexts;
};

// --- doors

TEST_F(DoorsLinksFramesTest, ADoorLeadingNowhereHidesInARoomWithAnIdButNotInAPreview) {
    // An empty isrn makes the room a preview. The destination is judged after the bundles have
    // replaced it: "%{rooms.closed}" becomes empty and hides the door, while "%{rooms.unknown}"
    // remains text and keeps it visible.
    struct Row {
        const char* what;
        const char* isrn;
        const char* destroom;
        bool userDoor;
        bool hidden;
    } rows[] = {
        {"no destination", "1-3100", "", false, true},
        {"a placeholder empty in this domain", "1-3100", "%{rooms.closed}", false, true},
        {"the same placeholder in a preview outside a room", "", "%{rooms.closed}", false, false},
        {"a placeholder the bundle lacks stays as text", "1-3100", "%{rooms.unknown}", false, false},
        {"a placeholder with a room", "1-3100", "%{rooms.start}", false, false},
        {"a room id", "1-3100", "1-3200", false, false},
        {"a user door waits for its owner", "1-3100", "", true, false},
    };
    for (const auto& row : rows) {
        room->setIsrn(Text(row.isrn));
        std::shared_ptr<World2Object> door;
        if (row.userDoor)
            door = make<World2UserDoorObjectImpl>();
        else
            door = make<World2DoorObjectImpl>();
        // Set through the link base class, since the two door kinds are held here as plain world
        // objects.
        std::dynamic_pointer_cast<World2LinkObject>(door)->setDestroom(Text(row.destroom));
        auto view = open<World2DoorObjectMediator>(door);
        complete(*view);
        EXPECT_EQ(!view->view()->visible(), row.hidden) << row.what;
        // Every later completion, too.
        complete(*view);
        EXPECT_EQ(!view->view()->visible(), row.hidden) << row.what << " (again)";
    }
}

TEST_F(DoorsLinksFramesTest, WalkingIntoADoorsAreaAsksForItsDestinationThroughTheBundles) {
    // Needed before createContext below, which names the DoorObject type that the declared scripts
    // belong to.
    declareWorldScripts();
    auto door = make<World2DoorObjectImpl>();
    door->setDestroom(Text("%{rooms.start}"));
    door->setArea(square());
    auto view = std::make_shared<World2DoorObjectMediator>();
    auto area = std::make_shared<AreaMediator>();
    auto context = facade->createContext(Text("com.kalvo.world.room::C1_door"), Text("com.kalvo.world2::DoorObject"),
                                         {std::dynamic_pointer_cast<IProxy>(door)}, {view, area});
    // Reports on the world bus that a movement ended at a room position. The door's area mediator
    // is what turns such a point into an entry.
    auto stop = [](double x, double y) {
        Contexts::get(contexts::WorldBus)->call("movementFinished", {Value(at(x, y)), Value(false)});
    };
    // Before its display has completed the door's context does not lead on.
    view->view()->setVisible(true);
    // Inside the area, so the empty result can only come from the context's state, not from the
    // position.
    stop(105, 105);
    EXPECT_TRUE(bus->roomChanges.empty());
    complete(*view);
    // The display's completion moves the context into the state in which entering the area leads
    // on. The assertion ends the test here if that did not happen, since the stops below would
    // prove nothing.
    ASSERT_EQ(context->currentState(), "complete");
    // Outside the 20 by 20 square, so nothing is requested even in the complete state.
    stop(300, 300);
    EXPECT_TRUE(bus->roomChanges.empty());
    stop(105, 105);
    // The world bus resolves the placeholder, as for every room change.
    EXPECT_EQ(bus->roomChanges, (std::vector<std::string>{"%{rooms.start}"}));

    // A door without destination leads nowhere, even when raised.
    door->setDestroom(Text(""));
    // The destination is read when the area is entered: the door was opened with one and loses it
    // afterwards, and the count stays at 1.
    stop(105, 105);
    EXPECT_EQ(bus->roomChanges.size(), 1u);
}

TEST_F(DoorsLinksFramesTest, EnteringADestinationNeedsADoorWithOne) {
    declareWorldScripts();
    auto door = make<World2DoorObjectImpl>("D1");
    door->setDestroom(Text("1-3100-0"));
    auto userDoor = make<World2UserDoorObjectImpl>("U1");
    userDoor->setDestroom(Text("0-1234567-0-2"));
    auto unset = make<World2DoorObjectImpl>("D2");
    auto link = make<World2HttpLinkObjectImpl>("L1");
    link->setClickTag(Text("http://example.com/"));
    ScriptHost& host = ScriptHost::getInstance();
    ICommandHost* command = host.findCommand(EnterDestination::NAME);
    ASSERT_NE(command, nullptr);
    // Runs the command directly, without area or pointer. D1 and U1 have a destination; D2 has
    // none and L1 has just a web address, so four runs give two room changes, in this order. The
    // result is null in each case, so it does not tell whether a change was requested.
    for (const auto& object : std::vector<std::shared_ptr<World2Object>>{door, userDoor, unset, link}) {
        auto context = facade->createContext(Text("com.kalvo.world.room::C1_" + object->uid().str()), Text(),
                                             {std::dynamic_pointer_cast<IProxy>(object)});
        EXPECT_TRUE(command->exec(context, Args()).isNull()) << object->uid().str();
    }
    EXPECT_EQ(bus->roomChanges, (std::vector<std::string>{"1-3100-0", "0-1234567-0-2"}));
    // A context without model asks for nothing either.
    auto empty = facade->createContext(Text("com.kalvo.world.room::C1_none"));
    command->exec(empty, Args());
    EXPECT_EQ(bus->roomChanges.size(), 2u);
}

TEST_F(DoorsLinksFramesTest, TheNotConfiguredTooltipIsForTheOwnerAndOtherDoorsShowTheirLabel) {
    auto userDoor = make<World2UserDoorObjectImpl>("U1");
    // This door has no destination, and the signed-on user is the owner of the room, which
    // together call for the hint.
    auto userView = open<World2DoorObjectMediator>(userDoor);
    pointer(*userView, MouseEvent::MOUSE_OVER);
    ASSERT_TRUE(shownTooltip());
    EXPECT_EQ(shownTooltip()->text(), "Choose where this door leads");
    pointer(*userView, MouseEvent::MOUSE_OUT);
    EXPECT_FALSE(shownTooltip());

    users->user->id = 7654321;  // a visitor
    // Same door and same view as before. Ownership is checked again at each mouse over, so the
    // changed id takes effect without reopening the door.
    pointer(*userView, MouseEvent::MOUSE_OVER);
    EXPECT_FALSE(shownTooltip());

    auto door = make<World2DoorObjectImpl>("D1");
    door->setDestroom(Text("1-3100"));
    door->setTooltip(Text("%{doors.label}"));
    auto doorView = open<World2DoorObjectMediator>(door);
    pointer(*doorView, MouseEvent::MOUSE_OVER);
    ASSERT_TRUE(shownTooltip());
    EXPECT_EQ(shownTooltip()->text(), "To the square");
}

TEST_F(DoorsLinksFramesTest, TheTooltipKeepsItsSizeAtZoomAndStandsAboveThePointer) {
    auto port = std::make_shared<ViewPort>();
    // The viewport maps a room position to the stage as position * 2 + offset. The pointer below
    // at (240, 230) is therefore at (100, 100) in the room.
    port->setX(40);
    port->setY(30);
    port->setScaleX(2);
    port->setScaleY(2);
    users->user->port = port;
    auto door = make<World2DoorObjectImpl>();
    door->setDestroom(Text("1-3100"));
    door->setTooltip(Text("the square"));
    auto view = open<World2DoorObjectMediator>(door);

    pointer(*view, MouseEvent::MOUSE_OVER, 240, 230);
    auto tooltip = shownTooltip();
    ASSERT_TRUE(tooltip);
    // The inverse of the viewport's scale: 0.5 in a room drawn at 2 gives 1 on screen.
    EXPECT_DOUBLE_EQ(tooltip->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(tooltip->scaleY(), 0.5);
    // Measured at its own size: the zoomed room shows it as large as at zoom 1.
    const double width = tooltip->width() * 2;
    // Width and height are turned into screen pixels here, because the distances to the pointer
    // are kept in screen pixels as well.
    const double height = tooltip->height() * 2;
    ASSERT_GT(width, 0);
    // Centred on the pointer. With a width of 60 on screen, x is (200 - 30) / 2 = 85, which spans
    // 210 to 270 on stage around 240.
    EXPECT_DOUBLE_EQ(tooltip->x(), (240 - 40 - width / 2) / 2);
    // With a height of 20 on screen, y is (200 - 20 - 10) / 2 = 85. That is 200 on stage, with the
    // lower edge at 220. The gap of 10 is subtracted before dividing by the scale, so it does not
    // grow with the zoom.
    EXPECT_DOUBLE_EQ(tooltip->y(), (230 - 30 - height - 10) / 2);
    // Its lower edge, on screen, stands 10 pixels above the pointer.
    EXPECT_DOUBLE_EQ((tooltip->y() + tooltip->height()) * 2 + 30, 220);

    // Without the world bus no tooltip shows.
    pointer(*view, MouseEvent::MOUSE_OUT);
    // The mouse out just before has emptied the overlay, so a tooltip found after the next mouse
    // over would be a new one.
    facade->deleteContext(contexts::WorldBus);
    pointer(*view, MouseEvent::MOUSE_OVER);
    EXPECT_FALSE(shownTooltip());
}

TEST_F(DoorsLinksFramesTest, DisposingADoorDropsTheSharedTooltip) {
    auto first = make<World2DoorObjectImpl>("D1");
    first->setTooltip(Text("one"));
    first->setDestroom(Text("1-1"));
    auto second = make<World2DoorObjectImpl>("D2");
    second->setTooltip(Text("two"));
    second->setDestroom(Text("1-2"));
    auto firstView = open<World2DoorObjectMediator>(first);
    auto secondView = open<World2DoorObjectMediator>(second);
    pointer(*firstView, MouseEvent::MOUSE_OVER);
    // One tooltip serves all doors. It is remembered here to show that the second door reuses the
    // same instance and changes its text alone.
    auto shared = World2DoorObjectMediator::sharedTooltip();
    pointer(*firstView, MouseEvent::MOUSE_OUT);
    pointer(*secondView, MouseEvent::MOUSE_OVER);
    EXPECT_EQ(World2DoorObjectMediator::sharedTooltip(), shared);
    EXPECT_EQ(shownTooltip()->text(), "To two");

    // Deletes the context of D1 while the tooltip shows the text of D2. Disposing a door takes the
    // shared tooltip away regardless of which door displayed it last.
    facade->deleteContext(contexts.front()->getContext());
    EXPECT_FALSE(World2DoorObjectMediator::sharedTooltip());
    EXPECT_FALSE(shownTooltip());
}

// --- web links

TEST_F(DoorsLinksFramesTest, AWebLinkOpensItsWindowOrItsPopup) {
    ClientCloseDispatcher::setOwnSandbox(true);
    auto link = make<World2HttpLinkObjectImpl>();
    link->setClickTag(Text("https://kalvo.example/promo"));
    // Split at the parentheses: the part before them becomes the window name, the part inside the
    // feature string, and both go to openPopUp after the address.
    link->setTarget(Text("promo(width=500,height=400)"));
    auto view = open<World2HttpLinkObjectMediator>(link);
    pointer(*view, MouseEvent::CLICK);
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].function, "openPopUp");
    ASSERT_EQ(page->calls[0].args.size(), 3u);
    EXPECT_EQ(page->calls[0].args[0].asText(), "https://kalvo.example/promo");
    EXPECT_EQ(page->calls[0].args[1].asText(), "promo");
    EXPECT_EQ(page->calls[0].args[2].asText(), "width=500,height=400");

    // The target is read at the click, so the open view follows the change. A plain window name
    // goes through navigation, and the number of page calls stays at 1.
    link->setTarget(Text("_blank"));
    pointer(*view, MouseEvent::CLICK);
    ASSERT_EQ(page->navigations.size(), 1u);
    EXPECT_EQ(page->navigations[0].url, "https://kalvo.example/promo");
    EXPECT_EQ(page->navigations[0].window, "_blank");
    EXPECT_EQ(page->calls.size(), 1u);
}

TEST(WebLinkTargets, APopupIsANameWithFeaturesInParentheses) {
    // A popup target needs an opening and a closing parenthesis, though the features between them
    // may be empty. Quotes, semicolons and "<" are accepted there, while ">" is not.
    struct Row {
        const char* target;
        bool popup;
    } rows[] = {
        {"promo(width=500,height=400)", true},
        {"w(a='b';c<d)", true},
        {"w()", true},
        {"_blank", false},
        {"_self", false},
        {"w(width=500", false},
        {"w(a>b)", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(World2HttpLinkObjectMediator::isPopupTarget(row.target), row.popup) << row.target;
}

TEST_F(DoorsLinksFramesTest, AWebLinkRefusesEverythingButAbsoluteWebAddressesAndLogsNoAddress) {
    auto log = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(log);
    ClientCloseDispatcher::setOwnSandbox(true);
    auto link = make<World2HttpLinkObjectImpl>();
    link->setTarget(Text("promo(width=500,height=400)"));
    auto view = open<World2HttpLinkObjectMediator>(link);
    // The seven addresses cover script and data schemes, a different letter case, a relative path,
    // a host without scheme, an empty tag and a scheme other than the web's.
    for (const char* refused : {"javascript:alert(document.cookie)", "JavaScript:void(0)", "data:text/html,x",
                                "/relative/page.html", "kalvo.example/promo", "", "ftp://kalvo.example/file"}) {
        link->setClickTag(Text(refused));
        pointer(*view, MouseEvent::CLICK);
        // Clicks again with a plain window, so that the popup path and the navigation path both
        // have to refuse. The popup target is put back for the next address.
        link->setTarget(Text("_blank"));
        pointer(*view, MouseEvent::CLICK);
        link->setTarget(Text("promo(width=500,height=400)"));
    }
    // The log is shared by the process, so the recording target is taken off before the lines are
    // examined.
    Log::instance().removeTarget(*log);
    EXPECT_TRUE(page->calls.empty());
    EXPECT_TRUE(page->navigations.empty());
    int refusals = 0;
    for (const auto& line : log->lines) {
        EXPECT_EQ(line.find("javascript"), std::string::npos) << line;
        EXPECT_EQ(line.find("kalvo.example"), std::string::npos) << line;
        refusals += line.find("is not opened") != std::string::npos;
    }
    // Seven addresses with two clicks each. The empty address is refused and logged like the
    // others.
    EXPECT_EQ(refusals, 14);
}

TEST_F(DoorsLinksFramesTest, AWebLinkNeedsItsClickTagThenItsTargetBeforeTheCommonTexts) {
    auto link = make<World2HttpLinkObjectImpl>();
    // Validates anew on each call, so it reflects what was set since the last one. The order of
    // the texts is kept, as the test depends on it.
    auto texts = [&] {
        std::vector<std::string> out;
        const auto problems = link->validate();
        for (const auto& problem : problems->items()) out.push_back(toDisplayText(problem).str());
        return out;
    };
    auto problems = texts();
    // A lower bound, because the checks common to all objects may add further texts behind these
    // two.
    ASSERT_GE(problems.size(), 2u);
    EXPECT_EQ(problems[0], "object has no clickTag");
    EXPECT_EQ(problems[1], "object has no target");
    link->setClickTag(Text("https://kalvo.example"));
    problems = texts();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0], "object has no target");
}

// --- picture frames

class PictureFrameTest : public DoorsLinksFramesTest {
protected:
    // Builds frame O1 in container C1 with one constraint part as its child. The inventory is set
    // on the container, not on the frame, and the frame finds its line item there.
    PictureFrameTest() {
        frame = make<World2UserImageObjectImpl>();
        part = std::make_shared<World2ConstraintPartImpl>();
        part->initDefaults();
        frame->setChildren(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(part))}));
        inventory = std::make_shared<InventoryInfo>();
        // Becomes the start of the picture's file name. A value of 0 means there is no line item,
        // and the declaration id is used in its place.
        inventory->setLineItemId(98765);
        inventory->setSku(Text("frame-sku"));
        container->setInventoryInfo(inventory);
        // The frame declares through the persistence registry.
        PersistenceUtil::registerPersistenceStrategy(std::make_shared<UserImage>());
        // A turn copies pictures as the client's classes.
        runtime.classes().registerAlias(ResourceRef::ALIAS, ResourceRefImpl::classInfoStatic());
        runtime.classes().registerAlias(P2D::ALIAS, P2D::classInfoStatic());
    }
    // A picture just picked by the user: it has the creation uri in place of a storage path and
    // carries its bytes with it. This pairing is what distinguishes it from a stored picture.
    static std::shared_ptr<ResourceRefImpl> chosenPicture(const std::string& bytes) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(ResourceRefImpl::CREATIONURI));
        auto data = std::make_shared<ByteArray>();
        for (char c : bytes) data->writeByte(static_cast<uint8_t>(c));
        ref->setAttachmentData(data);
        return ref;
    }
    // Counts instead of testing for presence, so that a doubled mark is noticed. A missing list
    // counts as 0.
    static int userImageMarks(const World2UserImageObject& object) {
        int marks = 0;
        if (object.updatedProperties())
            for (const auto& name : object.updatedProperties()->items())
                marks += name.isText() && name.asText() == "userImage";
        return marks;
    }
    std::shared_ptr<World2UserImageObjectImpl> frame;
    std::shared_ptr<World2ConstraintPartImpl> part;
    std::shared_ptr<InventoryInfo> inventory;
};

TEST_F(PictureFrameTest, ThePictureIsNamedAfterTheLineItemOrTheDeclarationId) {
    // The owner's id is padded to 001234567 and split into groups of three. The name is available
    // before any picture has been set.
    EXPECT_EQ(frame->getResourceUri(), "resource:/User/001/234/567/userImage/98765_userImage.png");
    frame->setUserImage(chosenPicture("png"));
    EXPECT_EQ(frame->getResourceUri(), "resource:/User/001/234/567/userImage/98765_userImage.png");

    inventory->setLineItemId(0);
    EXPECT_EQ(frame->getPropertyDeclarationID(), "children.C1.children.O1.userImage");
    EXPECT_EQ(frame->getResourceUri(),
              "resource:/User/001/234/567/userImage/children.C1.children.O1.userImage_userImage.png");

    // A stored picture keeps its name.
    frame->setUserImage(
        std::make_shared<ResourceRefImpl>(Text("resource:/User/007/000/001/userImage/5_userImage.png")));
    // The path belongs to another owner and the line item is now 0, yet neither changes the name:
    // it is computed just for a picture that is not stored yet.
    EXPECT_EQ(frame->getResourceUri(), "resource:/User/007/000/001/userImage/5_userImage.png");
}

TEST_F(PictureFrameTest, OnlyANewPictureIsAttachedForTheSave) {
    EXPECT_EQ(frame->getAttachments()->length(), 0u);
    frame->setUserImage(
        std::make_shared<ResourceRefImpl>(Text("resource:/User/001/234/567/userImage/98765_userImage.png")));
    // A stored picture is a reference without new bytes, so there is nothing to send along.
    EXPECT_EQ(frame->getAttachments()->length(), 0u);

    auto chosen = chosenPicture("PNGDATA");
    frame->setUserImage(chosen);
    auto attachments = frame->getAttachments();
    ASSERT_EQ(attachments->length(), 1u);
    auto attachment = attachments->items()[0].as<ResourceAttachment>();
    ASSERT_TRUE(attachment);
    // The same uri as the stored picture set above, so the new bytes are meant for the place of
    // the old ones; allowUpdate goes with that.
    EXPECT_EQ(attachment->uri(), "resource:/User/001/234/567/userImage/98765_userImage.png");
    EXPECT_EQ(attachment->name(), "userimage.png");
    EXPECT_EQ(attachment->data(), chosen->attachmentData());
    EXPECT_TRUE(attachment->allowUpdate());
    EXPECT_FALSE(attachment->managed());
}

TEST_F(PictureFrameTest, TheDeclarationsCarryThePictureNameAndTheUpdateOnlyWhenMarked) {
    frame->setUserImage(chosenPicture("png"));
    auto added = frame->getAddPropertyDeclarations();
    ASSERT_EQ(added->length(), 1u);
    auto add = added->getItemAt(0).as<AddPropertyDeclaration>();
    ASSERT_TRUE(add);
    // Path and key are the declaration id cut in two: "children.C1" and "children.O1.userImage"
    // join to "children.C1.children.O1.userImage".
    EXPECT_EQ(add->path(), "children.C1");
    EXPECT_EQ(add->key(), "children.O1.userImage");
    EXPECT_EQ(add->type(), "UserImage");
    EXPECT_EQ(add->lineItemId(), 98765);
    // The value is the storage name and not the creation uri the chosen picture still has. Its
    // bytes travel separately as an attachment.
    EXPECT_EQ(toDisplayText(add->value()), "resource:/User/001/234/567/userImage/98765_userImage.png");
    auto removed = frame->getRemovePropertyDeclarations();
    ASSERT_EQ(removed->length(), 1u);
    EXPECT_EQ(removed->getItemAt(0).as<RemovePropertyDeclaration>()->key(), "children.O1.userImage");

    // Setting a picture does not mark it. An update needs the flag and the userImage entry in the
    // list together: the flag with an empty list gives none, and clearing the flag after marking
    // gives none again.
    EXPECT_EQ(frame->getUpdatePropertyDeclarations()->length(), 0u);
    frame->setHasUpdatedProperty(true);
    frame->setUpdatedProperties(std::make_shared<ArrayCollection>());
    EXPECT_EQ(frame->getUpdatePropertyDeclarations()->length(), 0u);
    frame->markUserImageUpdated();
    ASSERT_EQ(frame->getUpdatePropertyDeclarations()->length(), 1u);
    frame->setHasUpdatedProperty(false);
    EXPECT_EQ(frame->getUpdatePropertyDeclarations()->length(), 0u);
}

TEST_F(PictureFrameTest, ANewPictureSurvivesATurnWithItsBytesAndOneMark) {
    auto chosen = chosenPicture("PNGDATA");
    frame->setUserImage(chosen);
    frame->markUserImageUpdated();

    // Stands for the frame in its turned form: another object with its own part, which receives
    // the picture from the first frame.
    auto turned = make<World2UserImageObjectImpl>("O2");
    auto turnedPart = std::make_shared<World2ConstraintPartImpl>();
    turned->setChildren(
        std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(turnedPart))}));
    turned->copyOnRotate(frame);
    turned->copyOnRotate(frame);  // a second turn marks nothing twice
    auto picture = std::dynamic_pointer_cast<ResourceRefImpl>(turned->userImage());
    ASSERT_TRUE(picture);
    // The copy is a separate reference, but it keeps the creation uri and the data. The turned
    // frame therefore still treats it as new and offers it as an attachment.
    EXPECT_NE(picture, chosen);
    EXPECT_EQ(picture->uri(), ResourceRefImpl::CREATIONURI);
    EXPECT_EQ(picture->attachmentData(), chosen->attachmentData());
    EXPECT_TRUE(turned->hasUpdatedProperty());
    EXPECT_EQ(userImageMarks(*turned), 1);
    // The part has to follow the frame, since it is the one that displays the picture.
    EXPECT_EQ(turnedPart->userImage(), turned->userImage());
    EXPECT_EQ(turned->getAttachments()->length(), 1u);

    // Another kind of reference is copied and not marked.
    auto plain = make<World2UserImageObjectImpl>("O3");
    auto other = make<World2UserImageObjectImpl>("O4");
    // A point serves as a value that is not a resource reference. It can be copied because its
    // class is registered in the fixture.
    auto picked = std::make_shared<P2D>();
    picked->setX(3);
    other->setUserImage(picked);
    plain->copyOnRotate(other);
    ASSERT_TRUE(std::dynamic_pointer_cast<P2D>(plain->userImage()));
    EXPECT_NE(plain->userImage(), picked);
    EXPECT_FALSE(plain->hasUpdatedProperty());
    EXPECT_EQ(userImageMarks(*plain), 0);
}

TEST_F(PictureFrameTest, AtInitialisationTheFrameShowsItsPictureOrTakesTheOneOfItsPart) {
    auto stored = std::make_shared<ResourceRefImpl>(Text("resource:/User/001/234/567/userImage/98765_userImage.png"));
    frame->setUserImage(stored);
    frame->initialize();
    // The frame has a picture, so it hands that one to its part.
    EXPECT_EQ(part->userImage(), stored);
    frame->dispose();

    auto other = make<World2UserImageObjectImpl>("O2");
    auto carrying = std::make_shared<World2ConstraintPartImpl>();
    auto shipped = std::make_shared<ResourceRefImpl>(Text("resource:/Shop/frame/default.png"));
    // Here the frame has no picture of its own, while its part brings a resource. Initialising
    // moves that resource up to the frame.
    carrying->setResource(shipped);
    other->setChildren(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(carrying))}));
    other->initialize();
    EXPECT_EQ(other->userImage(), shipped);
    // The part shows it as the frame's picture and no longer carries it.
    EXPECT_EQ(carrying->userImage(), shipped);
    EXPECT_FALSE(carrying->resource());
    other->dispose();
}

}  // namespace
}  // namespace kalvo
