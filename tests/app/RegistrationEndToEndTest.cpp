// The registration of a signed-on user without an account, in a whole client of the small world:
// the sign-on answers a registration offer, and the user goes through the terms and the steps by
// pointer and keys until the server answers with the own profile and the client enters the start
// room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/mapping/Mapping.h"
#include "module/logindialog/view/LoginDialog.h"
#include "module/logindialog/view/SSOView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/SmallWorld.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AuthenticationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::AvatarShop;
using testing::SmallWorld;

constexpr const char* kRegistrationToken = "small-world-registration-token";

class RegistrationTest : public ::testing::Test {
protected:
    RegistrationTest() {
        // The shared avatar templates, to choose from in the avatar step.
        AvatarShop::plant(world, small);
        small.signOnService().startRegistration(
            kRegistrationToken, {"mustAcceptTos", "chooseSex", "chooseNickName", "chooseBirthday"},
            SmallWorld::ownProfile(small.profileService().ownProfile(SmallWorld::kUserId)));
    }
    // The part named name on the client's screen, once it is there; null before.
    template <class T = platform::DisplayObject>
    static std::shared_ptr<T> shown(WorldClient& client, const char* name) {
        return client.in([&]() -> std::shared_ptr<T> {
            for (const auto& part : testing::allNamed<T>(*client.stage(), name))
                if (part->stage() && part->visible()) return part;
            return nullptr;
        });
    }
    static bool onScreen(WorldClient& client, const char* name) { return shown(client, name) != nullptr; }
    // A pointer click on the part named name, once it shows.
    static void press(WorldClient& client, const char* name) {
        ASSERT_TRUE(client.settle([&] { return onScreen(client, name); })) << name << " never showed";
        auto part = shown(client, name);
        const auto hit = clickMiddle(client, *part);
        auto* container = dynamic_cast<platform::DisplayObjectContainer*>(part.get());
        EXPECT_TRUE(hit == part || (container && client.in([&] { return container->contains(hit.get()); })))
            << name << " was covered by " << ancestry(hit.get());
    }
    std::vector<std::string> steps() { return small.signOnService().registrationSteps(); }
    // The screen now, into the folder KALVO_TEST_SCREENSHOTS names, when it names one.
    static void screenshot(WorldClient& client, const char* name) {
        const char* dir = std::getenv("KALVO_TEST_SCREENSHOTS");
        if (!dir) return;
        client.in([&] {
            platform::BitmapData picture(client.stage()->stageWidth(), client.stage()->stageHeight(), false,
                                         0xFF000000);
            picture.draw(*client.stage());
            platform::PngCodec::writeFile(picture, std::string(dir) + "/" + name + ".png");
        });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(RegistrationTest, ANewUserAcceptsTheTermsGoesThroughTheStepsAndEntersTheStartRoom) {
    WorldClient client(small, "newcomer", kRegistrationToken);
    // The terms come first, in place of the registration's steps.
    ASSERT_TRUE(client.settle([&] { return onScreen(client, "SSOTosPopup"); }));
    screenshot(client, "registration-terms");
    press(client, "tosEmailEnabled");
    press(client, "acceptButton");
    ASSERT_TRUE(client.settle([&] { return !onScreen(client, "SSOTosPopup") && onScreen(client, "SSOView"); }));
    ASSERT_TRUE(client.settle([&] { return steps().size() == 1; }));
    EXPECT_EQ(steps()[0], "terms email=1");

    // The avatar step: both sexes' templates while none is chosen, and without a sex it is not sent.
    ASSERT_TRUE(client.settle([&] { return onScreen(client, "sexFemale") && onScreen(client, "avatarChoice1"); }));
    press(client, "avatarsContinue");
    EXPECT_EQ(steps().size(), 1u);
    EXPECT_EQ(client.in([&] { return shown<SSOView>(client, "SSOView")->stepError().str(); }),
              "Please tell us whether you are a girl or a boy.");
    press(client, "sexFemale");
    // The avatars offered are the girls' now: the one female template alone.
    ASSERT_TRUE(client.settle([&] {
        auto first = shown<platform::Button>(client, "avatarChoice0");
        return first && !onScreen(client, "avatarChoice1") &&
               client.in([&] { return first->label() == AvatarShop::kFemaleDefault; });
    }));
    press(client, "avatarChoice0");
    screenshot(client, "registration-avatar");
    press(client, "avatarsContinue");
    ASSERT_TRUE(client.settle([&] { return steps().size() == 2; }));
    EXPECT_EQ(steps()[1], "sex=FEMALE avatar=0");
    EXPECT_EQ(client.in([] { return Mapping::getInstance().ssoAvatarTemplateName().str(); }),
              AvatarShop::kFemaleDefault);

    // Nickname and birthday, typed; a day that does not exist is refused on the spot.
    ASSERT_TRUE(
        client.settle([&] { return onScreen(client, "field_nickName") && onScreen(client, "birthdayContinue"); }));
    client.typeLine(client.in([&] { return shown<KalvoTextInputMX>(client, "field_nickName")->textField(); }), "Mira",
                    false);
    client.typeLine(client.in([&] { return shown<KalvoTextInputMX>(client, "field_dateOfBirth")->textField(); }),
                    "31.02.2001", false);
    press(client, "birthdayContinue");
    screenshot(client, "registration-birthday");
    EXPECT_EQ(steps().size(), 2u);
    EXPECT_EQ(client.in([&] { return shown<KalvoTextInputMX>(client, "field_dateOfBirth")->errorString().str(); }),
              "Please enter your birthday as DD.MM.YYYY.");
    EXPECT_TRUE(onScreen(client, "stepError"));
    // Ctrl+A in the focused field, and the right day typed over it.
    client.in([&] {
        client.stage()->keyDown(65, 0, {.ctrl = true});
        client.stage()->keyUp(65, 0, {.ctrl = true});
    });
    client.typeLine(client.in([&] { return shown<KalvoTextInputMX>(client, "field_dateOfBirth")->textField(); }),
                    "14.03.2001", false);
    press(client, "birthdayContinue");
    ASSERT_TRUE(client.settle([&] { return steps().size() == 3; }));
    EXPECT_EQ(steps()[2], "nickName=Mira born=984528000000");

    // The server answered with the own profile: the registration leaves, the session starts.
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    EXPECT_FALSE(onScreen(client, "SSOView"));
    EXPECT_FALSE(client.in([] {
        auto gui = Contexts::available(contexts::GuiManager);
        return gui && gui->as<IGuiManager>().hasModalDialog();
    }));
}

// "I already have an account" in the desktop client: the registration steps aside for the login
// dialog, and the account's login starts the session in the start room.
TEST_F(RegistrationTest, AUserWithAnAccountLogsInWithItInsteadAndEntersTheStartRoom) {
    const std::string email = "mira@kalvo.test", password = "Mira-Secret-3";
    small.authenticationService().addAccount(
        {email, password, testing::AuthenticationService::loginResult("ac-of-mira", false),
         SmallWorld::ownProfile(small.profileService().ownProfile(SmallWorld::kUserId))});
    WorldClient client(small, "returning", kRegistrationToken);
    press(client, "acceptButton");
    press(client, "existingAccount");
    ASSERT_TRUE(client.settle([&] { return onScreen(client, "loginNick") && !onScreen(client, "SSOView"); }));
    client.typeLine(client.in([&] { return shown<EmailTextInput>(client, "loginNick")->textField(); }), email, false);
    client.typeLine(client.in([&] { return shown<KalvoTextInputMX>(client, "loginPwd")->textField(); }), password,
                    false);
    press(client, "loginButton");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    EXPECT_EQ(world.callCount("AuthenticationService", "login"), 1);
    // Only the terms went to the registration: the account was not registered again.
    EXPECT_EQ(steps(), std::vector<std::string>{"terms email=0"});
}

}  // namespace
}  // namespace kalvo::app
