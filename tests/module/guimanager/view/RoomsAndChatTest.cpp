/*
 * Checks how the GUI manager places what it is handed: the public chat window, the top bar, the
 * side bar, the room layer and full-screen effects. The tests pass components to the shell
 * fixture's gui and read the result back from the screen, the window layer or the local store. The
 * chat tests share a fake device keyboard, registered when the fixture is built, whose reports
 * change the panel's height in portrait. Feature flags and the operating system name sit behind
 * global accessors and outlast a test, so the fixture puts the landscape flag and the system name
 * back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "support/ui/ShellFixture.h"
// After the fixture.
#include "callproxy/interfaces/world/World.gen.h"
#include "core/loader/LoaderSettings.h"
#include "core/user/UserHost.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/guimanager/controller/TopBarMediator.h"
#include "module/guimanager/view/TopBar.h"
#include "support/client/CoreTest.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {
namespace {

using testing::ShellTest;

// The device keyboard: keeps the handlers registered with it, so a test can show the keyboard.
class TestKeyboard : public SoftKeyboardHandler {
public:
    // Keeps one entry per call, so the size of the list tells a test how often a handler was
    // registered; the flag is ignored.
    void registerSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& callback, bool) override {
        callbacks.push_back(callback);
    }
    void unregisterSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& callback) override {
        // Compares the pointers themselves and drops each equal entry; a callback that was not
        // registered leaves the list as it is.
        std::erase(callbacks, callback);
    }
    void show(int32_t top) {
        // Walks a copy of the list, because a callback may register or unregister handlers while
        // it runs, which would invalidate iterators into the original.
        for (const auto& c : std::vector<SoftKeyboardUpdatePtr>(callbacks)) (*c)(top, 1);
    }
    std::vector<SoftKeyboardUpdatePtr> callbacks;
};

class RoomsAndChatTest : public ShellTest {
protected:
    // The keyboard member has its initializer, so it exists by the time this body registers it.
    RoomsAndChatTest() { SoftKeyboardUtil::registerHandler(keyboard); }
    // Undoes what single tests change, since a landscape flag left off or an iPhone system name
    // would carry over into the next test in the same process.
    ~RoomsAndChatTest() override {
        features::enable(features::landscape);
        LoaderSettings::get().operatingSystem = "Linux";
    }

    // The mobile layout on a screen of the given size.
    KalvoWindowPtr undockOn(double w, double h, bool landscape) {
        // The flags and the screen size are set before the window is docked, so that undocking
        // already finds the layout and the measures it has to work with.
        features::enable(features::lessIsMoreUI);
        if (landscape)
            features::enable(features::landscape);
        else
            features::disable(features::landscape);
        screen().setActualSize(w, h);
        auto chat = std::make_shared<KalvoWindow>();
        // Docking comes first so that undocking has docked positions to clear; the tests check
        // that those styles are gone afterwards.
        gui->dockPublicChat(chat);
        gui->unDockPublicChat(chat);
        return chat;
    }
    // Uses the same store name and path as the test that writes a height beforehand, so both look
    // at one entry.
    Value storedHeight() { return stores->getLocal("ChatCookie", "/")->get("portraitHeight"); }

    std::shared_ptr<TestKeyboard> keyboard = std::make_shared<TestKeyboard>();
};

TEST_F(RoomsAndChatTest, TheMobileChatPanelTakesItsPlaceByOrientation) {
    struct Case {
        double w, h;
        bool landscape;
        double height, width, top;
    };
    const Case cases[] = {
        {640, 960, false, 384, 640, 96},  // half of 960, less 96
        {960, 640, true, 536, 288, 36},   // 640 less 104; 30 % of 960
    };
    // Holds the window of the last case, the landscape one, so that the turn to portrait below is
    // tried on a panel already laid out.
    KalvoWindowPtr last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        auto chat = last = undockOn(c.w, c.h, c.landscape);
        EXPECT_EQ(chat->height(), c.height);
        EXPECT_EQ(chat->width(), c.width);
        EXPECT_EQ(chat->getStyleNumber("top"), c.top);
        // An unset number style reads as NaN, which compares unequal even to itself, hence isnan
        // rather than an equality check.
        EXPECT_TRUE(std::isnan(chat->getStyleNumber("bottom"))) << "the docked place is cleared";
        EXPECT_TRUE(screen().chatFadeOutButton->visible());
        EXPECT_TRUE(screen().chatFadeOutButton->includeInLayout());
        EXPECT_FALSE(screen().newsButton->visible()) << "no native web view here";
        EXPECT_GE(windows().getChildIndex(chat), 0) << "shown as a window";
    }
    // A turn of the device lays the panel out again.
    screen().setActualSize(640, 960);
    // Switching the flag is enough: the window is neither docked nor undocked again, yet it goes
    // from 536 by 288 to the portrait 384 by 640.
    features::disable(features::landscape);
    EXPECT_EQ(last->height(), 384);
    EXPECT_EQ(last->width(), 640);
    EXPECT_EQ(last->getStyleNumber("top"), 96);
}

TEST_F(RoomsAndChatTest, TheKeyboardTeachesThePortraitHeightAndTheStoreKeepsIt) {
    auto chat = undockOn(640, 960, false);
    // Exactly one registration is required, as show() would otherwise do nothing, or report the
    // same keyboard twice.
    ASSERT_EQ(keyboard->callbacks.size(), 1u);
    keyboard->show(700);
    // The panel starts at 96 and the keyboard's upper edge is at 700, which leaves 700 - 96 = 604.
    EXPECT_EQ(chat->height(), 604);
    EXPECT_EQ(storedHeight().asNumber(), 604);

    // A keyboard that would leave no room keeps the panel usable.
    keyboard->show(150);
    // 150 - 96 leaves 54, which is raised to the floor of 100; the raised value is also the one
    // stored.
    EXPECT_EQ(chat->height(), 100);
    EXPECT_EQ(storedHeight().asNumber(), 100);
    // A minimum height above 100 takes over as the floor, so the same 54 now becomes 250.
    chat->setMinHeight(250);
    keyboard->show(150);
    EXPECT_EQ(chat->height(), 250);

    // In landscape the keyboard teaches nothing.
    features::enable(features::landscape);
    // Takes whatever height landscape gave as the reference, so the check is about the keyboard
    // changing nothing and not about a particular size.
    const double landscapeHeight = chat->height();
    keyboard->show(700);
    EXPECT_EQ(chat->height(), landscapeHeight);
    // Still the 250 from the last report in portrait; the landscape report of 700 did not
    // overwrite it.
    EXPECT_EQ(storedHeight().asNumber(), 250);
}

TEST_F(RoomsAndChatTest, AStoredPortraitHeightIsUsedUnlessItIsTooSmall) {
    struct Case {
        double stored;
        double height;
    };
    // Nothing usable stored: half of 960, less 96. The unusable ones come first, as a height
    // once taken stays.
    const Case cases[] = {{-20, 384}, {99, 384}, {100, 100}, {500, 500}};
    auto store = stores->getLocal("ChatCookie", "/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written before the window is undocked, because the stored height is picked up while the
        // panel is being placed.
        store->set("portraitHeight", Value(c.stored));
        auto chat = undockOn(640, 960, false);
        EXPECT_EQ(chat->height(), c.height);
    }
}

TEST_F(RoomsAndChatTest, OnAnIphoneNoKeyboardHandlerIsRegistered) {
    // Has to be set before undocking, which is when the handler would be registered; the fixture's
    // destructor restores the name.
    LoaderSettings::get().operatingSystem = "iPhone OS 16";
    auto chat = undockOn(640, 960, false);
    EXPECT_TRUE(keyboard->callbacks.empty());
    // With no callback registered this reaches nobody, so the height stays at the default of 384
    // instead of becoming 604.
    keyboard->show(700);
    EXPECT_EQ(chat->height(), 384);
}

TEST_F(RoomsAndChatTest, WithoutTheMobileLayoutTheChatFloatsAndDocksAgain) {
    features::disable(features::lessIsMoreUI);
    auto chat = std::make_shared<KalvoWindow>();
    gui->dockPublicChat(chat);
    EXPECT_EQ(chat->getStyleNumber("left"), 10);
    EXPECT_EQ(chat->getStyleNumber("bottom"), 8);
    gui->unDockPublicChat(chat);
    EXPECT_EQ(chat->getStyleNumber("right"), 50);
    EXPECT_EQ(chat->getStyleNumber("top"), 50);
    // The docked left has to go, or the window would carry a left and a right position at once.
    EXPECT_TRUE(std::isnan(chat->getStyleNumber("left")));
    EXPECT_TRUE(keyboard->callbacks.empty());
    EXPECT_GE(windows().getChildIndex(chat), 0);
}

TEST_F(RoomsAndChatTest, TheTopBarShowsTheAmountsOnceTheOwnProfileArrives) {
    client.context(contexts::User, std::make_shared<UserHost>());
    // Set before the bar exists, so the bar must read the present balance when it is added and
    // cannot rely on a change alone.
    record->setBalance(330);
    auto bar = std::make_shared<TopBar>();
    gui->addTopBar(bar);
    EXPECT_EQ(bar->currentBalance(), 330);
    EXPECT_EQ(bar->currentEnergy(), 0);
    EXPECT_EQ(screen().getChildIndex(bar), screen().getChildIndex(screen().links) + 1) << "right above the links";
    // The links are moved down by layout, which needs a frame to run before their position is
    // read.
    ui.runFrames(1);
    EXPECT_EQ(screen().links->y(), TopBar::HEIGHT);

    auto profile = std::make_shared<MyProfileInfoImpl>();
    profile->setEnergy(12);
    profile->setDimes(7);
    auto group = std::make_shared<MyGroupMemberInfo>();
    group->setGroupCoins(40);
    profile->setGroupMemberInfo(group);
    auto helps = std::make_shared<HelpInfo>();
    helps->setClientCount(4);
    profile->setHelpInfo(helps);
    record->setProfileId(1234567);
    // The group and help details are already filled in, so the bar has to read them on arrival and
    // not wait for their next change.
    record->setProfile(profile);
    EXPECT_EQ(bar->currentEnergy(), 12);
    EXPECT_EQ(bar->currentHelps(), 4);
    // The helps follow the client's count as it counts between the server's reports.
    helps->setClientCount(5);
    EXPECT_EQ(bar->currentHelps(), 5);
    EXPECT_EQ(bar->currentDimes(), 7);
    EXPECT_EQ(bar->currentGroupCoins(), 40);
    // The three changes come from three objects, the profile, its group details and the record,
    // and each has to reach the bar.
    profile->setDimes(9);
    group->setGroupCoins(41);
    record->setBalance(300);
    EXPECT_EQ(bar->currentDimes(), 9);
    EXPECT_EQ(bar->currentGroupCoins(), 41);
    EXPECT_EQ(bar->currentBalance(), 300);

    // A new own profile: the bar follows it, and no longer the old one.
    auto next = std::make_shared<MyProfileInfoImpl>();
    next->setEnergy(5);
    record->setProfile(next);
    EXPECT_EQ(bar->currentEnergy(), 5);
    // If the bar still listened to the replaced profile, this would turn the shown 5 into 99.
    profile->setEnergy(99);
    EXPECT_EQ(bar->currentEnergy(), 5);
    ui.runFrames(1);
    // The getters above answer at once; the label's text is checked after a frame has run.
    EXPECT_EQ(bar->energyLabel()->text(), Text("5"));
}

// The controls beside the energy and beside the helps open the functional item manager's energy
// and help purchases.
TEST_F(RoomsAndChatTest, TheTopBarsEnergyAndHelpControlsAskTheItemManagerForTheirPurchases) {
    client.context(contexts::User, std::make_shared<UserHost>());
    std::vector<std::string> asked;
    // Overrides the two purchase calls and writes each into the test's own vector, which the test
    // can then clear between cases.
    class Manager : public testing::LambdaMediator, public Recording<IHLOManager> {
    public:
        explicit Manager(std::vector<std::string>& asked)
            : LambdaMediator(Text("HLOManager"), {&IHLOManager::desc}), asked_(asked) {}
        void aquireEnergy() override { asked_.push_back("energy"); }
        void aquireHelp(uint32_t amount) override { asked_.push_back("help " + std::to_string(amount)); }
        std::vector<std::string>& asked_;
    };
    client.context(contexts::HLOManager, std::make_shared<Manager>(asked));
    // The bar as the shell has it: its member makes it, has it installed and opens the purchases.
    auto member = std::make_shared<TopBarMediator>();
    client.context(contexts::TopBar, member);
    auto bar = member->topBar();
    ui.runFrames(1);
    struct Case {
        std::shared_ptr<platform::UIComponent> button;
        platform::LabelPtr beside;
        std::string asks;
    };
    // The help button asks with an amount of 0, so its expected entry is "help 0".
    for (const Case& c : {Case{bar->aquireEnergyButton(), bar->energyLabel(), "energy"},
                          Case{bar->aquireHelpButton(), bar->helpsLabel(), "help 0"}}) {
        SCOPED_TRACE(c.asks);
        asked.clear();
        // Stops the test here on a missing button, since the lines below dereference it.
        ASSERT_TRUE(c.button);
        EXPECT_EQ(bar->getChildIndex(c.button), bar->getChildIndex(c.beside) + 1);
        c.button->dispatchEvent(std::make_shared<Event>(Text("click")));
        // Comparing the whole list also fails if one click asks twice or reaches the other
        // purchase.
        EXPECT_EQ(asked, std::vector<std::string>{c.asks});
    }
}

TEST_F(RoomsAndChatTest, EditingTheOwnRoomCoversTheToolbarAndHidesTheSideBar) {
    auto side = std::make_shared<Canvas>();
    gui->addSideBar(side);
    ASSERT_TRUE(gui->hasSidebar());
    gui->changeRoomEditingState(true);
    EXPECT_TRUE(toolbar().cover()->visible());
    EXPECT_FALSE(toolbar().bubbles()->visible());
    EXPECT_FALSE(screen().sidebarContainer->visible());
    // Moving to another room ends the editing state without a call to
    // changeRoomEditingState(false).
    gui->changeRoom(Text("1-2-3"), Text("1-2-4"));
    EXPECT_FALSE(toolbar().cover()->visible());
    EXPECT_TRUE(toolbar().bubbles()->visible());
    EXPECT_TRUE(screen().sidebarContainer->visible());
}

TEST_F(RoomsAndChatTest, TheRoomLayerHoldsOneRoomAndIgnoresAStrangerRemoval) {
    auto first = std::make_shared<Canvas>(), second = std::make_shared<Canvas>();
    gui->addRoom(first);
    gui->addRoom(second);
    ASSERT_EQ(screen().room->numChildren(), 1);
    EXPECT_EQ(screen().room->getChildAt(0), second);
    // The first room was already replaced by the second, so removing it must not empty the layer.
    gui->removeRoom(first);
    EXPECT_EQ(screen().room->numChildren(), 1);
    gui->disableRooms();
    EXPECT_FALSE(second->mouseEnabled());
    // Both flags matter: with mouseEnabled alone switched off, the room's children could still
    // take the mouse.
    EXPECT_FALSE(second->mouseChildren());
    gui->enableRooms();
    EXPECT_TRUE(second->mouseEnabled());
    gui->removeRoom(second);
    EXPECT_EQ(screen().room->numChildren(), 0);
}

TEST_F(RoomsAndChatTest, ASecondSideBarTakesThePlaceOfTheFirst) {
    auto first = std::make_shared<Canvas>(), second = std::make_shared<Canvas>();
    gui->addSideBar(first);
    gui->addSideBar(second);
    // A negative index means that the component is no longer a child.
    EXPECT_LT(screen().sidebarContainer->getChildIndex(first), 0);
    EXPECT_GE(screen().sidebarContainer->getChildIndex(second), 0);
    gui->removeSideBar();
    EXPECT_FALSE(gui->hasSidebar());
    EXPECT_EQ(screen().sidebarContainer->numChildren(), 0);
}

TEST_F(RoomsAndChatTest, AFullScreenEffectFillsTheScreenFromItsCentre) {
    // A 400 x 200 drawing centred on its origin.
    auto effect = std::make_shared<Sprite>();
    effect->graphics().beginFill(0xFF0000);
    effect->graphics().drawRect(-200, -100, 400, 200);
    effect->graphics().endFill();
    gui->addFullScreenEffect(effect);
    EXPECT_EQ(effect->scaleX(), 2);  // min(800 / 400, 600 / 200)
    EXPECT_EQ(effect->scaleY(), 2);
    EXPECT_EQ(effect->x(), 400);
    EXPECT_EQ(effect->y(), 300);
    // Unscaled, the centred drawing would span x from 200 to 600 and miss this pixel; doubled, it
    // spans 0 to 800 and covers it.
    EXPECT_EQ(ui.pixel(10, 300), 0xFF0000u);
    gui->removeFullScreenEffect(effect);
    EXPECT_EQ(effect->parent(), nullptr);
}

}  // namespace
}  // namespace kalvo
