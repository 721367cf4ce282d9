// The photo booth over the whole client: opened for Smalla with her own avatar posing once drawn,
// Bobba and Cetta added from the picker (ordered by level, paged by height) with their own garments,
// the fourth and the repeated request refused, the booth deleted once its last avatar left; a booth
// first opened for a friend never offers adding and a minimised one comes back for a request; a friend
// without a stored look leaves silently, one whose garments cannot be looked up stays in the default
// figure; the arrows turn an avatar by 8 degrees a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/context/Contexts.h"
#include "core/events/KalvoVMEvent.h"
#include "core/mvc/IContextFacade.h"
#include "creatorAvatar/threeDee/AvatarRenderer.h"
#include "creatorAvatar/threeDee/DaeMap.h"
#include "creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/snapshot/AddFriendComponent.h"
#include "module/snapshot/FriendProfileRenderer.h"
#include "module/snapshot/SnapshotAvatar.h"
#include "module/snapshot/SnapshotAvatarControlls.h"
#include "module/snapshot/SnapshotAvatarMediator.h"
#include "module/snapshot/SnapshotMediator.h"
#include "module/snapshot/SnapshotWindow.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/PhotoBooth.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/ShopService.h"
#include "uikit/ArrayCollectionPageableData.h"
#include "uikit/KalvoWindow.h"
#include "uikit/PageableDataList.h"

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

}  // namespace
}  // namespace kalvo::app
