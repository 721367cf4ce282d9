#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "module/builtin/BusMediator.h"
#include "module/world2/hlo/controller/BaseRewardClickMediator.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/hlo/HLOFixture.h"
#include "uikit/view/toolbar/IToolBar.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo::testing {

// The toolbar as reward fly-outs see it: its stage-view item. An object, as calls hand it on.
class ToolbarStandIn : public Object, public IToolBar {
public:
    explicit ToolbarStandIn(std::shared_ptr<ToolbarItem> item) : item(std::move(item)) {}
    // Measured anew on each call, in the coordinates of the space passed in, so the result follows
    // the item when it moves.
    platform::Rectangle getStageViewBounds(const platform::DisplayObject& space) override {
        return item->getBounds(&space);
    }
    std::shared_ptr<ToolbarItem> getStageViewToolbarIcon() override { return item; }
    std::shared_ptr<platform::DisplayObjectContainer> getFullscreenToolbarIcon() override { return nullptr; }
    std::shared_ptr<platform::UIComponent> getPromotionIcon() override { return nullptr; }
    platform::Rectangle getShoppingCartBounds(const platform::DisplayObject&) override { return {}; }
    bool isHighQuality() const override { return true; }
    // Ignored, so the quality still reads as high after a call with false.
    void setIsHighQuality(bool) override {}
    void updateFullscreenAvailable(bool) override {}
    std::shared_ptr<ToolbarItem> item;
};

// The GUI manager's top layer (a sprite over everything on the stage) and its toolbar; every
// object ever given to the top layer is recorded.
class TopLayerGui : public ControllerMediator, public Recording<IGuiManager> {
public:
    TopLayerGui(std::shared_ptr<Sprite> layer, std::shared_ptr<IToolBar> toolbar)
        : layer(std::move(layer)), toolbar(std::move(toolbar)) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The record keeps a view after it leaves the layer, and a view added twice counts twice, so a
    // test can count how often something was shown.
    void addRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override {
        added.push_back(view);
        layer->addChild(view);
    }
    void removeRawDisplayObject(std::shared_ptr<platform::DisplayObject> view) override {
        // A null view, or one whose direct parent is not this layer, is left alone.
        if (view && view->parentRaw() == layer.get()) layer->removeChild(view.get());
    }
    std::shared_ptr<IToolBar> getToolbar() override { return toolbar; }
    std::shared_ptr<Sprite> layer;
    std::shared_ptr<IToolBar> toolbar;
    std::vector<std::shared_ptr<platform::DisplayObject>> added;
};

// A view member named "Mediator": the room's context shows the room view through it, an
// object's context its view.
class ViewMember : public Mediator {
public:
    explicit ViewMember(Value view) : Mediator(std::move(view)) {}
    // The same name serves both contexts without a clash, as each context gets one such member.
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
};

// A room with an id whose real view (600 x 400 at 100, 50 on the stage) holds a functional
// item's 40 x 30 view, its object context beside the room's; the world bus; the GUI manager's
// top layer and a toolbar whose stage-view item stands at (700, 540).
class RewardFlyOutTest : public HLOTest {
protected:
    static constexpr double kRoomX = 100, kRoomY = 50, kRoomW = 600, kRoomH = 400;
    static constexpr double kObjectW = 40, kObjectH = 30;
    static constexpr const char* kRoomContext = "com.kalvo.world.room1-3100";
    // The part after "::" joins the uids set in the constructor, C1 and O1, with an underscore;
    // change them together.
    static constexpr const char* kObjectContext = "com.kalvo.world.room1-3100::C1_O1";

    RewardFlyOutTest() {
        client.context(contexts::WorldBus, bus);
        toolbarItem->move(700, 540);
        layer->addChild(toolbarItem);
        // The top layer sits directly on the stage and is not moved, so positions in it equal
        // stage positions.
        ui.stage().addChild(topLayer);
        gui = std::make_shared<TopLayerGui>(topLayer, std::make_shared<ToolbarStandIn>(toolbarItem));
        client.context(contexts::GuiManager, gui);

        roomView->move(kRoomX, kRoomY);
        roomView->setWidth(kRoomW);
        roomView->setHeight(kRoomH);
        layer->addChild(roomView);
        objectView->setWidth(kObjectW);
        objectView->setHeight(kObjectH);
        objectView->graphics().beginFill(0x808080);
        objectView->graphics().drawRect(0, 0, kObjectW, kObjectH);
        objectView->graphics().endFill();
        // The middle of the object's top is then at x 200 + 20 = 220 and its bottom line at y 150
        // + 30 = 180, in the room view's coordinates.
        placeObject(200, 150);
        roomView->addChild(objectView);

        room->setIsrn(Text("1-3100"));
        roomContext = client.facade().createContext(
            Text(kRoomContext), Text(), {std::dynamic_pointer_cast<IProxy>(room)},
            {std::make_shared<ViewMember>(Value(std::static_pointer_cast<Object>(roomView)))});
        auto info = std::make_shared<InventoryInfoImpl>();
        // The random reward test hands its descriptor to the pool under this same sku.
        info->setSku(Text("lamp-1"));
        container->setInventoryInfo(info);
        container->setUid(Text("C1"));
        container->setParent(room);
        object->setUid(Text("O1"));
        object->setTransients(makeObject());
        // Completes the chain from object to container to room before the object's context is
        // created.
        object->setParent(container);
        objectContext = client.facade().createContext(
            Text(kObjectContext), Text(), {std::dynamic_pointer_cast<IProxy>(object)},
            {std::make_shared<ViewMember>(Value(std::static_pointer_cast<Object>(objectView)))});
        ui.runFrames(2);
    }

    // Coordinates are the room view's own; x 560 puts the object's right side on the room's right
    // edge, 600.
    void placeObject(double x, double y) { objectView->move(x, y); }

    // Frames until fn holds (at most seconds of the clock).
    bool runUntil(const std::function<bool()>& fn, int ms = 3000) {
        // Checks before each 20 ms step, so a condition that already holds costs no time; with 800
        // there are at most 41 steps, 820 ms.
        for (int passed = 0; passed <= ms; passed += 20) {
            if (fn()) return true;
            pass(20);
        }
        // One more look, for a condition that came true in the last step.
        return fn();
    }

    std::shared_ptr<BusMediator> bus = std::make_shared<BusMediator>();
    std::shared_ptr<ToolbarItem> toolbarItem = std::make_shared<ToolbarItem>();
    std::shared_ptr<Sprite> topLayer = std::make_shared<Sprite>();
    // Left empty here because it needs the top layer and the toolbar item; the constructor body
    // fills it.
    std::shared_ptr<TopLayerGui> gui;
    World2RoomContainerPtr roomView = std::make_shared<World2RoomContainer>();
    CanvasPtr objectView = std::make_shared<Canvas>();
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<World2ObjectContainerImpl> container = std::make_shared<World2ObjectContainerImpl>();
    std::shared_ptr<World2PersistableObjectImpl> object = std::make_shared<World2PersistableObjectImpl>();
    std::shared_ptr<IContextFacade> roomContext;
    std::shared_ptr<IContextFacade> objectContext;
};

}  // namespace kalvo::testing
