// A second client in the run's world: signed on as the second user with the token its settings
// give, it enters the same start room as Smalla's client, whose drawn screen shows its figure, its
// walk and the line it says, in the list and in a bubble over its head. The world program writes
// that second client's settings beside the first's.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "callproxy/Contexts.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/ToolTestFolder.h"
#include "support/client/WorldClient.h"
#include "support/render/PixelBox.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/FurnitureProducts.h"

namespace kalvo::app {
namespace {

using testing::FurnitureProducts;
using testing::LivingRoom;
using testing::SmallWorld;
using Box = platform::testing::PixelBox;
using platform::testing::findPixels;

constexpr int32_t kDora = SmallWorld::kSecondUserId;
constexpr const char* kLine = "Hello Smalla, shall we play a game?";
// Where Dora walks after entering: on the floor, left of where Smalla stands.
constexpr double kDoraX = 290, kDoraY = 300;

std::string roomContext() {
    return std::string(contexts::WorldRoom) + std::string(SmallWorld::kStartRoom);
}

// In the client's runtime: the start room's model, an avatar in it, the room chat.
std::shared_ptr<World2RoomImpl> room() {
    auto context = Contexts::available(roomContext());
    auto facade = context ? context->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
}
std::shared_ptr<WorldBaseAvatar> avatar(int32_t id) {
    auto r = room();
    return r && r->avatarsById() ? r->avatarsById()->get("Avatar" + std::to_string(id)).as<WorldBaseAvatar>() : nullptr;
}
std::shared_ptr<ChatMediator> chat() {
    auto context = Contexts::available(SmallWorld::kChatContext);
    auto facade = context ? context->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                  : nullptr;
}
std::vector<std::string> rows() {
    auto mediator = chat();
    return mediator && mediator->panel() ? mediator->panel()->chatContainer()->rows() : std::vector<std::string>{};
}
bool lists(const std::string& row) {
    const auto r = rows();
    return std::find(r.begin(), r.end(), row) != r.end();
}
platform::Point feet(int32_t id) {
    auto a = avatar(id);
    auto p = a ? a->screenPosition() : nullptr;
    return p ? platform::Point{p->x(), p->y()} : platform::Point{-1, -1};
}

// The colours of the user's look that none of the others' looks and none of the living room's
// items has near: what tells the figure apart.
std::vector<uint32_t> ownColours(int32_t user, const std::vector<int32_t>& others) {
    std::vector<uint32_t> taken{FurnitureProducts::kChairColour, FurnitureProducts::kLampNorth,
                                FurnitureProducts::kDoorColour,  SmallWorld::kCoinMachineColour,
                                SmallWorld::kSkillGameColour,    SmallWorld::kSlotMachineColour,
                                SmallWorld::kRouletteTableColour};
    for (int32_t other : others)
        for (uint32_t c : SmallWorld::lookColours(other)) taken.push_back(c);
    std::vector<uint32_t> out;
    for (uint32_t c : SmallWorld::lookColours(user))
        if (!SmallWorld::nearColour(taken, c, 40)) out.push_back(c);
    return out;
}

// The room's pixels of a figure of those colours: the screen above the chat panel and the toolbar,
// below the top buttons.
Box figure(const platform::BitmapData& picture, const std::vector<uint32_t>& colours) {
    return findPixels(
        picture, [&](uint32_t p) { return SmallWorld::nearColour(colours, p); }, 0, 35, picture.width(), 480);
}

// The bands of dark text in the chat list's box on the screen, top to bottom: one per shown line.
std::vector<std::pair<int, int>> textBands(const platform::BitmapData& picture, const platform::Rectangle& list) {
    std::vector<std::pair<int, int>> bands;
    const int x0 = std::max(0, int(list.x)), x1 = std::min(picture.width(), int(list.x + list.width));
    const int y0 = std::max(0, int(list.y)), y1 = std::min(picture.height(), int(list.y + list.height));
    bool inBand = false;
    for (int y = y0; y < y1; ++y) {
        int dark = 0;
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = picture.getPixel(x, y);
            dark += (p >> 16 & 0xFF) < 90 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90;
        }
        if (dark > 0 && !inBand) bands.push_back({y, y});
        if (dark > 0) bands.back().second = y;
        inBand = dark > 0;
    }
    return bands;
}

// The run's world: the living room with Bobba standing in it, the room chat, and the second user.
class SecondClientEndToEndTest : public ::testing::Test {
protected:
    SecondClientEndToEndTest() { small.plantSecondUser(); }

    static std::shared_ptr<platform::BitmapData> screen(WorldClient& client) {
        return client.in([&] { return platform::testing::drawStage(*client.stage()); });
    }
    // Waits until the figures stand still on the client's screen where its room has them.
    static void settleFigures(WorldClient& client, const std::vector<int32_t>& ids) {
        for (int32_t id : ids) ASSERT_TRUE(client.settleStill([&] { return client.in([&] { return feet(id); }); }));
        client.advance(500);
    }

    testing::TestWorld world;  // outlives its clients
    SmallWorld small{world, /*roomChat=*/true};
    std::unique_ptr<testing::RoomVisitor> visitor = LivingRoom::plant(world, small);
};

TEST_F(SecondClientEndToEndTest, SmallasScreenShowsTheSecondUsersFigureWalkAndLine) {
    WorldClient smalla(small, "smalla");
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return lists(SmallWorld::kWelcomeLine); }); }))
        << smalla.roomStatus();
    WorldClient dora(small, "dora", SmallWorld::kSecondSignOnToken);
    ASSERT_TRUE(dora.settle([&] {
        smalla.advance(20);
        return dora.roomStatus() == "roomEntered" && dora.in([] { return lists(SmallWorld::kWelcomeLine); });
    })) << dora.roomStatus();
    // Signed on as Dora, in the same room as Smalla.
    EXPECT_TRUE(dora.in([] { return avatar(SmallWorld::kUserId) != nullptr && avatar(kDora) != nullptr; }));
    ASSERT_TRUE(dora.settleStill([&] { return dora.in([] { return feet(kDora); }); }));

    // Dora walks to her spot, as a click on the floor sends her.
    dora.in([] {
        auto view = std::dynamic_pointer_cast<World2RoomMediator>(
            Contexts::available(roomContext())->facade()->retrieveMediator(Text("Mediator")));
        ASSERT_TRUE(view);
        auto target = std::make_shared<P2D>();
        target->setX(kDoraX);
        target->setY(kDoraY);
        view->makeAvatarMove(target);
    });
    ASSERT_TRUE(smalla.settle([&] {
        dora.advance(20);
        return smalla.in([] {
            auto a = avatar(kDora);
            auto p = a ? a->screenPosition() : nullptr;
            return p && p->x() == kDoraX && p->y() == kDoraY;
        });
    }));
    settleFigures(smalla, {SmallWorld::kUserId, kDora});
    const auto before = screen(smalla);
    platform::testing::keepScreenshot(*before, "second-client-before");
    const auto colours = ownColours(kDora, {SmallWorld::kUserId, LivingRoom::kVisitorId});
    ASSERT_FALSE(colours.empty());
    const Box doraFigure = figure(*before, colours);
    EXPECT_GE(doraFigure.count, 1500) << "Dora's figure is not on Smalla's screen";
    // It stands where she walked to, left of Smalla's own figure.
    const auto [doraFeet, smallaFeet] = smalla.in([] { return std::pair{feet(kDora), feet(SmallWorld::kUserId)}; });
    EXPECT_LT(doraFeet.x, smallaFeet.x);
    const Box smallaFigure = figure(*before, ownColours(SmallWorld::kUserId, {kDora, LivingRoom::kVisitorId}));
    EXPECT_LT(doraFigure.middleX(), smallaFigure.middleX());

    // Dora says a line: Smalla's list shows it under her name, drawn as a new line below the welcome
    // line, and a bubble over Dora's head.
    const auto listBox = smalla.in([&] {
        auto list = chat()->panel()->chatContainer();
        return list->getBounds(smalla.stage().get());
    });
    const auto bandsBefore = textBands(*before, listBox);
    ASSERT_FALSE(bandsBefore.empty()) << "the welcome line is not drawn";
    dora.typeLine(dora.in([] { return chat()->panel()->field_textInput()->textField(); }), kLine);
    const std::string row = std::string(SmallWorld::kSecondUserName) + ": " + kLine;
    ASSERT_TRUE(smalla.settle([&] {
        dora.advance(20);
        return smalla.in(
            [&] { return lists(row) && !chat()->bubbleManager()->bubbleTexts(std::to_string(kDora)).empty(); });
    }));
    smalla.advance(100);
    const auto after = screen(smalla);
    platform::testing::keepScreenshot(*after, "second-client-after");
    const auto bandsAfter = textBands(*after, listBox);
    ASSERT_EQ(bandsAfter.size(), bandsBefore.size() + 1) << "the line is not drawn in the list";
    EXPECT_GT(bandsAfter.back().first, bandsBefore.back().second) << "the newest line is drawn last";
    smalla.in([&] {
        auto stack = chat()->bubbleManager()->stackOf(std::to_string(kDora));
        ASSERT_TRUE(stack && stack->visible());
        const auto at = stack->localToGlobal({0, -8});
        const int x = int(at.x), y = int(at.y);
        ASSERT_TRUE(x > 0 && y > 0 && x < after->width() && y < after->height()) << x << "," << y;
        EXPECT_EQ(after->getPixel(x, y) & 0xFFFFFF, ChatBubbleManager::PUBLIC_FILL);
        EXPECT_NE(before->getPixel(x, y) & 0xFFFFFF, ChatBubbleManager::PUBLIC_FILL);
        // Over Dora's figure, not Smalla's.
        EXPECT_NEAR(x, doraFigure.middleX(), 40);
    });
}

// kalvo_world --second-settings writes the second client's settings beside the first's: the same
// world, signed on with the second user's token.
TEST(SecondClientSettingsTest, TheWorldWritesTheSecondClientsSettings) {
    testing::TestFolder folder("kalvo-world-second");
    const auto first = folder.path() / "world.settings", second = folder.path() / "world-2.settings";
    const std::string command = std::string("'") + KALVO_WORLD_EXECUTABLE + "' --second-settings '" + second.string() +
                                "' '" + first.string() + "' < /dev/null > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto lines = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const auto a = lines(first), b = lines(second);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++differing;
        EXPECT_EQ(a[i], std::string("sign-on-token = ") + SmallWorld::kSignOnToken);
        EXPECT_EQ(b[i], std::string("sign-on-token = ") + SmallWorld::kSecondSignOnToken);
    }
    EXPECT_EQ(differing, 1);
}

// The built program with the second client's token, as the run starts it beside Smalla's: signed
// on as Dora, it settles in the living room, where its screenshot shows her figure and Bobba's,
// and not Smalla's.
class SecondClientRunTest : public SmallWorldRunTest {
protected:
    SecondClientRunTest() : SmallWorldRunTest(/*roomChat=*/true) { small.plantSecondUser(); }
    std::unique_ptr<testing::RoomVisitor> visitor = LivingRoom::plant(world, small);
};

TEST_F(SecondClientRunTest, TheSecondClientsProgramShowsDorasFigure) {
    const ProgramRun run =
        runSettled(writeSettings("world-2.settings", small.clientBase(), small.serviceUrl(), small.connectRules()),
                   {"--setting", std::string("sign-on-token=") + SmallWorld::kSecondSignOnToken});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto picture = PngCodec::readFile(shot.string());
    ASSERT_NE(picture, nullptr);
    const Box dora = figure(*picture, ownColours(kDora, {SmallWorld::kUserId, LivingRoom::kVisitorId}));
    const Box bobba = figure(*picture, ownColours(LivingRoom::kVisitorId, {SmallWorld::kUserId, kDora}));
    const Box smalla = figure(*picture, ownColours(SmallWorld::kUserId, {kDora, LivingRoom::kVisitorId}));
    EXPECT_GE(dora.count, 1500) << "no figure of Dora's\n" << run.out;
    EXPECT_GE(bobba.count, 1500) << "no figure of Bobba's\n" << run.out;
    EXPECT_LT(smalla.count, 100) << "Smalla is not in the room\n" << run.out;
}

}  // namespace
}  // namespace kalvo::app
