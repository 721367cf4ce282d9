// Asking friends for Helps over the test world's profile service: the list in its groups, the
// window's tiles and selection, the request and the cool-downs it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/utils/TickProvider.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "module/friends/FriendsFixture.h"
#include "module/friends/controller/CooldownController.h"
#include "module/friends/controller/ask/AskForHelpController.h"
#include "module/friends/controller/ask/AskFriendsMediator.h"
#include "module/friends/model/AskFriendInfo.h"
#include "module/friends/view/ask/AskArt.h"
#include "module/friends/view/ask/AskFriendProfileRenderer.h"
#include "module/friends/view/ask/AskFriendsWindow.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "support/ui/Named.h"
#include "support/world/services/Friendships.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/CheckBox.h"
#include "uikit/view/controls/TileList.h"

namespace kalvo::friendstest {
namespace {

// Friends of ann (1000), in the order of her friend list: A, B and C online, of whom A and C
// have enough Helps; D offline; E online but asked lately; a network contact; Z, whom the server
// no longer counts as a friend.
constexpr int32_t kA = 11, kB = 12, kC = 13, kD = 14, kE = 15, kZ = 16;
// The fixture's session signs on as nobody: the world knows ann's calls as those of caller 0.
constexpr int32_t kCaller = 0;

// Every test starts from the same friends, room and cool-down. The window opens only when a test
// asks for Helps, so a test can change the world first.
class AskFriendsTest : public FriendsTest {
protected:
    AskFriendsTest() {
        const std::pair<int32_t, const char*> names[] = {{kA, "A"}, {kB, "B"}, {kC, "C"},
                                                         {kD, "D"}, {kE, "E"}, {kZ, "Z"}};
        for (auto [id, name] : names) {
            // The whole chain of comparisons is the condition: A, C and Z get 5 Helps, the others
            // 0.
            profiles.setUser({.id = id, .name = name, .helps = id == kA || id == kC || id == kZ ? 5 : 0});
            addFriend(id, true, false)->setIsOnline(id != kD);
            // Z stays in ann's own list but is not befriended at the service. So Z has enough
            // Helps and still does not come back as helpful.
            if (id != kZ) profiles.friendships().befriend(kCaller, id);
        }
        // The contact must not get a tile: the expected lists have six entries, and none is for
        // profile 77.
        auto contact = std::make_shared<InviteInfo>();
        contact->setProfileId(77);
        me->socialNetworkFriendInfos()->addItem(Value(std::static_pointer_cast<Object>(contact)));
        profiles.setCooldownEntries(kCaller, "HELP", {{std::to_string(kE), 600}});
        facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {std::make_shared<TickProvider>()});
        facade->createContext(Text(contexts::Cooldown), Text(), {}, {store});
        askFacade = facade->createContext(contexts::Friends, Text(), {}, {ask});
        room->setIsrn(Text("room-7"));
        // With an empty name the request has to fall back on the template's name, which is why
        // "Beach house" is expected in it.
        room->setName(Text(""));
        room->setTemplateName(Text("Beach house"));
    }
    // Asks for 3 Helps; the recording GUI manager shows nothing, so the window is put on a screen here.
    void askForHelps() {
        Contexts::get(contexts::Friends)->as<IAskFriends>().askForHelps(3, room, Text("obj-1"));
        // A second request finds the window already on the screen and leaves it there, so this may
        // be called repeatedly in one test.
        if (ask->window() && !ask->window()->parent()) screen->addChild(ask->window());
    }
    // Opens the window and waits for its list.
    void openAndWait() {
        askForHelps();
        // The window exists before its list does; friends() being set is the sign that the
        // profiles and the helpful friends have arrived.
        ASSERT_TRUE(until([&] { return ask->window() && ask->window()->friends(); }));
    }
    // The profile cache asks for profiles once a frame: frames pass while waiting.
    bool until(const std::function<bool()>& cond) {
        return wait([&] {
            // Without a tick per poll no frame would pass, the profiles would never be asked for
            // and the wait would run out.
            stage->tick();
            return cond();
        });
    }
    // Writes each entry as its name, then "!" if it is in cool-down, then "*" if it is selected: a
    // ticked A is "A*", E in cool-down is "E!".
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const Value& v : ask->window()->friends()->items()) {
            auto entry = v.as<AskFriendInfo>();
            out.push_back(entry->baseProfileInfo()->name().str() + (v.as<AskCooldownFriendInfo>() ? "!" : "") +
                          (entry->selected ? "*" : ""));
        }
        return out;
    }
    std::vector<std::shared_ptr<AskFriendProfileRenderer>> tiles() const {
        // The layout must run first, because the tiles are taken from the renderers the list is
        // showing at that moment. Their order is that of the list, so tile 0 belongs to its first
        // entry.
        ask->window()->validateNow();
        std::vector<std::shared_ptr<AskFriendProfileRenderer>> out;
        for (const auto& r : testing::named<TileList>(*ask->window(), "friendsList")->visibleRenderers())
            out.push_back(std::dynamic_pointer_cast<AskFriendProfileRenderer>(r));
        return out;
    }
    std::shared_ptr<CooldownController> store = std::make_shared<CooldownController>();
    std::shared_ptr<AskFriendsMediator> ask = std::make_shared<AskFriendsMediator>();
    std::shared_ptr<IContextFacade> askFacade;
    std::shared_ptr<BaseRoomDescription> room = std::make_shared<BaseRoomDescription>();
    std::shared_ptr<platform::Canvas> screen = std::make_shared<platform::Canvas>();
};

TEST_F(AskFriendsTest, TheHelpfulOnlineFriendsComeFirstAndTickedThenTheOthersThenTheOfflineThenThoseInCooldown) {
    openAndWait();
    // A and C are online and helpful, so they lead and are ticked. B has no Helps and Z is not
    // counted by the server, so both follow unticked, then offline D, and E last although E is
    // online.
    EXPECT_EQ(listed(), (std::vector<std::string>{"A*", "C*", "B", "Z", "D", "E!"}));
    // Only the online friends out of cool-down are asked about; the server counts its friends.
    EXPECT_EQ(profiles.requests("getHelpfulFriends"),
              (std::vector<std::vector<std::string>>{{"11", "12", "13", "16"}}));
    EXPECT_EQ(calls->count("addWindow"), 1u);
    EXPECT_EQ(ask->selectionCount(), 2);
    EXPECT_TRUE(ask->window()->hasSelected());
    EXPECT_FALSE(testing::named<platform::Canvas>(*ask->window(), "preloaderClip")->visible());
    EXPECT_EQ(ask->window()->titleLabel()->text(),
              platform::ResourceManager::getInstance().getString(Text("friends"), Text("hloHelpWindowHeadline")));
}

TEST_F(AskFriendsTest, TheTilesShowTheSelectionAndAClickTogglesItExceptOnACooldownTile) {
    openAndWait();
    auto shown = tiles();
    ASSERT_EQ(shown.size(), 6u);
    struct Case {
        std::size_t tile;
        bool ticked, buoy, clock, takesClicks;
        const char* box;
    };
    const Case cases[] = {
        {0, true, true, false, true, "funkyGreenBox"},    // A, helpful
        {2, false, false, false, true, "funkyGreenBox"},  // B
        {4, false, false, false, true, "funkyGrayBox"},   // D, offline
        {5, false, false, true, false, "funkyGreenBox"},  // E, in cool-down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        const auto& t = *shown[c.tile];
        // The kind of tile is told by its class, which the list has to choose from the entry's
        // type.
        const bool cooling = dynamic_cast<const AskCooldownFriendProfileRenderer*>(&t) != nullptr;
        EXPECT_EQ(cooling, c.clock);
        EXPECT_EQ(testing::named<CheckBox>(t, "checkBox")->visible(), !cooling);
        EXPECT_EQ(testing::named<CheckBox>(t, "checkBox")->selected(), c.ticked);
        EXPECT_EQ(testing::named<HelpBuoy>(t, "helpIcon")->visible(), c.buoy);
        EXPECT_EQ(t.mouseEnabled(), c.takesClicks);
        EXPECT_EQ(t.background()->styleName().str(), c.box);
        // Only the cool-down tile has a clock; for the others the pointer is null and the check is
        // skipped.
        if (auto clock = cooling ? dynamic_cast<const AskCooldownFriendProfileRenderer&>(t).clock() : nullptr) {
            EXPECT_TRUE(clock->visible());
        }
    }
    // Two clicks take both helpful friends off: nothing is selected, the button is disabled.
    shown[0]->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    EXPECT_FALSE(testing::named<CheckBox>(*shown[0], "checkBox")->selected());
    EXPECT_EQ(ask->selectionCount(), 1);
    shown[1]->clicked();
    EXPECT_EQ(ask->selectionCount(), 0);
    EXPECT_FALSE(testing::named<platform::Button>(*ask->window(), "selectFriendsButton")->enabled());
    // E is in cool-down, so even a direct call of clicked() must leave the count at 0.
    shown[5]->clicked();
    EXPECT_EQ(ask->selectionCount(), 0);
    // D is offline but may still be chosen, and one selected friend is enough to enable the button
    // again.
    shown[4]->clicked();
    EXPECT_TRUE(testing::named<platform::Button>(*ask->window(), "selectFriendsButton")->enabled());
}

TEST_F(AskFriendsTest, TheRequestCarriesTheSelectionInListOrderAndTheServersIdsEnterTheCooldown) {
    openAndWait();
    auto shown = tiles();
    // A and C are ticked from the start, so with Z and D four friends are selected. B, at index 2,
    // stays out.
    shown[3]->clicked();  // Z, no friend any more
    shown[4]->clicked();  // D, offline
    ask->window()->askClicked();
    // The preloader covers the time between the click and the answer; the window is removed only
    // afterwards.
    EXPECT_TRUE(testing::named<platform::Canvas>(*ask->window(), "preloaderClip")->visible());
    ASSERT_TRUE(until([&] { return calls->count("removeWindow") == 1; }));
    // The ids are joined in list order, A, C, Z, D, which is not the order of the numbers: 16
    // stands before 14. The room's id, its name and the object's id follow.
    EXPECT_EQ(profiles.helpRequests(),
              (std::vector<std::vector<std::string>>{{"11,13,16,14", "room-7", "Beach house", "obj-1"}}));
    auto cooldowns = Contexts::get(contexts::Cooldown)->as<ICooldown>();
    for (int32_t id : {kA, kC, kD}) EXPECT_TRUE(cooldowns.isInCooldown(Text(std::to_string(id)), CooldownType::HELP));
    // Z was in the request, but the server does not answer with Z's id. The cool-down follows the
    // answer and not the selection.
    EXPECT_FALSE(cooldowns.isInCooldown(Text(std::to_string(kZ)), CooldownType::HELP));
    EXPECT_FALSE(ask->window());
    // Closing must also take the controller out of the context, where it is registered under its
    // name.
    EXPECT_FALSE(askFacade->retrieveMediator(Text(AskForHelpController::NAME)));
}

TEST_F(AskFriendsTest, AFailedRequestClosesTheWindowAndAReplacedControllerIsDone) {
    // Only the request for Helps fails; the list still loads, so the window can be filled and the
    // button clicked.
    profiles.setAskForHelpFailing(true);
    askForHelps();
    // Taken before the second request, which puts another controller in its place; the window is
    // kept, so addWindow is counted once.
    auto first = ask->askController();
    openAndWait();
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(calls->count("addWindow"), 1u);
    EXPECT_EQ(listed().size(), 6u);
    ask->window()->askClicked();
    ASSERT_TRUE(until([&] { return calls->count("removeWindow") == 1; }));
    // A was ticked and therefore asked, yet a failed request must start no cool-down.
    EXPECT_FALSE(
        Contexts::get(contexts::Cooldown)->as<ICooldown>().isInCooldown(Text(std::to_string(kA)), CooldownType::HELP));
}

TEST_F(AskFriendsTest, WithNobodyOnlineNoHelpfulFriendsAreAskedAbout) {
    // Entries of another type give null in the cast and are passed over.
    for (const Value& v : me->socialNetworkFriendInfos()->items())
        if (auto entry = v.as<SocialNetworkFriendInfo>()) entry->setIsOnline(false);
    openAndWait();
    // With no online friend to ask about, the call is left out altogether rather than sent with an
    // empty list.
    EXPECT_TRUE(profiles.requests("getHelpfulFriends").empty());
    // Nobody is known to be helpful now, so A and C lose both their lead and their ticks. The
    // offline friends keep the order of the friend list, and E still comes last.
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C", "D", "Z", "E!"}));
    EXPECT_FALSE(ask->window()->hasSelected());
}

TEST_F(AskFriendsTest, OnTheScreenAHelpfulTileShowsItsBuoyAndACooldownTileItsClock) {
    openAndWait();
    // The snapshot is drawn from the stage, so the window has to hang below it before the picture
    // is taken.
    stage->addChild(ask->window());
    auto shown = tiles();
    ASSERT_EQ(shown.size(), 6u);
    platform::Renderer renderer;
    auto shot = renderer.snapshot(*stage);
    // Pixels of the colour (within a small distance) in the object's box on the screen.
    auto count = [&](const platform::DisplayObject& object, uint32_t color) {
        // The object's top left corner on the stage; from there a square of 20 by 20 pixels is
        // searched, cut off at the picture's right and bottom edges, so the count is at most 400.
        const auto at = object.localToGlobal({0, 0});
        int n = 0;
        for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y) + 20 && y < shot->height(); ++y)
            for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x) + 20 && x < shot->width(); ++x) {
                const uint32_t p = shot->getPixel(x, y);
                bool near = true;
                // Compares the three low bytes one by one and ignores the top byte. Each may
                // differ by up to 24: 0x80 against 0x98 still counts as near, 0x80 against 0x99
                // does not.
                for (int shift : {0, 8, 16})
                    near = near && std::abs(int((p >> shift) & 0xFF) - int((color >> shift) & 0xFF)) <= 24;
                n += near;
            }
        return n;
    };
    EXPECT_GT(count(*testing::named<HelpBuoy>(*shown[0], "helpIcon"), HelpBuoy::RED), 30);
    auto cooling = std::dynamic_pointer_cast<AskCooldownFriendProfileRenderer>(shown[5]);
    ASSERT_TRUE(cooling);
    EXPECT_GT(count(*cooling->clock(), CooldownClock::FACE), 100);
    // B is not helpful: no buoy where A's is.
    EXPECT_EQ(count(*testing::named<HelpBuoy>(*shown[2], "helpIcon"), HelpBuoy::RED), 0);
}

// A tile names the friend's city (when set), age and sex on hover, the cool-down tile too.
TEST_F(AskFriendsTest, ATilesToolTipGivesTheCityWhenSetThenTheAgeAndTheSex) {
    struct Case {
        const char* city;  // null: none sent
        const char* sex;   // null: none sent
        bool cooling;
        const char* tip;
    };
    // The texts of the bundle "toolbar" are their keys here.
    auto toolbar = platform::ResourceManager::getInstance().getResourceBundle(Text("en_US"), Text("toolbar"));
    // With each key as its own text, the expected tips show which key was looked up.
    for (const char* key : {"years", "male", "female", "unknown"}) toolbar->set(Text(key), Value(Text(key)));
    const Case cases[] = {{"Berlin", "MALE", false, "Berlin, 25 years, male"},
                          {"", "FEMALE", false, "25 years, female"},
                          {nullptr, nullptr, true, "25 years, unknown"},
                          {"Hamburg", "OTHER", true, "Hamburg, 25 years, unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        auto profile = compact(40, "Berta");
        // A null city is never set, while "" is set but empty; both must leave out the city
        // together with its comma.
        if (c.city) profile->setCity(Text(c.city));
        profile->setAge(25);
        // A profile without a sex and one with a value other than MALE or FEMALE both end up as
        // "unknown".
        if (c.sex) profile->setSex(std::make_shared<Sex>(Text(c.sex)));
        auto entry = std::make_shared<SocialNetworkFriendInfo>();
        entry->setProfileId(40);
        // Entry and tile have to be of the matching kind: a cool-down entry goes with a cool-down
        // tile.
        std::shared_ptr<AskFriendInfo> info = c.cooling ? std::make_shared<AskCooldownFriendInfo>(profile, entry)
                                                        : std::make_shared<AskFriendInfo>(profile, entry);
        std::shared_ptr<AskFriendProfileRenderer> tile = c.cooling
                                                             ? std::make_shared<AskCooldownFriendProfileRenderer>()
                                                             : std::make_shared<AskFriendProfileRenderer>();
        // The tip is built from the entry, so the data must be set before the tip is read.
        tile->setData(Value(std::static_pointer_cast<Object>(info)));
        EXPECT_EQ(tile->toolTip().str(), c.tip);
    }
}

}  // namespace
}  // namespace kalvo::friendstest
