#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "domain/room/Avatars.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/hlo/HloServices.h"
#include "module/world2/objects/view/World2ObjectContainerContextMenu.h"
#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "platform/media/ImageDecoder.h"
#include "runtime/mvc/IProxy.h"
#include "support/ui/Named.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"

namespace kalvo::app {
namespace {

// The owner enters edit mode from the panel, moves and turns the lamp with the pointer, saves
// (which completes her two furnishing tasks, in order), and a second client entering the room
// finds the lamp where it was left.
TEST_F(OwnRoomEditEndToEndTest, TheOwnerMovesTurnsAndSavesAnItemThatASecondClientThenSees) {
    small.taskService().setTasks(SmallWorld::kUserId, {{.id = 31, .trigger = "triggerFIRSTUserRoomEdit", .order = 1},
                                                       {.id = 30, .trigger = "triggerEditUserroom", .order = 2}});
    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    Pointer pointer{owner};
    const std::string isrn = SmallWorld::kUserRoom;

    // --- the panel's edit button
    const auto edit = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->editButton()); });
    pointer.click(edit.x, edit.y);
    owner.in([&] {
        EXPECT_EQ(roomContext(isrn)->currentState().str(), "editing");
        EXPECT_EQ(panelOf(isrn)->currentState().str(), "editMyRoom");
    });

    // --- the item's menu: 250 ms after the pointer came to rest on the lamp, 11 screen pixels
    // right of and above the pointer
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return editingOf(isrn) != nullptr; }); }));
    const auto at = owner.in([&] { return Pointer::middleOf(*lampView(isrn)); });
    const auto startPlace = owner.in([&] { return screenOf(isrn, kItemX, kItemY); });
    pointer.rest(at.x, at.y, World2ObjectContainerEditingMediator::SHOW_DELAY_MS - 20);
    EXPECT_FALSE(owner.in([&] { return menuShown(isrn); }));
    owner.advance(20);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    owner.in([&] {
        const auto corner = editingOf(isrn)->menu()->localToGlobal({0, 0});
        EXPECT_NEAR(corner.x, at.x + 11, 1e-6);
        EXPECT_NEAR(corner.y, at.y - 11, 1e-6);
    });

    // --- drag and drop, validated every 350 ms: off the placeable area (below its bottom edge at
    // room y 500) the drop leaves the lamp pending and tinted, and the room cannot be saved
    pointer.press(at.x, at.y);
    ASSERT_TRUE(owner.in([&] { return editingOf(isrn)->isDragging(); }));
    const auto off = owner.in([&] { return screenOf(isrn, kItemX + 100, 560); });
    const double offX = at.x + (off.x - startPlace.x), offY = at.y + (off.y - startPlace.y);
    pointer.drag(at.x, at.y, offX, offY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    pointer.release(offX, offY);
    pointer.rest(offX + 300, offY - 300, World2ObjectContainerEditingMediator::HIDE_DELAY_MS + 20);
    owner.in([&] {
        auto stranded = lamp(isrn);
        ASSERT_NE(stranded, nullptr);
        EXPECT_TRUE(stranded->isPending());
        EXPECT_FALSE(roomModel(isrn)->isValid());
        EXPECT_EQ(tintOf(isrn), "225,25,25") << "misplaced, pointer elsewhere";
    });
    auto save =
        owner.in([&] { return Pointer::middleOf(*testing::named<platform::Button>(*panelOf(isrn), "saveButton")); });
    pointer.click(save.x, save.y);
    owner.advance(1000);
    EXPECT_TRUE(small.roomManagementService().userRoomUpdates().empty()) << "a room with a misplaced item is not saved";
    owner.in([&] {
        EXPECT_EQ(roomContext(isrn)->currentState().str(), "editing");
        roomModel(isrn)->closeRoomNotValid();
    });

    // Picked up again and dropped on the placeable area: back first in the room's list.
    pointer.rest(offX, offY, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    pointer.press(offX, offY);
    ASSERT_TRUE(owner.in([&] { return editingOf(isrn)->isDragging(); }));
    const auto on = owner.in([&] { return screenOf(isrn, kItemX + 100, 340); });
    const double dropX = at.x + (on.x - startPlace.x), dropY = at.y + (on.y - startPlace.y);
    pointer.drag(offX, offY, dropX, dropY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    pointer.release(dropX, dropY);
    owner.advance(20);
    owner.in([&] {
        auto room = roomModel(isrn);
        auto placed = lamp(isrn);
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(placed->isPending());
        EXPECT_EQ(room->objects()->getItemAt(0).asPtr<Object>(), placed.get()) << "a valid drop puts it first";
        EXPECT_NEAR(placed->position()->x(), kItemX + 100, 1);
        EXPECT_NEAR(placed->position()->y(), 340, 1);
        EXPECT_TRUE(room->isValid());
    });
    pointer.rest(dropX + 300, dropY - 200, World2ObjectContainerEditingMediator::HIDE_DELAY_MS + 20);
    EXPECT_EQ(owner.in([&] { return tintOf(isrn); }), "0,0,0") << "well placed, pointer elsewhere";

    // --- turning right: from "N" the lamp offers "E", keeping its uid
    pointer.rest(dropX, dropY, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    const auto right = owner.in([&] {
        return editingOf(isrn)->menu()->entry(World2ObjectContainerContextMenu::ROTATE_RIGHT)->localToGlobal({5, 5});
    });
    pointer.click(right.x, right.y);
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] {
            auto turned = lamp(isrn);
            return turned && turned->attitude().view() == "E" && !turned->isPending();
        });
    }));
    owner.in([&] {
        auto turned = lamp(isrn);
        EXPECT_EQ(turned->uid().str(), "L1");
        EXPECT_NEAR(turned->position()->x(), kItemX + 100, 1);
    });

    // --- saving: the room with the lamp's new place and facing, and its two pictures
    save = owner.in([&] { return Pointer::middleOf(*testing::named<platform::Button>(*panelOf(isrn), "saveButton")); });
    pointer.click(save.x, save.y);
    auto& rooms = small.roomManagementService();
    ASSERT_TRUE(owner.settle([&] { return rooms.userRoomUpdates().size() == 1; }));
    const auto update = rooms.userRoomUpdates()[0];
    EXPECT_EQ(update.isrn, isrn);
    EXPECT_TRUE(update.hasRoomTemplate);
    EXPECT_EQ(update.templateLineItems, (std::vector<int32_t>{77}));
    ASSERT_TRUE(owner.settle([&] { return small.taskService().completions(SmallWorld::kUserId).size() == 2; }));
    // The two triggers' calls are separate requests: the world may take them in either order.
    auto completed = small.taskService().completions(SmallWorld::kUserId);
    std::sort(completed.begin(), completed.end());
    EXPECT_EQ(completed, (std::vector<int32_t>{30, 31})) << "the room edit and the first room edit";
    struct Picture {
        const char* name;
        int width, height;
    } pictures[] = {{"thumb.jpg", 278, 180}, {"preview.jpg", 800, 600}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        auto found = std::find_if(update.resources.begin(), update.resources.end(),
                                  [&](const auto& r) { return r.name.ends_with(p.name); });
        ASSERT_NE(found, update.resources.end());
        auto picture = ImageDecoder::decode(found->data);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), p.width);
        EXPECT_EQ(picture->height(), p.height);
    }

    // --- a second client entering the room finds the lamp turned and moved
    WorldClient visitor(small, "visitor");
    enterOwnRoom(visitor);
    visitor.in([&] {
        auto seen = lamp(isrn);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->attitude().str(), "E");
        EXPECT_NEAR(seen->position()->x(), kItemX + 100, 1);
        EXPECT_NEAR(seen->position()->y(), 340, 1);
    });
}

// A visitor stands where the owner drops the lamp: the owner's client asks the visitor's client to
// step aside, which walks the visitor's avatar to free ground beside the lamp; the owner's client
// sees that walk, as every other client does.
TEST_F(OwnRoomEditEndToEndTest, AnItemDroppedWhereAVisitorStandsMakesTheVisitorStepAside) {
    constexpr const char* kVisitorToken = "visitor-sign-on-token";
    constexpr double kSpotX = 700, kSpotY = 300;
    // Bobba with a look of her own: an avatar walks once its look is there.
    small.addUser(SmallWorld::kBobbaId, "Bobba");
    small.signOnService().setReply(
        kVisitorToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    const std::string isrn = SmallWorld::kUserRoom;
    const std::string visitorKey = "Avatar" + std::to_string(SmallWorld::kBobbaId);
    auto visitorIn = [&](WorldClient& client) {
        return client.in([&]() -> std::shared_ptr<World2AvatarImpl> {
            auto room = roomModel(isrn);
            return room && room->avatarsById() ? room->avatarsById()->get(visitorKey).as<World2AvatarImpl>() : nullptr;
        });
    };
    // Where the avatar stands once its current action is done.
    auto target = [](const std::shared_ptr<World2AvatarImpl>& avatar) -> std::optional<platform::Point> {
        const auto* at = avatar ? dynamic_cast<const IAvatarPositionAction*>(avatar->currentAction().get()) : nullptr;
        if (!at || !at->position()) return std::nullopt;
        return platform::Point{at->position()->x(), at->position()->y()};
    };
    auto where = [&](WorldClient& client) {
        return client.in([&] {
            auto avatar = visitorIn(client);
            auto spot = target(avatar);
            const auto* action = avatar ? avatar->currentAction().get() : nullptr;
            return (action && action->type() ? action->type()->val().str() : std::string("-")) + " " +
                   (spot ? std::to_string(spot->x) + "," + std::to_string(spot->y) : std::string("nowhere"));
        });
    };
    auto standsAt = [&](WorldClient& client, double x, double y) {
        auto spot = target(visitorIn(client));
        return spot && std::abs(spot->x - x) < 1 && std::abs(spot->y - y) < 1;
    };

    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    WorldClient visitor(small, "visitor", kVisitorToken);
    ASSERT_TRUE(
        visitor.settle([&] { return visitor.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }); }));
    ASSERT_TRUE(visitor.settle([&] { return visitor.roomStatus() == "roomEntered"; })) << visitor.roomStatus();
    visitor.in([&] {
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(isrn), true);
    });
    ASSERT_TRUE(visitor.settle([&] {
        auto own = visitorIn(visitor);
        return visitor.roomStatus() == "roomEntered" && own &&
               visitor.in([&] { return std::dynamic_pointer_cast<IProxy>(own)->facade() != nullptr; });
    })) << visitor.roomStatus();
    // Once in, the visitor walks to the spot; the owner's client follows the walk.
    ASSERT_TRUE(visitor.settle(
        [&] {
            owner.advance(20);
            return visitor.in([&] { return walkedIn(visitorIn(visitor)); });
        },
        30000))
        << where(visitor);
    ASSERT_TRUE(owner.settle([&] { return visitorIn(owner) != nullptr; }));
    visitor.in([&] {
        auto spot = std::make_shared<P2D>();
        spot->setX(kSpotX);
        spot->setY(kSpotY);
        std::dynamic_pointer_cast<IProxy>(visitorIn(visitor))
            ->facade()
            ->callProxy()
            ->as<IOwnAvatarController>()
            .makeAvatarMove(spot);
    });
    ASSERT_TRUE(owner.settle(
        [&] {
            visitor.advance(20);
            return standsAt(visitor, kSpotX, kSpotY) && standsAt(owner, kSpotX, kSpotY);
        },
        60000))
        << where(visitor) << " / " << where(owner);

    // The owner drags the lamp onto the visitor's spot.
    Pointer pointer{owner};
    const auto edit = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->editButton()); });
    pointer.click(edit.x, edit.y);
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return editingOf(isrn) != nullptr; }); }));
    const auto at = owner.in([&] { return Pointer::middleOf(*lampView(isrn)); });
    const auto from = owner.in([&] { return screenOf(isrn, kItemX, kItemY); });
    const auto to = owner.in([&] { return screenOf(isrn, kSpotX, kSpotY); });
    pointer.rest(at.x, at.y, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    pointer.press(at.x, at.y);
    ASSERT_TRUE(owner.in([&] { return editingOf(isrn)->isDragging(); }));
    const double dropX = at.x + (to.x - from.x), dropY = at.y + (to.y - from.y);
    pointer.drag(at.x, at.y, dropX, dropY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    pointer.release(dropX, dropY);
    owner.advance(20);
    // The lamp's footprint, in room coordinates.
    double left = 0, top = 0, right = 0, bottom = 0;
    owner.in([&] {
        auto placed = lamp(isrn);
        ASSERT_TRUE(placed && !placed->isPending());
        ASSERT_NEAR(placed->position()->x(), kSpotX, 1);
        ASSERT_NEAR(placed->position()->y(), kSpotY, 1);
        const auto footprint = World2ClickValidator::absoluteFootprint(*placed);
        ASSERT_GE(footprint.size(), 3u);
        left = right = footprint[0].x;
        top = bottom = footprint[0].y;
        for (const auto& p : footprint) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    });
    ASSERT_TRUE(left < kSpotX && kSpotX < right && top < kSpotY && kSpotY < bottom);

    // The visitor's own client walks its avatar off the lamp, and the owner's client sees it there.
    ASSERT_TRUE(visitor.settle(
        [&] {
            owner.advance(20);
            return !standsAt(visitor, kSpotX, kSpotY);
        },
        60000));
    const auto aside = target(visitorIn(visitor));
    ASSERT_TRUE(aside);
    EXPECT_FALSE(left <= aside->x && aside->x <= right && top <= aside->y && aside->y <= bottom)
        << aside->x << "," << aside->y << " is on the lamp";
    EXPECT_LT(std::hypot(aside->x - kSpotX, aside->y - kSpotY), 60) << "the nearest free ground";
    ASSERT_TRUE(owner.settle(
        [&] {
            visitor.advance(20);
            return standsAt(owner, aside->x, aside->y);
        },
        60000));
}

// The owner deletes one lamp with its menu and drops the other on the trash bin, then saves and
// confirms the trash: both owned items are handed back to the owner's items ("room") under the
// room's edit tag, the trashed one is deleted from there, and the saved room holds neither.
TEST_F(OwnRoomEditEndToEndTest, ADeletedAndATrashedItemGoBackToTheOwnersItemsAndLeaveTheSavedRoom) {
    constexpr double kSecondX = 700;
    small.plantUserRoom(
        {RoomBuilder::containerCfg("L1", "N", RoomBuilder::inventoryInfo("LAMP", kProduct, 77), kItemX, kItemY),
         RoomBuilder::containerCfg("L2", "N", RoomBuilder::inventoryInfo("LAMP", kProduct, 78), kSecondX, kItemY)},
        RoomBuilder::list(RoomBuilder::rectangle(100, 100, 1000, 400)));
    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    Pointer pointer{owner};
    const std::string isrn = SmallWorld::kUserRoom;
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return lampView(isrn, "L2") != nullptr; }); }));
    const auto edit = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->editButton()); });
    pointer.click(edit.x, edit.y);
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] { return editingOf(isrn, "L1") != nullptr && editingOf(isrn, "L2") != nullptr; });
    }));

    // --- the first lamp's menu: delete
    const auto first = owner.in([&] { return Pointer::middleOf(*lampView(isrn, "L1")); });
    pointer.rest(first.x, first.y, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn, "L1"); }));
    const auto remove = owner.in([&] {
        return editingOf(isrn, "L1")
            ->menu()
            ->entry(World2ObjectContainerContextMenu::DELETE_OBJECT)
            ->localToGlobal({5, 5});
    });
    pointer.click(remove.x, remove.y);
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return lamp(isrn, "L1") == nullptr; }); }));

    // --- the second lamp dragged onto the bin
    pointer.rest(first.x + 300, first.y - 200, World2ObjectContainerEditingMediator::HIDE_DELAY_MS + 20);
    ASSERT_NO_FATAL_FAILURE(dropOnBin(owner, pointer, isrn, "L2"));
    auto editor = owner.in([&] { return editorOf(isrn); });

    // --- saving asks to confirm the trash; the owner confirms
    const auto save =
        owner.in([&] { return Pointer::middleOf(*testing::named<platform::Button>(*panelOf(isrn), "saveButton")); });
    pointer.click(save.x, save.y);
    // Once the window shows the trashed lamp's tile and stands still on the screen.
    std::shared_ptr<platform::Button> confirmButton;
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] {
            auto window = editor->trashWindow();
            const auto found = window ? testing::allNamed<platform::Button>(*window, "confirmButton")
                                      : std::vector<std::shared_ptr<platform::Button>>{};
            confirmButton = found.size() == 1 && found[0]->stage() && found[0]->width() > 0 ? found[0] : nullptr;
            return confirmButton && window->tiles().size() == 1;
        });
    })) << "no trash window";
    ASSERT_TRUE(owner.settleStill([&] { return Pointer::middleOf(*confirmButton); }));
    const auto confirm = owner.in([&] { return Pointer::middleOf(*confirmButton); });
    pointer.click(confirm.x, confirm.y);
    auto& rooms = small.roomManagementService();
    ASSERT_TRUE(owner.settle([&] { return rooms.userRoomUpdates().size() == 1; })) << "the room was not saved";
    EXPECT_TRUE(rooms.userRoomUpdates()[0].templateLineItems.empty()) << "the saved room still holds a lamp";

    const std::string roomTag = "R" + isrn;
    for (const int32_t item : {77, 78}) {
        SCOPED_TRACE(item);
        const auto tags = small.shopService().editTags();
        EXPECT_NE(std::find(tags.begin(), tags.end(), testing::ShopService::EditTag{roomTag, item, "room"}), tags.end())
            << "not handed back to the owner's items";
    }
    ASSERT_TRUE(owner.settle([&] { return !small.shopService().deleteRequests().empty(); }));
    const auto deleted = small.shopService().deleteRequests().front();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].tag, "room");
    EXPECT_EQ(deleted[0].id, 78);
}

// The lamp is a functional item: dropped on the bin and the room saved, the trash window shows
// its tile, and the pointer resting on the tile shows the item's bubble after 300 ms, worded for
// others; it goes when the pointer leaves.
TEST_F(OwnRoomEditEndToEndTest, PointingAtATrashedFunctionalItemsTileShowsItsBubble) {
    auto& items = small.functionalItemShop();
    items.setDescriptor("LAMP", {{"water", 2}}, {{"server.inputs", "8"}});
    items.addProduct({.sku = "LAMP", .tags = {"type:hlo"}});
    items.addProduct({.sku = "water", .tags = {"type:fi"}});
    small.shopService().addProduct({.id = 91, .sku = "LAMP", .tags = {"type:hlo"}});
    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    Pointer pointer{owner};
    const std::string isrn = SmallWorld::kUserRoom;
    int ready = 0;
    owner.in([&] {
        for (const auto name : {contexts::HLOUtil, contexts::HLONeedsPool, contexts::HLOFIProductCache,
                                contexts::FunctionalItemInventory})
            hlo::onContext(name, [&](const std::shared_ptr<CallProxy>&) { ++ready; });
    });
    ASSERT_TRUE(owner.settle([&] { return ready == 4; })) << "the functional items' contexts never loaded";
    // The item stands in the room: its descriptor comes with the room's functional items.
    owner.in([&] {
        auto skus = std::make_shared<Array>();
        skus->push(Value(Text("LAMP")));
        Contexts::available(contexts::HLONeedsPool)->as<IHLONeedsPool>().loadHLObjectDescriptors(skus, Text(isrn));
    });
    ASSERT_TRUE(owner.settle([&] { return items.descriptorRequests().size() == 1; }));

    const auto edit = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->editButton()); });
    pointer.click(edit.x, edit.y);
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return editingOf(isrn) != nullptr; }); }));
    ASSERT_NO_FATAL_FAILURE(dropOnBin(owner, pointer, isrn, "L1"));
    const auto save =
        owner.in([&] { return Pointer::middleOf(*testing::named<platform::Button>(*panelOf(isrn), "saveButton")); });
    pointer.click(save.x, save.y);
    auto editor = owner.in([&] { return editorOf(isrn); });
    std::shared_ptr<ProductItemRenderer> tile;
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] {
            auto window = editor->trashWindow();
            // The tile names itself after its product.
            const auto tiles = window ? testing::allNamed<ProductItemRenderer>(*window, "product_LAMP")
                                      : std::vector<std::shared_ptr<ProductItemRenderer>>{};
            tile = tiles.size() == 1 && tiles[0]->stage() && tiles[0]->width() > 0 ? tiles[0] : nullptr;
            return tile != nullptr;
        });
    })) << "the trash window never showed the lamp's tile";

    ASSERT_TRUE(owner.settleStill([&] { return Pointer::middleOf(*tile); })) << "the window kept moving";
    const auto at = owner.in([&] { return Pointer::middleOf(*tile); });
    pointer.rest(at.x, at.y, World2RoomEditorMediator::TRASH_TILE_BUBBLE_DELAY_MS - 50);
    auto bubbles = owner.in([&] { return roomModel(isrn)->hloBubbleManager(); });
    ASSERT_TRUE(bubbles);
    EXPECT_FALSE(owner.in([&] { return bubbles->currentMediator(); })) << "before the delay";
    std::shared_ptr<HLOEnableBubbleMediator> shown;
    ASSERT_TRUE(owner.settle([&] {
        shown =
            owner.in([&] { return std::dynamic_pointer_cast<HLOEnableBubbleMediator>(bubbles->currentMediator()); });
        return shown != nullptr;
    })) << "no bubble at the tile";
    owner.in([&] {
        ASSERT_TRUE(shown->content());
        EXPECT_EQ(shown->content()->sku(), Text("LAMP"));
        EXPECT_TRUE(shown->content()->stage()) << "the bubble is not on screen";
        EXPECT_TRUE(shown->isOthers());
    });
    pointer.rest(at.x, at.y - 300, 20);
    EXPECT_FALSE(owner.in([&] { return bubbles->currentMediator(); })) << "the bubble stayed";
}

}  // namespace
}  // namespace kalvo::app
