// The action bubble beside a side-bar row: its name line, buttons (offline replacements, level
// locks, disabled ones, the games tray), the overflow mark, its clicks and its owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "module/userStreamBar/controller/ActionBubbleMediator.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/ActionBubble.h"
#include "module/userStreamBar/view/DecoratedImage.h"
#include "module/userStreamBar/view/GamesTray.h"
#include "module/userStreamBar/view/IUserStreamBarHost.h"
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextField.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"
#include "support/client/RecordingMember.h"
#include "support/ui/ContextsKitHost.h"
#include "support/ui/GuiManagerFixture.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/InteractionButton.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo::testing {
namespace {

// The action links: the verb of a link, the level a gift needs, and the links run.
class Links : public ControllerMediator, public Recording<IActionUtil> {
public:
    Text getMediatorName() const override { return Text("ActionUtil"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IActionUtil::desc}; }
    void initialize() override {}
    void dispose() override {}
    Text getMainAction(Text link) override {
        std::string rest = link.str().substr(std::string("action://").size());
        return Text(rest.substr(0, rest.find('/')));
    }
    // Gifts alone need a level, 30, which is why the tests use 29 and 30 as the two sides of the
    // lock.
    int32_t getRequiredLevel(Text link) override { return getMainAction(link) == "gift" ? 30 : 0; }
    // Links are kept in the order they were run, and the second argument is ignored.
    void executeAction(Text link, Text) override { run.push_back(link.str()); }
    std::vector<std::string> run;
};

using Action = ActionBubbleActionDescription;

// What the bubble's mediator answers it, from the client's contexts as the mediator reads them.
class ContextsBubbleHost : public IActionBubbleHost {
public:
    // The context is looked up at each call and nothing is cached, so the bubble sees what is
    // registered at that moment. The optional lets a context be absent.
    std::optional<IActionUtil::Stub> actionUtil() const override {
        return Contexts::available<IActionUtil>(contexts::ActionUtil);
    }
    std::optional<IAnalytics::Stub> analytics() const override {
        return Contexts::available<IAnalytics>(contexts::Analytics);
    }
    std::optional<IWorldController::Stub> worldBus() const override {
        return Contexts::available<IWorldController>(contexts::WorldBus);
    }
    // What it hands its interaction buttons.
    std::shared_ptr<IUserData> ownUser() const override { return buttons_.ownUser(); }
    std::optional<IUserInteraction::Stub> interactions() const override { return buttons_.interactions(); }
    std::optional<IBubbleManager::Stub> bubbles() const override { return buttons_.bubbles(); }

private:
    testing::ContextsInteractionButtonHost buttons_;
};

// The constructor registers the contexts and gives the bubble its host, but the bubble stays off
// the stage until show() is called. Before that, a test can still change the description, the
// features or the text layout.
class ActionBubbleTest : public GuiManagerTest {
protected:
    ActionBubbleTest() {
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("userStreamBar"));
        for (const auto& [key, text] :
             std::vector<std::pair<const char*, const char*>>{{"action_chat", "Chat"},
                                                              {"action_chat_offLine", "Send Message"},
                                                              {"action_message", "Send Message"},
                                                              {"action_gift", "Send gift"},
                                                              {"action_profile", "View profile"},
                                                              {"action_interaction_cake", "Throw back"},
                                                              {"gameChoiceDescription", "Choose Game:"}})
            texts->set(Text(key), Value(Text(text)));
        // The resource manager is a singleton and outlives the fixture, so the texts are handed to
        // it again for each test.
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        client.context(contexts::ActionUtil, links);
        client.context(contexts::Analytics, analytics);
        client.context(contexts::UserTaskManager, tasks);
        // The interaction buttons read the products and the own user.
        client.context(contexts::UserInteraction, interactions);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<UserData>(std::make_shared<ProtectedUserData>()));
        client.context(contexts::User, host);
        // The name carries markup and an ampersand on purpose, to show that it is escaped before
        // it goes into the HTML text.
        description->setName(Text("Bob <b>& co</b>"));
        description->setProfileId(1002);
        bubble->setHost(bubbleHost);
    }
    void show(int32_t level = 10, bool online = true) {
        // The online state and the level are set before the description. The bubble is put on the
        // stage only if it has no parent yet, so a test may call this again, and two frames let
        // the layout settle before sizes are read.
        bubble->setFriendIsOnline(online);
        bubble->setUserLevel(level);
        bubble->setBubbleDescription(description);
        if (!bubble->parentRaw()) ui.stage().addChild(bubble);
        ui.runFrames(2);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        // An interaction button is not a platform::Button, so the cast yields null and a
        // placeholder is listed. The result therefore shows the kind of each button and its
        // position as well as its text.
        for (const auto& b : bubble->buttons())
            if (auto button = std::dynamic_pointer_cast<platform::Button>(b.button))
                out.push_back(button->label().str());
            else
                out.push_back("<interaction>");
        return out;
    }
    void click(const std::shared_ptr<platform::UIComponent>& button) {
        // Goes straight to the control, without a pointer position or a hit test, so a test need
        // not know where the button was laid out.
        button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<Links> links = std::make_shared<Links>();
    // Shared by the three recording members below, and declared before them because their
    // initialisers take it.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingMember<IAnalytics>> analytics =
        std::make_shared<RecordingMember<IAnalytics>>("Analytics", log);
    std::shared_ptr<RecordingMember<IUserTaskManager>> tasks =
        std::make_shared<RecordingMember<IUserTaskManager>>("UserTaskManager", log);
    std::shared_ptr<RecordingMember<IUserInteraction>> interactions =
        std::make_shared<RecordingMember<IUserInteraction>>("UserInteractionController", log);
    std::shared_ptr<ActionBubbleDescription> description = std::make_shared<ActionBubbleDescription>();
    std::shared_ptr<ActionBubble> bubble = std::make_shared<ActionBubble>();
    std::shared_ptr<ContextsBubbleHost> bubbleHost = std::make_shared<ContextsBubbleHost>();
};

TEST_F(ActionBubbleTest, TheNameIsEscapedAndLinksToTheProfileOnlyWithAProfileId) {
    // Given without brackets: the bubble adds the round ones itself and escapes the text between
    // them.
    description->setNameAddition(Text("<i>42</i>"));
    show();
    EXPECT_EQ(testing::named<platform::Label>(*bubble, "nameText")->htmlText(),
              "<a href=\"event:link\"><u><b>Bob &lt;b&gt;&amp; co&lt;/b&gt;</b></u></a> (&lt;i&gt;42&lt;/i&gt;)");
    // The bubble is already shown, and both changes must reach the label without another show().
    // Id 0 takes away the link and its underline, and an empty addition leaves no empty brackets
    // behind.
    description->setProfileId(0);
    description->setNameAddition(Text(""));
    EXPECT_EQ(testing::named<platform::Label>(*bubble, "nameText")->htmlText(),
              "<b>Bob &lt;b&gt;&amp; co&lt;/b&gt;</b>");
    EXPECT_DOUBLE_EQ(bubble->height(), 148);
    EXPECT_GE(bubble->width(), 285);
    // The position is cut towards zero to whole pixels: 10.7 becomes 10 and -3.9 becomes -3, where
    // rounding down would give -4.
    bubble->move(10.7, -3.9);
    EXPECT_EQ(bubble->x(), 10);
    EXPECT_EQ(bubble->y(), -3);
}

TEST_F(ActionBubbleTest, AnOfflineUserGetsTheReplacementAndAGiftNeedsLevelThirty) {
    auto message = std::make_shared<Action>(Text("action://message/1002"));
    // This chat carries the message action as its offline replacement. The replacement has no text
    // key of its own, so its label comes from its verb, action_message.
    auto chat = std::make_shared<Action>(Text("action://chat/1002"), nullptr, Text(), true, false, message);
    auto chatWithText =
        std::make_shared<Action>(Text("action://chat/1002"), nullptr, Text(), true, false,
                                 std::make_shared<Action>(Text("action://message/1002"), nullptr, Text(), false, false,
                                                          nullptr, Text("action_chat_offLine")));
    auto gift = std::make_shared<Action>(Text("action://gift/1002"));
    auto cake =
        std::make_shared<ActionBubbleInteractionDescription>(Text("action://interaction/cake/1002"), Text("cake"));
    description->setActions({chat, chatWithText, gift, cake});
    // One level below what the gift needs, and offline, so that the replacement and the lock are
    // both checked in one go.
    show(29, false);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Send Message", "Send Message", "Send gift", "<interaction>"}));
    // The button holds the replacement action itself and not merely its label, so a click would
    // run the message link.
    EXPECT_EQ(bubble->buttons()[0].action, message);
    // Below level 30 the gift button is disabled, framed with a locked star showing 30.
    const auto& locked = bubble->buttons()[2];
    EXPECT_FALSE(locked.button->enabled());
    ASSERT_TRUE(locked.lockFrame);
    auto star = std::dynamic_pointer_cast<LevelStar>(locked.lockStar);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->level(), 30);
    EXPECT_EQ(std::dynamic_pointer_cast<InteractionButton>(bubble->buttons()[3].button)->interactionId(), "cake");
    // The count is read after the buttons exist, since it is the interaction button that asks for
    // the products through the host.
    EXPECT_GT(log->count("getInteractionProducts"), 0u) << "the button asks the bubble's host for the products";
    // Online and at level 30: the chat itself and an ordinary gift button.
    bubble->setFriendIsOnline(true);
    bubble->setUserLevel(30);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Chat", "Chat", "Send gift", "<interaction>"}));
    EXPECT_TRUE(bubble->buttons()[2].button->enabled());
    EXPECT_FALSE(bubble->buttons()[2].lockFrame);
    // Still four after the two changes: the old buttons are replaced and not joined by new ones.
    EXPECT_EQ(testing::named<platform::HBox>(*bubble, "buttonContainer")->numChildren(), 4);
    // Listed as disabled: disabled at once, enabled again when taken out.
    description->disabledActions()->addItem(Value(std::static_pointer_cast<Object>(gift)));
    // The level of 30 is already met here, so the list of disabled actions is the sole cause. The
    // bubble follows the collection itself; neither setActions nor show() is called again.
    EXPECT_FALSE(bubble->buttons()[2].button->enabled());
    description->disabledActions()->removeAll();
    EXPECT_TRUE(bubble->buttons()[2].button->enabled());
}

TEST_F(ActionBubbleTest, WithTheMobileFeaturePlainButtonsHaveNoLabelAndAreLarger) {
    // Switched on before the description reaches the bubble, so the buttons are built with the
    // feature in force.
    features::enable(features::mobile);
    description->setActions(
        {std::make_shared<Action>(Text("action://profile/1002")),
         std::make_shared<ActionBubbleInteractionDescription>(Text("action://interaction/cake/1002"), Text("cake"))});
    show();
    // The texts do hold a label for the profile verb, so the empty one comes from the feature and
    // not from a missing key.
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "<interaction>"}));
    EXPECT_DOUBLE_EQ(bubble->buttons()[0].button->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(bubble->buttons()[1].button->scaleX(), 1);
    features::disable(features::mobile);
}

TEST_F(ActionBubbleTest, TheGamesTrayOpensAndClosesAndItsButtonsRunGames) {
    auto wrapper = std::make_shared<UserStreamBarItemWrapper>(1002);
    // The third argument is the tracking path and the last one the tray, which turns the button
    // into a switch for the tray.
    auto games = std::make_shared<Action>(Text("action://requestGame"), nullptr, Text("/Client/USB/games"), false,
                                          false, nullptr, Text(), std::make_shared<GamesTray>(wrapper));
    description->setActions({games});
    show();
    click(bubble->buttons()[0].button);
    EXPECT_TRUE(bubble->trayIsOpen());
    // The open tray adds 75 to the closed height of 148, and closing it gives them back.
    EXPECT_DOUBLE_EQ(bubble->height(), 223);
    EXPECT_EQ(bubble->trayButtons().size(), 5u);
    EXPECT_EQ(bubble->trayButtons()[0].action->action, "action://requestGame/RockPaperScissors/1002");
    // Opening the tray reports the tracking path, while the button's own link is not run, as the
    // next check shows.
    EXPECT_EQ(log->of("trackPage"), std::vector<std::string>{"trackPage /Client/USB/games"});
    EXPECT_TRUE(links->run.empty());
    click(bubble->buttons()[0].button);
    EXPECT_FALSE(bubble->trayIsOpen());
    EXPECT_DOUBLE_EQ(bubble->height(), 148);
    // Closing removes the tray from the controls and does not just hide it, so one child is left.
    EXPECT_EQ(bubble->controls()->numChildren(), 1);
    // A game from the tray runs and the bubble says it is done.
    click(bubble->buttons()[0].button);
    int closes = 0;
    auto listener = bubble->addEventListener(Text(ActionBubble::CLOSE), [&](platform::Event&) { ++closes; });
    // Index 1 is the second game in the tray, FourWins, and its link carries the wrapper's id
    // 1002.
    click(bubble->trayButtons()[1].button);
    EXPECT_EQ(links->run, std::vector<std::string>{"action://requestGame/FourWins/1002"});
    EXPECT_EQ(closes, 1);
}

TEST_F(ActionBubbleTest, ThePictureRunsTheProfileLinkAndReportsTheTask) {
    show();
    int closes = 0;
    auto listener = bubble->addEventListener(Text(ActionBubble::CLOSE), [&](platform::Event&) { ++closes; });
    // The description has no actions here, so the link must come from the picture itself, made
    // from the profile id 1002.
    click(testing::named<DecoratedImage>(*bubble, "decoratedProfileImage"));
    EXPECT_EQ(links->run, std::vector<std::string>{"action://profile/1002"});
    EXPECT_EQ(log->of("taskCompleted"), std::vector<std::string>{"taskCompleted Trigger_OtherProfileViaSocialStream"});
    EXPECT_EQ(closes, 1);
    // A profile button reports it too; another button does not.
    description->setActions({std::make_shared<Action>(Text("action://profile/1002")),
                             std::make_shared<Action>(Text("action://gift/1002"))});
    // Above the 30 a gift needs, so the gift button is not locked when it is clicked.
    bubble->setUserLevel(40);
    click(bubble->buttons()[0].button);
    click(bubble->buttons()[1].button);
    // One report from the picture and one from the profile button; the gift adds none. The close
    // event, in contrast, follows all three clicks, which makes 3 below.
    EXPECT_EQ(log->count("taskCompleted"), 2u);
    EXPECT_EQ(closes, 3);
}

TEST_F(ActionBubbleTest, TheDotsShowWhenTheTextOverflowsCheckedAtOnceNextFrameAndLater) {
    // Lines wrap as the real text layout breaks them.
    platform::PangoTextLayout::install(ui.runtime());
    description->setText(Text("Hi"));
    show();
    EXPECT_FALSE(testing::named<platform::Label>(*bubble, "contentDots")->visible());
    std::string longText;
    // Forty sentences of 37 characters make 1480, far more than the text area holds.
    for (int i = 0; i < 40; ++i) longText += "Bobba has visited one of your rooms. ";
    description->setText(Text(longText));
    // No frame has run since the text was set, so this tests the immediate check. The sizes are
    // printed on failure to show whether the measuring or the comparison was off.
    EXPECT_TRUE(testing::named<platform::Label>(*bubble, "contentDots")->visible())
        << bubble->contentText()->textHeight() << " " << bubble->contentText()->height() << " "
        << bubble->contentText()->width();
    // The later checks follow the text as it stands then.
    description->setText(Text("Short"));
    EXPECT_FALSE(testing::named<platform::Label>(*bubble, "contentDots")->visible());
    ui.loop().advance(ActionBubble::DOTS_RECHECK_MS);
    EXPECT_FALSE(testing::named<platform::Label>(*bubble, "contentDots")->visible());
}

TEST_F(ActionBubbleTest, TheOwnerShowsOneBubbleBesideTheRowAndClosesItWhenDone) {
    auto owner = std::make_shared<ActionBubbleMediator>();
    // The bubble's owner is registered under the side bar's context name; no bar takes part in
    // this test.
    client.context(contexts::UserStreamBar, owner);
    auto row = std::make_shared<platform::Label>();
    row->move(700, 100);
    ui.stage().addChild(row);
    auto wrapper = std::make_shared<UserStreamBarItemWrapper>(1002);
    owner->showActionBubble(wrapper, row);
    ui.runFrames(2);
    ASSERT_TRUE(owner->isBubbleShown());
    auto shown = owner->bubble();
    // The bubble's right edge touches the row's left edge and their tops are level. With a width
    // of 285, for example, x would be 700 - 285 = 415.
    EXPECT_EQ(shown->x(), 700 - shown->width());
    EXPECT_EQ(shown->y(), 100);
    // A row without a description gets the actions on another user: profile, message, gift, games.
    const auto& actions = shown->bubbleDescription()->actions();
    // Asserted first because index 3 is read below.
    ASSERT_GE(actions.size(), 4u);
    EXPECT_EQ(actions[0]->action, "action://profile/1002");
    EXPECT_TRUE(actions[3]->trayContent);
    // The wrapper was given nothing but an id, so the user does not count as online.
    EXPECT_FALSE(shown->friendIsOnline());
    // The same bubble serves the next row; its close event closes it.
    owner->showActionBubble(wrapper, row);
    EXPECT_EQ(owner->bubble(), shown);
    // Sent from the bubble itself, just as it does after a click that ran an action, so the
    // owner's listener does the closing.
    shown->dispatchEvent(std::make_shared<platform::Event>(Text(ActionBubble::CLOSE), true));
    EXPECT_FALSE(owner->isBubbleShown());
    // After a close the owner must be able to show a bubble again. This time it is closed by the
    // direct call, the other way to the same state.
    owner->showActionBubble(wrapper, row);
    owner->hideActionBubble();
    EXPECT_FALSE(owner->isBubbleShown());
}

}  // namespace
}  // namespace kalvo::testing
