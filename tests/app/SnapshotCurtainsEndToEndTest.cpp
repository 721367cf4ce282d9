// The photo booth's curtains against the small world: the catalogue and the own VIP background
// picture fill the given lists, and a picture taken over them shows the layers in their order.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/profile/ProfileHost.h"
#include "module/snapshot/BoothPanels.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/curtains/ManageCurtainComponent.h"
#include "module/snapshot/picture/TakePictureComponent.h"
#include "platform/display/Shape.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Pending.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/LogTestSupport.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/SnapshotCurtains.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using snapshot::CurtainImage;
using snapshot::CurtainImagePtr;
using testing::SmallWorld;
using testing::SnapshotCurtains;

// The curtain of the row whose large picture is w x h, or null.
CurtainImagePtr curtainOfSize(const ArrayCollection& rows, int w, int h) {
    for (const Value& row : rows.items())
        if (auto img = snapshot::rows::curtainOf(row); img && img->large()->width() == w && img->large()->height() == h)
            return img;
    return nullptr;
}

bool near(uint32_t rgb, uint32_t expected, int tolerance = 24) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class SnapshotCurtainsEndToEnd : public ::testing::Test {
protected:
    // The panel on the client's stage, its chosen lists holding the two add entries each.
    std::shared_ptr<snapshot::ChangeCurtainsComponent> openPanel(WorldClient& client) {
        return client.in([&] {
            auto panel = std::make_shared<snapshot::ChangeCurtainsComponent>();
            panel->setHost(booth);
            for (const char* type : {"bkg", "frg"}) {
                auto chosen = std::make_shared<ArrayCollection>(
                    ValueList{snapshot::AddInfo::row(snapshot::AddInfo::UPLOAD(), Text(type)),
                              snapshot::AddInfo::row(snapshot::AddInfo::TEMPLATE(), Text(type))});
                if (type == std::string("bkg"))
                    panel->setBackgrounds(chosen);
                else
                    panel->setForegrounds(chosen);
            }
            client.stage()->addChild(panel);
            return panel;
        });
    }

    testing::TestWorld world;
    SmallWorld small{world};
    // The booth's panels, which make the panel in the window, answer what its lists ask.
    std::shared_ptr<snapshot::BoothPanels> booth = std::make_shared<snapshot::BoothPanels>();
};

TEST_F(SnapshotCurtainsEndToEnd, TheCatalogueAndTheVipBackgroundFillTheGivenListsAndAPhotoShowsTheLayers) {
    SnapshotCurtains::makeVip(world, small.profileService(), "HIDDEN");
    WorldClient client(small, "vip");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; }));
    // The own VIP background is offered once the own compact profile is in, which a loaded machine
    // may bring after the room.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            return platform::readOr([] { return ProfileHost::getInstance()->getBaseProfileInfo(SmallWorld::kUserId); },
                                    nullptr) != nullptr;
        });
    }));
    auto log = std::make_shared<testing::RecordingTarget>();
    client.in([&] { Log::instance().setTargetLevel(log, LogEventLevel::WARN); });
    auto panel = openPanel(client);
    // Back entries, four catalogue backgrounds and the VIP background; two catalogue foregrounds.
    ASSERT_TRUE(client.settle(
        [&] { return panel->givenBackgrounds()->length() == 6 && panel->givenForegrounds()->length() == 3; }, 30000))
        << panel->givenBackgrounds()->length() << " backgrounds, " << panel->givenForegrounds()->length()
        << " foregrounds";
    client.advance(500);
    EXPECT_EQ(panel->givenBackgrounds()->length(), 6u);
    EXPECT_EQ(panel->givenForegrounds()->length(), 3u);
    const auto& bkgs = *panel->givenBackgrounds();
    const auto& frgs = *panel->givenForegrounds();

    auto beach = curtainOfSize(bkgs, 120, 80);
    ASSERT_NE(beach, nullptr);
    EXPECT_TRUE(beach->isGiven());
    EXPECT_FALSE(beach->isVIP());
    EXPECT_EQ(beach->scaleMode().str(), "zoom");
    EXPECT_EQ(beach->small()->width(), 50);
    EXPECT_EQ(beach->small()->height(), 33);
    // The GIF offered as both kinds is one object in both lists, tiled.
    auto stars = curtainOfSize(bkgs, 2, 2);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(curtainOfSize(frgs, 2, 2), stars);
    EXPECT_EQ(stars->scaleMode().str(), "tiled");
    EXPECT_TRUE(curtainOfSize(bkgs, 60, 60)->isVIP());
    // "None" is no mode name: zoom.
    EXPECT_EQ(curtainOfSize(bkgs, 40, 30)->scaleMode().str(), "zoom");
    // The own VIP background: not given, not VIP-only, zoom, backgrounds only.
    auto own = curtainOfSize(bkgs, 160, 90);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isGiven());
    EXPECT_FALSE(own->isVIP());
    EXPECT_EQ(own->scaleMode().str(), "zoom");
    EXPECT_EQ(curtainOfSize(frgs, 160, 90), nullptr);
    EXPECT_TRUE(near(own->large()->getPixel(80, 45), SnapshotCurtains::kVipBackground));
    // The missing file and the entry outside the resource folder are skipped with the warning.
    auto warned = [&](const std::string& url) {
        return client.in([&] {
            return std::any_of(log->lines.begin(), log->lines.end(), [&](const std::string& line) {
                return line.find("at loading given curtain image: " + url) != std::string::npos;
            });
        });
    };
    // The lists fill as the pictures arrive: the missing file's answer may come after the last.
    EXPECT_TRUE(client.settle([&] { return warned("snapshot/curtains/missing.png"); }, 30000));
    EXPECT_TRUE(warned("https://elsewhere.kalvo.test/snapshot/curtains/beach.jpg"));
    EXPECT_EQ(world.requestCount(SmallWorld::kHost, "/client/resourceBase/snapshot/curtains/missing.png"), 1);

    // A photo area as the booth builds it: the colour and the beach (zoom) behind a stand-in for
    // the avatars, the PNG frame over them, and the bar outside it.
    auto frame = curtainOfSize(frgs, 200, 100);
    ASSERT_NE(frame, nullptr);
    auto capture = client.in([&] {
        auto area = std::make_shared<platform::Canvas>();
        area->setWidth(400);
        area->setHeight(300);
        auto layer = [&](uint32_t fill) {
            auto l = std::make_shared<platform::Canvas>();
            l->setPercentWidth(100);
            l->setPercentHeight(100);
            if (fill != 0) l->setStyle(Text("backgroundColor"), Value(double(fill)));
            area->addChild(l);
            return l;
        };
        // The colour shows only where the beach leaves it: the beach fits inside (letterbox).
        auto bkg = layer(0x00FF00);
        auto beachView = std::make_shared<snapshot::CurtainImageComponent>();
        beach->setScaleMode(Text("letterbox"));
        beachView->setImg(beach);
        bkg->addChild(beachView);
        auto avatars = layer(0);
        auto figure = std::make_shared<platform::Shape>();
        figure->graphics().beginFill(0xFFFFFF);
        figure->graphics().drawRect(150, 100, 100, 150);
        figure->graphics().endFill();
        avatars->addChild(figure);
        auto frg = layer(0);
        auto frameView = std::make_shared<snapshot::CurtainImageComponent>();
        frame->setScaleMode(Text("letterbox"));
        frameView->setImg(frame);
        frg->addChild(frameView);
        client.stage()->addChild(area);
        auto bar = std::make_shared<snapshot::TakePictureComponent>();
        bar->setTarget(area);
        client.stage()->addChild(bar);
        return std::make_pair(area, bar);
    });
    client.advance(200);
    auto picture = client.in([&] { return capture.second->check(); });
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 400);
    EXPECT_EQ(picture->height(), 300);
    // The frame letterboxed to 400 x 200 from y 50, its border 20 wide, over everything; the beach
    // letterboxed to 400 x 267 from y 17 behind the figure; above the beach the colour.
    EXPECT_TRUE(near(picture->getPixel(5, 150), SnapshotCurtains::kFrame)) << std::hex << picture->getPixel(5, 150);
    EXPECT_TRUE(near(picture->getPixel(100, 60), SnapshotCurtains::kFrame));
    EXPECT_TRUE(near(picture->getPixel(60, 150), SnapshotCurtains::kBeach)) << std::hex << picture->getPixel(60, 150);
    EXPECT_TRUE(near(picture->getPixel(200, 200), 0xFFFFFF));
    EXPECT_TRUE(near(picture->getPixel(100, 8), 0x00FF00)) << std::hex << picture->getPixel(100, 8);
}

TEST_F(SnapshotCurtainsEndToEnd, WithoutVipStatusThereIsNoOwnBackgroundAndVipOnlyPicturesAreRefused) {
    WorldClient client(small, "plain");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; }));
    auto panel = openPanel(client);
    ASSERT_TRUE(client.settle([&] { return panel->givenBackgrounds()->length() == 5; }, 30000));
    client.advance(500);
    EXPECT_EQ(panel->givenBackgrounds()->length(), 5u);
    EXPECT_EQ(curtainOfSize(*panel->givenBackgrounds(), 160, 90), nullptr);
    EXPECT_EQ(world.requestCount(SmallWorld::kHost, SnapshotCurtains::kVipBackgroundPath), 0);

    // Picking the VIP-only picture adds nothing, and the list stays on the given pictures.
    auto gold = curtainOfSize(*panel->givenBackgrounds(), 60, 60);
    ASSERT_NE(gold, nullptr);
    int added = 0;
    auto heard = client.in([&] {
        return client.stage()->addEventListener(
            Text("addbkg"), [&added](platform::Event&) { ++added; }, true);
    });
    const std::string refused = "The background you try to select is only for VIPs!";
    auto pick = [&] {
        client.in([&] {
            panel->bkgs()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                Text("selectCurtain"), snapshot::rows::curtain(Text("bkg"), gold), true));
        });
        client.advance(200);
    };
    client.in([&] {
        // The booth's text, as its locale bundle gives it.
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("snapshot"));
        texts->set(Text("curtainBlockedByVIPFeedback_bkg"), Value(Text(refused)));
        ResourceManager::getInstance().addResourceBundle(texts);
        panel->bkgs()->setViewState(Text("given"));
    });
    // The first pick that knows the own VIP status is silent: until the own profile has come, a pick
    // does nothing, so on a loaded machine it is picked again. The next pick shows the info dialog.
    ASSERT_TRUE(client.settle([&] {
        if (panel->bkgs()->lastBlockedCurtain() == gold) return true;
        panel->bkgs()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
            Text("selectCurtain"), snapshot::rows::curtain(Text("bkg"), gold), true));
        return false;
    }));
    EXPECT_TRUE(client.in([] { return errorTexts(); }).empty());
    pick();
    EXPECT_EQ(client.in([] { return errorTexts(); }), (std::vector<std::string>{refused}));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(panel->bkgs()->lastBlockedCurtain(), gold);
    EXPECT_EQ(panel->bkgs()->viewState().str(), "given");
}

TEST_F(SnapshotCurtainsEndToEnd, AClientThatEndsWhileThePicturesLoadLeavesNothingBehind) {
    SnapshotCurtains::makeVip(world, small.profileService());
    auto client = std::make_unique<WorldClient>(small, "leaving");
    ASSERT_TRUE(client->settle([&] { return client->roomStatus() == "roomEntered"; }));
    auto panel = openPanel(*client);
    // The loads are on their way; the client ends before they arrive (the leak check would tell).
    client.reset();
    EXPECT_LE(panel->givenBackgrounds()->length(), 6u);
}

}  // namespace
}  // namespace kalvo::app
