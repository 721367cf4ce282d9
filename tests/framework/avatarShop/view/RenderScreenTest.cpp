// The render screen's place on mobile screens and its texts per shop bundle.
#include <gtest/gtest.h>

#include <optional>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "framework/avatarShop/controller/PostPurchaseAction.h"
#include "framework/avatarShop/view/RenderScreen.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// Width and height are handled apart from each other: a set full-screen width decides x and the
// screen's own width, a set height decides only y. In landscape the own width is capped, so 1000
// becomes 711 while 422 stays 422. In portrait it is 594 whether 1000 or 300 was given.
TEST(RenderScreen, IsPlacedOnlyInTheDirectionsWhoseFullScreenSizeIsSet) {
    struct Case {
        bool portrait;
        std::optional<double> width, height;
        double x, y, w;
    };
    // Unset directions keep the screen where it was (x 0, y 0, width 50).
    for (const Case& c :
         {Case{false, 1000, 800, 3, 5, 711}, Case{false, 422, std::nullopt, 3, 0, 422},
          Case{true, 1000, 800, 3, 226, 594}, Case{true, 300, std::nullopt, 3, 0, 594},
          Case{true, std::nullopt, 800, 0, 226, 50}, Case{true, std::nullopt, std::nullopt, 0, 0, 50}}) {
        SCOPED_TRACE(::testing::Message() << c.portrait << " " << c.width.value_or(-1) << " " << c.height.value_or(-1));
        kalvo::testing::UITestStage ui;
        auto screen = std::make_shared<RenderScreen>();
        screen->setWidth(50);
        screen->setPortrait(c.portrait);
        // An empty optional means the setter is not called at all, so the screen sees an unset
        // size and not a zero.
        if (c.width) screen->setFullscreenWidth(*c.width);
        if (c.height) screen->setFullscreenHeight(*c.height);
        // The direction set last re-places both.
        screen->setPortrait(c.portrait);
        EXPECT_EQ(screen->x(), c.x);
        EXPECT_EQ(screen->y(), c.y);
        EXPECT_EQ(screen->width(), c.w);
        // The height stays the constant in each case, even where a full-screen height of 800 was
        // set.
        EXPECT_EQ(screen->height(), RenderScreen::HEIGHT);
    }
}

// The bundle alone picks the headline and the text; the progress is 30 in both cases and must come
// back unchanged.
TEST(RenderScreen, ShowsTheShopsTextsAndTheProgress) {
    kalvo::testing::UITestStage ui(800, 600);
    struct Case {
        const char* bundle;
        const char* headline;
        const char* text;
    };
    for (const Case& c :
         {Case{"shopAvatar", "Your new outfit is a big hit!",
               "Participate in the style contest (starting from level 10)!"},
          Case{"shopPet", "Your Pet looks great!", "A Pet on your side is a great way to meet new people!"}}) {
        // Each case adds a further screen to the same stage, so the checks go through the screen
        // just added.
        auto screen = ui.add(std::make_shared<RenderScreen>());
        screen->setBundle(Text(c.bundle));
        screen->setAvatarRenderProgress(30);
        ui.validate();
        EXPECT_EQ(screen->headline()->text().str(), c.headline);
        EXPECT_EQ(screen->text()->text().str(), c.text);
        EXPECT_EQ(screen->avatarRenderProgress(), 30);
        // Without an own profile the teaser shows.
        EXPECT_TRUE(screen->vipTeaser()->visible());
    }
}

// The two hidden statuses count as a status too: their owners see no teaser, just like open VIP
// users.
TEST(RenderScreen, ShowsTheVipTeaserOnlyToUsersWithoutAnyVipStatus) {
    struct Case {
        std::shared_ptr<VipStatus> status;
        bool teaser;
    };
    for (const Case& c : {Case{VipStatus::NONE, true}, Case{VipStatus::VIP, false}, Case{VipStatus::HIDDEN, false},
                          Case{VipStatus::HIDDEN_GOLD, false}}) {
        SCOPED_TRACE(c.status->val().str());
        kalvo::testing::UITestStage ui(800, 600);
        ProxyRepository repository(&GeneratedCallProxy::make);
        KalvoFacade facade(std::make_shared<kalvo::testing::MapParameters>(), Value(), 0);
        // The status is reached through a chain: the base info sits in the profile, the profile in
        // the protected record, the record in the signed-in user and that user in the host. The
        // host goes into the User context, which has to exist before the screen is made, because
        // the status is read at that moment.
        auto base = std::make_shared<BaseProfileInfo>();
        base->setVipStatus(c.status);
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setBaseProfileInfo(base);
        auto record = std::make_shared<ProtectedUserData>();
        record->setProfile(profile);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<UserData>(record));
        facade.createContext(contexts::User, Text(), {}, {host});
        // The screen as the post-purchase action shows it, which hands it the own status.
        auto screen = ui.add(PostPurchaseAction::makeRenderScreen());
        ui.validate();
        EXPECT_EQ(screen->isVip(), !c.teaser);
        EXPECT_EQ(screen->vipTeaser()->visible(), c.teaser);
        // Read once: a status bought meanwhile does not change the shown screen.
        base->setVipStatus(c.teaser ? VipStatus::VIP : VipStatus::NONE);
        // Another layout pass gives the screen the chance to pick up the changed status; without
        // it the last check would prove little.
        ui.validate();
        EXPECT_EQ(screen->vipTeaser()->visible(), c.teaser);
    }
}

}  // namespace
}  // namespace kalvo
