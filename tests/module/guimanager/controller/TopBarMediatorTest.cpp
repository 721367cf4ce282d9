/*
 * Checks the mediator that puts the top bar on the shell's screen. The fixture registers the user
 * host, the world bus and the mediator as contexts and runs a frame, after which the tests reach
 * the bar in two ways: straight from the mediator, to look at its labels, and through the
 * interface found in the contexts, to make calls on it. Data reaches the bar from the user record,
 * from room news on the bus and from interface calls. A frame has to run before a test reads
 * laid-out positions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "support/ui/ShellFixture.h"
// After the fixture.
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/user/UserHost.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/guimanager/controller/TopBarMediator.h"
#include "module/guimanager/view/TopBar.h"
#include "support/ui/Named.h"

namespace kalvo {
namespace {

using testing::ShellTest;

class TopBarMediatorTest : public ShellTest {
protected:
    TopBarMediatorTest() {
        client.context(contexts::User, std::make_shared<UserHost>());
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        client.context(contexts::TopBar, member);
        ui.runFrames(1);
    }
    ITopBar::Stub topBar() { return Contexts::get(contexts::TopBar)->as<ITopBar>(); }

    // Declared below the constructor, yet already made when the constructor's body hands it to the
    // context, because member initialisers run before the body. The tests keep this pointer to
    // reach the bar without going through the interface.
    std::shared_ptr<TopBarMediator> member = std::make_shared<TopBarMediator>();
};

TEST_F(TopBarMediatorTest, ItInstallsTheShellsBarWithItsAmountsAndTheEnergyControl) {
    auto bar = member->topBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(screen().getChildIndex(bar), screen().getChildIndex(screen().links) + 1) << "right above the links";
    EXPECT_EQ(screen().links->y(), TopBar::HEIGHT);
    ASSERT_TRUE(bar->aquireEnergyButton());
    EXPECT_TRUE(bar->aquireEnergyButton()->stage());
    // The GUI manager binds the bar to the own user.
    record->setBalance(330);
    // The profile arrives after the bar was installed, so the 12 can reach the bar only through
    // its binding to the user record.
    auto profile = std::make_shared<MyProfileInfoImpl>();
    profile->setEnergy(12);
    record->setProfileId(1234567);
    record->setProfile(profile);
    EXPECT_EQ(bar->currentEnergy(), 12);
}

TEST_F(TopBarMediatorTest, ItTakesTheTasksComponentOnceAtTheBarsEnd) {
    auto tasks = std::make_shared<platform::UIComponent>();
    tasks->setWidth(120);
    tasks->setHeight(22);
    // The first call adds the component, the second finds it there already and the null one is
    // ignored. Had the second call added anything, the last-index check below would not hold.
    topBar().addTaskInterface(tasks);
    topBar().addTaskInterface(tasks);
    topBar().addTaskInterface(nullptr);
    auto bar = member->topBar();
    ASSERT_GE(bar->getChildIndex(tasks), 0);
    EXPECT_EQ(bar->getChildIndex(tasks), bar->numChildren() - 1) << "once, at the end";
    EXPECT_GT(bar->getChildIndex(tasks), bar->getChildIndex(bar->aquireEnergyButton()));
    // Child order is right at once, but x is assigned by the layout, which needs a frame.
    ui.runFrames(1);
    EXPECT_GT(tasks->x(), bar->groupCoinsLabel()->x()) << "laid out after the amounts";
}

TEST_F(TopBarMediatorTest, TheBoundsAreThoseOfTheAmountLabelsInTheTargetsSpace) {
    auto target = std::make_shared<platform::UIComponent>();
    // The offset makes the target's space differ from the screen's: a label at screen (500, 50)
    // has to be reported as (470, 10). With a target at the origin, a missing conversion would go
    // unnoticed.
    target->move(30, 40);
    screen().addChild(target);
    ui.runFrames(1);
    auto bar = member->topBar();
    const struct {
        platform::Rectangle bounds;
        platform::LabelPtr label;
    } cases[] = {{topBar().getCoinsBounds(target), bar->balanceLabel()},
                 {topBar().getDimesBounds(target), bar->dimesLabel()},
                 {topBar().getEnergyBounds(target), bar->energyLabel()}};
    for (const auto& c : cases) {
        const platform::Rectangle onScreen = c.label->getBounds(nullptr);
        EXPECT_DOUBLE_EQ(c.bounds.x, onScreen.x - 30);
        EXPECT_DOUBLE_EQ(c.bounds.y, onScreen.y - 40);
        // The target is moved but not scaled, so widths are the same in both spaces.
        EXPECT_DOUBLE_EQ(c.bounds.width, onScreen.width);
    }
    EXPECT_LT(cases[0].bounds.x, cases[1].bounds.x) << "coins before dimes";
}

// The room controller tells the world bus which room was entered; the bar shows its name
// until the bar's context goes, then hears no more.
TEST_F(TopBarMediatorTest, TheEnteredRoomsNameComesOverTheWorldBus) {
    auto bar = member->topBar();
    ui.runFrames(1);
    EXPECT_FALSE(testing::named<platform::Label>(*bar, "roomName")->visible()) << "no room yet";
    auto room = std::make_shared<RoomInfo>();
    room->setIsrn(Text("1-3100-0"));
    room->setName(Text("Harbour"));
    auto bus = Contexts::get(contexts::WorldBus);
    // The bus finds its receivers by the operation's name and passes the room wrapped in a Value.
    bus->call("updateRoomInfo", {Value(room)});
    ui.runFrames(1);
    EXPECT_EQ(testing::named<platform::Label>(*bar, "roomName")->text(), "Harbour");
    EXPECT_TRUE(testing::named<platform::Label>(*bar, "roomName")->visible());
    EXPECT_LT(testing::named<platform::Label>(*bar, "roomName")->x(), bar->balanceLabel()->x())
        << "in front of the amounts";

    client.facade().deleteContext(Text(contexts::TopBar));
    // The same room object is renamed and sent again. The bar keeping "Harbour" shows both that it
    // left the bus with its context and that it does not read the name from the shared object
    // later.
    room->setName(Text("Beach"));
    bus->call("updateRoomInfo", {Value(room)});
    EXPECT_EQ(bar->roomName(), "Harbour");
}

TEST_F(TopBarMediatorTest, ASponsoredVideoReadyShowsItsMarker) {
    auto bar = member->topBar();
    ui.runFrames(1);
    EXPECT_FALSE(testing::named<platform::Label>(*bar, "sponsoredVideoReady")->visible());
    // Left out of the layout as well as hidden, so the marker takes no room in the bar until a
    // video is ready.
    EXPECT_FALSE(testing::named<platform::Label>(*bar, "sponsoredVideoReady")->includeInLayout());
    topBar().setSponsorpayVideoReady();
    ui.runFrames(1);
    EXPECT_TRUE(bar->sponsoredVideoReady());
    EXPECT_TRUE(testing::named<platform::Label>(*bar, "sponsoredVideoReady")->visible());
    // A width above zero tells that the marker has joined the layout, beyond merely being flagged
    // visible.
    EXPECT_GT(testing::named<platform::Label>(*bar, "sponsoredVideoReady")->width(), 0);
    topBar().openOwnProfile();  // answered: nothing in the bar follows the profile window
}

}  // namespace
}  // namespace kalvo
