#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/context/Context.h"
#include "core/context/ContextDeclarationFile.h"
#include "core/context/ContextManager.h"
#include "core/events/KalvoVMEvent.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectContainerProxy.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/view/World2RoomContainer.h"
#include "module/world2/view/World2RoomMediator.h"
#include "module/world2/view/editor/RoomItemTrash.h"
#include "module/world2/view/editor/RoomItemTrashEvent.h"
#include "module/world2/view/editor/World2RoomEditorMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Dictionary.h"
#include "uikit/KalvoWindowFixture.h"

namespace kalvo {
namespace {

constexpr int32_t kUser = 42;
// The 42 in the middle is written out separately from kUser, so changing one constant does not
// change the other.
constexpr const char* kRoom = "0-42-0";

// What the editor's neighbours were asked, in order.
std::vector<std::string>& calls() {
    // Built on first use and kept for the whole process, so entries outlive a single test; the
    // fixture's constructor clears it.
    static std::vector<std::string> log;
    return log;
}

class FakeUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return kUser; }
    // Refuses whatever privilege is asked about, so nothing in these tests is allowed on the
    // strength of a privilege.
    bool hasIntristicPrivilege(Text) override { return false; }
};

class UserHost : public testing::LambdaMediator, public IUserHost::Unbuilt {
public:
    // The second argument lists the interface descriptors this mediator is registered with; the
    // other fakes follow the same pattern with their own interface.
    UserHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<FakeUser> user = std::make_shared<FakeUser>();
};

// The GUI manager: chromeless windows go into the window layer, modal dialogs are recorded.
class Gui : public testing::LambdaMediator, public IGuiManager::Unbuilt {
public:
    explicit Gui(CanvasPtr layer) : LambdaMediator(Text("Gui"), {&IGuiManager::desc}), layer_(std::move(layer)) {}
    double toolbarHeight() override { return toolbar; }
    // Only the component is used; the flag and the second component are ignored, so neither
    // affects where it lands in the layer.
    void addChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool, std::shared_ptr<platform::UIComponent>)
        override {
        layer_->addChild(c);
    }
    void removeChromelessWindow(std::shared_ptr<platform::UIComponent> c, bool) override {
        // A component that has no parent is left alone, so removing one that was never shown, or
        // removing it twice, does nothing.
        if (c->parent()) layer_->removeChild(c);
    }
    // The dialog is kept but not put on display, so a test can look at what was opened without it
    // covering the room.
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> d, bool, bool, bool, bool) override {
        dialogs.push_back(d);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> d) override {
        // Compares by pointer and drops every matching entry, so a dialog added twice is gone
        // after one removal and an unknown one changes nothing.
        std::erase(dialogs, d);
    }
    // Read afresh on each toolbarHeight() call, so a test can change it while the room is running.
    double toolbar = 40;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;

private:
    CanvasPtr layer_;
};

class World : public testing::LambdaMediator, public IRoomControllerImpl::Unbuilt {
public:
    World() : LambdaMediator(Text("World"), {&IRoomControllerImpl::desc}) {}
    void setGhostMode(Text roomId, bool on) override {
        // Gives entries such as "setGhostMode 0-42-0 on"; comparisons against the log depend on
        // this exact wording.
        calls().push_back("setGhostMode " + roomId.str() + (on ? " on" : " off"));
    }
    void bounceAvatars(Text roomId) override { calls().push_back("bounceAvatars " + roomId.str()); }
};

// The furniture shop's factory: it records the queue's start and stop and raises the queue event.
class ShopFactory : public testing::LambdaMediator, public IShopFurnitureFactory::Unbuilt {
public:
    ShopFactory() : LambdaMediator(Text("ShopFactory"), {&IShopFurnitureFactory::desc}) {}
    void initFurnitureQueueMediator(std::shared_ptr<World2Room>) override { calls().push_back("initQueue"); }
    void killFurnitureQueueMediator() override { calls().push_back("killQueue"); }
    void factoryAddEventListener(Text name, std::shared_ptr<Function> f, bool, int32_t, bool) override {
        // There is one slot: a later ITEMS_CHANGED listener replaces the earlier one, and
        // registrations for other event names are dropped.
        if (name == ShopItemQueueMediatorEvent::ITEMS_CHANGED) listener = f;
    }
    void factoryRemoveEventListener(Text, std::shared_ptr<Function> f, bool) override {
        // The event name is not looked at. The slot is emptied only when the very same function
        // object is passed, so removing another listener keeps the current one.
        if (f == listener) listener.reset();
    }
    // Plays the part of the shop queue changing. The listener runs synchronously, so its effects
    // are there when queue() returns; with no listener registered the event goes nowhere.
    void queue(bool hasItems) {
        auto e = std::make_shared<ShopItemQueueMediatorEvent>(Text(ShopItemQueueMediatorEvent::ITEMS_CHANGED), hasItems);
        // Args receives a pointer to this value and a count of one, so the value has to stay alive
        // until the call returns.
        const Value arg(std::static_pointer_cast<Object>(e));
        if (listener) listener->call(Args(&arg, 1));
    }
    std::shared_ptr<Function> listener;
};

class Bubbles : public testing::LambdaMediator, public IBubbleManager::Unbuilt {
public:
    Bubbles() : LambdaMediator(Text("Bubbles"), {&IBubbleManager::desc}) {}
    std::shared_ptr<IBubble> createBubble(std::shared_ptr<platform::DisplayObjectContainer>, Text position,
                                          Value content, Value, bool, std::shared_ptr<Array>, bool,
                                          std::shared_ptr<IProduct>) override {
        // Stored as position, a space, then the content as text. The null returned next means
        // callers get no bubble to hold on to.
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
        // The qualified name must match the one in the script built by declareEditingContexts(),
        // and the factory is what lets that script create an instance from the name alone.
        static const ClassInfo info({.qualifiedName = "test::FakeObjectEditing",
                                     .base = &Object::classInfoStatic(),
                                     .factory = [] {
                                         return std::static_pointer_cast<Object>(std::make_shared<FakeObjectEditing>());
                                     }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {
        // Takes the edited item from the "Model" proxy of the context this member was added to.
        // Without such a proxy container_ stays null, and setContainer() and initialValidation()
        // both require it to be set.
        auto proxy = std::dynamic_pointer_cast<World2ObjectContainerProxy>(facade()->retrieveProxy(Text("Model")));
        container_ = proxy ? proxy->container() : nullptr;
    }
    void dispose() override {}
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& overlay) override {
        calls().push_back("setContainer " + container_->uid().str() + " " + overlay->name().str());
    }
    void initialValidation() override {
        calls().push_back("initialValidation " + container_->uid().str());
        // Clears the item's validation flag, so the item counts as validated without any geometry
        // being checked here.
        container_->setNeedsValidation(false);
    }

private:
    std::shared_ptr<World2ObjectContainer> container_;
};

// A move of one item: its undo puts the item back where the move began.
class Move : public Object, public IEditingCommand {
public:
    explicit Move(std::shared_ptr<World2ObjectContainer> c) : container_(std::move(c)) {
        // Copies the coordinates into a new point instead of keeping the item's own, so from_
        // holds the start even if that point is later changed. The command must therefore be
        // created before the item is moved.
        from_ = std::make_shared<P2D>();
        from_->setX(container_->position()->x());
        from_->setY(container_->position()->y());
    }
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info({.qualifiedName = "test::Move", .base = &Object::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void undo() override {
        calls().push_back("undo " + container_->uid().str());
        // Needs the container, so undo() has to come before dispose().
        container_->setPosition(from_);
    }
    void dispose() override {
        // Only the first dispose() is logged; after it container() returns null and further calls
        // do nothing.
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

std::shared_ptr<ArrayCollection> points(std::vector<std::pair<double, double>> list) {
    ValueList items;
    // List order is kept, which matters when the points are the corners of an outline: they are
    // joined in the order given.
    for (auto [x, y] : list) items.push_back(Value(std::static_pointer_cast<Object>(point(x, y))));
    return std::make_shared<ArrayCollection>(items);
}

// An owned item (line item and SKU unless told otherwise) with a 20 x 20 outline around its position.
std::shared_ptr<World2ObjectContainerImpl> item(const char* uid, double x, double y, int32_t lineItem = 0,
                                               const char* sku = "sofa") {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setUid(Text(uid));
    c->setPosition(point(x, y));
    // Corners are relative to the position. An item at (50, 40) therefore covers x from 40 to 60
    // and y from 30 to 50.
    c->setBoundary(points({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}));
    c->setObjects(std::make_shared<ArrayCollection>());
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setSku(Text(sku));
    info->setLineItemId(lineItem);
    c->setInventoryInfo(info);
    return c;
}

// Goes through Object because that is the pointer type from which Value is built here.
Value valueOf(const std::shared_ptr<World2ObjectContainer>& c) { return Value(std::static_pointer_cast<Object>(c)); }

// An own room of 400 x 300 whose placeable area is the rectangle (0, 0) to (100.5, 80), shown in
// the window layer with its view, its editor and the editor's neighbours.
class RoomEditorTest : public testing::WindowTest {
protected:
    RoomEditorTest() {
        registerDomainTypeBridges(TypeBridges::of(ui.runtime()));
        // Removes what an earlier test in the same process left in the shared log.
        calls().clear();
        auto& classes = Runtime::current().classes();
        // Both classes are registered before any context exists, so they can already be found by
        // name when a context or script asks for them.
        classes.registerClass(World2RoomEditorMediator::classInfoStatic());
        classes.registerClass(FakeObjectEditing::classInfoStatic());
        declareEditingContexts();
        // The neighbours are set up before start() creates the room context, so the room finds
        // them from its first moment. They are fixture members, which lets a test inspect or
        // change them afterwards.
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {users});
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {}, {gui});
        facade->createContext(Text("com.kalvo::World"), Text(), {}, {world});
        facade->createContext(Text("com.kalvo.world::WorldShopFactory"), Text(), {}, {shopFactory});
        facade->createContext(Text("com.kalvo::BubbleManager"), Text(), {}, {bubbles});
        facade->createContext(Text("com.kalvo.bus::World"), Text(), {}, {std::make_shared<BusMediator>()});
        holder->setPercentWidth(100);
        holder->setPercentHeight(100);
        layer->addChild(holder);
    }
    ~RoomEditorTest() override {
        // Runs before the fixture's members are destroyed, so the room context is torn down while
        // the view, holder and neighbours still exist. The check covers a test that never reached
        // createContext().
        if (roomFacade) roomFacade->deleteContext();
    }
    // The item-editing contexts get their editing member as the declaration file gives it.
    void declareEditingContexts() {
        auto& manager = facade->getContextManager();
        // The declaration below carries a script handler, and the host is installed before that
        // declaration is attached.
        installScriptHost(manager);
        DeclarationFile file;
        auto d = std::make_shared<ContextDeclaration>();
        // Ties the declaration to the type name the editor itself uses for its item contexts.
        d->name = Text(World2RoomEditorMediator::EDITOR_TYPE);
        ContextStateRecord state;
        // When an item context in the "initialized" state reports contextComplete, this script
        // adds a FakeObjectEditing to it by class name.
        state.handlers.push_back({Text("contextComplete"), Script::parse("(add \"test::FakeObjectEditing\")")->tree()});
        d->states.push_back({Text("initialized"), std::move(state)});
        file.declarations.push_back(d);
        // Must precede the next line, which writes the file using this same class table.
        registerDeclarationClasses(Runtime::current().classes());
        manager.attachContextDeclarationCache(writeDeclarationFile(file, Runtime::current().classes()));
    }
    void start(std::vector<std::shared_ptr<World2ObjectContainerImpl>> items) {
        room = std::make_shared<World2RoomImpl>();
        room->setW(400);
        room->setH(300);
        room->setDefaultAvatarPosition(point(20, 20));
        room->setBackgrounds(std::make_shared<ArrayCollection>());
        ValueList list;
        for (auto& c : items) list.push_back(valueOf(c));
        room->setObjects(std::make_shared<ArrayCollection>(list));
        // With corners at (0, 0) and (100.5, 80), this area is much smaller than the 400 x 300
        // room, so an item can lie inside the room and still outside the placeable area.
        room->setPlaceableArea(points({{0, 0}, {100.5, 0}, {100.5, 80}, {0, 80}}));
        room->setUserIsOwner(true);
        room->setRoomInfo(std::make_shared<RoomInfo>());
        room->setIsrn(Text(kRoom));
        const std::string name = std::string("com.kalvo.world::Room") + kRoom;
        // The room is filled in completely before this point, because the context receives it as a
        // ready object.
        roomFacade = facade->createContext(Text(name), Text(), {room});
        roomFacade->registerMediator(view);
        view->setContainer(holder);
        ui.runFrames(1);
        // The room's picture: what the view's bounds on screen cover.
        auto floor = std::make_shared<platform::Shape>();
        // Drawn at the room's own 400 x 300 size, so screen bounds and room dimensions agree.
        floor->graphics().beginFill(0x336699);
        floor->graphics().drawRect(0, 0, 400, 300);
        floor->graphics().endFill();
        view->container()->roomBackground()->addChild(floor);
        // The cast gives null both when no mediator has that name and when it is of another type.
        editor = std::dynamic_pointer_cast<World2RoomEditorMediator>(
            roomFacade->retrieveMediator(Text(World2RoomEditorMediator::NAME)));
        // A failure here ends start() but not the test that called it, which carries on with a
        // null editor. ASSERT macros also require a function returning void.
        ASSERT_NE(editor, nullptr);
    }
    // Changes the context's state instead of calling the editor, so the editor's own reaction to
    // the state change is part of what gets tested.
    void edit(bool on) { roomFacade->setCurrentState(Text(on ? "editing" : "")); }
    // For item "A" this is the room context's URI followed by "::A_Editor".
    std::string editingName(const char* uid) const { return roomFacade->getContextUri().str() + "::" + uid + "_Editor"; }
    std::shared_ptr<IContextFacade> editingContext(const char* uid) const {
        // Asks whether the context exists before fetching it, so an item that is not being edited
        // gives null.
        auto c = Contexts::getInstance().hasContext(editingName(uid)) ? Contexts::get(editingName(uid)) : nullptr;
        return c ? c->facade() : nullptr;
    }
    // The uids of the room's placed items and of its pending ones, in list order.
    static std::string uids(const std::shared_ptr<ArrayCollection>& list) {
        std::string out;
        // Two items give "A,B" and an empty list gives an empty string, so one string comparison
        // checks both membership and order.
        for (const auto& v : list->items()) out += (out.empty() ? "" : ",") + v.as<World2ObjectContainer>()->uid().str();
        return out;
    }
    std::string placed() const { return uids(room->objects()); }
    std::string pending() const { return uids(room->pendingObjectCollection()); }
    std::size_t commands() const {
        // Counts entries in the room's pending dictionary; the object behind it has to be a
        // Dictionary for the cast to succeed.
        return std::dynamic_pointer_cast<Dictionary>(room->pendingObjectContainers())->size();
    }
    // Starts a move of c: it leaves the room's list, and goes to (x, y).
    std::shared_ptr<Move> move(const std::shared_ptr<World2ObjectContainer>& c, double x, double y) {
        // The command is created first so that it captures the starting point. For an item at (50,
        // 40) moved to (70, 40), undo() goes back to (50, 40); created after setPosition() it
        // would return to (70, 40).
        auto command = std::make_shared<Move>(c);
        editor->setObjectContainerPending(command);
        c->setPosition(point(x, y));
        return command;
    }
    void pointerOverBin() {
        auto r = editor->trashBin()->getBounds(nullptr);
        // Aims at the centre of the bin: with x = 10 and width = 40 the pointer goes to x = 30.
        ui.moveTo(r.x + r.width / 2, r.y + r.height / 2);
    }
    double binBottom() const { return toNumber(editor->trashBin()->getStyle("bottom")); }

    std::shared_ptr<UserHost> users = std::make_shared<UserHost>();
    // Uses the base fixture's window layer, which already exists because base classes are
    // constructed before these members.
    std::shared_ptr<Gui> gui = std::make_shared<Gui>(layer);
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<ShopFactory> shopFactory = std::make_shared<ShopFactory>();
    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>();
    // Null until start() assigns it, as are editor and roomFacade.
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2RoomMediator> view = std::make_shared<World2RoomMediator>();
    std::shared_ptr<World2RoomEditorMediator> editor;
    std::shared_ptr<Canvas> holder = std::make_shared<Canvas>();
    std::shared_ptr<IContextFacade> roomFacade;
};

TEST_F(RoomEditorTest, Smoke) {
    auto a = item("A", 50, 40);
    start({a});
    edit(true);
    // Entering the editing state must have opened a context for the item that was already placed.
    EXPECT_NE(editingContext("A"), nullptr);
    // Prints the recorded calls for reading; nothing is asserted about them.
    for (const auto& c : calls()) std::cout << c << "\n";
    // The outline of A spans 40 to 60 by 30 to 50, entirely inside the 100.5 x 80 placeable area,
    // and no other item is there to overlap it.
    EXPECT_TRUE(editor->validateContainer(a));
}

}  // namespace
}  // namespace kalvo
