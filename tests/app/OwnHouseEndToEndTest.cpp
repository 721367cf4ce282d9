#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/guimanager/view/Toolbar.h"
#include "module/stageView2/StageViewMediators.h"
#include "module/stageView2/StageViewWindow.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Button.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RoomManagementService.h"
#include "uikit/view/toolbar/ToolbarItem.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

constexpr const char* kGarden = "0-1001-1";

// The toolbar's house entry once it is drawn on the stage; null before.
std::shared_ptr<ToolbarItem> houseEntry() {
    auto gui = Contexts::available(contexts::GuiManager);
    auto bar = gui ? std::dynamic_pointer_cast<Toolbar>(gui->as<IGuiManager>().getToolbar()) : nullptr;
    if (!bar) return nullptr;
    for (const auto& item : bar->items())
        if (item->slot == ToolbarSlotPosition::USER_ROOM && item->stage() && item->width() > 0) return item;
    return nullptr;
}

// The window of the own house, once its context has started.
std::shared_ptr<StageViewWindow> ownHouseWindow() {
    auto house = Contexts::available(contexts::StageView);
    auto mediator = house ? std::dynamic_pointer_cast<OwnStageViewMediator>(
                                house->facade()->retrieveMediator(Text(OtherStageViewMeditor::NAME)))
                          : nullptr;
    return mediator ? mediator->window() : nullptr;
}

// The labels of the room buttons the shown house window draws, in strip order.
std::vector<std::string> shownRooms(const StageViewWindow& window) {
    std::vector<std::string> out;
    for (const auto& b : testing::allNamed<platform::Button>(window, "roomButton"))
        if (b->stage()) out.push_back(b->label().str());
    return out;
}

class OwnHouseEndToEndTest : public ::testing::Test {
protected:
    OwnHouseEndToEndTest() {
        small.roomManagementService().setHouse(
            SmallWorld::kUserId,
            {"Smalla's house", {{SmallWorld::kUserRoom, "Smalla's room", 0}, {kGarden, "Garden", 1}}});
        small.roomManagementService().setUpcomingRooms({"Attic"});
    }
    int calls(const char* operation) const { return world.callCount("RoomManagementService", operation); }
    void pressHouse(WorldClient& client) {
        std::shared_ptr<ToolbarItem> entry;
        ASSERT_TRUE(client.settle([&] { return (entry = client.in(houseEntry)) != nullptr; }))
            << "the toolbar never showed the house";
        clickMiddle(client, *entry);
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// The house on the toolbar, pressed by pointer, opens the own 3D home: it loads the house and the
// rooms of later levels and shows the house's rooms. Closed and pressed again, it shows the house
// at once without loading it again.
TEST_F(OwnHouseEndToEndTest, TheToolbarsHouseOpensTheOwnHomeWithItsRooms) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    pressHouse(client);
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto window = ownHouseWindow();
            return window && window->stage() && window->currentWindowState().view() == StageViewWindow::STATE_BASE &&
                   shownRooms(*window).size() == 2;
        });
    })) << "the own house never left \"init\"";
    EXPECT_EQ(client.in([] { return shownRooms(*ownHouseWindow()); }),
              (std::vector<std::string>{"Smalla's room", "Garden"}));
    EXPECT_EQ(calls("getStageView"), 1);
    ASSERT_TRUE(client.settle([&] { return calls("listUpcomingRooms") == 1; }));

    // The window's close button, then the house again.
    auto window = client.in(ownHouseWindow);
    auto* close = client.in([&] { return window->closeButton(); });
    ASSERT_TRUE(close);
    clickMiddle(client, *close);
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return window->stage() == nullptr; }); }));
    pressHouse(client);
    ASSERT_TRUE(client.settle([&] {
        return client.in(
            [&] { return window->stage() && window->currentWindowState().view() == StageViewWindow::STATE_BASE; });
    }));
    EXPECT_EQ(calls("getStageView"), 1) << "the house is held, not loaded again";
}

}  // namespace
}  // namespace kalvo::app
