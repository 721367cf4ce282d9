/*
 * Checks what an alert does from the message that causes it to the calls its buttons make. A
 * message goes through the office, which wraps it in an envelope and picks a strategy; the
 * provider that comes back states the title, text and buttons and builds the view. The first test
 * compares both the stated look and the built view with a table of expected texts. The second
 * presses buttons, on the view or straight on the provider, and reads the effects from the
 * recorded service lines and the call log. A view is validated before its labels are read or its
 * buttons clicked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/profile/ProfileHost.h"
#include "module/alert/AlertFixture.h"
#include "module/alert/providers/AlertProviders.h"
#include "module/alert/providers/AlertView.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::alerttest {
namespace {

using Lines = std::vector<std::string>;

// With the profile cache, whose look-ups are recorded and stay pending.
class AlertProvidersTest : public ProcessorsTest {
protected:
    AlertProvidersTest() {
        // Built over the same recorded rpc as the other services, so a request a button makes
        // through the profile host turns up in sent().
        cache = ProfileHost::create(std::make_shared<ServiceStubs>(rpc), stage);
        facade->createContext(Text(contexts::ProfileManager), Text(), {}, {cache});
    }
    ~AlertProvidersTest() override { cache.reset(); }

    // Gives null when the strategy found is not an AlertProvider. The table test asserts on that
    // first; the other test dereferences the result directly.
    std::shared_ptr<AlertProvider> providerOf(const std::shared_ptr<Object>& message) {
        auto creator =
            office->getAlertStrategy(office->createNotificationEnvelope(std::dynamic_pointer_cast<IMessage>(message)));
        return std::dynamic_pointer_cast<AlertProvider>(creator);
    }
    // rfind with position 0 can only match at the start of a line, so this is a prefix test:
    // arguments after the prefix do not matter.
    bool sentStartingWith(const std::string& prefix) const {
        for (const auto& line : sent())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Children that are not platform buttons are skipped, so such a child shows up as a shorter
    // list in the comparison. Call validateNow() on the view first.
    static Lines labels(AlertView& view) {
        Lines out;
        for (const auto& b : view.buttons())
            if (auto button = std::dynamic_pointer_cast<platform::Button>(b)) out.push_back(button->label().str());
        return out;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> cache;
};

// Each kind of notice gets its own provider, which says what its alert shows.
TEST_F(AlertProvidersTest, EachNoticeHasItsProviderWithItsTextsAndButtons) {
    auto comment = std::make_shared<ActivityCommentMessage>();
    comment->setProfileId(1002);
    // Markup in a user's name must come out exactly as typed, so the expected text still contains
    // the tags.
    comment->setName(Text("<b>Bob</b>"));
    auto badge = std::make_shared<BadgeAchievementMessage>();
    badge->setTitle(Text("Walker"));
    auto group = std::make_shared<GroupInvitationMessage>();
    group->setGroupId(8);
    group->set("groupName", Value(Text("Knights")));
    auto topUp = std::make_shared<TopUpMessage>();
    topUp->setToppedUpAmount(19);
    struct Case {
        std::shared_ptr<Object> message;
        const char* provider;
        const char* title;
        const char* text;
        Lines buttons;
    };
    // The provider names are spelled out because they do not follow from the message names: the
    // next-contest notice is a Start message but has a Starts provider. An empty button list
    // stands for an alert without buttons. Values are filled into the texts, so the amount 19
    // gives "19 coins have been added to your account."
    const Case cases[] = {
        {comment,
         "ActivityCommentMessageProvider",
         "New Comment",
         "<b>Bob</b> sent you a comment! Check it out!",
         {"Open Stream"}},
        {badge, "BadgeAchievmentMessageProvider", "New Badge!", "You received the Walker badge", {"More Badges"}},
        {group,
         "GroupInvitationMessageProvider",
         "Group Invitation",
         "The Group Knights invites you to join them.",
         {"View", "Ignore"}},
        {std::make_shared<GroupDeletedMessage>(),
         "GroupDeletedMessageProvider",
         "Group Deleted",
         "Your group has been deleted!",
         {}},
        {std::make_shared<AvatarContestNextContestStartMessage>(),
         "AvatarContestNextContestStartsMessageProvider",
         "Style Contest",
         "The next style contest has just started, rate styles now or enter your own style for the next contest!",
         {"Go to Contest"}},
        {topUp, "TopUpMessageProvider", "Coins Received", "19 coins have been added to your account.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        auto provider = providerOf(c.message);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->classInfo().qualifiedName(), "com.kalvo.alert::" + std::string(c.provider));
        const AlertLook look = provider->look();
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.text, c.text);
        // Only the number of buttons is compared here; their labels are compared on the built view
        // below.
        EXPECT_EQ(look.buttons.size(), c.buttons.size());
        auto view = std::dynamic_pointer_cast<AlertView>(provider->createAlert());
        ASSERT_NE(view, nullptr);
        view->validateNow();
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        EXPECT_FALSE(view->textLabel()->isHtml()) << "other users' texts are never read as markup";
        EXPECT_EQ(labels(*view), c.buttons);
    }
}

// A button does what its alert offers and then closes the alert; closing by hand only closes it.
TEST_F(AlertProvidersTest, AButtonActsAndClosesItsAlert) {
    auto comment = std::make_shared<ActivityCommentMessage>();
    comment->setProfileId(1002);
    auto view = std::dynamic_pointer_cast<AlertView>(providerOf(comment)->createAlert());
    ASSERT_NE(view, nullptr);
    view->validateNow();
    int closes = 0;
    // Counts close events, so that closing twice can be told from closing once.
    auto sub = view->addEventListener(Text(AlertView::CLOSE), [&](platform::Event&) { ++closes; });
    view->clickButton(0);
    EXPECT_EQ(calls->of("executeAction"), Lines{"executeAction action://activitystream null"});
    EXPECT_EQ(closes, 1);
    // The click has already closed the view. Neither this second close nor another click may raise
    // the count above 1 or run the action again.
    view->close();
    view->clickButton(0);
    EXPECT_EQ(closes, 1) << "a closed alert does nothing more";
    EXPECT_EQ(calls->count("executeAction"), 1u);

    auto offer = std::make_shared<FriendshipOfferMessage>();
    offer->setProfileId(1002);
    auto provider = providerOf(offer);
    // The index is checked first: an index without a button returns false.
    EXPECT_FALSE(provider->press(5)) << "no such button";
    EXPECT_TRUE(provider->press(0));
    EXPECT_TRUE(sentStartingWith("ProfileService.requestFriendship 1002")) << ::testing::PrintToString(sent());

    // The task alert hands its message back to the tasks, which hold it no more.
    facade->createContext(Text(contexts::UserTaskManager), Text(), {},
                          {std::make_shared<Recorder<ITasksUi>>("TasksUI", calls)});
    auto task = std::make_shared<LocalTaskCompletedMessage>();
    task->setTrigger(Text("triggerMakeAFriend"));
    task->setMessageText(Text("Completed task: A (Reward: B)"));
    auto tasks = providerOf(task);
    EXPECT_EQ(tasks->look().text, "Completed task: A (Reward: B)");
    // The provider itself is pressed here, not a view, so the first press does not shut out the
    // second: both return true.
    EXPECT_TRUE(tasks->press(1));
    EXPECT_TRUE(tasks->press(0));
    // One turn of the loop runs before the log is read, so that work a press leaves to the loop is
    // done. The log is then read by method name, so the order of the two calls does not matter.
    loop->runOnce();
    EXPECT_EQ(calls->of("showFeedDialog"), Lines{"showFeedDialog [object ILocalTaskCompletedMessage]"});
    EXPECT_EQ(calls->of("showOpenTasks"), Lines{"showOpenTasks false [object ILocalTaskCompletedMessage]"});
}

}  // namespace
}  // namespace kalvo::alerttest
