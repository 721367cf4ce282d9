/*
 * Shows the dimes notice and the bundle window on a UI test stage and drives them with clicks at
 * stage positions. Each test shows a window, subscribes to its events, presses buttons and
 * compares what was heard, in order. The subscriptions are kept in locals while the buttons are
 * pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/WorldServices.gen.h"
#include "module/world2/hlo/dimes/DimesAlertWindow.h"
#include "module/world2/hlo/dimes/DimesBundleWindow.h"
#include "module/world2/hlo/dimes/DimesConvertBar.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// The dimes windows on a stage of their own, pressed where the user presses.
class DimesWindowsTest : public ::testing::Test {
protected:
    template <class W>
    std::shared_ptr<W> show(std::shared_ptr<W> window) {
        // The size is set before the window joins the stage, and the frames let the layout settle,
        // so that press finds the buttons at their final bounds.
        window->setWidth(360);
        window->setHeight(260);
        ui.add(window);
        ui.runFrames(2);
        return window;
    }
    void press(const platform::DisplayObject& control) {
        // Bounds are taken in the stage's coordinates because the click is given as a stage point;
        // a control at x 100 and 40 wide is clicked at x 120.
        const auto b = control.getBounds(control.stage());
        ui.click(b.x + b.width / 2, b.y + b.height / 2);
        ui.runFrames(1);
    }
    // The listeners write into heard and keep the type pointers as they are, so the names must
    // outlive the subscriptions; the tests pass constants.
    std::vector<Subscription> hear(platform::EventDispatcher& window, std::vector<const char*> types) {
        std::vector<Subscription> out;
        for (const char* type : types)
            out.push_back(window.addEventListener(Text(type), [this, type](Event&) { heard.push_back(type); }));
        return out;
    }

    testing::UITestStage ui{500, 400};
    std::vector<std::string> heard;
};

TEST_F(DimesWindowsTest, TheVipNoticesOkClosesIt) {
    auto alert = show(std::make_shared<DimesAlertWindow>());
    auto listening = hear(*alert, {platform::TitleWindow::CLOSE});
    EXPECT_EQ(alert->textLabel()->text().str(), "Only VIP members can exchange items for dimes.");
    press(*alert->okButton());
    EXPECT_EQ(heard, std::vector<std::string>{"close"});
}

TEST_F(DimesWindowsTest, ABundlesBuyButtonNamesItsBundleAndTheOkComesWithTheConfirmation) {
    auto window = show(std::make_shared<DimesBundleWindow>());
    auto bundles = makeArray();
    // Five coins make one dime here, so the bundles are 100 coins for 20 dimes and 450 coins for
    // 90.
    for (const auto& [id, coins] : {std::pair{"small", 100}, std::pair{"big", 450}}) {
        auto b = std::make_shared<DimesExchangeBundle>();
        b->setBundleId(Text(id));
        b->setCoins(coins);
        b->setDimes(coins / 5);
        bundles->push(Value(std::static_pointer_cast<Object>(b)));
    }
    window->setDimesBundle(bundles);
    ui.runFrames(2);
    std::vector<std::string> bought;
    // The listener sits on the window while the event's target is the bar that was pressed, so one
    // listener serves both bars.
    auto buying = window->addEventListener(Text(DimesConvertBar::CONVERT_DIMES), [&](Event& e) {
        auto* bar = e.targetAs<DimesConvertBar>();
        bought.push_back(bar ? bar->bundleId.str() + " " + std::to_string(bar->coins) : "?");
    });
    auto listening = hear(*window, {DimesBundleWindow::CONFIRM_BUY, DimesBundleWindow::GOTO_EXCHANGE});
    ASSERT_EQ(window->bars().size(), 2u);
    EXPECT_EQ(window->bars()[1]->captionLabel()->text().str(), "90 dimes for 450 coins");
    EXPECT_FALSE(window->confirmButton()->visible()) << "nothing to confirm yet";

    press(*window->bars()[1]->button());
    EXPECT_EQ(bought, std::vector<std::string>{"big 450"});
    // While the purchase is at the server the buttons are off.
    window->setBuying(true);
    ui.runFrames(1);
    // A press while buying is set must add no second entry to bought.
    press(*window->bars()[0]->button());
    EXPECT_EQ(bought.size(), 1u);
    window->setBuying(false);
    window->openConfirmationWindow(90);
    ui.runFrames(2);
    EXPECT_EQ(window->confirmationLabel()->text().str(), "Thank you! Your purchase: 90");
    press(*window->confirmButton());
    press(*window->exchangeButton());
    EXPECT_EQ(heard, (std::vector<std::string>{"BundlesConfirmBuy", "gotoDimesExchange"}));
}

}  // namespace
}  // namespace kalvo
