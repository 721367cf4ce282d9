#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/World2RoomCreation.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/ErrorDialogs.h"
#include "support/client/WorldClient.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::RoomBuilder;
using testing::SmallWorld;

constexpr const char* kTemplateSku = "UR_FIRST_ROOM";
constexpr const char* kTemplateUri = "object:/RoomTemplates/FirstRoom";

// The house of rooms: the descriptions of new rooms it is given.
class StageViewStandIn : public testing::LambdaMediator, public IStageView::Unbuilt {
public:
    StageViewStandIn() : LambdaMediator(Text("StageView"), {&IStageView::desc}) {}
    void addRoomDescription(std::shared_ptr<LayoutedPlainRoomDescription> room, bool) override {
        added.push_back(room ? room->isrn().str() : std::string());
    }
    // The own room's panel asks whether a room was made in this run when it introduces a room
    // other than the first one of a first session.
    bool getAndDeleteCreatedUserRoom(Text) override { return false; }
    std::vector<std::string> added;
};

// Whole clients whose own first room does not exist yet, against the small world with a shop
// that sells the configured first-room template.
class RoomCreationEndToEndTest : public ::testing::Test {
protected:
    RoomCreationEndToEndTest() {
        auto& repository = small.repositoryService();
        const Value floor = RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", "object:/Catalog/Tiles/First"), 0, 0);
        repository.put("object:/Catalog/Tiles/First", RoomBuilder::bytes(RoomBuilder::tile(0, 0), classes()));
        repository.put(
            kTemplateUri,
            RoomBuilder::bytes(RoomBuilder::room({floor}, {}, RoomBuilder::rectangle(0, 0, 800, 600)), classes()));
        shop.addProduct({.id = 10, .sku = kTemplateSku, .uri = kTemplateUri, .type2 = "ROOM"});
        shop.setPurchasedLineItem(kTemplateSku, 9001);
        small.roomManagementService().setCreationOwner(SmallWorld::kUserId);
        // The room file the server keeps for the new room once it exists.
        repository.put("object:" + ownPath() + "/Room",
                       RoomBuilder::bytes(RoomBuilder::plainRoom(RoomBuilder::rectangle(100, 100, 600, 400),
                                                                 RoomBuilder::point(300, 300)),
                                          classes()));
    }
    static std::string ownRoom() { return "0-" + std::to_string(SmallWorld::kUserId) + "-0"; }
    static std::string ownPath() { return "/Users/" + std::to_string(SmallWorld::kUserId) + "/Rooms/0"; }
    const ClassRegistry& classes() { return world.classes(); }

    // What the client needs beyond the program: the template's sku.
    static void prepare(WorldClient& client) {
        client.in([] {
            auto& resources = platform::ResourceManager::getInstance();
            std::vector<Text> locales{Text("en_US")};
            for (const Text& locale : resources.localeChain())
                if (!locale.isNull() && !locale.empty()) locales.push_back(locale);
            for (const Text& locale : locales) {
                auto bundle = resources.getResourceBundle(locale, Text("world"));
                if (!bundle) {
                    bundle = std::make_shared<platform::ResourceBundle>(locale, Text("world"));
                    resources.addResourceBundle(bundle);
                }
                bundle->set(Text("debugRoomCreationSku"), Value(Text(kTemplateSku)));
            }
        });
    }
    static std::shared_ptr<World2RoomImpl> roomModel(WorldClient& client, const std::string& isrn) {
        return client.in([&]() -> std::shared_ptr<World2RoomImpl> {
            auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
            auto facade = room ? room->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
        });
    }
    static bool inRoom(WorldClient& client, const std::string& isrn) {
        return client.roomStatus() == "roomEntered" && client.hasContext(std::string(contexts::WorldRoom) + isrn);
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::ShopService& shop = small.shopService();
};

TEST_F(RoomCreationEndToEndTest, TheOwnFirstRoomThatIsNotFoundIsCreatedFromTheTemplateAndEntered) {
    // The small world's user has a first room; this one has not.
    small.roomManagementService().removeRoom(ownRoom());
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    prepare(client);
    client.in([] {
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(ownRoom()), true);
    });
    ASSERT_TRUE(client.settle([&] { return inRoom(client, ownRoom()); })) << client.roomStatus();

    EXPECT_EQ(shop.purchases(),
              (std::vector<testing::ShopService::Purchase>{{"room", kTemplateSku, "USER_ROOM_INIT"}}));
    const auto created = small.roomManagementService().userRoomCreations();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].operation, "createUserRoom");
    EXPECT_EQ(created[0].slot, 0u);
    EXPECT_EQ(created[0].sku, kTemplateSku);
    // Asked for before it existed, and again once created.
    const auto asked = small.roomManagementService().infoRequests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), ownRoom()), 2);
    EXPECT_FALSE(client.in([] { return World2RoomCreation::locked(); }));
    EXPECT_EQ(small.roomService().players(ownRoom()), std::vector<int32_t>{SmallWorld::kUserId});

    // The saved room's cycle message goes out through the room's own channel.
    auto room = roomModel(client, ownRoom());
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->userIsOwner());
    client.in([&] { room->sendCycleMessage(); });
    EXPECT_TRUE(client.settle(
        [&] {
            for (const auto& p : world.published())
                if (p.subtopic == "room." + ownRoom() &&
                    p.message.find("com.kalvo.service.room.cycle") != std::string::npos)
                    return true;
            return false;
        },
        5000));
}

// A creation that the server ran but whose answer was lost is not sent again: the server has one
// room, the user hears that the creation failed, and the creation lock is free for another try.
TEST_F(RoomCreationEndToEndTest, ACreationRunByTheServerWhoseAnswerFailedMakesOneRoomAndShowsTheError) {
    small.roomManagementService().removeRoom(ownRoom());
    world.script("RoomManagementService", "createUserRoom", 1,
                 testing::WorldReply::asUsualThenFailure("Call.Failed", "The answer to the creation was lost"));
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    prepare(client);
    const std::size_t shownBefore = client.in(errorTexts).size();
    client.in([] {
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(ownRoom()), true);
    });
    ASSERT_TRUE(client.settle([&] { return client.in(errorTexts).size() > shownBefore; }));
    // Well past any delay after which a call would be sent again.
    client.advance(10000);
    EXPECT_EQ(world.callCount("RoomManagementService", "createUserRoom"), 1);
    EXPECT_EQ(small.roomManagementService().userRoomCreations().size(), 1u) << "the server made the room once";
    const std::string failed = client.in([] { return texts::world::roomCreationFailed().str(); });
    EXPECT_EQ(client.in(errorTexts).back(), failed);
    EXPECT_FALSE(client.in([] { return World2RoomCreation::locked(); }));
}

TEST_F(RoomCreationEndToEndTest, AUserWhoHasTheFirstRoomAlreadyIsForwardedToIt) {
    world.script("RoomManagementService", "createUserRoom", 1,
                 testing::WorldReply::failure("IllegalArgument.UserAlreadyHasRoom", "has one"));
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    prepare(client);
    // The server has the room, but its information came too late for the first question.
    world.script("RoomManagementService", "getRoomInfo",
                 static_cast<int>(small.roomManagementService().infoRequests().size()) + 1,
                 testing::WorldReply::failure(testing::RoomManagementService::kRoomNotFound, "not yet"));
    testing::RoomManagementService::Room own{ownRoom(), "Home"};
    own.owner = SmallWorld::kUserId;
    own.roomBasePath = ownPath();
    small.roomManagementService().setRoom(own);
    client.in([] {
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(ownRoom()), true);
    });
    ASSERT_TRUE(client.settle([&] { return inRoom(client, ownRoom()); })) << client.roomStatus();
    // The creation was refused, and the answer forwarded the user to the room there is.
    EXPECT_EQ(world.calls("RoomManagementService", "createUserRoom").size(), 1u);
    EXPECT_EQ(shop.purchases().size(), 1u);
}

TEST_F(RoomCreationEndToEndTest, ANewFirstRoomIsEnteredAndGetsTheTemplatePreviewAsItsThumbnail) {
    small.repositoryService().putPicture(std::string("resource:/RoomTemplates/Preview/") + kTemplateSku, 40, 30,
                                         0x3366CC);
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return inRoom(client, SmallWorld::kStartRoom); })) << client.roomStatus();
    prepare(client);
    auto stageView = std::make_shared<StageViewStandIn>();
    client.in([&] {
        KalvoFacade::getInstance().createContext(contexts::StageView, Text(), {}, {stageView});
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .createAndJoinUserRoom(nullptr, nullptr, 0, 0, 0, false, nullptr, nullptr, nullptr, false);
    });
    ASSERT_TRUE(client.settle([&] { return inRoom(client, ownRoom()); })) << client.roomStatus();
    EXPECT_EQ(small.roomManagementService().userRoomCreations().size(), 1u);
    EXPECT_EQ(stageView->added, std::vector<std::string>{ownRoom()});
    // The template's preview is stored as the new room's thumbnail.
    const std::string thumb = "resource:" + ownPath() + "/Thumb";
    EXPECT_TRUE(client.settle(
        [&] {
            for (const auto& request : small.repositoryService().stores())
                for (const auto& stored : request)
                    if (stored.uri == thumb) return true;
            return false;
        },
        5000));
}

}  // namespace
}  // namespace kalvo::app
