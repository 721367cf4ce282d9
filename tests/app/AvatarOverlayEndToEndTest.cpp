// The whole client headless in "1-3100-0": the signed-in user's avatar carries its overlay, a
// change to gold VIP shows the gold badge above the head, and a roll-over shows the info panel
// (the profile picture) with the badge lifted above it, all read back from a screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/OverlayMediator.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/events/AvatarMouseEvent.h"
#include "module/world2/avatar/overlay/AvatarInfoPanel.h"
#include "module/world2/avatar/overlay/OverlayCanvas.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/render/Renderer.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/services/ProfileService.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

const std::string kRoomContext = std::string(contexts::WorldRoom) + SmallWorld::kStartRoom;
const std::string kOwn = "Avatar" + std::to_string(SmallWorld::kUserId);

std::shared_ptr<World2AvatarImpl> ownAvatar() {
    auto room = Contexts::available(kRoomContext);
    auto facade = room ? room->facade() : nullptr;
    auto model = facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
    return model && model->avatarsById() ? model->avatarsById()->get(kOwn).as<World2AvatarImpl>() : nullptr;
}

template <class Member>
std::shared_ptr<Member> member(const char* name) {
    auto model = ownAvatar();
    auto context = model ? seating::contextOf(model.get()) : nullptr;
    return context ? std::dynamic_pointer_cast<Member>(context->retrieveMediator(Text(name))) : nullptr;
}

bool near(uint32_t pixel, uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 0x10) return false;
    return true;
}

// Pixels of colour rgb in the stage rectangle of a display object.
int pixelsOf(const platform::BitmapData& shot, const platform::DisplayObject& view, uint32_t rgb) {
    const auto box = view.getBounds(nullptr);
    int n = 0;
    for (int y = int(std::floor(box.y)); y < int(std::ceil(box.y + box.height)); ++y)
        for (int x = int(std::floor(box.x)); x < int(std::ceil(box.x + box.width)); ++x)
            if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height() && near(shot.getPixel(x, y), rgb)) ++n;
    return n;
}

class AvatarOverlayEndToEndTest : public ::testing::Test {
protected:
    AvatarOverlayEndToEndTest() {
        // The compact profiles of the room's users, which the avatars' overlays read.
        profiles.setUser({.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 3, .pictureVersion = 0});
    }
    testing::TestWorld world;  // outlives the client
    SmallWorld small{world};
    testing::ProfileService& profiles = small.profileService();
};

TEST_F(AvatarOverlayEndToEndTest, TheGoldVipBadgeAndTheInfoPanelShowAboveTheAvatarInAScreenshot) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto overlay = member<OverlayMediator>("OverlayMediator");
            auto model = ownAvatar();
            return overlay && overlay->overlay() && model && model->baseProfileInfo() && model->screenPosition();
        });
    })) << client.roomStatus();
    // The beam-in and the walk-in end, the view stops panning.
    ASSERT_TRUE(client.settleStill([&] {
        return client.in([] {
            auto overlay = member<OverlayMediator>("OverlayMediator")->overlay();
            return overlay->localToGlobal(platform::Point{0, 0});
        });
    }));
    platform::Renderer renderer;
    auto overlay = client.in([] { return member<OverlayMediator>("OverlayMediator")->overlay(); });
    ASSERT_FALSE(client.in([&] { return overlay->containsOverlay("vip"); }));

    client.in([] {
        ownAvatar()->baseProfileInfo()->setVipStatus(std::make_shared<VipStatus>(Text(VipStatus::GOLD_VIP_VALUE)));
    });
    client.advance(1000);
    auto badge = client.in([&] { return overlay->getOverlayByKey("vip"); });
    ASSERT_TRUE(badge);
    auto shot = client.in([&] { return renderer.snapshot(*client.stage()); });
    const int gold = client.in([&] { return pixelsOf(*shot, *badge, VipBadgeArt::GOLD_COLOR); });
    EXPECT_GT(gold, 60) << "the 16-pixel gold badge in the badge's box";
    // Above the figure's head: the badge's box ends above the clip's top.
    const auto badgeBox = client.in([&] { return badge->getBounds(nullptr); });
    const auto clipBox =
        client.in([] { return member<World2AvatarMediator>("World2AvatarMediator")->avatarMC()->getBounds(nullptr); });
    EXPECT_LE(badgeBox.y + badgeBox.height, clipBox.y + 1);

    // The pointer on the figure: the info panel shows the profile picture and lifts the badge.
    client.in([] {
        member<World2AvatarMediator>("World2AvatarMediator")
            ->avatarMC()
            ->dispatchEvent(std::make_shared<AvatarMouseEvent>(Text(AvatarMouseEvent::OVER)));
    });
    client.advance(1000);
    auto panel = client.in([] { return member<OverlayMediator>("OverlayMediator")->info(); });
    ASSERT_EQ(client.in([&] { return overlay->avatarInfoOverlay(); }), panel);
    shot = client.in([&] { return renderer.snapshot(*client.stage()); });
    EXPECT_GT(client.in([&] { return pixelsOf(*shot, *panel, BrokenProfileImage::GROUND_COLOR); }), 100)
        << "the panel's picture";
    EXPECT_GT(client.in([&] { return pixelsOf(*shot, *badge, VipBadgeArt::GOLD_COLOR); }), 60);
    const auto lifted = client.in([&] { return badge->getBounds(nullptr); });
    const double scale = client.in([&] { return overlay->localToGlobal({0, 1}).y - overlay->localToGlobal({0, 0}).y; });
    EXPECT_NEAR(badgeBox.y - lifted.y, AvatarInfoPanel::HEIGHT * scale, 0.5);
}

}  // namespace
}  // namespace kalvo::app
