/*
 * Drives the GUI manager's screen through its proxy on a test stage and checks what ends up in its
 * layers, on the stage and in the manager itself. Every test but the one that hides the loader
 * early calls start(), after which the screen is complete, then acts through proxy(). startSound()
 * and startBubbles() come before start() where a test needs those partners. Time is moved by hand:
 * frames run with runFrames() or runMs(), and timers come due when the clock is advanced and the
 * loop runs once.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "module/guimanager/view/ModulePreloader.h"
#include "module/guimanager/view/PreloaderViews.h"
#include "platform/display/Shape.h"
#include "platform/ui/LayoutManager.h"
#include "platform/value/Error.h"
#include "support/ui/GuiManagerFixture.h"
#include "uikit/view/KitHost.h"

namespace kalvo::testing {
namespace {

class GuiManagerScreenTest : public GuiManagerTest {};

std::vector<std::string> texts(const std::vector<Text>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.str());
    return out;
}

TEST_F(GuiManagerScreenTest, AnswersItsThreeInterfacesInOrder) {
    start();
    const auto interests = gui->listNotificationInterests();
    ASSERT_EQ(interests.size(), 3u);
    EXPECT_EQ(interests[0], &IGuiManager::desc);
    EXPECT_EQ(interests[1], &IChangeRoomEditingStateListener::desc);
    EXPECT_EQ(interests[2], &IRoomChangeListener::desc);
    EXPECT_EQ(gui->getMediatorName(), "GuiManager");
    EXPECT_EQ(proxy().toString(), "object GuiManager");
    // The screen is the system manager's application and fills the stage.
    EXPECT_EQ(sm->application(), gui->guiContainer());
    EXPECT_DOUBLE_EQ(proxy().stageWidth(), 800);
    EXPECT_DOUBLE_EQ(screen().windows->width(), 800);
    EXPECT_DOUBLE_EQ(proxy().toolbarHeight(), Toolbar::HEIGHT);
}

TEST_F(GuiManagerScreenTest, TheStartUpLoaderShowsFromCompletionUntilHidden) {
    start();
    // Shown when the screen was complete: the web page's bar, centred.
    auto loader = std::dynamic_pointer_cast<PreloaderProgressBarUiComponent>(gui->preloader());
    ASSERT_TRUE(loader);
    EXPECT_EQ(screen().modal->getChildIndex(loader), 0);
    // Two shows, one hide: gone.
    proxy().showLoader();
    proxy().hideLoader();
    EXPECT_EQ(screen().modal->numChildren(), 0);
    // The header is in the links layer.
    ASSERT_EQ(screen().links->numChildren(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ClientHeader>(screen().links->getChildAt(0)));
}

TEST_F(GuiManagerScreenTest, ALoaderHiddenBeforeTheScreenIsCompleteNeverShows) {
    // The manager is made directly instead of through start(), since hideLoader() has to be called
    // before any frame has run. That early hide is final: even an explicit show after completion
    // leaves the modal layer empty.
    gui = std::make_shared<GuiManager>();
    gui->hideLoader();
    ui.runFrames(2);
    ASSERT_TRUE(gui->guiContainer()->creationCompleted());
    EXPECT_EQ(gui->guiContainer()->modal->numChildren(), 0);
    gui->showLoader();
    EXPECT_EQ(gui->guiContainer()->modal->numChildren(), 0);
}

TEST_F(GuiManagerScreenTest, TheModuleLoaderKeepsItsTextsUntilTheLastHide) {
    start();
    // The module loader goes on the screen only when the room status allows it. "roomEntered"
    // does; the next test shows that "changing" does not.
    proxy().setRoomStatus(Text("roomEntered"));
    proxy().showModuleLoader(Text("module chat"));
    proxy().showModuleLoader(Text("module shop"));
    auto view = gui->modulePreloader();
    ASSERT_TRUE(view);
    ui.runFrames(2);
    EXPECT_EQ(view->lines().size(), 2u);
    // The count goes from 2 to 1, so the view stays and keeps both texts, although this hide names
    // one of them.
    proxy().hideModuleLoader(Text("module chat"));
    EXPECT_EQ(texts(view->revs), (std::vector<std::string>{"module chat", "module shop"}));
    EXPECT_EQ(screen().modalLoader->getChildIndex(view), 0);
    // The count reaches 0 and the view leaves its layer. Only the text named in this last hide is
    // removed, which is why "module chat" is still in the list.
    proxy().hideModuleLoader(Text("module shop"));
    EXPECT_EQ(texts(view->revs), (std::vector<std::string>{"module chat"}));
    EXPECT_EQ(screen().modalLoader->numChildren(), 0);
    // Unbalanced hides never take the count below 0.
    proxy().hideModuleLoader(Text("nothing"));
    EXPECT_EQ(gui->currentlyLoadingModules(), 0);
    EXPECT_EQ(texts(view->revs), (std::vector<std::string>{"module chat"}));
}

TEST_F(GuiManagerScreenTest, TheModuleLoaderWaitsForTheRoomAndForItsCreation) {
    start();
    proxy().setRoomStatus(Text("changing"));
    proxy().showModuleLoader(Text("room change"));
    // Made, not shown; a hide asked before its creation completes waits for it.
    proxy().hideModuleLoaderWhenComplete(Text("room change"));
    auto view = gui->modulePreloader();
    EXPECT_EQ(screen().modalLoader->numChildren(), 0);
    // Two loads are counted now, as the hide for "room change" is still waiting. The change to
    // "roomEntered" then puts the view on the screen without a frame in between.
    proxy().showModuleLoader(Text("module x"));
    proxy().setRoomStatus(Text("roomEntered"));
    EXPECT_EQ(screen().modalLoader->getChildIndex(view), 0);
    // Creation completes within these frames and the waiting hide is carried out: 2 goes down to
    // 1, and the view stays for "module x".
    ui.runFrames(2);
    EXPECT_TRUE(view->creationCompleted());
    EXPECT_EQ(gui->currentlyLoadingModules(), 1);
    proxy().hideModuleLoaderWhenComplete(Text("module x"));  // at once now
    EXPECT_EQ(gui->currentlyLoadingModules(), 0);
    EXPECT_EQ(screen().modalLoader->numChildren(), 0);
}

TEST_F(GuiManagerScreenTest, RoomStatusShowsItsStateAndHidesForNull) {
    start();
    auto& indicator = *screen().roomStatus;
    proxy().setRoomStatus(Text("saving"), Value(7));
    EXPECT_TRUE(indicator.visible());
    EXPECT_EQ(proxy().getRoomStatus(), "saving");
    EXPECT_TRUE(strictEquals(indicator.extraData, Value(7)));
    proxy().setRoomStatus(Text(""));
    EXPECT_TRUE(indicator.visible());
    EXPECT_EQ(proxy().getRoomStatus(), "");
    // A default Text is null, which is what hides the indicator.
    proxy().setRoomStatus(Text());
    EXPECT_FALSE(indicator.visible());
}

TEST_F(GuiManagerScreenTest, SilentModeTwiceThenOnceRestoresTheVolumeBeforeTheFirst) {
    startSound();
    start();
    ASSERT_DOUBLE_EQ(sound->ambientSoundVolumeObject()->volume(), 0.7);
    proxy().setSilentMode();
    // The second call finds the volume already at 0. If it saved that as the volume to return to,
    // the check after unsetSilentMode() would read 0 instead of 0.7.
    proxy().setSilentMode();
    EXPECT_DOUBLE_EQ(ui.stage().frameRate(), 1);
    EXPECT_FALSE(quality->suggestions);
    EXPECT_DOUBLE_EQ(sound->ambientSoundVolumeObject()->volume(), 0);
    ui.layout().setUsePhasedInstantiation(true);
    proxy().unsetSilentMode();
    proxy().unsetSilentMode();
    EXPECT_TRUE(ui.layout().usePhasedInstantiation());  // kept around the rate change
    ui.layout().setUsePhasedInstantiation(false);
    EXPECT_DOUBLE_EQ(ui.stage().frameRate(), 24);
    EXPECT_DOUBLE_EQ(sound->ambientSoundVolumeObject()->volume(), 0.7);
    // Suggestions come back a second later.
    EXPECT_FALSE(quality->suggestions);
    // The delay is tested from both sides: nothing at 999 ms, the suggestions at 1000 ms. Moving
    // the clock is not enough; runOnce() lets the loop carry out what has come due.
    ui.clock().advance(999);
    ui.loop().runOnce();
    EXPECT_FALSE(quality->suggestions);
    ui.clock().advance(1);
    ui.loop().runOnce();
    EXPECT_TRUE(quality->suggestions);
}

TEST_F(GuiManagerScreenTest, TheWatchdogSwitchesPhasedInstantiationOffOnThe25thFrame) {
    start();
    ui.layout().setUsePhasedInstantiation(true);
    // The counter rises by one per frame while the flag is on. At 24 the flag still stands; the
    // 25th frame clears it and puts the counter back to 0.
    ui.runFrames(24);
    EXPECT_TRUE(ui.layout().usePhasedInstantiation());
    EXPECT_EQ(gui->phasedCounter(), 24);
    ui.runFrames(1);
    EXPECT_FALSE(ui.layout().usePhasedInstantiation());
    EXPECT_EQ(gui->phasedCounter(), 0);
}

TEST_F(GuiManagerScreenTest, BlockingHidingAndKicking) {
    startBubbles();
    start();
    proxy().blockGui();
    proxy().blockGui();
    EXPECT_FALSE(screen().mouseEnabled());
    EXPECT_FALSE(screen().mouseChildren());
    proxy().unblockGui();  // one ends them all
    EXPECT_TRUE(screen().mouseChildren());
    // The bubbles' arrow is told about each call, repeated or not: two blocks give two false
    // entries and the single unblock gives true.
    EXPECT_EQ(bubbles->arrowVisibility, (std::vector<bool>{false, false, true}));

    proxy().hideGui();
    for (const auto* part : {"windows", "modalWindows", "cockpit", "sportBets"})
        EXPECT_FALSE(screen().part(part)->visible()) << part;
    // showGui() goes by the feature's state when it is called, so a part whose feature was
    // disabled while hidden does not come back with the others.
    features::disable(features::sportBets);
    proxy().showGui();
    for (const auto* part : {"windows", "modalWindows", "cockpit"}) EXPECT_TRUE(screen().part(part)->visible()) << part;
    EXPECT_FALSE(screen().sportBets->visible());

    // "kicked" comes by name from the world bus.
    Contexts::get(contexts::GuiManager)->call("kicked", {});
    EXPECT_FALSE(screen().mouseChildren());
}

TEST_F(GuiManagerScreenTest, StageHandlersAndTheDisplayState) {
    start();
    int resizes = 0;
    auto handler = std::make_shared<Function>([&](Args) {
        ++resizes;
        return Value();
    });
    // The same handler object is passed for adding and removing. The count of 1 comes from the
    // resize to 700; the one to 600 follows the removal.
    proxy().addStageEventHandler(Text("resize"), handler);
    ui.stage().resize(700, 500);
    proxy().removeStageEventHandler(Text("resize"), handler);
    ui.stage().resize(600, 500);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(proxy().stageDisplayState(), "normal");
    proxy().setStageDisplayState(Text("fullScreenInteractive"));
    EXPECT_EQ(ui.stage().displayState(), platform::StageDisplayState::FullScreenInteractive);
    EXPECT_THROW(proxy().setStageDisplayState(Text("maximised")), Error);
}

TEST_F(GuiManagerScreenTest, ABlockedGuiTakesNoClicks) {
    start();
    // Start-up leaves the loader in the modal layer. It is hidden first, so that a missed click
    // can be put down to blockGui() alone.
    proxy().hideLoader();
    int invites = 0;
    auto sub = screen().toolbar->addEventListener(Text(Toolbar::OPEN_INVITE), [&](platform::Event& e) {
        ++invites;
        e.stopPropagation();
    });
    ui.runFrames(1);
    const auto at = screen().toolbar->getInviteIcon()->localToGlobal({10, 10});
    ui.click(at.x, at.y);
    EXPECT_EQ(invites, 1);
    proxy().blockGui();
    ui.click(at.x, at.y);
    EXPECT_EQ(invites, 1);
    proxy().unblockGui();
    ui.click(at.x, at.y);
    EXPECT_EQ(invites, 2);
}

TEST_F(GuiManagerScreenTest, RawObjectsAndComponentsInFrontOfAPart) {
    start();
    auto raw = std::make_shared<platform::Shape>();
    proxy().addRawDisplayObject(raw);
    EXPECT_TRUE(screen().isRawChild(raw.get()));
    proxy().removeRawDisplayObject(std::make_shared<platform::Shape>());  // not a raw child: nothing
    proxy().removeRawDisplayObject(raw);
    EXPECT_FALSE(raw->parentRaw());

    auto extra = std::make_shared<UIComponent>();
    const int windowsAt = screen().getChildIndex(screen().windows);
    // In front means earlier in the child order: the component takes the index windows had, and
    // windows moves up by one. Higher children are drawn later, so the component appears beneath
    // the layer it was put in front of.
    proxy().addUiInFrontOf(extra, Text("windows"));
    EXPECT_EQ(screen().getChildIndex(extra), windowsAt);
    EXPECT_EQ(screen().getChildIndex(screen().windows), windowsAt + 1);
    // An unknown part name adds nothing to the list, which still holds just the first component.
    proxy().addUiInFrontOf(std::make_shared<UIComponent>(), Text("noSuchPart"));
    EXPECT_EQ(gui->extraUIs().size(), 1u);
}

// A filled square of one colour.
std::shared_ptr<UIComponent> square(uint32_t color, double size) {
    auto c = std::make_shared<UIComponent>();
    c->setWidth(size);
    c->setHeight(size);
    c->graphics().beginFill(color);
    c->graphics().drawRect(0, 0, size, size);
    c->graphics().endFill();
    return c;
}

TEST_F(GuiManagerScreenTest, OnScreenWindowsCoverWhatLiesInFrontOfTheirLayerAndRawObjectsCoverAll) {
    start();
    proxy().hideLoader();
    // The square covers 100 to 400 both ways, the window 150 to 350 and the raw object 200 to 220.
    // So 120,120 meets the square alone, 250,250 the square and the window, and 205,205 all three.
    auto beneath = square(0xFF0000, 300);
    beneath->move(100, 100);
    proxy().addUiInFrontOf(beneath, Text("windows"));
    auto w = window(200, 200);
    // The qualified call runs UIComponent's own move, bypassing any override in the window class.
    w->UIComponent::move(150, 150);
    w->setIsSticky(true);
    proxy().addWindow(w, false);
    auto flying = square(0x0000FF, 20);
    flying->move(200, 200);
    proxy().addRawDisplayObject(flying);
    ui.runFrames(2);
    EXPECT_EQ(ui.pixel(120, 120), 0xFF0000u);  // the component beside the window
    EXPECT_NE(ui.pixel(250, 250), 0xFF0000u);  // the window covers it
    EXPECT_EQ(ui.pixel(205, 205), 0x0000FFu);  // the raw object is above the window
}

TEST_F(GuiManagerScreenTest, TheClientCloseShutsTheScreen) {
    start();
    auto side = std::make_shared<UIComponent>();
    proxy().addSideBar(side);
    EXPECT_TRUE(proxy().hasSidebar());
    auto extra = std::make_shared<UIComponent>();
    proxy().addUiInFrontOf(extra, Text("cockpit"));
    ClientCloseDispatcher::getInstance().dispatchClientClose();
    EXPECT_FALSE(proxy().hasSidebar());
    EXPECT_FALSE(side->parentRaw());
    EXPECT_FALSE(screen().mouseEnabled());
    EXPECT_FALSE(screen().mouseChildren());
    for (const auto* part : {"room", "links", "windows", "modalWindows", "videoWindow", "cockpit", "sportBets",
                             "bubbles", "sidebarContainer", "chatFadeOutButton", "youtubeButton", "newsButton",
                             "vipButton", "videoToCoinsButton", "fullScreenEffect"})
        EXPECT_FALSE(screen().part(part)->visible()) << part;
    EXPECT_FALSE(extra->visible());
    EXPECT_TRUE(gui->extraUIs().empty());
    EXPECT_FALSE(proxy().hasModalDialog());
}

TEST_F(GuiManagerScreenTest, IsTheKitsHostSoAPressedWindowComesToTheFront) {
    start();
    EXPECT_EQ(kit::host().get(), static_cast<IKitHost*>(gui.get()));
    auto big = named("big", window(300, 200));
    auto small = named("small", window(100, 100));
    proxy().addWindow(big, false);
    proxy().addWindow(small, false);
    ASSERT_EQ(names(*screen().windows), (std::vector<std::string>{"big", "small"}));
    // Inside the big window, clear of the small one centred over it.
    runMs(400);  // faded in: the windows take the pointer
    // Within the 300 by 200 window the press lands at 30,170. The small window, 100 by 100 in the
    // middle, covers 100 to 200 across and 50 to 150 down, so the press reaches the big one.
    const auto b = big->getBounds(nullptr);
    ui.press(b.x + 30, b.y + b.height - 30);
    ui.runFrames(1);
    EXPECT_EQ(names(*screen().windows), (std::vector<std::string>{"small", "big"}));
}

}  // namespace
}  // namespace kalvo::testing
