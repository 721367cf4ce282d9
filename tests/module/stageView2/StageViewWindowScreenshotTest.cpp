#include <cstdlib>

#include "domain/room/RoomDescriptions.gen.h"
#include "module/stageView2/StageViewData.h"
#include "module/stageView2/StageViewEvents.h"
#include "module/stageView2/StageViewWindow.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "support/ui/GuiManagerFixture.h"

namespace kalvo::testing {
namespace {

// The own house's window on the modal stack of the real GUI manager, drawn for real.
class StageViewWindowScreenshotTest : public GuiManagerTest {
protected:
    static std::shared_ptr<LayoutedPlainRoomDescription> room(const char* isrn, const char* name, int32_t x) {
        auto r = std::make_shared<LayoutedPlainRoomDescription>();
        r->setIsrn(Text(isrn));
        r->setName(Text(name));
        auto layout = std::make_shared<StageViewLayout>();
        layout->setX(x);
        r->setLayout(layout);
        return r;
    }
    // How many pixels of a rectangle differ from its first one.
    static int marks(const platform::BitmapData& shot, int x0, int y0, int w, int h) {
        const uint32_t first = shot.getPixel(x0, y0);
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += shot.getPixel(x, y) != first;
        return n;
    }
};

TEST_F(StageViewWindowScreenshotTest, TheHouseShowsItsRoomsInLayoutOrderAndTheButtonsOfTheOwnHouse) {
    start();
    auto data = std::make_shared<OwnStageViewProxy>();
    auto rooms = std::make_shared<ArrayCollection>();
    rooms->addItem(Value(room("0-7-1", "Loft", 1)));
    rooms->addItem(Value(room("0-7-0", "Hall", 0)));
    data->setRooms(rooms);
    data->setName(Text("Sunny Villa"));
    auto window = std::make_shared<StageViewWindow>();
    window->setStageViewData(data);
    window->setCurrentWindowState(Text(StageViewWindow::STATE_BASE));
    proxy().addModalDialog(window);
    ui.runFrames(3);

    // The strip orders by layout, not by list.
    ASSERT_EQ(window->stageView()->ordered().size(), 2u);
    EXPECT_EQ(window->stageView()->ordered()[0].as<BaseRoomDescription>()->name().str(), "Hall");
    EXPECT_EQ(window->stageView()->getCurrentlyDisplayedRooms()->length(), 2u);
    EXPECT_EQ(window->title().str(), "Sunny Villa");

    platform::Renderer renderer;
    auto shot = renderer.snapshot(ui.stage());
    if (const char* path = std::getenv("KALVO_STAGEVIEW_SHOT")) platform::PngCodec::writeFile(*shot, path);
    const auto at = window->localToGlobal({0, 0});
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const int w = static_cast<int>(window->width()), h = static_cast<int>(window->height());
    // The window stands out from the dimmed screen, and its body carries the strip and buttons.
    EXPECT_NE(shot->getPixel(x - 4, y + h / 2), shot->getPixel(x + 4, y + h / 2));
    EXPECT_GT(marks(*shot, x + 10, y + 40, w - 20, h - 60), 400);

    // A click on a room button opens that room.
    std::string opened;
    auto sub = window->addEventListener(Text(StageViewOpenRoomEvent::OPEN_ROOM),
                                        [&](Event& e) { opened = static_cast<StageViewOpenRoomEvent&>(e).isrn.str(); });
    auto tile = std::dynamic_pointer_cast<platform::Container>(window->stageView()->getChildAt(0));
    ASSERT_TRUE(tile);
    auto button = tile->getChildAt(0);
    const auto centre = button->localToGlobal({button->width() / 2, button->height() / 2});
    ui.click(centre.x, centre.y);
    EXPECT_EQ(opened, "0-7-0");
}

}  // namespace
}  // namespace kalvo::testing
