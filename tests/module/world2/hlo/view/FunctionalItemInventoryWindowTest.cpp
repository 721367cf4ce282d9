/*
 * Tests the functional item inventory from its context down to the window's lines. The context
 * joins a model, which listens to the inventory for counts, with a mediator, which asks the GUI
 * manager to show or remove the window and announces both as events. The test supplies its own GUI
 * manager and inventory, so it can compare the calls made and feed in counts itself. Deleting the
 * context removes an open window and ends the listening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "module/world2/hlo/FunctionalItemInventoryProxy.h"
#include "module/world2/hlo/HloMembers.h"
#include "module/world2/hlo/controller/FunctionalItemInventoryMediator.h"
#include "module/world2/hlo/view/FunctionalItemInventoryWindow.h"
#include "platform/events/PropertyChangeEvent.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/hlo/HLOStandIns.h"
#include "support/ui/KalvoWindowFixture.h"

namespace kalvo {
namespace {

// The windows layer: what the GUI manager was asked, with the windows it shows.
class Windows : public testing::LambdaMediator, public Recording<IGuiManager> {
public:
    Windows() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    // The call is recorded even if the window is already shown, but a window that has a parent is
    // not added again.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("add");
        if (!window->parent()) layer->addChild(window);
    }
    // Only a window in this layer is taken out; the call is recorded either way.
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("remove");
        if (window->parent() == layer) layer->removeChild(window);
    }
    std::vector<std::string> calls;
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
};

class FunctionalItemInventoryWindowTest : public testing::WindowTest {
protected:
    FunctionalItemInventoryWindowTest() {
        // The type bridges and both service contexts are set up before the context under test,
        // whose model and mediator use them.
        registerHloTypeBridges(TypeBridges::of(ui.runtime()));
        client.context(contexts::GuiManager, windows);
        client.context(contexts::FunctionalItemInventory, inventory);
        context =
            client.facade().createContext(Text("com.kalvo.hlo::FunctionalItemInventory"), Text(), {model}, {mediator});
        // The mark " (plain)" is added when an event is no KalvoVMDataEvent, so a list of bare
        // names also checks the event class.
        for (const char* type :
             {FunctionalItemInventoryMediator::VIEW_OPENED, FunctionalItemInventoryMediator::VIEW_CLOSED})
            subs.push_back(context->addEventListener(Text(type), [this](Event& e) {
                events.push_back(e.type().str() + (dynamic_cast<KalvoVMDataEvent*>(&e) ? "" : " (plain)"));
            }));
    }
    void close() {
        // The close event is sent as bubbling, so that a test can tell whether it is stopped at
        // the window.
        mediator->window()->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE), true));
    }

    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    std::shared_ptr<testing::FunctionalItemsStandIn> inventory = std::make_shared<testing::FunctionalItemsStandIn>();
    std::shared_ptr<FunctionalItemInventoryProxy> model = std::make_shared<FunctionalItemInventoryProxy>();
    std::shared_ptr<FunctionalItemInventoryMediator> mediator = std::make_shared<FunctionalItemInventoryMediator>();
    std::shared_ptr<IContextFacade> context;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
};

TEST_F(FunctionalItemInventoryWindowTest, OpeningAndClosingAnnounceOnceEachAndDisposingAnnouncesNothing) {
    auto open = Contexts::get("com.kalvo.hlo::FunctionalItemInventory")->as<IFunctionalItemInventory>();
    open.openFunctionalItemInventory();
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add"}));
    EXPECT_EQ(events, (std::vector<std::string>{"viewOpened"}));
    int outside = 0;
    // The layer is the window's parent, so a close that bubbled past the window would be counted
    // here.
    auto bubbled = windows->layer->addEventListener(Text(platform::TitleWindow::CLOSE), [&](Event&) { ++outside; });
    close();
    EXPECT_EQ(outside, 0) << "the close stops at the window";
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add", "remove"}));
    EXPECT_EQ(events, (std::vector<std::string>{"viewOpened", "viewClosed"}));

    // Any room id opens the same window.
    open.openFunctionalItemInventoryForRoom(Text("0-7-0"));
    // The window is still open from the call before; the manager is asked again and viewOpened is
    // raised again, without a close between.
    open.openFunctionalItemInventoryForRoom(Text());
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add", "remove", "add", "add"}));
    EXPECT_EQ(events, (std::vector<std::string>{"viewOpened", "viewClosed", "viewOpened", "viewOpened"}));
    auto window = mediator->window();
    context->deleteContext();
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add", "remove", "add", "add", "remove"}));
    EXPECT_EQ(events, (std::vector<std::string>{"viewOpened", "viewClosed", "viewOpened", "viewOpened"}));
    EXPECT_FALSE(window->parent());
}

TEST_F(FunctionalItemInventoryWindowTest, ClosingAWindowThatIsNotShownOnlyAnnouncesIt) {
    // No add came before, so no remove is asked for, yet viewClosed is still raised.
    close();
    EXPECT_TRUE(windows->calls.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"viewClosed"}));
}

TEST_F(FunctionalItemInventoryWindowTest, TheWindowListsTheCountsOnceLoadedAndFollowsChanges) {
    EXPECT_FALSE(model->functionalItemCountBySku());
    std::vector<std::pair<Value, Value>> changes;
    auto sub = model->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        auto& change = static_cast<platform::PropertyChangeEvent&>(e);
        EXPECT_EQ(change.property(), Text("functionalItemCountBySku"));
        changes.emplace_back(change.oldValue(), change.newValue());
    });
    inventory->load({{"water", 3}, {"seed", 1}});
    ASSERT_TRUE(model->functionalItemCountBySku());
    EXPECT_EQ(changes.size(), 1u);
    // The window is put on the fixture's layer by hand, since this test does not open it through
    // the context.
    layer->addChild(mediator->window());
    ui.runFrames(1);
    // The lines are in sku order, seed before water, though the counts were given the other way
    // round.
    EXPECT_EQ(mediator->window()->lines(), (std::vector<Text>{Text("seed: 1"), Text("water: 3")}));

    // The model follows every sku.
    ASSERT_EQ(inventory->listeners.size(), 1u);
    EXPECT_EQ(inventory->listeners[0].first, "*");
    // The change must replace the map with a new one: the event's old value is this very map,
    // which keeps water at 3 while the window shows 5.
    const auto before = model->functionalItemCountBySku();
    inventory->listeners[0].second->functionalItemAmountChanged(Text("water"), 5);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(strictEquals(changes[1].first, Value(before)));
    EXPECT_EQ(mediator->window()->lines(), (std::vector<Text>{Text("seed: 1"), Text("water: 5")}));
    EXPECT_EQ(platform::toInt32(before->get("water")), 3) << "the earlier map stays as it was";
    model->setFunctionalItemCountBySku(model->functionalItemCountBySku());
    EXPECT_EQ(changes.size(), 2u) << "the same map raises nothing";
    context->deleteContext();
    EXPECT_TRUE(inventory->listeners.empty());
}

}  // namespace
}  // namespace kalvo
