/*
 * Drives the video window through its toolbar button, its IYoutube interface and its room notices,
 * and checks what the user would see and what is kept. Each test calls start() itself, because
 * some must prepare the store or a feature flag beforehand. Opening or closing is followed by a
 * few frames before the window is checked. Room notices then create or drop the controller's
 * client, whose app id is derived from the room id.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "module/youtube/YoutubeFixture.h"
#include "platform/display/MouseEvent.h"
#include "platform/value/ClassObject.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo::youtubetest {
namespace {

using YoutubeWindowTest = YoutubeTest;

TEST_F(YoutubeWindowTest, TheToolbarButtonOpensTheWindowAndTheOpenStateReturnsAtTheNextStart) {
    start();
    auto button = mediator->toolbarButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->slot, ToolbarSlotPosition::YOUTUBE);
    EXPECT_EQ(button->width(), 57);
    EXPECT_EQ(button->iconHorizonalCenter(), 1);
    EXPECT_EQ(button->automationName().str(), "toolbarYoutube");
    auto icon = button->toolbarIcon().as<ClassObject>();
    ASSERT_TRUE(icon) << "the button shows its picture";
    EXPECT_EQ(icon->describedClass().qualifiedName(), "com.kalvo.uikit.icons::YouTubeToolbarIconActive");
    EXPECT_EQ(button->label().str(), "YouTube");
    EXPECT_TRUE(button->parent()) << "the button is on the toolbar";
    EXPECT_FALSE(shown());
    EXPECT_FALSE(controller().connectAtEnterRoom);

    button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    ui.runFrames(2);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(controller().connectAtEnterRoom);
    // The strict comparison wants a real boolean true in the store, not merely something that
    // counts as true.
    EXPECT_TRUE(strictEquals(storedOpen(), Value(true)));

    // The next start shows the window at once and connects on entering a room.
    stop();
    // The mediator is new here, so the open state can only have come back through the store.
    start();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(controller().connectAtEnterRoom);
    mediator->enterRoom(Text(kRoom));
    ASSERT_TRUE(controller().client());
    // The app id is the room id with "_youtube" added, so kRoom "1-3100-0" gives
    // "1-3100-0_youtube".
    EXPECT_EQ(controller().getVideoScreenState()->videoClientUserData->videoAppId.str(), "1-3100-0_youtube");

    // Closed, it stays closed.
    youtube().toggleYoutubeWindow();
    ui.runFrames(2);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(controller().client()) << "closing leaves the room's screen";
    EXPECT_TRUE(strictEquals(storedOpen(), Value(false)));
    stop();
    start();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(controller().connectAtEnterRoom);
}

TEST_F(YoutubeWindowTest, OnAPhoneThereIsNoButtonAndTheWindowStartsClosed) {
    // The store must say open before start(), otherwise a closed window would prove nothing about
    // the phone case.
    auto store = stores->getLocal("youtube", "/");
    store->set("isOpen", Value(true));
    store->flush();
    features::enable(features::mobile);
    start();
    EXPECT_FALSE(mediator->toolbarButton());
    EXPECT_FALSE(shown());
    EXPECT_FALSE(controller().connectAtEnterRoom);
    // The flag is not part of the fixture, so it has to be switched off by hand. The checks above
    // are EXPECTs for that reason's sake: an ASSERT that failed would return before this line and
    // leave later tests in phone mode.
    features::disable(features::mobile);
}

TEST_F(YoutubeWindowTest, HideHoldersAreCountedOneByOneAndTheWindowComesBackAsItWas) {
    start();
    youtube().toggleYoutubeWindow();
    ui.runFrames(2);
    ASSERT_TRUE(shown());
    // Three separate but equally empty objects, so the holders can be told apart only by identity.
    auto chatPanel = Value(std::make_shared<Object>());
    auto friends = Value(std::make_shared<Object>());
    auto stranger = Value(std::make_shared<Object>());

    // The same holder may hide more than once, and each call counts: chatPanel twice and friends
    // once make 3. The stranger's release leaves 3, chatPanel's takes it to 2 and friends' to 1,
    // so the window is still hidden; chatPanel's second release reaches 0 and shows it.
    youtube().hideYoutubeWindow(chatPanel, true);
    youtube().hideYoutubeWindow(chatPanel, true);
    youtube().hideYoutubeWindow(friends, true);
    EXPECT_FALSE(shown());
    EXPECT_EQ(mediator->hideHolderCount(), 3u);
    // A holder that never hid the window ends nobody's hiding.
    youtube().hideYoutubeWindow(stranger, false);
    youtube().hideYoutubeWindow(chatPanel, false);
    youtube().hideYoutubeWindow(friends, false);
    EXPECT_FALSE(shown()) << "the chat still holds it once";
    youtube().hideYoutubeWindow(chatPanel, false);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(mediator->isOpen()) << "hiding changes neither the open state nor the store";
    EXPECT_TRUE(strictEquals(storedOpen(), Value(true)));

    // Minimized before, it comes back as the bar's entry.
    view().minimize();
    // Gives the minimizing time to finish, because shown() and inBar() are both checked for the
    // settled state.
    ui.loop().advance(2000);
    ASSERT_TRUE(inBar());
    ASSERT_FALSE(shown());
    youtube().hideYoutubeWindow(friends, true);
    EXPECT_FALSE(inBar());
    youtube().hideYoutubeWindow(friends, false);
    EXPECT_TRUE(inBar());
    EXPECT_FALSE(shown());
}

TEST_F(YoutubeWindowTest, TheExpandedVideoFillsTheScreenUntilAToolbarClick) {
    start();
    youtube().toggleYoutubeWindow();
    ui.runFrames(2);
    ASSERT_TRUE(shown());
    // The qualified call runs the base class move directly, past any override in the panel. The
    // position is an arbitrary one that the restore below must bring back.
    view().UIComponent::move(120, 140);
    const double width = view().width(), height = view().height();
    auto parent = view().parent();

    youtube().expand();
    EXPECT_TRUE(youtube().isExpanded());
    EXPECT_EQ(view().x(), 0);
    EXPECT_EQ(view().y(), 30);
    // The expanded size follows the parent: a parent of 800 x 600 gives 763 x 515, placed at (0,
    // 30).
    EXPECT_EQ(view().width(), parent->width() - 37);
    EXPECT_EQ(view().height(), parent->height() - 85);
    EXPECT_FALSE(view().resizable());
    EXPECT_FALSE(view().isPersistentLayout);

    // Any click on the toolbar ends it.
    toolbar().dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_FALSE(youtube().isExpanded());
    EXPECT_EQ(view().x(), 120);
    EXPECT_EQ(view().y(), 140);
    EXPECT_EQ(view().width(), width);
    EXPECT_EQ(view().height(), height);
    EXPECT_TRUE(view().resizable());
    EXPECT_TRUE(view().isPersistentLayout);
    // Later toolbar clicks leave the window alone.
    view().UIComponent::move(50, 60);
    // The window now stands at 50. Had the first click left its restore in place, this one would
    // put x back to 120.
    toolbar().dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(view().x(), 50);
}

TEST_F(YoutubeWindowTest, TheWindowFollowsOnlyTheFirstCurrentRoomAnswerAndKeepsItsControlsOffBetweenRooms) {
    start();
    // The log is shared by the bus and world recorders, so these counts cover everything start()
    // asked of them.
    EXPECT_EQ(calls->count("registerInterest"), 5u);
    EXPECT_EQ(calls->count("requestCurrentRoom"), 1u);
    youtube().toggleYoutubeWindow();
    ui.runFrames(2);
    // The room notices are delivered through the window's own context, cast to the listener
    // interface, as a sender outside the window would reach it.
    Contexts::get(contexts::Youtube)->as<IRoomChangeListener>().currentRoomInfo(Text(kRoom));
    EXPECT_EQ(calls->count("unregisterInterest"), 1u) << "only the first current-room answer counts";
    EXPECT_EQ(mediator->currentRoom().str(), kRoom);
    ASSERT_TRUE(controller().client());
    // A room change comes in three steps. The announcement only turns the controls off, leaving
    // drops the client, and entering makes a new client for the new room.
    Contexts::get(contexts::Youtube)->as<IRoomChangeListener>().changeRoom(Text(kRoom), Text("1-3101-0"));
    EXPECT_FALSE(view().enableControls());
    Contexts::get(contexts::Youtube)->as<IRoomChangeListener>().leaveRoom(Text(kRoom));
    EXPECT_FALSE(controller().client());
    Contexts::get(contexts::Youtube)->as<IRoomChangeListener>().enterRoom(Text("1-3101-0"));
    ASSERT_TRUE(controller().client());
    EXPECT_EQ(controller().getVideoScreenState()->videoClientUserData->videoAppId.str(), "1-3101-0_youtube");
}

}  // namespace
}  // namespace kalvo::youtubetest
