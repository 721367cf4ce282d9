// The notification panel window: its tab bar, its pages and what it reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "module/alert/AlertEvent.h"
#include "module/alert/MessagingData.h"
#include "module/alert/NotificationPanel.h"
#include "platform/display/MouseEvent.h"
#include "support/ui/Named.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/model/CounterTabConfig.h"

namespace kalvo::testing {
namespace {

using Entries = std::vector<std::string>;

// Holds a bare panel without a mediator. The constructor gives it tabs and data and subscribes to
// its events before the panel is on the stage, so what it raises while show() builds it also lands
// in `heard`. The tests then select tabs, fill lists or click, and compare `heard` in order of
// arrival. `subs` is declared last and so destroyed first, before the panel and the `heard` that
// its listeners write to.
class PanelWindowTest : public ::testing::Test {
protected:
    PanelWindowTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        tabs = std::make_shared<TabConfigCollection>();
        // The order fixes the bar's indexes: activity 0, message 1, help 2, traces 3. The group
        // tab is left out on purpose, since one test expects its index to be -1.
        for (int32_t id : {NotificationTabIds::ACTIVITY_TAB, NotificationTabIds::MESSAGE_TAB,
                           NotificationTabIds::HELP_TAB, NotificationTabIds::TRACES_TAB}) {
            auto tab = std::make_shared<CounterTabConfig>(Text("tab"));
            tab->id = id;
            tabs->addItem(Value(tab));
        }
        panel->setTabConfigs(tabs);
        panel->setAlertProxy(data);
        for (const char* type : {NotificationPanel::GET_TRACES, NotificationPanel::ACTIVITY_STREAM_CREATED})
            subs.push_back(panel->addEventListener(Text(type), [this, type](Event&) { heard.push_back(type); }));
        for (const char* type : {AlertEvent::READ_NOTIFICATION, AlertEvent::DELETE_MESSAGE_NOTIFICATION_ALERT,
                                 AlertEvent::DELETE_HELP_NOTIFICATION_FROM_LIST}) {
            // The cast holds because these three types are dispatched as AlertEvent with an
            // envelope set. Each entry is the type, a space and the key, such as "readNotification
            // PRIVATE_4", while the two types above are recorded by name alone.
            subs.push_back(panel->addEventListener(Text(type), [this, type](Event& e) {
                heard.push_back(std::string(type) + " " + static_cast<AlertEvent&>(e).envelope->key().str());
            }));
        }
    }
    void show() {
        ui.add(panel);
        ui.validate();
    }
    std::shared_ptr<NotificationEnvelope> envelope(const char* key) {
        auto e = std::make_shared<NotificationEnvelope>();
        e->setKey(Text(key));
        return e;
    }
    // Dispatches straight to the target, so no pointer position or hit test decides who gets the
    // click.
    static void click(const std::shared_ptr<platform::DisplayObject>& target) {
        target->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
    }

    UITestStage ui{800, 600};
    std::shared_ptr<NotificationPanel> panel = std::make_shared<NotificationPanel>();
    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<TabConfigCollection> tabs;
    std::vector<std::string> heard;
    std::vector<Subscription> subs;
};

TEST_F(PanelWindowTest, AnItemClickOnTheTabBarShowsThatTabAndTheTracesTabAsksForVisitors) {
    // Selected before the panel is on the stage, so the choice has to last until the bar exists
    // and shows index 2.
    panel->setSelectedIdOfTabNavigation(NotificationTabIds::HELP_TAB);
    show();
    EXPECT_EQ(heard, Entries{NotificationPanel::ACTIVITY_STREAM_CREATED}) << "once its container exists";
    auto bar = panel->toggleButtonBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_TRUE(panel->listPage(NotificationTabIds::HELP_TAB)->visible());
    EXPECT_FALSE(panel->activityStreamContainer()->visible());

    heard.clear();
    // The event carries both the tab and its index. Comparing the whole of `heard` afterwards also
    // shows that the visitors are asked for once and that the activity container is not reported
    // again.
    bar->dispatchEvent(std::make_shared<TabBarItemEvent>(Text("itemClick"), Value(tabs->tabAt(3)), 3));
    EXPECT_EQ(panel->selectedIdOfTabNavigation(), NotificationTabIds::TRACES_TAB);
    EXPECT_EQ(bar->selectedIndex(), 3);
    EXPECT_TRUE(testing::named<NotificationTracesPage>(*panel, "tracesPage")->visible());
    EXPECT_FALSE(panel->listPage(NotificationTabIds::HELP_TAB)->visible());
    EXPECT_EQ(heard, Entries{NotificationPanel::GET_TRACES});

    // Setting the selection only selects.
    heard.clear();
    // Leaving the traces tab first makes the second call a real change; selecting the tab already
    // shown would prove nothing about the missing request.
    panel->setSelectedIdOfTabNavigation(NotificationTabIds::ACTIVITY_TAB);
    panel->setSelectedIdOfTabNavigation(NotificationTabIds::TRACES_TAB);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(panel->getTabIndexForId(NotificationTabIds::GROUP_TAB), -1);
}

TEST_F(PanelWindowTest, ListPagesFollowTheirListsAndReportReadsAndDeletes) {
    show();
    auto messages = panel->listPage(NotificationTabIds::MESSAGE_TAB);
    auto help = panel->listPage(NotificationTabIds::HELP_TAB);
    // The lists are filled after show() and nothing is validated in between, so the rows have to
    // follow each addItem at once.
    data->messageNotificationList()->addItem(Value(std::static_pointer_cast<Object>(envelope("PRIVATE_4"))));
    data->helpNotificationList()->addItem(Value(std::static_pointer_cast<Object>(envelope("HELP_1"))));
    data->helpNotificationList()->addItem(Value(std::static_pointer_cast<Object>(envelope("HELP_2"))));
    ASSERT_EQ(messages->rows().size(), 1u);
    ASSERT_EQ(help->rows().size(), 2u);
    // The help list shows the newest request on top.
    EXPECT_EQ(help->rows()[0]->name().str(), "HELP_2");

    heard.clear();
    // Child 0 of a row is the part whose click reports a read, child 1 the delete button. Row 0 of
    // the help page is HELP_2, the one added last.
    click(messages->rows()[0]->getChildAt(0));
    click(messages->rows()[0]->getChildAt(1));
    click(help->rows()[0]->getChildAt(1));
    EXPECT_EQ(heard, (Entries{"readNotification PRIVATE_4", "deleteMessageNotificationAlert PRIVATE_4",
                              "deleteHelpNotificationFromList HELP_2"}));
    // The events page has no delete button.
    data->eventNotificationList()->addItem(Value(std::static_pointer_cast<Object>(envelope("EVENT_9"))));
    EXPECT_EQ(panel->listPage(NotificationTabIds::EVENT_TAB)->rows()[0]->numChildren(), 1);

    // HELP_2 is still a row although its delete button was clicked: the click only reports, and a
    // row goes when its envelope leaves the list.
    data->helpNotificationList()->removeByKey(Text("HELP_1"));
    ASSERT_EQ(help->rows().size(), 1u);
    EXPECT_EQ(help->rows()[0]->name().str(), "HELP_2");
}

}  // namespace
}  // namespace kalvo::testing
