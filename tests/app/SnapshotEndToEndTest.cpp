// The photo booth over the whole client: opened for Smalla with her own avatar posing once drawn,
// Bobba and Cetta added from the picker (ordered by level, paged by height) with their own garments,
// the fourth and the repeated request refused, the booth deleted once its last avatar left; a booth
// first opened for a friend never offers adding and a minimised one comes back for a request; a friend
// without a stored look leaves silently, one whose garments cannot be looked up stays in the default
// figure; the arrows turn an avatar by 8 degrees a frame. The whole window: colour, a given background
// under the avatar and a given foreground over it, by pixels on screen and in the captured picture,
// which leaves out the controls and bars; one capture serves the download and the album until a drag.
// The album hand-over through the whole client: the own profile window opens, or comes back, on its
// photo album, which shows the booth's picture on screen with the notice that it is not kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Core.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/threeDee/DaeMap.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/view/PhotoAlbumModuleComponent.h"
#include "module/profile2/view/PhotoEditorCanvas.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "module/snapshot/AddFriendComponent.h"
#include "module/snapshot/FriendProfileRenderer.h"
#include "module/snapshot/SnapshotAvatar.h"
#include "module/snapshot/SnapshotAvatarControlls.h"
#include "module/snapshot/SnapshotAvatarMediator.h"
#include "module/snapshot/SnapshotMediator.h"
#include "module/snapshot/SnapshotWindow.h"
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "module/snapshot/curtains/CurtainImageComponent.h"
#include "module/snapshot/curtains/CurtainRenderer.h"
#include "module/snapshot/curtains/EditCurtainImageComponent.h"
#include "module/snapshot/curtains/ManageCurtainComponent.h"
#include "module/snapshot/picture/TakePictureComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/PhotoBooth.h"
#include "support/smallworld/SmallWorld.h"
#include "support/smallworld/SnapshotCurtains.h"
#include "support/ui/Named.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/ShopService.h"
#include "uikit/controller/LocalFileSaver.h"
#include "uikit/model/ArrayCollectionPageableData.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::app {
namespace {

using snapshot::AddFriendComponent;
using snapshot::FriendProfileRenderer;
using snapshot::SnapshotAvatarMediator;
using snapshot::SnapshotMediator;
using snapshot::SnapshotWindow;
using testing::AvatarShop;
using testing::PhotoBooth;
using testing::SmallWorld;
using testing::SnapshotCurtains;

std::shared_ptr<SnapshotMediator> booth() {
    auto context = Contexts::available(contexts::Snapshot);
    return context ? std::dynamic_pointer_cast<SnapshotMediator>(
                         context->facade()->retrieveMediator(Text(SnapshotMediator::NAME)))
                   : nullptr;
}

std::shared_ptr<SnapshotAvatarMediator> avatarOf(int32_t profileId) {
    auto context = Contexts::available(contexts::Snapshot);
    return context ? std::dynamic_pointer_cast<SnapshotAvatarMediator>(
                         context->facade()->retrieveMediator(SnapshotMediator::avatarMemberName(profileId)))
                   : nullptr;
}

// The line items of a configuration, by slot order, as "sku" ("+" when owned) with their ids.
std::vector<std::shared_ptr<ILineItem>> itemsOf(const std::shared_ptr<IRenderConfig>& config) {
    std::vector<std::shared_ptr<ILineItem>> out;
    auto avatar = std::dynamic_pointer_cast<AvatarConfigImpl>(config);
    auto lists = avatar ? avatar->getComponentCollections() : nullptr;
    for (const Value& v : lists ? lists->items() : ValueList())
        if (auto list = v.as<ArrayCollection>())
            for (const Value& entry : list->items())
                if (auto item = entry.as<ILineItem>()) out.push_back(item);
    return out;
}

// The save dialog: what it was given.
class RecordingSaver : public LocalFileSaver {
public:
    void save(std::vector<uint8_t> bytes, const Text& suggestedName) override {
        saved.emplace_back(std::move(bytes), suggestedName.str());
    }
    std::vector<std::pair<std::vector<uint8_t>, std::string>> saved;
};

// The world bus's member that opens profile windows: the requests it got.
class ProfileOpener : public ControllerMediator, public IProfile2Controller::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ProfileOpener"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2Controller::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void showProfile(int32_t id, Text, std::shared_ptr<P2D>, Text option, Value data) override {
        opened.push_back({id, option.str(), std::move(data)});
    }
    struct Request {
        int32_t id;
        std::string option;
        Value data;
    };
    std::vector<Request> opened;
};

bool near(uint32_t rgb, uint32_t expected, int tolerance = 24) {
    return platform::testing::channelDiff(rgb & 0xFFFFFF, expected & 0xFFFFFF) <= tolerance;
}

class SnapshotEndToEndTest : public ::testing::Test {
protected:
    SnapshotEndToEndTest() { PhotoBooth::plant(world, small); }

    void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([] { PhotoBooth::putFriendList(); });
    }
    // Loads the booth on first use and asks it for the profile, as a profile window does.
    void open(WorldClient& client, int32_t profileId) {
        client.in([] { Contexts::load(contexts::Snapshot); });
        ASSERT_TRUE(client.settle([&] { return client.in([] { return booth() != nullptr; }); }));
        client.in([&] {
            // A picture area of 1000 x 700 before the first avatar is placed: the window's content
            // is its whole area.
            auto window = booth()->window();
            if (!window->parent()) {
                window->setWidth(1000);
                window->setHeight(700);
            }

            Contexts::get(contexts::Snapshot)->as<ISnapshot>().openSnapshotFor(profileId);
            window->validateNow();
            EXPECT_EQ(window->picContent()->width(), 1000);
            EXPECT_EQ(window->picContent()->height(), 700);
        });
    }
    // Until the avatar of the profile is drawn and poses.
    bool shown(WorldClient& client, int32_t profileId) {
        return client.settle(
            [&] {
                return client.in([&] {
                    auto avatar = avatarOf(profileId);
                    return avatar && !avatar->avatarView()->preloading && !avatar->controls()->preloading() &&
                           avatar->avatarConfig() && avatar->renderer() &&
                           !avatar->renderer()->daeMap()->hasPendingDae();
                });
            },
            60000);
    }
    // Picks the friend from the picker: the row shows the friend once the profile is there.
    bool pick(WorldClient& client, int32_t profileId) {
        client.in([] { booth()->window()->setCurrentState(Text(SnapshotWindow::ADD_FRIEND)); });
        std::shared_ptr<FriendProfileRenderer> row;
        const bool there = client.settle([&] {
            return client.in([&] {
                auto window = booth()->window();
                window->invalidateDisplayList();
                window->validateNow();
                auto picker = window->addFriendComponent();
                for (const auto& r : picker->friendList()->visibleRenderers())
                    if (auto f = std::dynamic_pointer_cast<FriendProfileRenderer>(r);
                        f && f->profileInfo() && int32_t(f->profileInfo()->profileId()) == profileId)
                        row = f;
                return row != nullptr;
            });
        });
        if (!there) return false;
        client.in(
            [&] { row->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK))); });
        return true;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(SnapshotEndToEndTest, SmallaPosesWithBobbaAndCettaFromThePickerAndTheLastRemovalEndsTheBooth) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    std::vector<std::string> played;
    std::vector<Subscription> listening;
    open(smalla, SmallWorld::kUserId);
    smalla.in([&] {
        auto m = booth();
        ASSERT_TRUE(m->onScreen());
        EXPECT_TRUE(m->window()->isOwn);
        EXPECT_TRUE(Contexts::get(contexts::Snapshot)->as<ISnapshot>().canAddToSnapshot());
        auto own = avatarOf(SmallWorld::kUserId);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->isOwn());
        EXPECT_TRUE(own->avatarView()->preloading);
        listening.push_back(
            own->getRenderView()->addEventListener(Text(AvatarPlayAnimationEvent::PLAY), [&played](platform::Event& e) {
                played.push_back(dynamic_cast<AvatarPlayAnimationEvent&>(e).animationName.str());
            }));
    });
    ASSERT_TRUE(shown(smalla, SmallWorld::kUserId));
    EXPECT_EQ(played, std::vector<std::string>{"still"}) << "once, after the first render";

    // The picker: friends in the world by level, neither the invitation nor the network contact.
    smalla.in([] { booth()->window()->setCurrentState(Text(SnapshotWindow::ADD_FRIEND)); });
    smalla.in([] {
        auto picker = booth()->window()->addFriendComponent();
        ASSERT_NE(picker, nullptr);
        std::vector<std::pair<int32_t, int32_t>> listed;
        for (const Value& v : picker->filteredFriends()->items()) {
            auto entry = v.as<SocialNetworkFriendInfo>();
            listed.emplace_back(entry->profileId(), entry->level());
        }
        EXPECT_EQ(listed, (std::vector<std::pair<int32_t, int32_t>>{{SmallWorld::kAliceId, PhotoBooth::kAliceLevel},
                                                                    {SmallWorld::kBobbaId, PhotoBooth::kBobbaLevel},
                                                                    {SmallWorld::kCettaId, PhotoBooth::kCettaLevel}}));
        for (auto [height, rows] : {std::pair{400.0, 11}, std::pair{100.0, 1}}) {
            picker->setActualSize(picker->width(), height);
            picker->validateNow();
            EXPECT_EQ(picker->filteredSocialNetworkFriendInfo()->itemsPerPage(), rows) << height;
        }
        booth()->window()->setCurrentState(Text());
    });
    ASSERT_TRUE(pick(smalla, SmallWorld::kBobbaId));
    smalla.in([] { EXPECT_EQ(booth()->window()->currentState(), "") << "adding closes the picker"; });
    ASSERT_TRUE(pick(smalla, SmallWorld::kCettaId));
    ASSERT_TRUE(shown(smalla, SmallWorld::kBobbaId));
    ASSERT_TRUE(shown(smalla, SmallWorld::kCettaId));

    smalla.in([&] {
        auto m = booth();
        m->window()->validateNow();
        std::vector<std::pair<double, double>> at;
        for (int32_t id : {SmallWorld::kUserId, SmallWorld::kBobbaId, SmallWorld::kCettaId}) {
            auto avatar = avatarOf(id);
            at.emplace_back(avatar->controls()->x(), avatar->controls()->y());
            // The view stands under its controls.
            EXPECT_EQ(avatar->avatarView()->x(), avatar->controls()->x()) << id;
            EXPECT_EQ(avatar->avatarView()->y(), avatar->controls()->y()) << id;
        }
        EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{300, 175}, {500, 175}, {600, 175}}));
        EXPECT_EQ(avatarOf(SmallWorld::kBobbaId)->controls()->avatarName(), "Bobba");
        EXPECT_FALSE(m->window()->canAdd);
        EXPECT_FALSE(Contexts::get(contexts::Snapshot)->as<ISnapshot>().canAddToSnapshot());
        // A friend wears the products of the garments, none owned, with temporary ids.
        std::vector<std::string> garments;
        for (const auto& item : itemsOf(avatarOf(SmallWorld::kCettaId)->avatarConfig())) {
            if (!item->product()) continue;
            garments.push_back(item->product()->sku().str());
            EXPECT_FALSE(item->inPossession()) << garments.back();
            EXPECT_LT(item->id(), 0) << garments.back();
        }
        std::sort(garments.begin(), garments.end());
        EXPECT_TRUE(std::find(garments.begin(), garments.end(), "av-shirt-small") != garments.end())
            << ::testing::PrintToString(garments);

        // A fourth avatar, and Bobba again: the window only comes up.
        auto snapshot = Contexts::get(contexts::Snapshot)->as<ISnapshot>();
        snapshot.openSnapshotFor(SmallWorld::kAliceId);
        snapshot.openSnapshotFor(SmallWorld::kBobbaId);
        EXPECT_EQ(m->avatars(), 3);
        EXPECT_EQ(avatarOf(SmallWorld::kAliceId), nullptr);
        EXPECT_TRUE(m->onScreen());
    });

    // Removing the three: the booth goes about 1 ms after the last.
    std::weak_ptr<SnapshotWindow> firstWindow = smalla.in([] { return booth()->window(); });
    for (int32_t id : {SmallWorld::kBobbaId, SmallWorld::kUserId}) {
        smalla.in([&] {
            avatarOf(id)->controls()->closeButton()->dispatchEvent(
                std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
        smalla.advance(5);
    }
    smalla.in([] {
        ASSERT_NE(booth(), nullptr);
        EXPECT_EQ(booth()->avatars(), 1);
        EXPECT_TRUE(booth()->window()->canAdd) << "room for more again";
        EXPECT_EQ(booth()->window()->avatars()->numChildren(), 1);
        EXPECT_EQ(booth()->window()->avatarControls()->numChildren(), 1);
        avatarOf(SmallWorld::kCettaId)
            ->controls()
            ->closeButton()
            ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        EXPECT_NE(booth(), nullptr) << "not at once";
    });
    smalla.advance(5);
    smalla.in([] { EXPECT_FALSE(Contexts::has(contexts::Snapshot)); });
    // Once the window has faded out nothing holds it.
    smalla.advance(2000);
    EXPECT_TRUE(firstWindow.expired());

    // The next booth starts empty, and the own look is fetched anew: she changed it meanwhile.
    AvatarShop::plantLook(world, small, SmallWorld::kUserId, {"av-shirt-long"});
    open(smalla, SmallWorld::kUserId);
    smalla.in([&] {
        EXPECT_EQ(booth()->avatars(), 1);
        EXPECT_EQ(booth()->window()->avatars()->numChildren(), 1);
    });
    ASSERT_TRUE(shown(smalla, SmallWorld::kUserId));
    smalla.in([] {
        std::vector<std::string> garments;
        for (const auto& item : itemsOf(avatarOf(SmallWorld::kUserId)->avatarConfig()))
            if (item->product()) garments.push_back(item->product()->sku().str());
        EXPECT_TRUE(std::find(garments.begin(), garments.end(), "av-shirt-long") != garments.end())
            << ::testing::PrintToString(garments);
        EXPECT_TRUE(std::find(garments.begin(), garments.end(), "av-shirt-green") == garments.end());
    });
}

// The start room's photo booth: a click on it opens the booth for Smalla, who poses in it. The own
// avatar walks in to a place of chance, and one standing in front of the booth hides all of it
// (the figure is as wide as the booth, over twice as tall): the floor ends left of the booth.
TEST_F(SnapshotEndToEndTest, TheStartRoomsPhotoBoothOpensTheBoothForSmallaOnAClick) {
    small.plantStartRoom({small.photoBooth()}, testing::RoomBuilder::rectangle(100, 100, 320, 400));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    ASSERT_TRUE(
        smalla.settle([] { return drawnRoomObject(SmallWorld::kStartRoom, SmallWorld::kPhotoBooth) != nullptr; }));
    const auto view = smalla.in([] { return drawnRoomObject(SmallWorld::kStartRoom, SmallWorld::kPhotoBooth); });
    const auto hit = clickMiddle(smalla, *view);
    ASSERT_EQ(hit, view) << "the click hit " << ancestry(hit.get());
    ASSERT_TRUE(
        smalla.settle([] { return booth() && booth()->onScreen() && avatarOf(SmallWorld::kUserId) != nullptr; }));
    smalla.in([] {
        EXPECT_TRUE(booth()->window()->isOwn);
        EXPECT_TRUE(avatarOf(SmallWorld::kUserId)->isOwn());
    });
    ASSERT_TRUE(shown(smalla, SmallWorld::kUserId));
}

TEST_F(SnapshotEndToEndTest, ABoothOpenedForAFriendNeverOffersAddingAndStrangersAddNothing) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, SmallWorld::kCarlId);  // no friend: the window only
    smalla.in([] {
        ASSERT_TRUE(booth()->onScreen());
        EXPECT_EQ(booth()->avatars(), 0);
        EXPECT_FALSE(booth()->window()->isOwn);
    });
    smalla.in([] { booth()->window()->dispatchEvent(std::make_shared<platform::Event>(Text("close"))); });
    smalla.advance(5);
    smalla.in([] { EXPECT_FALSE(Contexts::has(contexts::Snapshot)); });

    open(smalla, SmallWorld::kBobbaId);
    smalla.in([] {
        auto snapshot = Contexts::get(contexts::Snapshot)->as<ISnapshot>();
        EXPECT_FALSE(booth()->window()->isOwn);
        EXPECT_FALSE(snapshot.canAddToSnapshot());
        // The own avatar joins through the picker's event with a profile id; it stays a friend's booth.
        booth()->window()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
            Text(SnapshotMediator::ADD_THAT_FRIEND), Value(double(SmallWorld::kUserId)), true, true));
        EXPECT_NE(avatarOf(SmallWorld::kUserId), nullptr);
        EXPECT_TRUE(booth()->window()->canAdd);
        EXPECT_FALSE(snapshot.canAddToSnapshot());
        // Data of another kind is no request.
        booth()->window()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SnapshotMediator::ADD_THAT_FRIEND),
                                                                            Value(Text("1103")), true, true));
        EXPECT_EQ(booth()->avatars(), 2);
    });
    // Minimised, the booth comes back for the next request, which it grants.
    smalla.in([] { booth()->window()->dispatchEvent(std::make_shared<platform::Event>(Text(KalvoWindow::MINIMIZE))); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return booth()->entryInBar() && !booth()->onScreen(); }); }));
    smalla.in([] {
        // A friend list entry as the request's data.
        auto entry = std::make_shared<SocialNetworkFriendInfo>();
        entry->setProfileId(SmallWorld::kCettaId);
        booth()->window()->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
            Text(SnapshotMediator::ADD_THAT_FRIEND), Value(std::static_pointer_cast<Object>(entry)), true, true));
    });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return booth()->onScreen() && !booth()->entryInBar(); }); }));
    smalla.in([] {
        EXPECT_EQ(booth()->avatars(), 3);
        EXPECT_NE(avatarOf(SmallWorld::kCettaId), nullptr);
    });
    ASSERT_TRUE(shown(smalla, SmallWorld::kBobbaId));
    smalla.in([] {
        std::vector<std::string> garments;
        for (const auto& item : itemsOf(avatarOf(SmallWorld::kBobbaId)->avatarConfig()))
            if (item->product()) garments.push_back(item->product()->sku().str());
        EXPECT_TRUE(std::find(garments.begin(), garments.end(), "av-shirt-print") != garments.end())
            << ::testing::PrintToString(garments);
    });
}

TEST_F(SnapshotEndToEndTest, AFriendWithoutAStoredLookLeavesSilentlyOneWithoutGarmentsStaysAndTheArrowsTurn) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, SmallWorld::kUserId);
    smalla.in([] {
        Contexts::get(contexts::Snapshot)->as<ISnapshot>().openSnapshotFor(SmallWorld::kAliceId);
        EXPECT_EQ(booth()->avatars(), 2);
    });
    // Alice's description cannot be had: her avatar leaves, the count follows, the booth stays.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] { return avatarOf(SmallWorld::kAliceId) == nullptr && booth()->avatars() == 1; });
    }));
    ASSERT_TRUE(shown(smalla, SmallWorld::kUserId));
    smalla.in([] {
        EXPECT_TRUE(booth()->window()->canAdd);
        EXPECT_EQ(booth()->window()->avatars()->numChildren(), 1);
    });

    // Bobba's garments cannot be looked up: his avatar stands in the default figure and stays.
    const int lookups = world.callCount(testing::ShopService::destination, "getProductsBySku");
    world.script(testing::ShopService::destination, "getProductsBySku", lookups + 1,
                 testing::WorldReply::failure("Server.Processing", "the catalogue is down"));
    smalla.in([] { Contexts::get(contexts::Snapshot)->as<ISnapshot>().openSnapshotFor(SmallWorld::kBobbaId); });
    ASSERT_TRUE(shown(smalla, SmallWorld::kBobbaId));
    smalla.in([] {
        EXPECT_EQ(booth()->avatars(), 2);
        for (const auto& item : itemsOf(avatarOf(SmallWorld::kBobbaId)->avatarConfig()))
            EXPECT_FALSE(item->product() && item->product()->sku() == "av-shirt-print");
    });

    auto arrow = [&](bool left, const char* type) {
        smalla.in([&] {
            auto controls = avatarOf(SmallWorld::kUserId)->controls();
            (left ? controls->leftArrow() : controls->rightArrow())
                ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(type)));
        });
    };
    auto turn = [&] { return smalla.in([] { return avatarOf(SmallWorld::kUserId)->initialRotation(); }); };
    const double start = turn();
    arrow(true, platform::MouseEvent::MOUSE_DOWN);
    const uint64_t frames = smalla.in([] { return EventLoop::current().frameCount(); });
    smalla.advance(500);
    arrow(true, platform::MouseEvent::MOUSE_UP);
    const uint64_t turned = smalla.in([] { return EventLoop::current().frameCount(); }) - frames;
    ASSERT_GT(turned, 2u);
    const double left = turn();
    EXPECT_NEAR(start - left, 8.0 * double(turned), 8.0) << "8 degrees a frame";
    smalla.advance(200);
    EXPECT_EQ(turn(), left) << "stopped";
    arrow(false, platform::MouseEvent::MOUSE_DOWN);
    smalla.advance(100);
    arrow(false, platform::MouseEvent::ROLL_OUT);
    EXPECT_GT(turn(), left);
}

TEST_F(SnapshotEndToEndTest, TheWholeBoothShowsColourCurtainsAndAvatarAndSharesOneCaptureUntilADrag) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    auto saver = std::make_shared<RecordingSaver>();
    auto opener = std::make_shared<ProfileOpener>();
    smalla.in([&] {
        LocalFileSaver::setInstance(saver);
        Contexts::get(contexts::WorldBus)->facade()->registerMediator(opener);
    });
    open(smalla, SmallWorld::kUserId);
    ASSERT_TRUE(shown(smalla, SmallWorld::kUserId));
    auto window = smalla.in([] { return booth()->window(); });
    auto click = [&](const std::shared_ptr<platform::UIComponent>& target) {
        smalla.in([&] {
            ASSERT_TRUE(target->enabled());
            target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
        smalla.advance(100);
    };
    // The title bar above the stage's top: the whole picture area with its bar on screen.
    const auto origin = smalla.in([&] {
        const double top = window->picContent()->localToGlobal(platform::Point{0, 0}).y;
        window->move(window->x(), window->y() - top);
        window->validateNow();
        return window->picContent()->localToGlobal(platform::Point{0, 0});
    });
    ASSERT_EQ(origin.y, 0);
    const auto screenshot = [&] { return smalla.in([&] { return platform::testing::drawStage(*smalla.stage()); }); };
    auto onScreen = [&](const platform::BitmapData& shot, int x, int y) {
        return shot.getPixel(int(origin.x) + x, int(origin.y) + y);
    };

    // The picture bar: the capture of the picture area alone, black where nothing covers it.
    click(window->takePictureButton());
    auto bar = smalla.in([&] { return std::dynamic_pointer_cast<snapshot::TakePictureComponent>(window->smile()); });
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(smalla.in([&] { return window->currentState(); }), SnapshotWindow::TAKE_PICTURE);
    click(bar->backButton());
    EXPECT_EQ(smalla.in([&] { return window->currentState(); }), "");
    auto bare = smalla.in([&] { return bar->check(); });
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->width(), 1000);
    ASSERT_EQ(bare->height(), 700);
    auto shot = screenshot();
    EXPECT_EQ(bare->getPixel(5, 5), 0u);
    // The avatar: what is not black in the controls' rectangle.
    std::vector<std::pair<int, int>> figure;
    for (int y = 175; y < 650; y += 3)
        for (int x = 300; x < 700; x += 3)
            if (bare->getPixel(x, y) != 0) figure.emplace_back(x, y);
    ASSERT_GT(figure.size(), 300u) << "the avatar is drawn";
    // The bar is no part of the picture.
    smalla.in([&] {
        const auto bottom = window->bar()->localToGlobal(platform::Point{0, 0});
        for (int y = int(bottom.y - origin.y) + 1; y < 700; y += 4)
            for (int x = 0; x < 1000; x += 7) ASSERT_EQ(bare->getPixel(x, y), 0u) << x << "," << y;
    });

    // The chooser works on the window's lists: a colour, then a given background and foreground.
    click(window->changeCurtainsButton());
    auto chooser = smalla.in(
        [&] { return std::dynamic_pointer_cast<snapshot::ChangeCurtainsComponent>(window->curtainChooser()); });
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->backgrounds(), window->backgrounds());
    EXPECT_EQ(chooser->foregrounds(), window->foregrounds());
    smalla.in([&] { chooser->colorPicked(0x33AA55); });
    smalla.advance(100);
    EXPECT_EQ(smalla.in([&] { return window->currentState(); }), "") << "a colour closes the chooser";
    EXPECT_EQ(bar->bmp(), nullptr) << "the colour is a change";
    auto coloured = smalla.in([&] { return bar->check(); });
    EXPECT_TRUE(near(coloured->getPixel(5, 5), 0x33AA55));
    EXPECT_TRUE(near(onScreen(*screenshot(), 5, 5), 0x33AA55));

    click(window->changeCurtainsButton());
    ASSERT_TRUE(smalla.settle(
        [&] { return chooser->givenBackgrounds()->length() == 5 && chooser->givenForegrounds()->length() == 3; },
        30000));
    auto given = [](const ArrayCollection& rows, int w, int h) {
        for (const Value& row : rows.items())
            if (auto img = snapshot::rows::curtainOf(row);
                img && img->large()->width() == w && img->large()->height() == h)
                return row;
        return Value();
    };
    auto pickGiven = [&](const std::shared_ptr<snapshot::ManageCurtainComponent>& list, const Value& row) {
        smalla.in([&] {
            list->setViewState(Text("given"));
            list->dispatchEvent(
                std::make_shared<KalvoVMDataEvent>(Text(snapshot::CurtainRenderer::SELECT_CURTAIN), row, true));
        });
        smalla.advance(100);
    };
    pickGiven(chooser->bkgs(), given(*chooser->givenBackgrounds(), 120, 80));
    pickGiven(chooser->frgs(), given(*chooser->givenForegrounds(), 200, 100));
    smalla.in([&] {
        ASSERT_EQ(window->backgrounds()->length(), 3u);
        ASSERT_EQ(window->foregrounds()->length(), 3u);
        ASSERT_EQ(window->bkg()->numChildren(), 1);
        ASSERT_EQ(window->frg()->numChildren(), 1);
        auto view = std::dynamic_pointer_cast<snapshot::CurtainImageComponent>(window->frg()->getChildAt(0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->img(), snapshot::rows::curtainOf(window->foregrounds()->getItemAt(0)));
        EXPECT_EQ(snapshot::rows::curtainOf(window->backgrounds()->getItemAt(0))->scaleMode().str(), "zoom");
    });
    // The frame letterboxed through the editor: 1000 x 500 from y 100, its border 50 wide.
    auto frameRow = smalla.in([&] { return window->foregrounds()->getItemAt(0); });
    smalla.in([&] {
        chooser->frgs()->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(snapshot::CurtainRenderer::SELECT_CURTAIN), frameRow, true));
        ASSERT_NE(chooser->editor(), nullptr);
        auto combo = chooser->editor()->scaleModeCombo();
        combo->setSelectedIndex(0);
        combo->dispatchEvent(std::make_shared<platform::Event>(Text("change")));
        EXPECT_EQ(snapshot::rows::curtainOf(frameRow)->scaleMode().str(), "letterbox");
    });
    EXPECT_EQ(bar->bmp(), nullptr) << "the scale mode is a change";
    // The avatar's name comes with its profile, which a loaded machine may bring late.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] { return !avatarOf(SmallWorld::kUserId)->controls()->nameLabel()->text().empty(); });
    }));
    smalla.in([&] { chooser->goBack(); });
    smalla.advance(200);
    EXPECT_EQ(smalla.in([&] { return window->currentState(); }), "");

    auto composed = smalla.in([&] { return bar->check(); });
    shot = screenshot();
    platform::testing::keepScreenshot(*shot, "snapshot-booth");
    for (const auto* picture : {composed.get(), shot.get()}) {
        auto at = [&](int x, int y) { return picture == shot.get() ? onScreen(*shot, x, y) : picture->getPixel(x, y); };
        // The beach zoomed over the whole area hides the colour; the frame's border lies over all.
        EXPECT_TRUE(near(at(150, 300), SnapshotCurtains::kBeach)) << std::hex << at(150, 300);
        EXPECT_TRUE(near(at(5, 10), SnapshotCurtains::kBeach)) << std::hex << at(5, 10);
        EXPECT_TRUE(near(at(25, 300), SnapshotCurtains::kFrame)) << std::hex << at(25, 300);
        EXPECT_TRUE(near(at(700, 125), SnapshotCurtains::kFrame)) << std::hex << at(700, 125);
        // Where the figure crosses the frame's top border, the border lies over it.
        for (int y = 100; y < 150; y += 5) EXPECT_TRUE(near(at(500, y), SnapshotCurtains::kFrame)) << y;
        // The avatar over the beach inside the frame's transparent middle, under its border below.
        int same = 0, inside = 0, covered = 0, below = 0;
        for (auto [x, y] : figure) {
            if (y >= 150 && y < 550 && x >= 50 && x < 950) {
                ++inside;
                if (near(at(x, y), bare->getPixel(x, y), 40)) ++same;
            } else if (y >= 550 && y < 600) {
                ++below;
                if (near(at(x, y), SnapshotCurtains::kFrame)) ++covered;
            }
        }
        ASSERT_GT(inside, 100);
        EXPECT_GT(same, inside * 8 / 10) << same << " of " << inside;
        EXPECT_EQ(covered, below);
    }
    // On screen the bar's button and the avatar's name; in the picture neither.
    smalla.in([&] {
        for (const auto& part : std::vector<std::shared_ptr<platform::UIComponent>>{
                 window->addFriendButton(), avatarOf(SmallWorld::kUserId)->controls()->nameLabel()}) {
            const auto at = window->picContent()->globalToLocal(part->localToGlobal(platform::Point{0, 0}));
            int differ = 0;
            for (int y = int(at.y); y < int(at.y + part->height()); ++y)
                for (int x = int(at.x); x < int(at.x + part->width()); ++x)
                    if (!near(onScreen(*shot, x, y), composed->getPixel(x, y), 8)) ++differ;
            EXPECT_GT(differ, 20) << part->name().str();
        }
    });

    // The download and the album share one capture.
    click(window->takePictureButton());
    smalla.in([&] { bar->changed(); });
    click(bar->downloadButton());
    auto first = bar->bmp();
    ASSERT_NE(first, nullptr);
    click(bar->albumButton());
    EXPECT_EQ(bar->bmp(), first);
    ASSERT_EQ(saver->saved.size(), 1u);
    EXPECT_EQ(saver->saved[0].second, "kalvo-snapshot.jpg");
    auto saved = platform::ImageDecoder::decode(saver->saved[0].first);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width(), 1000);
    EXPECT_TRUE(near(saved->getPixel(150, 300), SnapshotCurtains::kBeach, 40));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].id, 0);
    EXPECT_EQ(opener->opened[0].option, "openPhotos");
    smalla.in([&] {
        auto data = opener->opened[0].data.asObject();
        auto image = data->get("image").as<S3File>(), thumb = data->get("thumb").as<S3File>();
        ASSERT_TRUE(image && thumb);
        EXPECT_EQ(image->contentType().str(), "image/jpeg");
        EXPECT_EQ(image->metaData()->get("isphoto").asText().str(), "1");
        EXPECT_EQ(thumb->metaData()->get("isthumb").asText().str(), "1");
        auto photo = platform::ImageDecoder::decode(image->data()->view());
        auto small = platform::ImageDecoder::decode(thumb->data()->view());
        ASSERT_TRUE(photo && small);
        EXPECT_EQ(std::make_pair(photo->width(), photo->height()), std::make_pair(640, 448));
        EXPECT_EQ(std::make_pair(small->width(), small->height()), std::make_pair(90, 63));
    });

    // A drag of the avatar between them makes a new capture.
    click(bar->backButton());
    smalla.in([&] {
        auto controls = avatarOf(SmallWorld::kUserId)->controls();
        const auto grab = controls->localToGlobal(platform::Point{200, 200});
        auto& stage = *smalla.stage();
        stage.mouseMove(grab.x, grab.y);
        stage.mouseDown(grab.x, grab.y, 0);
        stage.mouseMove(grab.x - 100, grab.y);
        stage.mouseUp(grab.x - 100, grab.y, 0);
        EXPECT_EQ(controls->x(), 200);
    });
    EXPECT_EQ(bar->bmp(), nullptr);
    click(window->takePictureButton());
    click(bar->downloadButton());
    ASSERT_EQ(saver->saved.size(), 2u);
    EXPECT_NE(bar->bmp(), first);
    EXPECT_NE(bar->bmp(), nullptr);
    smalla.in([&] {
        LocalFileSaver::setInstance(nullptr);
        Contexts::get(contexts::WorldBus)->facade()->removeMediator(Text("ProfileOpener"));
    });
}

// The own profile window's album showing the new photo on screen, or null; why not goes to `why`.
std::shared_ptr<PhotoAlbumModuleComponent> albumShowingPhoto(std::string* why = nullptr) {
    const auto missing = [why](const std::string& what) -> std::shared_ptr<PhotoAlbumModuleComponent> {
        if (why) *why = what;
        return nullptr;
    };
    auto context = Contexts::available(std::string(contexts::OwnProfileWindow) + std::to_string(SmallWorld::kUserId));
    auto facade = context ? context->facade() : nullptr;
    auto window =
        facade && facade->initialized()
            ? std::dynamic_pointer_cast<Profile2Mediator>(facade->retrieveMediator(Text(Profile2Mediator::NAME)))
            : nullptr;
    if (!window || !window->view()) return missing("no own profile window");
    auto album =
        std::dynamic_pointer_cast<PhotoAlbumModuleComponent>(window->view()->componentData.moduleViewComponent);
    if (!album) return missing("the window shows no album");
    if (!album->creatingPhoto() || !album->newPhoto()) return missing("the album has no new photo");
    if (!album->stage()) return missing("the album is off the stage");
    // Nothing lies over the album: the booth's flight to the minimise bar has ended, and a window
    // opened later (the open tasks' teaser, late on a loaded machine) lies elsewhere.
    const auto layer = window->view()->parent();
    if (!layer) return missing("the window lies on no layer");
    const auto area = album->getBounds(album->stage());
    for (int i = layer->getChildIndex(window->view().get()) + 1; i < layer->numChildren(); ++i) {
        const auto& over = layer->getChildAt(i);
        if (over && over->visible() && over->getBounds(album->stage()).intersects(area))
            return missing("over the album lies " + ancestry(over.get()));
    }
    return album;
}

TEST_F(SnapshotEndToEndTest, TheAlbumButtonShowsThePictureInTheOwnProfilesAlbumOnScreen) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, SmallWorld::kUserId);
    ASSERT_TRUE(shown(smalla, SmallWorld::kUserId));
    auto window = smalla.in([] { return booth()->window(); });
    auto click = [&](const std::shared_ptr<platform::UIComponent>& target) {
        smalla.in(
            [&] { target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK))); });
        smalla.advance(100);
    };
    // A picture of the avatar on a colour, handed to the album. The booth lies on the modal layer
    // over every window, so the user minimises it to see the album, and brings it back from the bar.
    auto addOnColour = [&](uint32_t colour) {
        if (smalla.in([] { return booth()->entryInBar(); })) {
            smalla.in([] { Contexts::get(contexts::Snapshot)->as<ISnapshot>().openSnapshotFor(SmallWorld::kUserId); });
            ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return booth()->onScreen(); }); }));
        }
        click(window->changeCurtainsButton());
        smalla.in([&] {
            std::dynamic_pointer_cast<snapshot::ChangeCurtainsComponent>(window->curtainChooser())->colorPicked(colour);
        });
        smalla.advance(100);
        click(window->takePictureButton());
        auto bar =
            smalla.in([&] { return std::dynamic_pointer_cast<snapshot::TakePictureComponent>(window->smile()); });
        ASSERT_NE(bar, nullptr);
        click(bar->albumButton());
        click(bar->backButton());
        smalla.in([&] { window->dispatchEvent(std::make_shared<platform::Event>(Text(KalvoWindow::MINIMIZE))); });
        ASSERT_TRUE(smalla.settle(
            [&] { return smalla.in([] { return booth()->entryInBar() && !booth()->window()->stage(); }); }));
    };
    // The album's photo on screen: the photo's own pixels where the canvas shows them.
    auto expectOnScreen = [&](const std::shared_ptr<PhotoAlbumModuleComponent>& album, uint32_t colour,
                              const std::string& name) {
        // The window zooms in when it opens or comes back: look once it stands still.
        ASSERT_TRUE(smalla.settleStill([&] {
            auto content = album->canvas()->content();
            return content ? content->localToGlobal(platform::Point{640, 448}) : platform::Point{-1, -1};
        }));
        smalla.in([&] {
            album->validateNow();
            auto shot = platform::testing::drawStage(*smalla.stage());
            platform::testing::keepScreenshot(*shot, name);
            const auto& photo = album->newPhoto();
            ASSERT_EQ(std::make_pair(photo->width(), photo->height()), std::make_pair(640, 448));
            EXPECT_TRUE(near(photo->getPixel(5, 5), colour, 40)) << std::hex << photo->getPixel(5, 5);
            auto content = album->canvas()->content();
            ASSERT_NE(content, nullptr);
            const auto topLeft = content->localToGlobal(platform::Point{0, 0});
            const auto bottomRight = content->localToGlobal(platform::Point{640, 448});
            EXPECT_GT(bottomRight.x - topLeft.x, 300) << "the photo is shown at a size to see";
            int checked = 0, same = 0, coloured = 0, other = 0;
            for (int y = 8; y < 440; y += 16)
                for (int x = 8; x < 632; x += 16) {
                    const auto at = content->localToGlobal(platform::Point{double(x), double(y)});
                    if (at.x < 0 || at.y < 0 || at.x >= shot->width() || at.y >= shot->height()) continue;
                    ++checked;
                    const uint32_t seen = shot->getPixel(int(at.x), int(at.y));
                    if (near(seen, photo->getPixel(x, y), 48)) ++same;
                    (near(seen, colour, 40) ? coloured : other)++;
                }
            ASSERT_GT(checked, 500);
            EXPECT_GT(same, checked * 9 / 10) << same << " of " << checked;
            // The colour around, the avatar in front of it.
            EXPECT_GT(coloured, checked / 2);
            EXPECT_GT(other, 20);
            // The notice is there to read, above the photo.
            const auto& notice = testing::named<platform::TextControl>(*album, "photoAlbumNotice");
            EXPECT_TRUE(notice->visible() && notice->stage());
            EXPECT_NE(notice->text().str().find("not kept on the server"), std::string::npos) << notice->text().str();
            EXPECT_LE(notice->localToGlobal(platform::Point{0, notice->height()}).y, topLeft.y + 1);
            int ink = 0;
            const auto origin = notice->localToGlobal(platform::Point{0, 0});
            for (int y = 0; y < int(notice->height()); ++y)
                for (int x = 0; x < int(notice->width()); x += 2)
                    if (!near(shot->getPixel(int(origin.x) + x, int(origin.y) + y),
                              shot->getPixel(int(origin.x), int(origin.y)), 60))
                        ++ink;
            EXPECT_GT(ink, 100) << "the notice's text is drawn";
        });
    };

    // No profile window yet: the own window opens on its album.
    addOnColour(0x33AA55);
    std::shared_ptr<PhotoAlbumModuleComponent> album;
    std::string why;
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return (album = albumShowingPhoto(&why)) != nullptr; }); }))
        << why;
    expectOnScreen(album, 0x33AA55, "photo-album");

    // The open window on another tab: it comes back to the album with the next picture.
    auto first = album->newPhoto();
    smalla.in([&] {
        album->parent()->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ProfileWindowView::SELECT_ITEM), Value(0), true));
        EXPECT_EQ(album->stage(), nullptr);
    });
    addOnColour(0xAA3355);
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] {
            album = albumShowingPhoto();
            return album && album->newPhoto() != first;
        });
    }));
    expectOnScreen(album, 0xAA3355, "photo-album-again");
}

}  // namespace
}  // namespace kalvo::app
