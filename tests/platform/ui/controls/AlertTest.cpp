/*
 * Shows alerts on a 400 x 300 stage and checks their buttons, their placement, the veil behind a
 * modal one and the detail passed to the close handler. Flags given to the show call choose both
 * the buttons and whether there is a veil, and closing takes the alert and its veil away again.
 */
#include <gtest/gtest.h>

#include "ControlsStage.h"
#include "platform/ui/controls/Alert.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

TEST(Alert, AModalAlertVeilsTheScreenUntilAButtonClosesIt) {
    ControlsStage ui(400, 300);
    auto under = ui.add(std::make_shared<Button>());
    under->setLabel(Text("Under"));
    ui.runFrames(1);
    int underClicks = 0;
    under->addEventListener(Text("click"), [&](Event&) { ++underClicks; }).detach();

    // Collects one entry per close, so comparing the whole vector shows both which button closed
    // the alert and that it closed once.
    std::vector<int> details;
    auto alert = Alert::show(Text("Really leave the room?"), Text("Leave"), Alert::YES | Alert::NO, under.get(),
                             [&](CloseEvent& e) { details.push_back(e.detail); });
    ui.runFrames(1);
    ASSERT_EQ(alert->buttons().size(), 2u);
    EXPECT_EQ(alert->buttons()[0].first, Alert::YES);
    EXPECT_EQ(alert->buttons()[1].second->label(), "No");
    EXPECT_NE(alert->veil(), nullptr);
    EXPECT_EQ(alert->x(), std::round((400 - alert->width()) / 2)) << "centred";
    // White under the test sheet's black veil at half its opacity.
    uint32_t veiled = ui.pixel(399, 299);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), 0x80, 1) << std::hex << veiled;

    // The point lies on the button underneath; the same click is repeated after the close, when it
    // must get through.
    ui.click(5, 5);
    EXPECT_EQ(underClicks, 0) << "the veil takes the pointer";
    auto no = alert->buttons()[1].second;
    Point at = no->localToGlobal(Point{no->width() / 2, no->height() / 2});
    ui.click(at.x, at.y);
    EXPECT_EQ(details, std::vector<int>{static_cast<int>(Alert::NO)});
    EXPECT_EQ(alert->parent(), nullptr);
    EXPECT_EQ(alert->veil(), nullptr);
    EXPECT_EQ(ui.pixel(399, 299), testing::UITestStage::kStageColor);
    ui.click(5, 5);
    EXPECT_EQ(underClicks, 1);
}

TEST(Alert, FlagsChooseTheButtonsAndTheVeil) {
    ControlsStage ui(400, 300);
    auto parent = ui.add(std::make_shared<UIComponent>());
    auto plain = Alert::show(Text("Saved."), Text(), Alert::NONMODAL, parent.get());
    ASSERT_EQ(plain->buttons().size(), 1u) << "no buttons named: OK";
    EXPECT_EQ(plain->buttons()[0].first, Alert::OK);
    EXPECT_EQ(plain->veil(), nullptr);
    // Closed by code with a detail that is none of the buttons, so that the next alert stands
    // alone.
    plain->close(-1);

    auto all = Alert::show(Text(std::string(200, 'x') + " end"), Text("T"), Alert::OK | Alert::CANCEL, parent.get());
    EXPECT_EQ(all->buttons().size(), 2u);
    EXPECT_LE(all->width(), Alert::kMaxTextWidth + 2 * Alert::kPadding) << "long texts wrap";
    all->close(Alert::CANCEL);

    // This parent was not put on a stage, so there is no screen to show the alert on.
    auto offScreen = std::make_shared<UIComponent>();
    EXPECT_THROW(Alert::show(Text("x"), Text(), Alert::OK, offScreen.get()), Error);
}

}  // namespace
}  // namespace kalvo::platform
