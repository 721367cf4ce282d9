/*
 * Drives a purchase of helps through a client against the scripted small world, from the top bar's
 * control to the labels that show the outcome. The constructor sets up the world before a test
 * creates its client; start() waits for the room and the top bar, openAndBuy() clicks through the
 * dialog, and the test then reads the labels and the error dialogs. Client objects are reached
 * inside client.in(), while settle() waits for a condition to hold. The world's side of the
 * purchase is read straight from the services in the member small.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/guimanager/controller/TopBarMediator.h"
#include "module/guimanager/view/TopBar.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/view/HLOAquireHelpDialog.h"
#include "platform/ui/controls/Button.h"
#include "support/client/WorldClient.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ShopService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using Texts = std::vector<std::string>;

// The top bar's help control against the small world that sells Helps: Smalla starts with
// kUserHelps helps and kUserCoins coins, and the world charges and credits each purchase.
class HelpPurchaseEndToEndTest : public ::testing::Test {
protected:
    HelpPurchaseEndToEndTest() {
        small.sellHelps();
        // The balance reply carries kUserCoins, the figure start() later waits for in the balance
        // label.
        world.script(
            testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation, 0,
            testing::WorldReply::ok(testing::AccountingService::transientBalance(SmallWorld::kUserCoins, 0, 0)));
    }

    // Null while the context is not available or its mediator is not found, so a settle()
    // condition can poll it. After start() the tests use the result without a check.
    static std::shared_ptr<TopBar> topBar() {
        auto context = Contexts::available(contexts::TopBar);
        auto mediator = context ? std::dynamic_pointer_cast<TopBarMediator>(
                                      context->facade()->retrieveMediator(Text(TopBarMediator::NAME)))
                                : nullptr;
        return mediator ? mediator->topBar() : nullptr;
    }
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    // Uses the context without a null check, so the gui manager has to be up. openAndBuy()
    // evaluates it last, once the dialog is on the stage.
    static bool hasModalDialog() {
        return Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog();
    }
    static std::string label(const platform::LabelPtr& l) { return l ? l->text().str() : std::string(); }
    // The texts of the error dialogs in order. Without the error context the list is empty as
    // well, which reads the same as no error shown.
    static Texts errorTexts() {
        auto context = Contexts::available(contexts::ErrorManager);
        auto errors = context ? std::dynamic_pointer_cast<ErrorManagerMediator>(
                                    context->facade()->retrieveMediator(Text("ErrorManager")))
                              : nullptr;
        Texts texts;
        if (errors)
            for (const auto& d : errors->dialogs()) texts.push_back(d->text.str());
        return texts;
    }

    // Signed on with the top bar up: it shows the coins and the helps of the own profile.
    void start(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        // The top bar is loaded on first use, as the tasks do.
        client.in([] { Contexts::resolve({Text(contexts::TopBar)}, [](const std::vector<Value>&) {}); });
        // Both starting figures must stand before a purchase, or the later sums would start from
        // an unknown value. label() gives an empty string for a missing label, so the comparison
        // just fails until the label is made.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto bar = topBar();
                return bar && label(bar->balanceLabel()) == std::to_string(SmallWorld::kUserCoins) &&
                       label(bar->helpsLabel()) == std::to_string(SmallWorld::kUserHelps);
            });
        })) << client.in([] { return topBar() ? label(topBar()->helpsLabel()) : "no top bar"; });
    }

    // Presses the button on the stage, as the user does.
    static void press(WorldClient& client, const std::function<std::shared_ptr<platform::UIComponent>()>& button) {
        // The button is looked up again at each poll, since it may not exist yet or may be
        // replaced; null only means to wait on.
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto b = button();
                return b && b->stage() && b->enabled();
            });
        }));
        // The position is settled before it is read for the click, because the click goes to
        // coordinates and not to the button object.
        ASSERT_TRUE(client.settleStill([&] { return Pointer::middleOf(*button()); }));
        const auto at = client.in([&] { return Pointer::middleOf(*button()); });
        Pointer{client}.click(at.x, at.y);
    }

    // The "+" beside the helps opens the help dialog once its products are in; its buy button
    // asks for the chosen bundle.
    void openAndBuy(WorldClient& client) {
        // Dereferences topBar() directly, so start() has to come first.
        press(client, [] { return topBar()->aquireHelpButton(); });
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto dialog = manager() ? manager()->helpDialog() : nullptr;
                return dialog && dialog->stage() && hasModalDialog();
            });
        }));
        // The bundle is already chosen when the dialog opens; the test selects nothing itself.
        EXPECT_EQ(client.in([] { return manager()->helpDialog()->selectedSkus(); }),
                  std::vector<Text>{Text(SmallWorld::kHelpBundle)});
        press(client, [] {
            auto dialog = manager()->helpDialog();
            return dialog ? std::static_pointer_cast<platform::UIComponent>(dialog->buyButton()) : nullptr;
        });
        ASSERT_TRUE(client.settle([&] { return !small.functionalItemShop().helpPurchases().empty(); }));
        // A purchase is recorded as user id, space, SKU. Comparing the whole list also catches a
        // second request for the same click.
        EXPECT_EQ(small.functionalItemShop().helpPurchases(),
                  Texts{std::to_string(SmallWorld::kUserId) + " " + SmallWorld::kHelpBundle});
        EXPECT_TRUE(client.in([] { return manager()->helpDialog() == nullptr; }))
            << "the dialog closes as the purchase goes out";
    }

    // Declared before small, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    testing::TestWorld world;
    SmallWorld small{world};
};

// Expects the helps to rise by kHelpBundleHelps and the coins to fall by kHelpBundlePrice, with no
// error and no dialog left open.
TEST_F(HelpPurchaseEndToEndTest, ThePlusBesideTheHelpsBuysABundleAndTheHelpsAndCoinsFollow) {
    WorldClient client(small, "a");
    start(client);
    openAndBuy(client);
    const std::string helps = std::to_string(SmallWorld::kUserHelps + SmallWorld::kHelpBundleHelps);
    const std::string coins = std::to_string(SmallWorld::kUserCoins - SmallWorld::kHelpBundlePrice);
    // Both labels are awaited in one condition, so it does not matter which figure arrives first.
    ASSERT_TRUE(client.settle([&] {
        return client.in(
            [&] { return label(topBar()->helpsLabel()) == helps && label(topBar()->balanceLabel()) == coins; });
    })) << client.in([] { return label(topBar()->helpsLabel()) + " helps, " + label(topBar()->balanceLabel()); });
    EXPECT_TRUE(client.in(errorTexts).empty());
    EXPECT_FALSE(client.in(hasModalDialog));
}

TEST_F(HelpPurchaseEndToEndTest, APurchaseTheWorldRefusesShowsAnErrorAndChangesNothing) {
    // Too few coins, and no billing screen to send the user to.
    small.shopService().lineItemPurchases().setBalance(SmallWorld::kUserId, SmallWorld::kHelpBundlePrice - 1);
    // The shop's balance is one coin short of the price, yet start() still finds kUserCoins in the
    // label: that figure comes from the reply scripted in the constructor.
    WorldClient client(small, "a");
    start(client);
    // Switched off inside the running client and before the purchase, so that the refusal is
    // handled without billing.
    client.in([] { features::disable(features::billing); });
    openAndBuy(client);
    // The error is awaited first. Only then has the refusal reached the client, and unchanged
    // labels below mean something.
    ASSERT_TRUE(client.settle([&] { return !client.in(errorTexts).empty(); }));
    EXPECT_EQ(client.in(errorTexts), Texts{"Something went wrong. Please try again later."});
    client.in([] {
        EXPECT_EQ(label(topBar()->helpsLabel()), std::to_string(SmallWorld::kUserHelps));
        EXPECT_EQ(label(topBar()->balanceLabel()), std::to_string(SmallWorld::kUserCoins));
    });
}

}  // namespace
}  // namespace kalvo::app
