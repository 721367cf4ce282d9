// The column of alerts: one per envelope of its list, at most three, each until closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "module/alert/AlertContainerV2.h"
#include "module/alert/AlertTypeBridges.h"
#include "module/alert/TestAlerts.h"
#include "platform/display/MouseEvent.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::testing {
namespace {

using Keys = std::vector<std::string>;

// Members are initialised in declaration order before the constructor body, so the runtime of the
// stage exists by the time the type bridges are registered on it. Every test starts with an empty
// list that the container already follows.
class AlertContainerTest : public ::testing::Test {
protected:
    AlertContainerTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        registerAlertTypeBridges(TypeBridges::of(ui.runtime()));
        // The context has to exist before the next line, which looks it up by name and hands the
        // container what it finds.
        facade->createContext(contexts::Alert, Text(), {}, {postOffice});
        container->setPostOffice(Contexts::get(contexts::Alert));
        container->setAlertsProxy(list);
        ui.add(container);
    }
    // The key is set before the envelope goes in, since the list finds its entries by key. The
    // envelope is returned so that a test can later ask for its alert or close it.
    std::shared_ptr<NotificationEnvelope> add(const char* key) {
        auto e = std::make_shared<NotificationEnvelope>();
        e->setKey(Text(key));
        list->addItem(Value(std::static_pointer_cast<Object>(e)));
        return e;
    }
    Keys shown() const {
        Keys keys;
        for (const auto& e : container->shownEnvelopes()) keys.push_back(e->key().str());
        return keys;
    }
    // Closes an alert as a user would, with a click on the child of that name. A failed
    // ASSERT_TRUE leaves this helper only, and the calling test goes on.
    void clickClose(const NotificationEnvelope& envelope) {
        auto frame = std::dynamic_pointer_cast<platform::Container>(container->alertOf(envelope));
        ASSERT_TRUE(frame);
        for (int i = 0; i < frame->numChildren(); ++i) {
            auto child = frame->getChildAt(i);
            if (child->name() == "closeAlertButton")
                child->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
        }
    }

    UITestStage ui{800, 600};
    std::unique_ptr<ProxyRepository> repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
    std::unique_ptr<KalvoFacade> facade = std::make_unique<KalvoFacade>(std::make_shared<MapParameters>(), Value(), 0);
    std::shared_ptr<AlertingPostOffice> postOffice = std::make_shared<AlertingPostOffice>();
    std::shared_ptr<EnvelopeDictionaryCollection> list = std::make_shared<EnvelopeDictionaryCollection>();
    std::shared_ptr<AlertContainerV2> container = std::make_shared<AlertContainerV2>();
};

TEST_F(AlertContainerTest, ShowsTheFirstThreeEnvelopesInListOrderAndFollowsTheList) {
    auto first = add("A");
    add("B");
    add("C");
    auto fourth = add("D");
    EXPECT_EQ(shown(), (Keys{"A", "B", "C"}));
    EXPECT_TRUE(container->alertOf(*first));
    EXPECT_FALSE(container->alertOf(*fourth));

    // Removing B frees a place in the middle: C moves up and D, which was waiting as the fourth,
    // joins at the end.
    list->removeByKey(Text("B"));
    EXPECT_EQ(shown(), (Keys{"A", "C", "D"}));
    container->setAlertsProxy(nullptr);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(container->numChildren(), 0);
}

TEST_F(AlertContainerTest, ClosingTakesAnAlertOffTheStackOnlyUntilItsEnvelopeBringsNews) {
    auto first = add("A");
    add("B");
    add("C");
    add("D");
    clickClose(*first);
    EXPECT_EQ(shown(), (Keys{"B", "C", "D"}));
    EXPECT_EQ(list->length(), 4u) << "the envelope stays in the list";
    EXPECT_FALSE(first->isRead());

    // The same key arrives again: its alert shows again.
    list->itemUpdated(Value(std::static_pointer_cast<Object>(first)));
    // A still stands first in the list, so it returns at the top instead of behind D, and D is the
    // fourth again and drops out.
    EXPECT_EQ(shown(), (Keys{"A", "B", "C"}));
}

TEST_F(AlertContainerTest, AnAlertThatCannotBeMadeLeavesTheOthersStanding) {
    // Set before the envelopes arrive, because the container asks for an alert as the list grows.
    postOffice->failing = "B";
    add("A");
    add("B");
    add("C");
    add("D");
    // B takes up none of the three places, so D is shown although it is fourth in the list.
    EXPECT_EQ(shown(), (Keys{"A", "C", "D"}));
    EXPECT_EQ(container->numChildren(), 3);
}

}  // namespace
}  // namespace kalvo::testing
