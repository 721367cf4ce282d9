/*
 * Drives one whole client against a scripted small world through the two ways of getting dimes,
 * exchanging items and buying a bundle with coins. The fixture opens the exchange window and looks
 * up the manager and its windows afresh on every call, so a test sees a window appear, be replaced
 * or go. Each test holds the server's reply, clicks the button a second time while it is off, then
 * releases the reply. It then compares what the service recorded with what the window shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "module/world2/hlo/dimes/DimesBundleWindow.h"
#include "module/world2/hlo/dimes/DimesConvertBar.h"
#include "module/world2/hlo/dimes/DimesExchangeWindow.h"
#include "module/world2/hlo/dimes/DimesManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "support/client/WorldClient.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// Smalla with 40 dimes, 12 coffees to exchange at 3 dimes each, 500 coins and the bundle of 100
// dimes for 450 coins on sale; the exchange window opened as the buy dialog opens it.
class DimesEndToEndTest : public ::testing::Test {
protected:
    DimesEndToEndTest() {
        small.sellDimes();
        // The 500 coins are what openExchange waits for before it goes on, and they cover the 450
        // that the bundle costs.
        world.script(testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation, 0,
                     testing::WorldReply::ok(testing::AccountingService::transientBalance(500, 0, 1)));
    }

    // Null while the context is not available or the mediator is of another type, so the lookups
    // can be polled inside settle before anything is open.
    static std::shared_ptr<DimesManager> manager() {
        auto context = Contexts::available(contexts::DimesManager);
        return context ? std::dynamic_pointer_cast<DimesManager>(
                             context->facade()->retrieveMediator(Text(DimesManager::NAME)))
                       : nullptr;
    }
    static std::shared_ptr<DimesExchangeWindow> exchangeWindow() {
        auto m = manager();
        return m ? m->exchangeWindow() : nullptr;
    }
    static std::shared_ptr<DimesBundleWindow> bundleWindow() {
        auto m = manager();
        return m ? m->bundleWindow() : nullptr;
    }
    // A missing label reads as empty text, so a comparison fails with a readable message instead
    // of dereferencing null.
    static std::string textOf(const std::shared_ptr<platform::Label>& label) {
        return label ? label->text().str() : std::string();
    }

    void openExchange() {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        // Having entered the room does not show that the balance has arrived, so it is awaited on
        // its own; no user yet counts as not ready.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto user = Contexts::available(contexts::User)->as<IUserHost>().authUser();
                return user && user->balance() == 500;
            });
        }));
        client.in([] {
            Contexts::resolve({Text(contexts::DimesManager)}, [](const std::vector<Value>& proxies) {
                proxies.front().as<CallProxy>()->as<IDimesManager>().aquireDimes();
            });
        });
        // An open window is not enough: its item buttons must exist and the first must be on the
        // stage before a test reads labels or clicks.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto window = exchangeWindow();
                return window && window->stage() && !window->itemButtons().empty() &&
                       window->itemButtons().front()->stage();
            });
        }));
    }

    // Waits until the control holds still on the stage, enabled, and clicks its middle.
    void press(const std::function<std::shared_ptr<platform::UIComponent>()>& control) {
        // The control is looked up again at each step, since it may be missing at first. Once this
        // wait has passed, the lines below dereference the result without a check.
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto c = control();
                return c && c->stage() && c->enabled();
            });
        }));
        ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*control()); }));
        const auto at = client.in([&] { return Pointer::middleOf(*control()); });
        Pointer{client}.click(at.x, at.y);
    }

    // The order of these members matters: small is built on world and client on small, and
    // destruction runs the other way round.
    testing::TestWorld world;
    SmallWorld small{world};
    WorldClient client{small, "a"};
};

TEST_F(DimesEndToEndTest, ItemsTypedIntoTheExchangeWindowAreExchangedOnceAndTheNewDimesShown) {
    openExchange();
    EXPECT_EQ(client.in([] { return textOf(exchangeWindow()->dimesLabel()); }), "Your dimes: 40");
    EXPECT_EQ(client.in([] { return textOf(exchangeWindow()->itemLabel()); }), "coffee: 1 for 3 dimes, you have 12");

    // The first reply waits, so the second press meets a button that is off.
    world.script("ShopService", "exchangeFIToDimes", 1, testing::WorldReply::asUsual().held("exchange"));
    press([] { return exchangeWindow()->convertBar()->amountInput(); });
    client.typeLine(client.in([] { return exchangeWindow()->convertBar()->amountInput()->textField(); }), "5", false);
    auto exchangeButton = [] { return exchangeWindow()->convertBar()->button(); };
    press(exchangeButton);
    // One waiting call means the request has reached the server and its reply is held, so the
    // state of the button can be checked in between.
    ASSERT_TRUE(client.settle([&] { return world.waitingCount("exchange") == 1; }));
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return !exchangeButton()->enabled(); }); }))
        << "the exchange button is off while the exchange is at the server";
    // Clicks directly, because press would wait for the button to be enabled, which cannot happen
    // while the reply is held.
    const auto at = client.in([&] { return Pointer::middleOf(*exchangeButton()); });
    Pointer{client}.click(at.x, at.y);
    world.release("exchange");

    // 5 coffees at 3 dimes each give 15, and 40 + 15 = 55.
    ASSERT_TRUE(client.settle([&] { return client.in([] { return exchangeWindow()->confirmedDimes() == 55; }); }));
    // Gives a request from the second click time to show up before the calls are counted.
    client.advance(100);
    EXPECT_EQ(small.shopService().exchanges(),
              (std::vector<testing::ShopService::Exchange>{{SmallWorld::kExchangeItem, 5, SmallWorld::kExchangeRate}}));
    EXPECT_EQ(world.callCount("ShopService", "exchangeFIToDimes"), 1);
    EXPECT_EQ(client.in([] { return textOf(exchangeWindow()->messageLabel()); }), "Done! You now have 55 dimes.");
    // The labels are polled, as they may change later than the confirmed amount; 12 - 5 leaves 7
    // coffees.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            return textOf(exchangeWindow()->dimesLabel()) == "Your dimes: 55" &&
                   textOf(exchangeWindow()->itemLabel()) == "coffee: 1 for 3 dimes, you have 7";
        });
    }));
    EXPECT_TRUE(client.in([&] { return exchangeButton()->enabled(); })) << "ready for the next exchange";
}

TEST_F(DimesEndToEndTest, TheBundleWindowReachedFromTheExchangeBuysTheBundleOnceAndItsOkCloses) {
    openExchange();
    press([] { return exchangeWindow()->bundlesButton(); });
    ASSERT_TRUE(
        client.settle([&] { return client.in([] { return bundleWindow() && !bundleWindow()->bars().empty(); }); }));
    EXPECT_EQ(client.in([] { return exchangeWindow(); }), nullptr) << "the bundles take the exchange's place";
    // A bar's caption follows its bundle's product, which may come a turn after the bar.
    std::string caption;
    // The assignment inside the condition keeps the last caption read, so a failure prints what
    // the bar really showed.
    EXPECT_TRUE(client.settle([&] {
        return (caption = client.in([] { return textOf(bundleWindow()->bars().front()->captionLabel()); })) ==
               "100 dimes for 450 coins";
    })) << caption;

    // The purchase goes to the accounting service, whereas the exchange went to the shop service.
    world.script(testing::AccountingService::destination, "buyDimes", 1, testing::WorldReply::asUsual().held("buy"));
    auto buyButton = [] { return bundleWindow()->bars().front()->button(); };
    press(buyButton);
    ASSERT_TRUE(client.settle([&] { return world.waitingCount("buy") == 1; }));
    ASSERT_TRUE(client.settle([&] { return client.in([&] { return !buyButton()->enabled(); }); }))
        << "the buy button is off while the purchase is at the server";
    const auto at = client.in([&] { return Pointer::middleOf(*buyButton()); });
    Pointer{client}.click(at.x, at.y);
    world.release("buy");

    // The confirmed value is the size of the bundle, 100, without the 40 dimes already held.
    ASSERT_TRUE(client.settle([&] { return client.in([] { return bundleWindow()->confirmedValue() == 100; }); }));
    // Comparing with a list of one entry also shows that the second click bought nothing.
    EXPECT_EQ(small.accountingService().boughtBundles(), std::vector<std::string>{SmallWorld::kDimesBundle});
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return textOf(bundleWindow()->confirmationLabel()) == "Thank you! Your purchase: 100"; });
    }));
    press([] { return bundleWindow()->confirmButton(); });
    ASSERT_TRUE(client.settle([&] { return client.in([] { return bundleWindow() == nullptr; }); }));
    // The manager dropping its window is not enough: the GUI manager must hold no modal dialog
    // either.
    EXPECT_FALSE(
        client.in([] { return Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog(); }));
}

}  // namespace
}  // namespace kalvo::app
