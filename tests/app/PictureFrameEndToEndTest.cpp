#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "OwnRoomFixture.h"
#include "core/or/ResourceRefImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/view/UserImagePanel.h"
#include "support/PictureBytes.h"
#include "support/render/RenderSupport.h"
#include "support/world/UserPictures.h"

namespace kalvo::app {
namespace {

using testing::UserPictures;

constexpr const char* kFrameProduct = "object:/Products/Frame";
constexpr int32_t kFrameItem = 77;
constexpr uint32_t kPictureColor = 0x2255DD;
// Away from where the own avatar stands and walks in, so the avatar never hides the picture.
constexpr double kFrameX = 600, kFrameY = 300;

// The user's own room holds one picture frame, whose image part carries the owner's stored
// picture: 60 x 40 pixels standing on the item's place.
void plantFrameRoom(testing::TestWorld& world, SmallWorld& small) {
    auto& repository = small.repositoryService();
    const std::string picture = UserPictures::put(repository, SmallWorld::kUserId, kFrameItem, 60, 40, kPictureColor);
    testing::PlantedProduct frame;
    frame.uri = kFrameProduct;
    Value part = testing::typedObject("com.kalvo.domain.World2ConstraintPart",
                                      {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                                       {"offset", RoomBuilder::point(-30, -40)}});
    Value object = testing::typedObject(
        "com.kalvo.domain.World2UserImageObject",
        {{"uid", Value(Text("P"))},
         {"type", Value(Text("UserImageObject"))},
         {"position", RoomBuilder::point(0, 0)},
         {"children", RoomBuilder::list({part})},
         {"frontier", RoomBuilder::list({RoomBuilder::point(-30, 0), RoomBuilder::point(30, 0)})}});
    frame.facings.push_back({"N", {object}, 0, 0});
    testing::plantProduct(repository, world.classes(), frame);

    plantOwnRoomHolding(
        world, small,
        RoomBuilder::containerCfg("F1", "N", RoomBuilder::inventoryInfo("FRAME", kFrameProduct, kFrameItem), kFrameX,
                                  kFrameY));
}

std::shared_ptr<World2UserImageObjectMediator> frameView() {
    auto facade = roomContext(SmallWorld::kUserRoom);
    if (!facade) return nullptr;
    auto context = Contexts::available(facade->getContextUri().str() + "::F1_P");
    auto mediator = context ? std::dynamic_pointer_cast<World2UserImageObjectMediator>(
                                  context->facade()->retrieveMediator(Text("Mediator")))
                            : nullptr;
    auto view = mediator ? mediator->view() : nullptr;
    return view && view->stage() && view->getBounds(view->stage()).width > 0 ? mediator : nullptr;
}

// Where a room point is on the stage.
platform::Point screenOf(double x, double y) {
    auto view = std::dynamic_pointer_cast<World2RoomMediator>(
        roomContext(SmallWorld::kUserRoom)->retrieveMediator(Text("Mediator")));
    return view->container()->layer(World2RoomContainer::ROOM_CONTENT)->localToGlobal({x, y});
}

std::shared_ptr<platform::BitmapData> screenshot(WorldClient& client) {
    return platform::testing::drawStage(*client.stage());
}

uint32_t stagePixel(WorldClient& client, platform::Point at) {
    return screenshot(client)->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
}

// Enters the own room from the start room and waits until the frame is on screen.
void enterFrameRoom(WorldClient& client) {
    ASSERT_TRUE(client.settle([&] { return client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }); }));
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.in([&] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return frameView() != nullptr; }); })) << client.roomStatus();
    ASSERT_TRUE(client.settleStill([] { return screenOf(kFrameX, kFrameY); })) << "the room never stood still";
}

// The picture window of the frame once it shows a picture, else null.
std::shared_ptr<UserImagePanel> shownPanel(WorldClient& client) {
    return client.in([]() -> std::shared_ptr<UserImagePanel> {
        auto view = frameView();
        auto panel = view ? view->panel() : nullptr;
        return panel && panel->stage() && panel->userImage() ? panel : nullptr;
    });
}

// The owner enters the own room: the frame shows the stored picture; a click on it opens the
// picture window with the picture.
TEST(PictureFrameEndToEndTest, AFrameShowsTheStoredPictureAndAClickOpensItsWindow) {
    testing::TestWorld world;
    SmallWorld small{world};
    plantFrameRoom(world, small);
    WorldClient owner(small, "owner");
    enterFrameRoom(owner);

    // The picture on the frame's place, as the screen shows it.
    // Looked up each time: the camera follows the own avatar while it beams and walks in.
    const auto middle = [] { return screenOf(kFrameX, kFrameY - 20); };
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return stagePixel(owner, middle()) == kPictureColor; }); }))
        << std::hex << owner.in([&] { return stagePixel(owner, middle()); });

    Pointer pointer{owner};
    {
        const auto at = owner.in(middle);
        pointer.click(at.x, at.y);
    }
    std::shared_ptr<UserImagePanel> panel;
    ASSERT_TRUE(owner.settle([&] { return (panel = shownPanel(owner)) != nullptr; }))
        << "the picture window never opened";
    owner.advance(500);
    owner.in([&] {
        auto picture = panel->userImage();
        EXPECT_DOUBLE_EQ(picture->width(), 60);
        EXPECT_DOUBLE_EQ(picture->height(), 40);
        const auto inside = picture->localToGlobal({30, 20});
        EXPECT_EQ(stagePixel(owner, inside), kPictureColor);
    });

    // The window's close button takes it away.
    owner.in([&] { panel->close(); });
    owner.advance(1000);
    EXPECT_FALSE(owner.in([&] { return panel->stage() != nullptr; }));
}

// The owner puts a new picture into the frame, as the picture editor does: it shows at once but
// opens nothing before the save; the save uploads it under the frame's name, and a client
// entering afterwards is served the new picture, in the frame and in its window.
TEST(PictureFrameEndToEndTest, ANewPictureIsUploadedAtTheSaveAndServedAfterwards) {
    testing::TestWorld world;
    SmallWorld small{world};
    plantFrameRoom(world, small);
    small.roomManagementService().keepSavedRooms(small.repositoryService());
    constexpr uint32_t kNewColor = 0xDD3311;
    const std::string uri = UserPictures::uriOf(SmallWorld::kUserId, kFrameItem);
    {
        WorldClient owner(small, "owner");
        enterFrameRoom(owner);
        // Looked up each time: the camera follows the own avatar while it beams and walks in.
        const auto middle = [] { return screenOf(kFrameX, kFrameY - 20); };
        ASSERT_TRUE(
            owner.settle([&] { return owner.in([&] { return stagePixel(owner, middle()) == kPictureColor; }); }));
        owner.in([&] {
            auto frame = std::dynamic_pointer_cast<World2UserImageObjectImpl>(frameView()->object());
            ASSERT_TRUE(frame);
            auto chosen = std::make_shared<ResourceRefImpl>(Text(ResourceRefImpl::CREATIONURI));
            auto bytes = std::make_shared<ByteArray>();
            for (uint8_t b : testing::makePng(60, 40, std::vector<uint32_t>(60 * 40, 0xFF000000u | kNewColor)))
                bytes->writeByte(b);
            chosen->setAttachmentData(bytes);
            frame->showUserImage(chosen);
            frame->markUserImageUpdated();
        });
        ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return stagePixel(owner, middle()) == kNewColor; }); }))
            << "the chosen picture is not shown: " << std::hex << owner.in([&] { return stagePixel(owner, middle()); });
        Pointer pointer{owner};
        {
            const auto at = owner.in(middle);
            pointer.click(at.x, at.y);
        }
        owner.advance(1000);
        EXPECT_FALSE(shownPanel(owner)) << "a picture not yet saved opened a window";

        owner.in([] { roomModel(SmallWorld::kUserRoom)->commitChanges(); });
        ASSERT_TRUE(owner.settle([&] { return !small.roomManagementService().userRoomUpdates().empty(); }));
        const auto update = small.roomManagementService().userRoomUpdates().front();
        const auto upload = std::find_if(update.resources.begin(), update.resources.end(),
                                         [](const auto& r) { return r.name == "userimage.png"; });
        ASSERT_NE(upload, update.resources.end());
        EXPECT_EQ(upload->uri, uri);
        EXPECT_TRUE(upload->allowUpdate);
        EXPECT_FALSE(upload->managed);
        ASSERT_TRUE(owner.settle([&] { return owner.roomStatus() != "saving"; })) << owner.roomStatus();
    }

    WorldClient later(small, "later");
    enterFrameRoom(later);
    // Looked up each time: the camera follows the own avatar while it beams and walks in.
    const auto middle = [] { return screenOf(kFrameX, kFrameY - 20); };
    ASSERT_TRUE(later.settle([&] { return later.in([&] { return stagePixel(later, middle()) == kNewColor; }); }))
        << std::hex << later.in([&] { return stagePixel(later, middle()); });
    Pointer pointer{later};
    {
        const auto at = later.in(middle);
        pointer.click(at.x, at.y);
    }
    std::shared_ptr<UserImagePanel> panel;
    ASSERT_TRUE(later.settle([&] { return (panel = shownPanel(later)) != nullptr; }));
    later.advance(500);
    later.in([&] { EXPECT_EQ(stagePixel(later, panel->userImage()->localToGlobal({30, 20})), kNewColor); });
}

}  // namespace
}  // namespace kalvo::app
