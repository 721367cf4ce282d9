// The data pages of profile windows in whole clients of the small world: the badges of another
// user in their display order, the own fame and open badges drawn with their progress, and the
// blocked users page taking a user off the blacklist at the profile service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/controller/ProfileDataPages.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/LivingRoom.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/ColorProgressBar.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kBobbaToken = "bobba-sign-on-token";
constexpr int32_t kSmalla = SmallWorld::kUserId;
constexpr int32_t kBobba = SmallWorld::kBobbaId;
constexpr const char* kWorldBus = contexts::WorldBus.data();

std::string windowName(int32_t id) {
    return std::string(contexts::OwnProfileWindow) + std::to_string(id);
}

std::shared_ptr<IContextFacade> windowFacade(int32_t id) {
    auto context = Contexts::available(windowName(id));
    auto facade = context ? context->facade() : nullptr;
    return facade && facade->initialized() ? facade : nullptr;
}

// The window of the profile, once its view is built.
std::shared_ptr<Profile2Mediator> window(int32_t id) {
    auto facade = windowFacade(id);
    auto mediator =
        facade ? std::dynamic_pointer_cast<Profile2Mediator>(facade->retrieveMediator(Text(Profile2Mediator::NAME)))
               : nullptr;
    return mediator && mediator->view() ? mediator : nullptr;
}

// A tab of the window, and whether its view is the one shown.
template <class T>
std::shared_ptr<T> tab(int32_t id, std::string_view name) {
    auto facade = windowFacade(id);
    return facade ? std::dynamic_pointer_cast<T>(facade->retrieveMediator(Text(name))) : nullptr;
}
template <class T>
std::shared_ptr<T> shownTab(int32_t id, std::string_view name) {
    auto w = window(id);
    auto page = tab<T>(id, name);
    return w && page && w->view()->componentData.moduleViewComponent == page->getViewComponent() ? page : nullptr;
}

void showProfile(int32_t id) {
    Contexts::get(kWorldBus)->as<IProfile2Controller>().showProfile(id, Text(), nullptr, Text(), Value());
}

void select(int32_t id, std::string_view name) {
    window(id)->view()->dispatchEvent(
        std::make_shared<KalvoVMDataEvent>(Text(ProfileWindowView::SELECT_ITEM), Value(Text(name)), true));
}

// The first display object of type T named name below root.
template <class T>
std::shared_ptr<T> findNamed(const std::shared_ptr<platform::DisplayObject>& root, std::string_view name) {
    if (auto hit = std::dynamic_pointer_cast<T>(root); hit && hit->name().view() == name) return hit;
    auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    for (int i = 0; box && i < box->numChildren(); ++i)
        if (auto hit = findNamed<T>(box->getChildAt(i), name)) return hit;
    return nullptr;
}
template <class T>
std::vector<std::shared_ptr<T>> allNamed(const std::shared_ptr<platform::DisplayObject>& root, std::string_view name) {
    std::vector<std::shared_ptr<T>> out;
    if (auto hit = std::dynamic_pointer_cast<T>(root); hit && hit->name().view() == name) out.push_back(hit);
    auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    for (int i = 0; box && i < box->numChildren(); ++i)
        for (auto& inner : allNamed<T>(box->getChildAt(i), name)) out.push_back(inner);
    return out;
}

// The screen, written under name when screenshots are asked for.
std::shared_ptr<platform::BitmapData> shoot(WorldClient& client, const std::string& name) {
    platform::Renderer renderer;
    auto shot = renderer.snapshot(*client.stage());
    if (const char* dir = std::getenv("KALVO_SCREENSHOT_DIR"))
        platform::PngCodec::writeFile(*shot, std::string(dir) + "/" + name + ".png");
    return shot;
}

// The share of the bar's middle row drawn in the fill colour, of the pixels in fill or track
// colour; -1 when the bar is not on the picture.
double drawnShare(const platform::BitmapData& shot, const ColorProgressBar& bar) {
    const auto left = bar.localToGlobal({0, bar.height() / 2});
    const int y = static_cast<int>(left.y);
    if (y < 0 || y >= shot.height()) return -1;
    int fill = 0, track = 0;
    for (int x = static_cast<int>(left.x) + 1; x < static_cast<int>(left.x + bar.width()) - 1; ++x) {
        if (x < 0 || x >= shot.width()) return -1;
        const uint32_t rgb = shot.getPixel(x, y) & 0xFFFFFF;
        if (SmallWorld::nearColour({ColorProgressBar::DEFAULT_BAR_COLOR}, rgb, 12)) ++fill;
        if (SmallWorld::nearColour({ColorProgressBar::DEFAULT_TRACK_COLOR}, rgb, 12)) ++track;
    }
    return fill + track > 0 ? static_cast<double>(fill) / (fill + track) : -1;
}

class ProfilePagesEndToEndTest : public ::testing::Test {
protected:
    ProfilePagesEndToEndTest() {
        // Smalla holds ADMIN, so her own window has the blocked users page; her fame lies half
        // way from level 30 (13680) to level 31 (14670).
        profiles.setProgress(kSmalla, 30, 14175);
        auto privileges = std::make_shared<platform::ArrayCollection>();
        privileges->addItem(testing::typedObject("com.kalvo.domain.Privilege", {{"val", Value(Text("ADMIN"))}}));
        small.signOnService().setReply(
            SmallWorld::kSignOnToken,
            WorldReply::ok(testing::withMembers(
                SmallWorld::ownProfile(profiles.ownProfile(kSmalla)),
                {{"age", Value(30)}, {"intrinsicPrivileges", Value(std::static_pointer_cast<Object>(privileges))}})));
        small.signOnService().setReply(
            kBobbaToken, WorldReply::ok(testing::withMembers(testing::SignOnService::profile(kBobba, "Bobba"),
                                                             {{"age", Value(24)}})));
        profiles.setAbout(kSmalla, 30, "", "", "");
        profiles.setAbout(kBobba, 24, "", "", "");
        profiles.setBadges(kBobba, testing::LivingRoom::visitorBadges());
        // Smalla's own: a manual badge, one past bronze (15 of 20 toward silver) and one started
        // (5 of 10 toward bronze).
        profiles.setBadges(kSmalla, {{.name = "Pioneer", .type = "MANUAL", .title = "Pioneer"},
                                     {.name = "Talker",
                                      .type = "PROGRESSABLE",
                                      .status = "STARTED",
                                      .title = "Talker",
                                      .currentValue = 5,
                                      .thresholds = {10, 20, 40}},
                                     {.name = "Walker",
                                      .type = "PROGRESSABLE",
                                      .status = "BRONZE",
                                      .title = "Walker",
                                      .currentValue = 15,
                                      .thresholds = {10, 20, 40}}});
    }

    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Opens the profile's window and selects the page, once the window is built.
    template <class T>
    static std::shared_ptr<T> openPage(WorldClient& client, int32_t id, std::string_view name) {
        client.in([&] { showProfile(id); });
        if (!client.settle([&] { return client.in([&] { return window(id) != nullptr; }); })) return nullptr;
        client.in([&] { select(id, name); });
        auto page = client.in([&] { return shownTab<T>(id, name); });
        if (!page)
            client.in([&] {
                std::string tabs;
                for (const auto& t : window(id)->tabMediators()) tabs += t + " ";
                ADD_FAILURE() << "no page " << name << " among " << tabs << " registered "
                              << (tab<ProfileModuleMediator>(id, name) != nullptr) << " index "
                              << window(id)->view()->componentData.selectedModuleIndex;
            });
        return page;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::ProfileService& profiles = small.profileService();
};

// Smalla's window of Bobba lists his achieved badges in their display order (manual, gold, silver,
// one-off) as they came in another order; Bobba's own window, in his client, lists the same
// achieved ones from his own list, and his open ones beneath.
TEST_F(ProfilePagesEndToEndTest, BobbasBadgesStandOnHisBadgesPageInTheirDisplayOrder) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    WorldClient bobba(small, "bobba", kBobbaToken);
    enter(bobba);
    const std::vector<std::string> ordered{"Founder", "Chatter", "Dancer", "First room"};

    auto page = openPage<BadgeModuleMediator>(smalla, kBobba, ModuleMediatorMappings::BADGE_MODULE);
    ASSERT_TRUE(page);
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return page->achievedTitles().size() == 4; }); }));
    smalla.in([&] {
        EXPECT_EQ(page->achievedTitles(), ordered);
        EXPECT_EQ(page->shownLines(), ordered) << "one row per badge, in that order";
        EXPECT_TRUE(page->openTitles().empty()) << "another user's open badges are not shown";
    });
    EXPECT_EQ(profiles.requests("getAchievedBadges"),
              (std::vector<std::vector<std::string>>{{std::to_string(kBobba)}}));

    auto own = openPage<BadgeModuleMediator>(bobba, kBobba, ModuleMediatorMappings::BADGE_MODULE);
    ASSERT_TRUE(own);
    ASSERT_TRUE(bobba.settle([&] { return bobba.in([&] { return !own->achievedTitles().empty(); }); }));
    bobba.in([&] {
        EXPECT_EQ(own->achievedTitles(), ordered);
        // Open: neither manual nor gold.
        EXPECT_EQ(own->openTitles(), (std::vector<std::string>{"Dancer", "First room"}));
    });
    EXPECT_EQ(profiles.requests("getBadges"), (std::vector<std::vector<std::string>>{{std::to_string(kBobba)}}));
}

// Smalla blocks Bobba from his window, then takes him off the list on her blocked users page: the
// profile service's blacklist is empty again and the page shows nobody.
TEST_F(ProfilePagesEndToEndTest, ABlockedUserIsUnblockedFromTheBlockedUsersPage) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // The blacklist's changes come back on the user channel.
    ASSERT_TRUE(smalla.settleUserChannel(world, kSmalla));
    WorldClient bobba(small, "bobba", kBobbaToken);
    enter(bobba);
    smalla.in([] { showProfile(kBobba); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return window(kBobba) != nullptr; }); }));
    // The blacklisting dialog's confirmation.
    smalla.in([] {
        window(kBobba)->view()->dispatchEvent(std::make_shared<Event>(Text("changeBlacklistStatus")));
        auto dialog = window(kBobba)->currentModalDialog();
        ASSERT_TRUE(dialog);
        dialog->dispatchEvent(std::make_shared<KalvoProfileEvent>(Text(KalvoProfileEvent::BLACKLIST)));
    });
    ASSERT_TRUE(smalla.settle([&] { return profiles.blacklist(kSmalla) == std::vector<int32_t>{kBobba}; }));

    auto page = openPage<BlockedUserModuleMediator>(smalla, kSmalla, ModuleMediatorMappings::BLOCKED_USERS_MODULE);
    ASSERT_TRUE(page) << "the own window of a holder of ADMIN has the page";
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] { return page->shownLines() == std::vector<std::string>{"Bobba"}; });
    })) << smalla.in([&] {
        auto l = page->shownLines();
        return l.empty() ? std::string("none") : l.front();
    });
    smalla.in([&] {
        auto button = findNamed<uikit::Button>(page->getViewComponent(), "unblock");
        ASSERT_TRUE(button);
        button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    ASSERT_TRUE(smalla.settle([&] { return profiles.blacklist(kSmalla).empty(); }));
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] { return page->shownLines() == std::vector<std::string>{"Nobody is blocked."}; });
    }));
    EXPECT_EQ(profiles.requests("removeFromBlackList"),
              (std::vector<std::vector<std::string>>{{std::to_string(kSmalla), std::to_string(kBobba)}}));
}

// Smalla's own friends page lists her friend list as it fills (not its entry for inviting
// friends), with the names and levels from the profiles and who is online.
TEST_F(ProfilePagesEndToEndTest, TheOwnFriendsPageListsTheFriendList) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    auto page = openPage<FriendsModuleMediator>(smalla, kSmalla, ModuleMediatorMappings::FRIENDS_MODULE);
    ASSERT_TRUE(page);
    EXPECT_EQ(smalla.in([&] { return page->shownLines(); }), std::vector<std::string>{"No friends yet."});
    smalla.in([] { SmallWorld::putFriendList(); });
    const std::vector<std::string> friends{"Bobba, level 1, online", "Alice, level 1, online", "Cetta, offline"};
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return page->shownLines() == friends; }); }))
        << ::testing::PrintToString(smalla.in([&] { return page->shownLines(); }));
}

// Smalla's own fame page shows her level, her points and the points still needed, with the bar
// half filled; her own badges page shows the open badges, the one nearer its next step first,
// with bars filled by their progress.
TEST_F(ProfilePagesEndToEndTest, TheOwnFameAndBadgesPagesDrawTheirProgress) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // The fame page is the second tab of the full interface.
    smalla.in([] { features::disable(features::lessIsMoreUI); });
    auto fame = openPage<FameModuleMediator>(smalla, kSmalla, ModuleMediatorMappings::FAME_MODULE);
    ASSERT_TRUE(fame);
    smalla.in([&] {
        EXPECT_EQ(fame->shownLines(),
                  (std::vector<std::string>{"Level 30", "Fame points: 14175", "495 fame points to level 31",
                                            "Level 29 from 12750 fame points", "Level 30 from 13680 fame points",
                                            "Level 31 from 14670 fame points"}));
    });
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in(
            [&] { return fame->progressBar() && fame->progressBar()->stage() && fame->progressBar()->width() > 50; });
    }));
    // The window zooms in as it opens: look once it stands still.
    ASSERT_TRUE(smalla.settleStill([&] { return fame->progressBar()->localToGlobal(platform::Point{100, 10}); }));
    smalla.in([&] {
        const auto shot = shoot(smalla, "profile-fame");
        EXPECT_NEAR(drawnShare(*shot, *fame->progressBar()), 0.5, 0.05);
    });

    smalla.in([] { select(kSmalla, ModuleMediatorMappings::BADGE_MODULE); });
    auto badges =
        smalla.in([] { return shownTab<BadgeModuleMediator>(kSmalla, ModuleMediatorMappings::BADGE_MODULE); });
    ASSERT_TRUE(badges);
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return badges->openTitles().size() == 2; }); }));
    smalla.in([&] {
        EXPECT_EQ(badges->achievedTitles(), (std::vector<std::string>{"Pioneer", "Walker"}));
        EXPECT_EQ(badges->openTitles(), (std::vector<std::string>{"Walker", "Talker"}));
    });
    std::vector<std::shared_ptr<ColorProgressBar>> bars;
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] {
            bars = allNamed<ColorProgressBar>(badges->getViewComponent(), "badgeProgress");
            return bars.size() == 2 && bars[1]->stage() && bars[1]->width() > 20;
        });
    }));
    ASSERT_TRUE(smalla.settleStill([&] { return bars[1]->localToGlobal(platform::Point{20, 5}); }));
    smalla.in([&] {
        const auto shot = shoot(smalla, "profile-badges");
        EXPECT_NEAR(drawnShare(*shot, *bars[0]), 0.75, 0.06) << "Walker: 15 of 20";
        EXPECT_NEAR(drawnShare(*shot, *bars[1]), 0.5, 0.06) << "Talker: 5 of 10";
    });
}

}  // namespace
}  // namespace kalvo::app
