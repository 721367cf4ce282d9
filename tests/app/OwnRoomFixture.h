/*
 * Gives end-to-end tests a room that holds one lamp, together with the lookups and pointer
 * gestures needed to edit it. The free functions lead from a room's isrn to its context, model and
 * panel, and give null while a step is not there yet, so a test can poll them with settle. The
 * fixture plants the room in its constructor; a test then starts a client, calls enterOwnRoom, and
 * uses the static helpers to find the lamp, its view, its editing mediator and its menu. Client
 * objects are looked into inside client.in, while pointer and settle calls are made outside it.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/controller/World2ObjectContainerEditingMediator.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/controller/World2UserRoomPanelMediator.h"
#include "module/world2/room/editor/RoomItemTrash.h"
#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "module/world2/room/view/World2UserRoomPanel.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "platform/media/ImageDecoder.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/Pointer.h"
#include "support/client/WorldClient.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/PlantedProduct.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::app {

using testing::RoomBuilder;
using testing::SmallWorld;

inline constexpr const char* kProduct = testing::FurnitureProducts::kLamp;
// Room coordinates, inside the placeable area planted below, so the item starts well placed. A
// test that moves it to y 560 leaves that area, which ends at y 500.
inline constexpr double kItemX = 400, kItemY = 300;

// Null as long as there is no context under the room prefix followed by the isrn, for instance
// before the client has gone there.
inline std::shared_ptr<IContextFacade> roomContext(const std::string& isrn) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
    return room ? room->facade() : nullptr;
}

// Null without a room context, and also when the proxy called "Model" is of another type, because
// the cast then yields null.
inline std::shared_ptr<World2RoomImpl> roomModel(const std::string& isrn) {
    auto facade = roomContext(isrn);
    return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
}

inline std::shared_ptr<World2UserRoomPanel> panelOf(const std::string& isrn) {
    auto facade = roomContext(isrn);
    auto mediator = facade ? std::dynamic_pointer_cast<World2UserRoomPanelMediator>(
                                 facade->retrieveMediator(Text(World2UserRoomPanelMediator::NAME)))
                           : nullptr;
    return mediator ? mediator->editorViewComponent() : nullptr;
}

// The own room, 1400 x 600 in two tiles with a placeable area of (100, 100) to (1100, 500),
// holding the one item container.
inline void plantOwnRoomHolding(testing::TestWorld&, SmallWorld& small, Value container) {
    // The rectangle takes a corner and a size: 100 + 1000 and 100 + 400 give the far corner (1100,
    // 500).
    small.plantUserRoom({std::move(container)}, RoomBuilder::list(RoomBuilder::rectangle(100, 100, 1000, 400)));
}

// The own room holds one lamp, facing "N", in a placeable area around the middle of the room. The
// lamp's facings "N", "E" and "W" each show one 60 x 40 picture standing on the item's place.
inline void plantOwnRoom(testing::TestWorld& world, SmallWorld& small) {
    // The container below names its product by kProduct, so the repository has to hold that
    // product for the room to show it.
    testing::FurnitureProducts::plantLamp(small.repositoryService(), world.classes());
    plantOwnRoomHolding(
        world, small,
        RoomBuilder::containerCfg("L1", "N", RoomBuilder::inventoryInfo("LAMP", kProduct, 77), kItemX, kItemY));
}

// Tests create their WorldClient in the test body, so the planted room is complete before a client
// first asks for it.
class OwnRoomEditEndToEndTest : public ::testing::Test {
protected:
    OwnRoomEditEndToEndTest() {
        plantOwnRoom(world, small);
        small.roomManagementService().keepSavedRooms(small.repositoryService());
    }
    // Enters the own room and waits until its panel and its lamp are shown.
    void enterOwnRoom(WorldClient& client) {
        // The start room first: a room change is refused while another runs.
        ASSERT_TRUE(
            client.settle([&] { return client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }); }));
        // A room model alone does not show that the entry is finished, so the status is awaited as
        // well.
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        // Waiting for lampView and not just for the model means the lamp has a visible extent, so
        // a test can take its middle as a pointer target straight away.
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto panel = panelOf(SmallWorld::kUserRoom);
                return panel && panel->stage() && lampView(SmallWorld::kUserRoom) != nullptr;
            });
        })) << client.roomStatus()
            << client.in([&] {
                   // Evaluated only when the wait failed, to tell how far the entry got. For
                   // example " room panel off stage lamp 0" means that the context, the panel and
                   // the container exist, but the panel is not on the stage and the container has
                   // no objects.
                   auto panel = panelOf(SmallWorld::kUserRoom);
                   auto c = lamp(SmallWorld::kUserRoom);
                   return std::string(roomContext(SmallWorld::kUserRoom) ? " room" : " no room") +
                          (panel ? (panel->stage() ? " panel on stage" : " panel off stage") : " no panel") +
                          (c ? " lamp " + std::to_string(c->objects() ? c->objects()->length() : 0) : " no lamp");
               });
    }
    // Looks through both lists, so an item being dragged is still found and null means it is in
    // neither. A missing list counts as empty.
    static std::shared_ptr<World2ObjectContainer> lamp(const std::string& isrn, std::string_view uid = "L1") {
        auto room = roomModel(isrn);
        if (!room) return nullptr;
        // Placed, or pending while it is moved.
        for (const auto& list : {room->objects(), room->pendingObjectCollection()})
            for (const Value& item : list ? list->items() : ValueList())
                if (auto c = item.as<World2ObjectContainer>(); c && c->uid().view() == uid) return c;
        return nullptr;
    }
    // Gives the view of the container's first object, and only once it can be seen. Callers that
    // dereference the result need the room entered first.
    static std::shared_ptr<World2ObjectSprite> lampView(const std::string& isrn, std::string_view uid = "L1") {
        auto c = lamp(isrn, uid);
        if (!c || !c->objects() || c->objects()->length() == 0) return nullptr;
        auto object = c->objects()->getItemAt(0).as<World2Object>();
        if (!object) return nullptr;
        // The context's name is the room's URI, "::", the container's uid, "_" and the object's
        // uid. The room context is used unchecked because lamp() could not have found the item
        // without it.
        auto context = Contexts::available(roomContext(isrn)->getContextUri().str() + "::" + std::string(uid) + "_" +
                                           object->uid().str());
        auto mediator =
            context
                ? std::dynamic_pointer_cast<World2ObjectMediator>(context->facade()->retrieveMediator(Text("Mediator")))
                : nullptr;
        auto view = mediator ? mediator->view() : nullptr;
        // A view on the stage with bounds 0 wide counts as not shown, as the pointer would have
        // nothing to hit.
        return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
    }

    // Where a room point is on the stage.
    static platform::Point screenOf(const std::string& isrn, double x, double y) {
        // Needs an entered room, since the mediator is used unchecked. Converting through the
        // content layer takes in its offset and scale, so a drag distance is best taken as the
        // difference between two converted points.
        auto view =
            std::dynamic_pointer_cast<World2RoomMediator>(roomContext(isrn)->retrieveMediator(Text("Mediator")));
        return view->container()->layer(World2RoomContainer::ROOM_CONTENT)->localToGlobal({x, y});
    }
    // Null while the item has no "_Editor" context, for instance "::L1_Editor" after the room's
    // URI. Tests wait for it after clicking the edit button.
    static std::shared_ptr<World2ObjectContainerEditingMediator> editingOf(const std::string& isrn,
                                                                           std::string_view uid = "L1") {
        auto context =
            Contexts::available(roomContext(isrn)->getContextUri().str() + "::" + std::string(uid) + "_Editor");
        return context ? std::dynamic_pointer_cast<World2ObjectContainerEditingMediator>(
                             context->facade()->retrieveMediator(Text(World2ObjectContainerEditingMediator::NAME)))
                       : nullptr;
    }
    // Needs the room's context to exist; only the mediator itself may be missing, which gives
    // null.
    static std::shared_ptr<World2RoomEditorMediator> editorOf(const std::string& isrn) {
        return std::dynamic_pointer_cast<World2RoomEditorMediator>(
            roomContext(isrn)->retrieveMediator(Text(World2RoomEditorMediator::NAME)));
    }
    // In edit mode: picks the item up with the pointer, drags it onto the trash bin and lets go.
    static void dropOnBin(WorldClient& client, Pointer& pointer, const std::string& isrn, std::string_view uid) {
        // Taken before the drag, while the lamp is in its place; the press must land on the same
        // point where the pointer rested.
        const auto at = client.in([&] { return Pointer::middleOf(*lampView(isrn, uid)); });
        pointer.rest(at.x, at.y, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
        ASSERT_TRUE(client.in([&] { return menuShown(isrn, uid); }));
        auto editor = client.in([&] { return editorOf(isrn); });
        // The bin's middle is a usable target only once the bin is on the stage.
        ASSERT_TRUE(editor && client.in([&] { return editor->trashBin() && editor->trashBin()->stage(); }));
        const auto bin = client.in([&] { return Pointer::middleOf(*editor->trashBin()); });
        pointer.press(at.x, at.y);
        ASSERT_TRUE(client.in([&] { return editingOf(isrn, uid)->isDragging(); }));
        pointer.drag(at.x, at.y, bin.x, bin.y);
        // Lets one validation interval pass with the item over the bin before the button is
        // released.
        client.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
        pointer.release(bin.x, bin.y);
        // An item that is merely lifted is still in the pending list, so this wait ends only when
        // it has left the room altogether.
        ASSERT_TRUE(client.settle([&] { return client.in([&] { return lamp(isrn, uid) == nullptr; }); }))
            << "the bin did not take the item";
    }
    // A menu that exists but is off the stage counts as hidden.
    static bool menuShown(const std::string& isrn, std::string_view uid = "L1") {
        auto m = editingOf(isrn, uid);
        return m && m->menu() && m->menu()->stage();
    }
    // The colour offsets as whole numbers, red, green, blue, as in "200,1,1" for a misplaced item.
    // Needs a visible lamp.
    static std::string tintOf(const std::string& isrn) {
        const auto& t = lampView(isrn)->colorTransform();
        return std::to_string(int(t.redOffset)) + "," + std::to_string(int(t.greenOffset)) + "," +
               std::to_string(int(t.blueOffset));
    }

    // Declared before small, which is built from it and, as members are destroyed in reverse
    // order, goes first.
    testing::TestWorld world;
    SmallWorld small{world};
};

}  // namespace kalvo::app
