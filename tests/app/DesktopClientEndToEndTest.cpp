// The small world makes a desktop client unless a test asks for a phone or a tablet: what the
// feature switches of its declarations decide in the client that starts against it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "support/client/WorldClient.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RoomManagementService.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/controls/KalvoRichTextEditor.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// The room a phone or tablet client enters when the page names none.
constexpr const char* kMobileStartRoom = "1-67921-0";

TEST(DesktopClient, TheSmallWorldsFeatureSwitchMakesADesktopClientOrOnRequestAMobileOne) {
    const struct Case {
        const char* name;
        SmallWorld::Options options;
        bool mobile, tablet;
        const char* avatarConfig;  // the class an avatar configuration from the server decodes as
        const char* startRoom;     // the room entered when the page names none
        int softKeyboardRequests;  // when the kit's text editor takes the focus
    } cases[] = {
        {"desktop", {}, false, false, "com.kalvo.domain::AvatarConfigImpl", SmallWorld::kStartRoom, 0},
        {"phone", SmallWorld::phone(), true, false, "com.kalvo.domain::MobileAvatarConfigImpl", kMobileStartRoom, 1},
        {"tablet", SmallWorld::tablet(), true, true, "com.kalvo.domain::MobileAvatarConfigImpl", kMobileStartRoom, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld world;
        SmallWorld small(world, false, SmallWorld::savedLooksFolder(), c.options);
        testing::PlantedRoom mobileStart;
        mobileStart.info = {.isrn = kMobileStartRoom, .name = "Small pier", .worldId = 1};
        mobileStart.defaultPosition = testing::RoomBuilder::point(SmallWorld::kStartX, SmallWorld::kStartY);
        mobileStart.tiles = SmallWorld::startRoomTiles();
        testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), mobileStart);

        WorldClient client(small, c.name, SmallWorld::kSignOnToken, /*namesStartRoom=*/false);
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        const auto asked = small.roomManagementService().infoRequests();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), c.startRoom);
        EXPECT_TRUE(client.hasContext(std::string(contexts::WorldRoom) + std::string(c.startRoom)));
        client.in([&] {
            EXPECT_EQ(features::on(features::mobile), c.mobile);
            EXPECT_EQ(features::on(features::tablet), c.tablet);
            const ClassInfo* config = Runtime::current().classes().classForAlias("com.kalvo.domain.AvatarConfig");
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->qualifiedName(), c.avatarConfig);
            auto editor = std::make_shared<KalvoRichTextEditor>();
            client.stage()->addChild(editor);
            editor->validateNow();
            editor->applyFocus();
            EXPECT_EQ(editor->softKeyboardRequests(), c.softKeyboardRequests);
            editor->destroy();
            // Phone, tablet and desktop alike the client is the installed application, whose
            // declaration scripts know it and whose pop-ups are scaled to the screen.
            auto scope = Contexts::get(contexts::User)->facade();
            EXPECT_TRUE(ScriptHost::getInstance()
                            .interpret(scope, ScriptChain{Script::parse("(isDesktopApplication)")})
                            .asBool());
            EXPECT_NE(ScaledPopUpManagerImpl::getInstance(), nullptr);
        });
    }
}

}  // namespace
}  // namespace kalvo::app
