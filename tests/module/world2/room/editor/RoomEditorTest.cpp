/*
 * Drives World2RoomEditorMediator inside a live room context and checks which items stay placed,
 * pending, trashed or open for editing. Fakes stand in for the neighbours: most of them append a
 * line to one shared call log, and tests compare that log to prove the order of calls. The fixture
 * registers the neighbours first, then start() builds the room and fetches the editor from the
 * room's context, and edit() switches the context state. A typical test moves an item with move(),
 * which makes it pending under an undoable command, then commits it and reads the room's two
 * lists. Two plain tests check the placeable mask by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectContainerProxy.h"
#include "module/world2/pathfinding/controller/World2PathMediator.h"
#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/editor/RoomItemTrash.h"
#include "module/world2/room/editor/RoomItemTrashEvent.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Dictionary.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/KalvoWindowFixture.h"
#include "support/ui/Named.h"

namespace kalvo {
namespace {

// kRoom completes the room context's name in start() and turns up in log lines such as
// "setGhostMode 0-42-0 on", so the expected strings in the tests depend on it.
constexpr int32_t kUser = 42;
constexpr const char* kRoom = "0-42-0";

// What the editor's neighbours were asked, in order.
std::vector<std::string>& calls() {
    // Created on first use and shared by all fakes for the whole process. Lines of an earlier test
    // would still be there, so the fixture's constructor clears it.
    static std::vector<std::string> log;
    return log;
}

class FakeUser : public Recording<IUserData> {
public:
    int32_t profileId() override { return kUser; }
    bool hasIntristicPrivilege(Text) override { return false; }
};

// The GUI manager: chromeless windows go into the window layer, modal dialogs are recorded.
class Gui : public testing::LambdaMediator, public Recording<IGuiManager> {
public:
    explicit Gui(CanvasPtr layer) : LambdaMediator(Text("Gui"), {&IGuiManager::desc}), layer_(std::move(layer)) {}
    // Reads the public field below, so the bin's first expected bottom distance, 40 + 11, starts
    // from this 40.
    double toolbarHeight() override { return toolbar; }
    void addChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool,
                             std::shared_ptr<platform::UIComponent>) override {
        layer_->addChild(c);
    }
    void removeChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool) override {
        // A window that has already left its parent is skipped, so a second removal does nothing.
        if (c->parent()) layer_->removeChild(c);
    }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> d, bool, bool, bool, bool) override {
        dialogs.push_back(d);
    }
    // Compares pointers: a dialog that is not in the list leaves the list as it is.
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> d) override { std::erase(dialogs, d); }
    double toolbar = 40;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;

private:
    CanvasPtr layer_;
};

class World : public testing::LambdaMediator, public Recording<IRoomControllerImpl> {
public:
    World() : LambdaMediator(Text("World"), {&IRoomControllerImpl::desc}) {}
    void setGhostMode(Text roomId, bool on) override {
        // Gives one line such as "setGhostMode 0-42-0 on"; the on or off part lets a test tell
        // entering from leaving edit mode.
        calls().push_back("setGhostMode " + roomId.str() + (on ? " on" : " off"));
    }
    void bounceAvatars(Text roomId) override { calls().push_back("bounceAvatars " + roomId.str()); }
};

// The furniture shop's factory: it records the queue's start and stop and raises the queue event.
class ShopFactory : public testing::LambdaMediator, public Recording<IShopFurnitureFactory> {
public:
    ShopFactory() : LambdaMediator(Text("ShopFactory"), {&IShopFurnitureFactory::desc}) {}
    void initFurnitureQueueMediator(std::shared_ptr<World2Room>) override { calls().push_back("initQueue"); }
    void killFurnitureQueueMediator() override { calls().push_back("killQueue"); }
    void factoryAddEventListener(Text name, std::shared_ptr<Function> f, bool, int32_t, bool) override {
        // Other event names are ignored, and a later registration for the same name replaces the
        // earlier one.
        if (name == ShopItemQueueMediatorEvent::ITEMS_CHANGED) listener = f;
    }
    void factoryRemoveEventListener(Text, std::shared_ptr<Function> f, bool) override {
        // Matches by identity. The listener becomes null only when the same Function object is
        // passed that was registered, which is what the tests on leaving edit mode and on disposal
        // rely on.
        if (f == listener) listener.reset();
    }
    // Plays the shop's part: tells the registered listener whether items are waiting. With no
    // listener the event is built and dropped.
    void queue(bool hasItems) {
        auto e =
            std::make_shared<ShopItemQueueMediatorEvent>(Text(ShopItemQueueMediatorEvent::ITEMS_CHANGED), hasItems);
        // A named value, because Args is given its address and a count of one; it has to live
        // until the call returns.
        const Value arg(std::static_pointer_cast<Object>(e));
        if (listener) listener->call(Args(&arg, 1));
    }
    std::shared_ptr<Function> listener;
};

// A video playlist: it closes itself when a room enters edit mode, told through the world bus.
class Playlist : public testing::LambdaMediator, public Recording<IVideoPlaylist> {
public:
    Playlist() : LambdaMediator(Text("Playlist"), {&IVideoPlaylist::desc}) {}
    void handleRoomEnterEditingMode() override { calls().push_back("handleRoomEnterEditingMode"); }
};

class Bubbles : public testing::LambdaMediator, public Recording<IBubbleManager> {
public:
    Bubbles() : LambdaMediator(Text("Bubbles"), {&IBubbleManager::desc}) {}
    std::shared_ptr<IBubble> createBubble(std::shared_ptr<platform::DisplayObjectContainer>, Text position,
                                          Value content, Value, bool, std::shared_ptr<Array>, bool,
                                          std::shared_ptr<IProduct>) override {
        // Position first, then content, so a bubble reads "auto full at 50". The null returned
        // below means the caller gets no bubble object to work with.
        texts.push_back(position.str() + " " + content.asText().str());
        return nullptr;
    }
    std::vector<std::string> texts;
};

// The editing member that the declarations give each item-editing context: it records what the
// editor hands it.
class FakeObjectEditing : public ControllerMediator, public IObjectEditingMember {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::FakeObjectEditing", .base = &Object::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<FakeObjectEditing>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {
        // The item is not passed in: it is found through the proxy registered as "Model" in this
        // member's own context. If that proxy is missing or of another class, container_ stays
        // null.
        auto proxy = std::dynamic_pointer_cast<World2ObjectContainerProxy>(facade()->retrieveProxy(Text("Model")));
        container_ = proxy ? proxy->container() : nullptr;
    }
    void dispose() override {}
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& overlay) override {
        // Reads container_ without a check, so initialize() must have found the item before the
        // editor hands over the overlay.
        calls().push_back("setContainer " + container_->uid().str() + " " + overlay->name().str());
    }
    void initialValidation() override {
        calls().push_back("initialValidation " + container_->uid().str());
        // Takes the request for validation off the item, so after this call the item no longer
        // asks for it.
        container_->setNeedsValidation(false);
    }

private:
    std::shared_ptr<World2ObjectContainer> container_;
};

// A move of one item: its undo puts the item back where the move began.
class Move : public Object, public IEditingCommand {
public:
    // Must be built before the item moves. The coordinates are copied into a point of the
    // command's own, so giving the item another position later does not change where the undo
    // leads.
    explicit Move(std::shared_ptr<World2ObjectContainer> c) : container_(std::move(c)) {
        from_ = std::make_shared<P2D>();
        from_->setX(container_->position()->x());
        from_->setY(container_->position()->y());
    }
    static const ClassInfo& classInfoStatic() {
        // Has no factory, since tests construct the command directly and nothing creates it by
        // name.
        static const ClassInfo info({.qualifiedName = "test::Move", .base = &Object::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void undo() override {
        calls().push_back("undo " + container_->uid().str());
        container_->setPosition(from_);
    }
    void dispose() override {
        // The check makes a second dispose silent: the first one logs the uid and lets the item
        // go, after which container() returns null.
        if (container_) calls().push_back("dispose " + container_->uid().str());
        container_.reset();
    }
    std::shared_ptr<World2ObjectContainer> container() const override { return container_; }

private:
    std::shared_ptr<World2ObjectContainer> container_;
    std::shared_ptr<P2D> from_;
};

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Builds an outline or area from coordinate pairs, keeping their order. Tests rely on that order
// when they replace a corner by its index.
std::shared_ptr<ArrayCollection> points(std::vector<std::pair<double, double>> list) {
    ValueList items;
    for (auto [x, y] : list) items.push_back(Value(std::static_pointer_cast<Object>(point(x, y))));
    return std::make_shared<ArrayCollection>(items);
}

// An owned item (line item and SKU unless told otherwise) with a 20 x 20 outline around its position.
std::shared_ptr<World2ObjectContainerImpl> item(const char* uid, double x, double y, int32_t lineItem = 0,
                                                const char* sku = "sofa") {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setUid(Text(uid));
    c->setPosition(point(x, y));
    // Given relative to the position: an item at (50, 40) covers 40 to 60 across and 30 to 50
    // down.
    c->setBoundary(points({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}));
    c->setObjects(std::make_shared<ArrayCollection>());
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setSku(Text(sku));
    // With the default of 0 the bin does not take the item, as the trash test shows with its
    // "NoLine" item. Tests that put items into the trash therefore pass a number of their own.
    info->setLineItemId(lineItem);
    c->setInventoryInfo(info);
    return c;
}

// The cast to Object comes first because the collections and the command dictionary hold their
// entries as Object values.
Value valueOf(const std::shared_ptr<World2ObjectContainer>& c) {
    return Value(std::static_pointer_cast<Object>(c));
}

// An own room of 400 x 300 whose placeable area is the rectangle (0, 0) to (100.5, 80), shown in
// the window layer with its view, its editor and the editor's neighbours.
class RoomEditorTest : public testing::WindowTest {
protected:
    // Sets up everything except the room itself. Nothing here creates the editor, so a test can
    // still prepare items, bundles or other contexts before it calls start().
    RoomEditorTest() {
        registerDomainTypeBridges(TypeBridges::of(ui.runtime()));
        calls().clear();
        auto& classes = Runtime::current().classes();
        classes.registerClass(World2RoomEditorMediator::classInfoStatic());
        // Registered so that the declaration script can create the class by its name.
        classes.registerClass(FakeObjectEditing::classInfoStatic());
        declareEditingContexts();
        client.user(std::make_shared<FakeUser>());
        client.context(contexts::GuiManager, gui);
        client.context(contexts::World, world);
        client.context(contexts::WorldShopFactory, shopFactory);
        client.context(contexts::BubbleManager, bubbles);
        // A real bus, not a fake: toolbar heights and the message about entering edit mode travel
        // through it to whoever registered an interest.
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        client.context(contexts::RPCManager, std::make_shared<worldservices::RpcMember>(rpc));
        holder->setPercentWidth(100);
        holder->setPercentHeight(100);
        layer->addChild(holder);
    }
    ~RoomEditorTest() override {
        // Null when a test never called start(), or when it deleted the context itself and reset
        // the pointer.
        if (roomFacade) roomFacade->deleteContext();
    }
    // The item-editing contexts get their editing member as the declaration file gives it.
    void declareEditingContexts() {
        auto& manager = client.facade().getContextManager();
        installScriptHost(manager);
        DeclarationFile file;
        auto d = std::make_shared<ContextDeclaration>();
        // The declaration goes under the editor's own context type, so each item-editing context
        // the editor opens is built from it.
        d->name = Text(World2RoomEditorMediator::EDITOR_TYPE);
        ContextStateRecord state;
        // Runs when a context in the state "initialized" completes. The script names the class as
        // a string, so a misspelling shows up at run time and not when compiling.
        state.handlers.push_back({Text("contextComplete"), Script::parse("(add \"test::FakeObjectEditing\")")->tree()});
        d->states.push_back({Text("initialized"), std::move(state)});
        file.declarations.push_back(d);
        // Comes before the writing below, which is given the same class registry.
        registerDeclarationClasses(Runtime::current().classes());
        manager.attachContextDeclarationCache(writeDeclarationFile(file, Runtime::current().classes()));
    }
    // Builds the room and opens its context with the room handed in, and leaves the room outside
    // edit mode. Tests that need editing call edit(true) afterwards.
    void start(std::vector<std::shared_ptr<World2ObjectContainerImpl>> items) {
        room = std::make_shared<World2RoomImpl>();
        room->setW(400);
        room->setH(300);
        room->setDefaultAvatarPosition(point(20, 20));
        room->setBackgrounds(std::make_shared<ArrayCollection>());
        ValueList list;
        for (auto& c : items) list.push_back(valueOf(c));
        room->setObjects(std::make_shared<ArrayCollection>(list));
        // Corners run from the top left by way of the right edge. Indexes 1 and 2 are the right
        // edge, the two corners a later test moves to shrink the area.
        room->setPlaceableArea(points({{0, 0}, {100.5, 0}, {100.5, 80}, {0, 80}}));
        room->setUserIsOwner(true);
        room->setRoomInfo(std::make_shared<RoomInfo>());
        room->setIsrn(Text(kRoom));
        const std::string name = std::string(contexts::WorldRoom) + kRoom;
        roomFacade = client.facade().createContext(Text(name), Text(), {room});
        roomFacade->registerMediator(view);
        view->setContainer(holder);
        // One frame lets the view build and lay itself out before its container is used below.
        ui.runFrames(1);
        // The room's picture: what the view's bounds on screen cover.
        auto floor = std::make_shared<platform::Shape>();
        floor->graphics().beginFill(0x336699);
        floor->graphics().drawRect(0, 0, 400, 300);
        floor->graphics().endFill();
        view->container()->roomBackground()->addChild(floor);
        // The editor comes out of the room's context by its name; the fixture adds just the view
        // by hand. A missing mediator or one of another class gives null here.
        editor = std::dynamic_pointer_cast<World2RoomEditorMediator>(
            roomFacade->retrieveMediator(Text(World2RoomEditorMediator::NAME)));
        // A fatal assertion ends only start(), not the test that called it, and it needs a
        // function that returns void.
        ASSERT_NE(editor, nullptr);
    }
    // The state changes; a frame lays the shown bin out.
    void edit(bool on) {
        // The empty state name is the one that means not editing.
        roomFacade->setCurrentState(Text(on ? "editing" : ""));
        ui.runFrames(1);
    }
    // Gives the room context's URI followed by, for item A, "::A_Editor". It reads roomFacade, so
    // names must be worked out while the room still exists.
    std::string editingName(const char* uid) const {
        return roomFacade->getContextUri().str() + "::" + uid + "_Editor";
    }
    std::shared_ptr<IContextFacade> editingContext(const char* uid) const {
        // Asks first whether the context exists, so a closed or never opened one comes back as
        // null and tests can compare against nullptr.
        auto c = Contexts::getInstance().hasContext(editingName(uid)) ? Contexts::get(editingName(uid)) : nullptr;
        return c ? c->facade() : nullptr;
    }
    // The uids of the room's placed items and of its pending ones, in list order.
    static std::string uids(const std::shared_ptr<ArrayCollection>& list) {
        std::string out;
        for (const auto& v : list->items())
            out += (out.empty() ? "" : ",") + v.as<World2ObjectContainer>()->uid().str();
        return out;
    }
    std::string placed() const { return uids(room->objects()); }
    std::string pending() const { return uids(room->pendingObjectCollection()); }
    std::size_t commands() const {
        // Counts waiting commands, not pending items. The dictionary is keyed by item, and an item
        // can be pending with no command, so this number may be lower than the length of
        // pending().
        return std::dynamic_pointer_cast<Dictionary>(room->pendingObjectContainers())->size();
    }
    // Starts a move of c: it leaves the room's list, and goes to (x, y).
    std::shared_ptr<Move> move(const std::shared_ptr<World2ObjectContainer>& c, double x, double y) {
        // The order matters: the command notes the old position, the editor then takes the item
        // out of the placed list and settles any earlier move, and only then does the item go to
        // its new place.
        auto command = std::make_shared<Move>(c);
        editor->setObjectContainerPending(command);
        c->setPosition(point(x, y));
        return command;
    }
    void pointerOverBin() {
        // Aims at the middle of the bin. Trash tests leave the item itself at (300, 40), so it is
        // the pointer, not the item's position, that decides whether it is over the bin.
        auto r = editor->trashBin()->getBounds(nullptr);
        ui.moveTo(r.x + r.width / 2, r.y + r.height / 2);
    }
    double binBottom() const { return toNumber(editor->trashBin()->getStyle("bottom")); }

    // The shop service calls, which the test answers.
    std::vector<testing::RecordingRPCManager::Call> shopCalls(std::string_view operation) const {
        // Returns copies in the order the calls were made. A test answers one through its
        // responder.
        std::vector<testing::RecordingRPCManager::Call> found;
        for (const auto& c : rpc->calls)
            if (c.destination == "ShopService" && c.operation == operation) found.push_back(c);
        return found;
    }

    std::shared_ptr<testing::RecordingRPCManager> rpc = client.rpcRecorder();
    // Uses layer, and rpc above uses client; both come from the base class and are therefore ready
    // before these initialisers run.
    std::shared_ptr<Gui> gui = std::make_shared<Gui>(layer);
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<ShopFactory> shopFactory = std::make_shared<ShopFactory>();
    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>();
    // Null until start(), as are editor and roomFacade.
    std::shared_ptr<World2RoomImpl> room;
    // Registered with one room's context. A test that opens several rooms in turn makes a new view
    // for each.
    std::shared_ptr<World2RoomMediator> view = std::make_shared<World2RoomMediator>();
    std::shared_ptr<World2RoomEditorMediator> editor;
    std::shared_ptr<Canvas> holder = std::make_shared<Canvas>();
    std::shared_ptr<IContextFacade> roomFacade;
};

// --- the placeable mask

TEST(PlaceableAreaMaskTest, EveryPixelThePolygonDoesNotWhollyCoverIsForbidden) {
    // The extent is the largest coordinate cut to a whole number plus 10: 100.5 gives 100 + 10 =
    // 110, and 80 gives 90.
    const auto mask = PlaceableAreaMask::build({{0, 0}, {100.5, 0}, {100.5, 80}, {0, 80}});
    ASSERT_TRUE(mask.valid());
    EXPECT_EQ(mask.maxX(), 110);
    EXPECT_EQ(mask.maxY(), 90);
    struct Case {
        int x, y;
        int alpha;
    };
    // Inside 1, outside 255, the half-covered column 100 in between: the same on every machine.
    for (const Case& c : {Case{0, 0, 1}, Case{99, 79, 1}, Case{100, 10, 128}, Case{101, 10, 255}, Case{109, 89, 255},
                          Case{50, 80, 255}, Case{-1, 5, 255}, Case{110, 5, 255}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Column 100 is half covered and gets 128. The last two cases, -1 and 110, lie outside the
        // bitmap and read as 255 like uncovered ground.
        EXPECT_EQ(mask.alphaAt(c.x, c.y), c.alpha);
        // An alpha of 1 still counts as free; from 2 upwards a pixel is forbidden, so the
        // half-covered column is forbidden too.
        EXPECT_EQ(mask.forbidden(c.x, c.y), c.alpha >= 2);
    }
    // Negative coordinates never raise the extent.
    const auto shifted = PlaceableAreaMask::build({{-50, -50}, {20.9, -50}, {20.9, 30.2}, {-50, 30.2}});
    // 20.9 is cut to 20 and 30.2 to 30 before the 10 is added. The negative corners at -50 play no
    // part.
    EXPECT_EQ(shifted.maxX(), 30);
    EXPECT_EQ(shifted.maxY(), 40);
}

// A mask is refused in three ways: too wide, too high, or too many pixels in all although each
// side alone would pass.
TEST(PlaceableAreaMaskTest, AnAreaBeyondTheBitmapLimitsBuildsNoMask) {
    struct Case {
        const char* what;
        double w, h;
        bool built;
    };
    // The padding of 10 counts: 8181 becomes 8191 and is built, 8182 becomes 8192 and is not. 4100
    // by 4100 becomes 4110 by 4110, which is 16,892,100 pixels. The last case has sides that do
    // not fit a 32-bit integer.
    const Case cases[] = {
        {"8191 wide with the padding", 8181, 1, true}, {"8192 wide", 8182, 1, false}, {"8192 high", 1, 8182, false},
        {"too many pixels", 4100, 4100, false},        {"huge", 1e12, 1e12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mask = PlaceableAreaMask::build({{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}});
        EXPECT_EQ(mask.valid(), c.built);
        // Without a mask every outline touches forbidden ground.
        if (!c.built) {
            // This small triangle lies inside the area, so without the refusal it would be free. A
            // missing mask forbids placement and never allows it.
            EXPECT_TRUE(mask.touchesForbidden({{1, 0}, {2, 0}, {2, 1}}));
        }
    }
}

// Covers both edges of the mask and the special outlines. The room is not in edit mode here, so
// validation does not depend on that mode.
TEST_F(RoomEditorTest, PlacementIsTestedAgainstTheMaskPixelByPixel) {
    struct Case {
        const char* what;
        double x, y;
        bool valid;
        std::vector<std::pair<double, double>> boundary = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    };
    // At x = 90 the outline ends at 100 and its last column is 99, which is free; at 90.2 it
    // reaches into column 100 and fails. At x = 5 it spans -5 to 15, and the part left of 0 is not
    // held against it, but at -20 nothing is left inside the room and it fails. At y = 75 it
    // reaches 85, past row 79. Two points enclose no area and are refused.
    const Case cases[] = {
        {"wholly inside", 50, 40, true},
        {"ending on the last wholly covered pixel", 90, 40, true},
        {"touching the half-covered edge pixel", 90.2, 40, false},
        {"sticking out left of x = 0", 5, 40, true},
        {"sticking out above y = 0", 50, 5, true},
        {"reaching into the margin below", 50, 75, false},
        {"beyond maxX", 125, 40, false},
        {"starting at maxX", 120, 40, false},
        {"beyond maxY", 50, 105, false},
        {"wholly left of the room", -20, 40, false},
        {"a two-point boundary", 50, 40, false, {{-10, 0}, {10, 0}}},
        {"a triangle inside", 50, 40, true, {{0, -10}, {10, 10}, {-10, 10}}},
    };
    auto a = item("A", 0, 0);
    start({a});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same item is reused for all cases, so each result must come from the item's current
        // position and boundary.
        a->setPosition(point(c.x, c.y));
        a->setBoundary(points(c.boundary));
        EXPECT_EQ(editor->validateContainer(a), c.valid);
    }
    EXPECT_EQ(editor->maxX(), 110);
    EXPECT_EQ(editor->maxY(), 90);
}

TEST_F(RoomEditorTest, TheMaskFollowsThePlaceableAreaAndAHugeAreaValidatesNothing) {
    auto a = item("A", 50, 40);
    start({a});
    EXPECT_TRUE(editor->validateContainer(a));
    // A point of the current list moves: the area shrinks to x < 40.
    room->placeableArea()->setItemAt(Value(std::static_pointer_cast<Object>(point(40, 0))), 1);
    // Both corners of the right edge have moved from 100.5 to 40 by now, so the area is a
    // rectangle again.
    room->placeableArea()->setItemAt(Value(std::static_pointer_cast<Object>(point(40, 80))), 2);
    // A spans 40 to 60 across, all of it outside the new area.
    EXPECT_FALSE(editor->validateContainer(a));
    // Another list replaces it; the old one is no longer followed.
    auto old = room->placeableArea();
    room->setPlaceableArea(points({{0, 0}, {300, 0}, {300, 200}, {0, 200}}));
    EXPECT_TRUE(editor->validateContainer(a));
    old->setItemAt(Value(std::static_pointer_cast<Object>(point(1, 1))), 0);
    // 300 + 10. If the old list were still followed, its right edge at 40 would give 50 instead.
    EXPECT_EQ(editor->maxX(), 310);
    // Beyond the bitmap limits: no mask, nothing validates.
    room->setPlaceableArea(points({{0, 0}, {9000, 0}, {9000, 200}, {0, 200}}));
    // 9000 with its padding is over the width limit, although A itself stands well inside the
    // polygon.
    EXPECT_FALSE(editor->validateContainer(a));
    EXPECT_EQ(editor->placeableArea(), nullptr);
    // The debug overlay shows the mask in the boundaries layer, and goes again.
    room->setPlaceableArea(points({{0, 0}, {300, 0}, {300, 200}, {0, 200}}));
    editor->showPlaceableArea();
    auto overlay = testing::named(*view->container(), "placeableOverlay");
    // The overlay is found by name in the whole container, so its parent is checked separately to
    // prove which layer it went into.
    EXPECT_EQ(overlay->parent(), view->container()->layer(World2RoomContainer::BOUNDARIES));
    editor->hidePlaceableArea();
    EXPECT_TRUE(testing::allNamed(*view->container(), "placeableOverlay").empty());
}

// --- pending items

TEST_F(RoomEditorTest, AnotherItemsMoveUndoesTheWaitingCommand) {
    auto a = item("A", 50, 40);
    auto b = item("B", 30, 30);
    start({a, b});
    edit(true);
    auto contextOfA = editingContext("A");
    // A dropped at an invalid place stays pending with its command.
    move(a, 300, 40);
    // At x = 300 the item is far beyond the mask's extent of 110, so committing does not place it.
    editor->commitPendingObjectContainer(a);
    EXPECT_EQ(placed(), "B");
    EXPECT_EQ(pending(), "A");
    EXPECT_EQ(commands(), 1u);
    EXPECT_TRUE(a->isPending());
    // One pending item is enough to make the whole room invalid.
    EXPECT_FALSE(room->isValid());
    EXPECT_TRUE(room->hasChanges());
    EXPECT_EQ(editingContext("A"), contextOfA) << "a pending item keeps its editing context";
    // B starts to move: A's move is undone, A stands where it stood and is placed first again.
    calls().clear();
    move(b, 60, 60);
    // Both lines come from the moment B becomes pending. The undo runs before the dispose, as a
    // disposed command no longer holds its item.
    EXPECT_EQ(calls(), (std::vector<std::string>{"undo A", "dispose A"}));
    EXPECT_EQ(a->position()->x(), 50);
    EXPECT_FALSE(a->isPending());
    EXPECT_EQ(placed(), "A");
    EXPECT_EQ(pending(), "B");
    // The one command left is B's; A's went with its undo.
    EXPECT_EQ(commands(), 1u);
    EXPECT_EQ(editingContext("A"), contextOfA);
    editor->commitPendingObjectContainer(b);
    // A placed item goes to the front of the list and not back to its old index: A was put in
    // first, then B before it.
    EXPECT_EQ(placed(), "B,A");
    EXPECT_EQ(commands(), 0u);
    EXPECT_TRUE(room->isValid());
}

// Undoing a move does not guarantee a valid place: an item that began at a forbidden spot returns
// there and has to stay pending.
TEST_F(RoomEditorTest, AnItemStillInvalidAfterItsUndoStaysPendingWithoutACommand) {
    // A stands where it may not: put down at a random spot.
    auto a = item("A", 95, 40);
    auto b = item("B", 30, 30);
    start({a, b});
    edit(true);
    move(a, 300, 40);
    move(b, 60, 60);
    // At 95 the outline reaches 105, past the edge of the area at 100.5, so the undo cannot place
    // A.
    EXPECT_EQ(a->position()->x(), 95);
    EXPECT_EQ(pending(), "A,B");
    // A's command was used up by its undo, so two items are pending and one command is left.
    EXPECT_EQ(commands(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Dictionary>(room->pendingObjectContainers())->find(valueOf(b)));
    // Deleting it takes its editing context with it; it is not saved.
    editor->deleteObjectContainer(a);
    EXPECT_EQ(editingContext("A"), nullptr);
    EXPECT_FALSE(a->isPending());
    // Its removal swept the pending items: B stands well where it was moved to.
    EXPECT_EQ(pending(), "");
    // B was never committed by name. The sweep found it at (60, 60), which is valid, and placed
    // it.
    EXPECT_EQ(placed(), "B");
    editor->deleteObjectContainer(b);
    EXPECT_EQ(editingContext("B"), nullptr);
    EXPECT_TRUE(room->isValid());
}

// Placing an item takes it out of the list the sweep is going through. The mixed cases check that
// no neighbour is skipped for that reason.
TEST_F(RoomEditorTest, OneSweepLooksAtEveryPendingItemOnce) {
    struct Case {
        bool valid[3];
        const char* placed;
        const char* pending;
    };
    // Items are looked at in the order A, B, C and each valid one goes to the front, so the placed
    // order is reversed. With A and B valid, A gives "A", then B gives "B,A", and C stays pending.
    const Case cases[] = {
        {{true, true, false}, "B,A", "C"}, {{true, false, true}, "C,A", "B"},    {{false, true, true}, "C,B", "A"},
        {{true, true, true}, "C,B,A", ""}, {{false, false, false}, "", "A,B,C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placed) + " / " + c.pending);
        // Each case opens a room under the same context name, so the room of the previous case has
        // to be gone first.
        if (roomFacade) roomFacade->deleteContext();
        view = std::make_shared<World2RoomMediator>();
        // All three stand where they may not, so each stays pending when the next one moves.
        std::vector<std::shared_ptr<World2ObjectContainerImpl>> items = {item("A", 300, 10), item("B", 300, 30),
                                                                         item("C", 300, 50)};
        start({items[0], items[1], items[2]});
        edit(true);
        // Each item begins at x = 300 already, so when the next move undoes this one it comes back
        // to a forbidden place and stays pending.
        for (auto& i : items) move(i, 300, i->position()->y());
        ASSERT_EQ(pending(), "A,B,C");
        // Valid items go to (50, 20), (50, 40) or (50, 60), whose outlines together cover 10 to 70
        // down, inside the 80 of the area.
        for (int i = 0; i < 3; ++i)
            if (c.valid[i]) items[i]->setPosition(point(50, 20 + 20 * i));
        // Without an argument no item counts as dropped, so this is purely a sweep of the pending
        // list.
        editor->commitPendingObjectContainer();
        EXPECT_EQ(placed(), c.placed);
        EXPECT_EQ(pending(), c.pending);
        // Placed or pending, each item keeps its editing context; the sweep closes none.
        for (auto& i : items) EXPECT_NE(editingContext(i->uid().str().c_str()), nullptr);
    }
}

// Follows the editing contexts over two rounds of editing and checks the exact order in which the
// neighbours hear of it.
TEST_F(RoomEditorTest, EnteringLeavingAndEnteringGivesEachItemOneNewContextUnderTheSameName) {
    auto a = item("A", 50, 40);
    auto b = item("B", 30, 30);
    // B alone asks for validation, so exactly one "initialValidation" line is expected.
    b->setNeedsValidation(true);
    // The playlist and its interest on the bus are in place before editing starts; otherwise the
    // message would pass without a log line.
    client.facade().createContext(Text("test::Playlist"), Text(), {}, {std::make_shared<Playlist>()});
    Contexts::get(contexts::WorldBus)
        ->as<IBus>()
        .registerInterest(Text("handleRoomEnterEditingMode"), Text("test::Playlist"));
    start({a, b});
    EXPECT_EQ(editingContext("A"), nullptr);
    calls().clear();
    edit(true);
    auto first = editingContext("A");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(editingContext("B"), nullptr);
    EXPECT_EQ(editor->activeEditingContexts().size(), 2u);
    // Each editing member gets the overlay; only the item that asks for it is validated.
    EXPECT_EQ(calls(), (std::vector<std::string>{"initQueue", "setContainer A roomOverlay",
                                                 "setContainer B roomOverlay", "initialValidation B",
                                                 "handleRoomEnterEditingMode", "setGhostMode 0-42-0 on"}));
    EXPECT_TRUE(view->container()->isEditing());
    EXPECT_FALSE(view->container()->layer(World2RoomContainer::BUBBLES)->visible());
    calls().clear();
    edit(false);
    EXPECT_EQ(editingContext("A"), nullptr);
    EXPECT_EQ(editingContext("B"), nullptr);
    EXPECT_TRUE(editor->activeEditingContexts().empty());
    // Leaving stops the queue before ghost mode goes off, and the editing members and the playlist
    // are told nothing that they log.
    EXPECT_EQ(calls(), (std::vector<std::string>{"killQueue", "setGhostMode 0-42-0 off"}));
    EXPECT_FALSE(view->container()->isEditing());
    EXPECT_TRUE(view->container()->layer(World2RoomContainer::BUBBLES)->visible());
    edit(true);
    auto second = editingContext("A");
    ASSERT_NE(second, nullptr);
    // The variable first still holds the old facade, so its address cannot have been reused and
    // unequal pointers do mean a new context.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getContext(), Text(editingName("A")));
    EXPECT_EQ(editor->activeEditingContexts().size(), 2u);
    // An item added while editing gets its context; one removed loses it.
    auto c = item("C", 20, 20);
    room->objects()->addItem(valueOf(c));
    EXPECT_NE(editingContext("C"), nullptr);
    // C was added at the end, so index 0 is still A.
    room->objects()->removeItemAt(0);
    EXPECT_EQ(editingContext("A"), nullptr);
    // Two contexts, plus one for C, minus the one for A.
    EXPECT_EQ(editor->activeEditingContexts().size(), 2u);
}

// The room's path member, which the editor reaches by its name only, shows the placeable area's
// editing form while the room is edited and hides it again after.
TEST_F(RoomEditorTest, ThePathGridShowsItsEditingFormOnlyWhileTheRoomIsEdited) {
    start({item("A", 50, 40)});
    auto path =
        std::dynamic_pointer_cast<World2PathMediator>(roomFacade->retrieveMediator(Text(World2PathMediator::NAME)));
    ASSERT_NE(path, nullptr);
    const auto& validator = path->clickValidator();
    ASSERT_NE(validator, nullptr);
    // The room is shown but not edited yet, so the form must not be attached at this point.
    EXPECT_FALSE(validator->editingAttached());
    edit(true);
    ASSERT_NE(validator->maskedSprite(), nullptr);
    EXPECT_TRUE(validator->editingAttached());
    EXPECT_DOUBLE_EQ(validator->alpha(), 1);
    edit(false);
    EXPECT_FALSE(validator->editingAttached());
    // Leaving both detaches the form and takes the alpha back to 0, so the grid neither holds the
    // form nor shows.
    EXPECT_DOUBLE_EQ(validator->alpha(), 0);
}

// Moving, committing and sweeping work without edit mode; just the item-editing contexts are tied
// to it.
TEST_F(RoomEditorTest, ARemovalOutsideEditModeSweepsButMakesNoContexts) {
    auto a = item("A", 50, 40);
    auto b = item("B", 30, 30);
    start({a, b});
    move(a, 300, 40);
    editor->commitPendingObjectContainer(a);
    ASSERT_EQ(pending(), "A");
    // Changing the position does not place the item by itself. A stays pending until something
    // starts a sweep.
    a->setPosition(point(60, 40));
    // A is pending and so not in this list, which makes index 0 B. Removing B starts the sweep
    // that places A.
    room->objects()->removeItemAt(0);
    EXPECT_EQ(placed(), "A");
    EXPECT_EQ(pending(), "");
    EXPECT_EQ(editingContext("A"), nullptr);
    EXPECT_TRUE(editor->activeEditingContexts().empty());
}

TEST_F(RoomEditorTest, EveryChangeOfTheChangedFlagBouncesTheAvatars) {
    start({item("A", 50, 40)});
    calls().clear();
    room->setHasChanges(true);
    room->setHasChanges(true);
    room->setHasChanges(false);
    // Three assignments but two changes: the second true equals the current value and causes no
    // bounce.
    EXPECT_EQ(calls(), (std::vector<std::string>{"bounceAvatars 0-42-0", "bounceAvatars 0-42-0"}));
}

// --- the trash

TEST_F(RoomEditorTest, TheBinStandsAboveTheToolbarAndTheQueueAndMoves) {
    start({item("A", 50, 40)});
    edit(true);
    // The test keeps its own pointer, so it can still look at the bin after the editor has let go
    // of it.
    auto bin = editor->trashBin();
    ASSERT_NE(bin, nullptr);
    EXPECT_NE(bin->stage(), nullptr);
    EXPECT_EQ(toNumber(bin->getStyle("right")), 30);
    EXPECT_EQ(binBottom(), 40 + 11);
    shopFactory->queue(true);
    // The bottom distance is the toolbar's 40, plus 95 while items are queued, plus a gap of 11:
    // 146 in all.
    EXPECT_EQ(binBottom(), 40 + 95 + 11);
    shopFactory->queue(false);
    EXPECT_EQ(binBottom(), 40 + 11);
    shopFactory->queue(true);
    // The toolbar's height reaches the editor through the world bus; the bin glides there.
    Contexts::get(contexts::WorldBus)->call("toolBarHeightChanged", {Value(60.0)});
    // The editor takes over the height at once, while the bin's style has not moved yet: it
    // changes with the frames that follow.
    EXPECT_EQ(editor->toolbarHeight(), 60u);
    EXPECT_EQ(binBottom(), 40 + 95 + 11);
    ui.runFrames(2);
    // After two frames the bin must be strictly between 146 and 166, which proves that it glides
    // and does not jump.
    EXPECT_GT(binBottom(), 40 + 95 + 11);
    EXPECT_LT(binBottom(), 60 + 95 + 11);
    ui.runFrames(30);
    EXPECT_EQ(binBottom(), 60 + 95 + 11);
    // Leaving edit mode stops the queue and takes the bin away.
    edit(false);
    // Leaving also sets the queue's share back to 0, although the last queue event said that items
    // were waiting.
    EXPECT_EQ(editor->queuedItemsHeight(), 0u);
    EXPECT_EQ(bin->parent(), nullptr);
    EXPECT_EQ(editor->trashBin(), nullptr);
    EXPECT_EQ(shopFactory->listener, nullptr);
    Contexts::get(contexts::WorldBus)->call("toolBarHeightChanged", {Value(10.0)});
    EXPECT_EQ(editor->toolbarHeight(), 60u) << "the interest was withdrawn";
}

// The limit of 50 belongs to the bin. Once it is full, an item held over it is treated as if the
// bin were not there.
TEST_F(RoomEditorTest, TheFiftiethItemFillsTheBinAndTheFiftyFirstIsPlacedNormally) {
    // The resource manager is one object for the whole process, so the bundle added here is
    // removed again at the end of the test.
    auto& rm = platform::ResourceManager::getInstance();
    auto bundle = std::make_shared<platform::ResourceBundle>(rm.localeChain().at(0), Text("world"));
    bundle->set(Text("roomItemTrashBubble"), Value(Text("up to {0}")));
    bundle->set(Text("roomItemTrashMaxError"), Value(Text("full at {0}")));
    rm.addResourceBundle(bundle);
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> items;
    // Numbers run from 1 because a line item of 0 would not be accepted by the bin.
    for (int i = 1; i <= 51; ++i) items.push_back(item(("I" + std::to_string(i)).c_str(), 50, 40, i));
    start(items);
    edit(true);
    auto bin = editor->trashBin();
    for (int i = 0; i < 50; ++i) {
        // The spot (300, 40) is forbidden, so a valid result in this loop can come only from the
        // bin under the pointer.
        move(items[i], 300, 40);
        pointerOverBin();
        // Held over the bin: valid, and the bin is whitened.
        EXPECT_TRUE(editor->validateContainer(items[i]));
        EXPECT_EQ(bin->colorTransform().redOffset, 255);
        EXPECT_EQ(bin->colorTransform().blueOffset, 255);
        EXPECT_EQ(bin->colorTransform().alphaOffset, 0);
        editor->commitPendingObjectContainer(items[i]);
    }
    EXPECT_EQ(editor->inventoryInfosToDelete()->length(), 50u);
    // Entries are appended in the order of dropping, so index 49 is the fiftieth item, and it is
    // the item's own inventory info object.
    EXPECT_EQ(editor->inventoryInfosToDelete()->getItemAt(49).asObject(), items[49]->inventoryInfo());
    EXPECT_EQ(placed(), "I51");
    EXPECT_EQ(pending(), "");
    // Going into the trash closes the item's editing context as well as taking it out of both
    // lists.
    EXPECT_EQ(editingContext("I50"), nullptr);
    EXPECT_TRUE(bin->isFull());
    EXPECT_TRUE(bin->colorTransform().isIdentity());
    // The pointer comes to the bin: its bubble names the limit, full now.
    ui.moveTo(5, 5);
    // The pointer came over the bin during the loop, so bubbles from that time are dropped before
    // the one under test.
    bubbles->texts.clear();
    pointerOverBin();
    // The 51st is judged by where it stands: at an invalid place it stays pending.
    move(items[50], 300, 40);
    pointerOverBin();
    // The pointer is over the bin, but the bin is full, so the forbidden position decides.
    EXPECT_FALSE(editor->validateContainer(items[50]));
    editor->commitPendingObjectContainer(items[50]);
    EXPECT_EQ(pending(), "I51");
    items[50]->setPosition(point(60, 40));
    editor->commitPendingObjectContainer(items[50]);
    EXPECT_EQ(placed(), "I51");
    // The shop places one of them again: the bin takes items again.
    editor->removeTrashItem(7);
    // No entry has this number, and removing it changes nothing: the length goes from 50 to 49 and
    // not to 48.
    editor->removeTrashItem(12345);
    EXPECT_EQ(editor->inventoryInfosToDelete()->length(), 49u);
    EXPECT_FALSE(bin->isFull());
    // The pointer has to leave and come back, as a bubble is made when it arrives at the bin.
    ui.moveTo(5, 5);
    pointerOverBin();
    // Exactly two bubbles: one on arriving at the full bin and one after an entry was removed. The
    // pointerOverBin() call in between found the pointer already there and added none.
    EXPECT_EQ(bubbles->texts, (std::vector<std::string>{"auto full at 50", "auto up to 50"}));
    rm.removeResourceBundle(bundle->locale(), Text("world"));
}

// The pointer can be over the bin while several items are pending. Being trashed is reserved for
// the item named in the commit, and then for owned products.
TEST_F(RoomEditorTest, OnlyTheDroppedOwnedItemGoesIntoTheTrash) {
    auto owned = item("Owned", 50, 40, 11);
    auto other = item("Other", 95, 40, 12);
    auto repository = item("Repo", 30, 30, 0, "");
    auto noLineItem = item("NoLine", 30, 60, 0, "lamp");
    start({owned, other, repository, noLineItem});
    edit(true);
    // Other stands where it may not: it stays pending when the next move starts.
    move(other, 95, 40);
    // Starting this move undoes the move of Other, which returns to 95, where its outline reaches
    // 105 and is still forbidden.
    move(owned, 300, 40);
    pointerOverBin();
    editor->commitPendingObjectContainer(owned);
    EXPECT_EQ(editor->inventoryInfosToDelete()->length(), 1u);
    EXPECT_EQ(pending(), "Other") << "the sweep judged it by its place, not by the pointer";
    // Items that are not owned products pass over the bin.
    for (const auto& c : {repository, noLineItem}) {
        SCOPED_TRACE(c->uid().str());
        move(c, 300, 40);
        pointerOverBin();
        EXPECT_FALSE(editor->validateContainer(c));
        EXPECT_TRUE(editor->trashBin()->colorTransform().isIdentity());
        editor->commitPendingObjectContainer(c);
        // Searches for the uid instead of comparing the whole text, because Other is still pending
        // beside it.
        EXPECT_NE(pending().find(c->uid().str()), std::string::npos);
    }
    EXPECT_EQ(editor->inventoryInfosToDelete()->length(), 1u);
    // Away from the bin the whitening goes.
    move(other, 300, 40);
    pointerOverBin();
    // Other has a line item and a SKU, so this time the bin accepts the same forbidden position.
    EXPECT_TRUE(editor->validateContainer(other));
    ui.moveTo(5, 5);
    EXPECT_FALSE(editor->validateContainer(other));
    EXPECT_TRUE(editor->trashBin()->colorTransform().isIdentity());
}

// The window works on the editor's own list and not on a copy, so pointers are compared and
// changes made in the window are looked for on the editor's side.
TEST_F(RoomEditorTest, TheTrashWindowConfirmsOrDeniesTheSharedList) {
    auto a = item("A", 50, 40, 21);
    auto b = item("B", 30, 30, 22);
    start({a, b});
    edit(true);
    std::vector<std::string> heard;
    std::shared_ptr<ArrayCollection> confirmed;
    std::vector<Subscription> subs;
    for (const char* type : {RoomItemTrashEvent::ROOM_ITEM_TRASH_CONFIRMED, RoomItemTrashEvent::ROOM_ITEM_TRASH_DENIED})
        subs.push_back(editor->events().addEventListener(Text(type), [&](Event& e) {
            heard.push_back(e.type().str());
            // Takes whatever list the event carries. A denied event carries none, so it sets this
            // back to null.
            confirmed = static_cast<RoomItemTrashEvent&>(e).inventoryInfos();
        }));
    // A click on the bin with nothing in the trash opens nothing.
    editor->trashBin()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_TRUE(gui->dialogs.empty());
    // Returns whether there was anything to ask about; with an empty trash the caller can go on
    // without a window.
    EXPECT_FALSE(editor->showTrashPopupIfTrashItems(true));
    for (const auto& c : {a, b}) {
        move(c, 300, 40);
        pointerOverBin();
        editor->commitPendingObjectContainer(c);
    }
    const auto list = editor->inventoryInfosToDelete();
    ASSERT_EQ(list->length(), 2u);
    // Saving opens the window in confirm mode; a click on the bin opens no second one.
    EXPECT_TRUE(editor->showTrashPopupIfTrashItems(true));
    auto window = editor->trashWindow();
    ASSERT_NE(window, nullptr);
    editor->trashBin()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    // Still one dialog: the click finds the window open and leaves both it and its confirm mode
    // alone.
    EXPECT_EQ(gui->dialogs.size(), 1u);
    EXPECT_EQ(editor->trashWindow(), window);
    EXPECT_TRUE(window->isConfirmMode());
    EXPECT_EQ(window->inventoryInfos(), list);
    // Denied: nothing is saved and the list stays.
    window->deny();
    EXPECT_EQ(heard, std::vector<std::string>{"roomItemTrashDenied"});
    EXPECT_EQ(confirmed, nullptr);
    EXPECT_TRUE(gui->dialogs.empty());
    EXPECT_EQ(editor->trashWindow(), nullptr);
    EXPECT_EQ(list->length(), 2u);
    // Confirmed: the event carries the list itself.
    editor->showTrashPopupIfTrashItems(true);
    editor->trashWindow()->confirm();
    EXPECT_EQ(heard.back(), "roomItemTrashConfirmed");
    // Compared by pointer. Confirming does not empty the list either, which is why the next window
    // opens with both entries.
    EXPECT_EQ(confirmed, list);
    EXPECT_TRUE(gui->dialogs.empty());
    // Taking entries off in the window takes them off the editor's list; the last one denies.
    heard.clear();
    editor->showTrashPopupIfTrashItems(true);
    window = editor->trashWindow();
    window->onRemoveInventoryLineItem(21);
    // One entry is left, so the window stays open and no event is sent yet.
    EXPECT_EQ(list->length(), 1u);
    EXPECT_TRUE(heard.empty());
    window->onRemoveInventoryLineItem(22);
    // Taking off the last entry leaves nothing to confirm. The window denies by itself and closes.
    EXPECT_EQ(heard, std::vector<std::string>{"roomItemTrashDenied"});
    EXPECT_EQ(list->length(), 0u);
    EXPECT_EQ(editor->trashWindow(), nullptr);
    EXPECT_FALSE(editor->showTrashPopupIfTrashItems(true));
    // After the deletion answered, the editor starts a new list; an open window keeps the old one.
    room->objects()->addItem(valueOf(b));
    move(b, 300, 40);
    pointerOverBin();
    editor->commitPendingObjectContainer(b);
    // Without the argument the window opens for looking and not in confirm mode, as checked below.
    editor->showTrashPopupIfTrashItems();
    auto open = editor->trashWindow();
    EXPECT_FALSE(open->isConfirmMode());
    // Replaces the list with a new one and does not clear the old: the editor sees 0 entries while
    // the open window still counts 1.
    editor->removeAllTrashItems();
    EXPECT_EQ(editor->inventoryInfosToDelete()->length(), 0u);
    EXPECT_EQ(open->inventoryInfos()->length(), 1u);
}

// Follows the window's products from the request for them to the tiles. Two of the three items
// share a SKU, so there are fewer products than tiles.
TEST_F(RoomEditorTest, EnteringClearsTheEditTagsAndTheWindowShowsOneTileForEachTrashedItem) {
    auto a = item("A", 50, 40, 31, "sofa");
    auto b = item("B", 30, 30, 32, "lamp");
    auto c = item("C", 30, 60, 33, "sofa");
    start({a, b, c});
    edit(true);
    EXPECT_EQ(shopCalls("clearEditTags").size(), 1u);
    for (const auto& i : {a, b, c}) {
        move(i, 300, 40);
        pointerOverBin();
        editor->commitPendingObjectContainer(i);
    }
    editor->showTrashPopupIfTrashItems(true);
    auto window = editor->trashWindow();
    // Shown: the distinct SKUs are asked for, in the order first met.
    show<RoomItemTrashWindow>(10, 10, RoomItemTrashWindow::WIDTH, 300, window);
    const auto asked = shopCalls("getProductsBySku");
    ASSERT_EQ(asked.size(), 1u);
    std::vector<std::string> skus;
    for (const auto& v : roommodel::itemsOf(asked[0].args.at(0))) skus.push_back(v.asText().str());
    // Sofa is asked for once although two items have it, and it comes first because item A was
    // trashed first.
    EXPECT_EQ(skus, (std::vector<std::string>{"sofa", "lamp"}));
    auto products = makeArray();
    // As the answer decodes: the client's product class.
    for (const char* sku : {"lamp", "sofa"}) {
        // The answer lists lamp before sofa, the reverse of the request, so matching by position
        // would give wrong tiles.
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        products->push(Value(std::static_pointer_cast<Object>(p)));
    }
    asked[0].responder->result(Value(std::static_pointer_cast<Object>(products)));
    ASSERT_EQ(window->lineItems().size(), 3u);
    std::vector<std::string> shown;
    for (const auto& li : window->lineItems()) shown.push_back(li->product()->sku().str() + std::to_string(li->id()));
    // The order is that of the trash list. Both sofa entries share one answered product but keep
    // their own line item numbers, 31 and 33.
    EXPECT_EQ(shown, (std::vector<std::string>{"sofa31", "lamp32", "sofa33"}));
    ASSERT_EQ(window->tiles().size(), 3u);
    // A tile's remove control takes its item off the shared list.
    ui.runFrames(1);
    // Tile 1 is the lamp with line item 32.
    testing::named<platform::Button>(*window->tiles()[1], "removeButton")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(editor->inventoryInfosToDelete()->length(), 2u);
    EXPECT_EQ(window->lineItems().size(), 2u);
    // Confirmed without products the whole list still goes.
    std::shared_ptr<ArrayCollection> confirmed;
    auto sub = editor->events().addEventListener(Text(RoomItemTrashEvent::ROOM_ITEM_TRASH_CONFIRMED), [&](Event& e) {
        confirmed = static_cast<RoomItemTrashEvent&>(e).inventoryInfos();
    });
    window->confirm();
    // Both sides are the same list object, so the event carries the two entries left after the
    // removal.
    EXPECT_EQ(confirmed, editor->inventoryInfosToDelete());
}

// Deletes the room's context while it is being edited, without edit(false) first, so the editor
// has to clean up on disposal.
TEST_F(RoomEditorTest, DisposingTheRoomTakesTheContextsTheBinAndTheQueueAway) {
    auto a = item("A", 50, 40, 41);
    start({a, item("B", 30, 30)});
    edit(true);
    auto bin = editor->trashBin();
    ASSERT_NE(editingContext("A"), nullptr);
    // Worked out now, because editingName() reads roomFacade, which is reset below.
    const std::string names[] = {editingName("A"), editingName("B")};
    calls().clear();
    roomFacade->deleteContext();
    // Reset so that the fixture's destructor does not delete the context a second time.
    roomFacade.reset();
    for (const auto& name : names) EXPECT_FALSE(Contexts::getInstance().hasContext(name)) << name;
    EXPECT_EQ(bin->parent(), nullptr);
    // Disposal stops the queue but, unlike leaving edit mode, does not switch ghost mode off.
    EXPECT_EQ(calls(), std::vector<std::string>{"killQueue"});
    EXPECT_EQ(shopFactory->listener, nullptr);
}

}  // namespace
}  // namespace kalvo
