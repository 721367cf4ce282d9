#include <cstdlib>
#include <ctime>

#include "callproxy/Contexts.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/KalvoAccessCode.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/logindialog/LoginFixture.h"
#include "module/logindialog/view/AvatarSetupView.h"
#include "module/logindialog/view/ChangePasswordDialog.h"
#include "support/world/WorldValues.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::logintest {
namespace {

// Sets the process's time zone for one test.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (old_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", old_.c_str(), 1);
        ::tzset();
    }

private:
    std::string old_;
};

class HttpsLoginTest : public LoginWorldTest {
protected:
    HttpsLoginTest() : LoginWorldTest("https://www.kalvo.test") {}
};

TEST_F(HttpsLoginTest, TheSignOnCarriesTheLaunchValuesAndAKnownUserReachesTheSessionStart) {
    const TimeZone eastOfUtc("CET-1");
    signOn.setReply(kToken, WorldReply::ok(SignOnService::profile(4711, "Ada")));
    auto& c = makeClient();
    c.start();
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();

    const auto received = signOn.signOns();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].text, "42;kalvo_de;de,en;null");
    EXPECT_EQ(received[0].token, kToken);
    EXPECT_EQ(received[0].secret, kSecret);
    EXPECT_EQ(received[0].offset, -60);
    c.in([&] {
        EXPECT_TRUE(Mapping::getInstance().isHttps);
        EXPECT_EQ(PathBuilder::s3PublicBase(), "https://protected.kalvo.test");
        EXPECT_EQ(PathBuilder::s3ProtectedBase(), "https://protected.kalvo.test");
        ASSERT_TRUE(c.record->commonLinkInfo());
    });
    EXPECT_EQ(c.startedId(), 4711u);
    EXPECT_TRUE(c.has("event registration sign_in successful"));
    EXPECT_TRUE(c.modal->shown.empty());
}

TEST_F(LoginWorldTest, APlainBaseKeepsThePublicBucket) {
    signOn.setReply(kToken, WorldReply::ok(SignOnService::profile(4711, "Ada")));
    auto& c = makeClient();
    c.start();
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
    c.in([&] {
        EXPECT_FALSE(Mapping::getInstance().isHttps);
        EXPECT_EQ(PathBuilder::s3PublicBase(), "http://public.kalvo.test");
        EXPECT_EQ(PathBuilder::s3ProtectedBase(), "https://protected.kalvo.test");
    });
}

// Only a base beginning exactly "https://" makes the session HTTPS; capitals keep it plain.
class CapitalSchemeLoginTest : public LoginWorldTest {
protected:
    CapitalSchemeLoginTest() : LoginWorldTest("HTTPS://www.kalvo.test") {}
};

TEST_F(CapitalSchemeLoginTest, ASchemeInCapitalsKeepsThePlainSessionAndThePublicBucket) {
    signOn.setReply(kToken, WorldReply::ok(SignOnService::profile(4711, "Ada")));
    auto& c = makeClient();
    c.start();
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
    c.in([&] {
        EXPECT_FALSE(Mapping::getInstance().isHttps);
        EXPECT_EQ(PathBuilder::s3PublicBase(), "http://public.kalvo.test");
        EXPECT_EQ(PathBuilder::s3ProtectedBase(), "https://protected.kalvo.test");
        ASSERT_TRUE(c.record->commonLinkInfo());
        EXPECT_EQ(c.record->commonLinkInfo()->baseUrl(), "HTTPS://www.kalvo.test");
    });
    EXPECT_EQ(c.startedId(), 4711u);
}

// The profile a real sign-on answers starts the session: an ordinary start, or the first
// session of a user whose avatar is still the first-run one.
TEST_F(LoginWorldTest, TheSignedOnProfileStartsAnOrdinaryOrAFirstSession) {
    struct Case {
        const char* name;
        const char* thumb;
        std::vector<std::string> pages;
        bool avatarSetup;  // the first session lets the user choose an avatar
    };
    const Case cases[] = {
        {"ordinary", "/User/000/004/711/Avatars/1/thumb.png", {"page /Client/Login"}, false},
        {"first session", "/FirstRun/female.png", {"page /Client/Login/Firstsession", "page /Client/Login"}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        signOn.setReply(kToken, WorldReply::ok(testing::typedObject("com.kalvo.domain.MyProfileInfo",
                                                                    {{"profileId", Value(4711.0)},
                                                                     {"name", Value(Text("Ada"))},
                                                                     {"ac", Value(Text("ac-of-ada"))},
                                                                     {"avatarThumb", Value(Text(k.thumb))}})));
        auto& c = makeClient();
        c.start();
        ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
        EXPECT_EQ(c.startedId(), 4711u);
        c.in([&] {
            EXPECT_EQ(Mapping::getInstance().ac(), "ac-of-ada");
            auto own = c.user->profile()->mySocialNetworkFriendInfo();
            ASSERT_TRUE(own);
            EXPECT_EQ(own->profileId(), 4711);
        });
        std::vector<std::string> pages;
        for (const auto& line : c.lines)
            if (line.rfind("page ", 0) == 0) pages.push_back(line);
        EXPECT_EQ(pages, k.pages);
        // Signed on: no login dialog; only a first session shows the avatar choice.
        EXPECT_FALSE(c.modal->top<LoginDialog>());
        EXPECT_EQ(c.modal->top<AvatarSetupView>() != nullptr, k.avatarSetup);
        EXPECT_EQ(c.modal->shown.size(), k.avatarSetup ? 1u : 0u);
        EXPECT_EQ(world.callCount("AuthenticationService", "login"), 0);
        client.reset();
        std::filesystem::remove_all(folder);
    }
}

// Ordinary faults are retried 5000 ms apart; a duplicate session in between is retried after a
// random pause of 1.0 to 2.5 s and not counted; the fourth counted failure restarts the sign-on
// once, with a fresh token from the host.
TEST_F(LoginWorldTest, FailedSignOnsRetryFiveSecondsApartAndTheFourthRestartsWithAFreshToken) {
    const auto down = WorldReply::failure("Server.Processing", "sign-on is down");
    world.script("SignOnService", "signOn", 1, down);
    world.script("SignOnService", "signOn", 2,
                 WorldReply::failure("Server.Processing.DuplicateSessionDetected", "duplicate"));
    for (int n = 3; n <= 5; ++n) world.script("SignOnService", "signOn", n, down);
    signOn.setReply("fresh-token", WorldReply::ok(SignOnService::profile(4711, "Ada")));
    auto& c = makeClient();
    c.in([] { DesktopLoginMediator::setTokenRequest([] { return Text("fresh-token"); }); });
    c.start();
    auto calls = [&] { return world.callCount("SignOnService", "signOn"); };
    auto waitFor = [&](int n) { return c.settle([&] { return calls() >= n; }); };

    ASSERT_TRUE(waitFor(1));
    c.settle([] { return false; }, 300);  // the fault arrives
    c.advance(4999);
    c.settle([] { return false; }, 200);
    EXPECT_EQ(calls(), 1) << diag();
    c.advance(1);
    ASSERT_TRUE(waitFor(2));  // answered as a duplicate session
    c.settle([] { return false; }, 300);
    c.advance(2500);
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(c.manager->ssoRetryCount, 1);
    for (int n = 4; n <= 5; ++n) {
        c.settle([] { return false; }, 300);
        c.advance(5000);
        ASSERT_TRUE(waitFor(n));
    }
    c.settle([] { return false; }, 300);
    EXPECT_EQ(c.manager->ssoRetryCount, 3);
    c.advance(5000);  // the fourth counted failure: the restart, with the host's new token
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
    // Scripted replies skip the service: the arguments as the world recorded them.
    const auto received = world.calls("SignOnService", "signOn");
    ASSERT_EQ(received.size(), 6u);
    EXPECT_NE(received[4].arguments.find(kToken), std::string::npos) << received[4].arguments;
    EXPECT_NE(received[5].arguments.find("fresh-token"), std::string::npos) << received[5].arguments;
    EXPECT_EQ(signOn.signOns().size(), 1u);
    EXPECT_EQ(c.manager->ssoRetryCount, 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<DesktopLoginMediator>(c.manager)->restarted());
}

// The fatal faults end the start at sign-on and at login alike.
TEST_F(LoginWorldTest, FatalFaultsShowTheirTextOrCodeAtSignOnAndAtLogin) {
    struct Case {
        const char* code;
        std::string shown;
    };
    const std::string tooYoung =
        "error 100 Sorry! Unfortunately you can't use Kalvo because you're too young. Under the law you need to be "
        "13 to be eligible to use this site.";
    const Case cases[] = {{"IllegalState.UserTooYoung", tooYoung},
                          {"IllegalState.UserBannedException", "code 100 27"},
                          {"IllegalState.SsoFailed", "code 100 28"},
                          {"IllegalState.UserDeletedDelay", "code 100 31"}};
    int login = 0;
    for (const auto& c : cases) {
        for (const bool atLogin : {false, true}) {
            SCOPED_TRACE(std::string(c.code) + (atLogin ? " at login" : " at sign-on"));
            const auto fault = WorldReply::failure(c.code, "refused");
            if (atLogin) {
                world.script("AuthenticationService", "login", ++login, fault);
                signOn.setReply(kToken, WorldReply::ok());
            } else {
                signOn.setReply(kToken, fault);
            }
            auto& client = makeClient();
            if (atLogin) client.in([] { RememberedLogin::write(Text(kEmail), Text(kPassword)); });
            client.start();
            ASSERT_TRUE(client.settle([&] { return client.has(c.shown); })) << ::testing::PrintToString(client.lines);
            EXPECT_EQ(client.handedOn(), 0u);
            EXPECT_EQ(client.manager->ssoRetryCount, 0);
            this->client.reset();
            std::filesystem::remove_all(folder);
        }
    }
}

TEST_F(LoginWorldTest, APasswordHashMismatchOpensTheDialogEvenWithARememberedLogin) {
    signOn.setReply(kToken, WorldReply::failure("Server.Processing", "x.UserPasswordHashMismatchException: stale"));
    auto& c = makeClient();
    c.in([] { RememberedLogin::write(Text(kEmail), Text(kPassword)); });
    c.start();
    ASSERT_TRUE(c.settle([&] { return c.modal->top<LoginDialog>() != nullptr; }));
    EXPECT_EQ(world.callCount("AuthenticationService", "login"), 0);
    // The dialog shows the remembered values.
    c.in([&] {
        auto dialog = c.modal->top<LoginDialog>();
        dialog->initialize();
        EXPECT_EQ(named<EmailTextInput>(*dialog, "loginNick")->text(), kEmail);
        EXPECT_EQ(named<KalvoTextInputMX>(*dialog, "loginPwd")->text(), kPassword);
    });
}

// A login that demands a new password: "helloWorld", the password dialog with the typed
// password, and the session start only after the accepted change. Nothing secret reaches a log
// line, a trace or the disk in clear.
TEST_F(LoginWorldTest, ADemandedPasswordChangeComesBeforeTheSessionStartAndNoSecretLeaks) {
    const std::string ac = "access-code-5e1d";
    const std::string newPassword = "BrandNew2x";
    auth.addAccount(
        {kEmail, kPassword, AuthenticationService::loginResult(ac, true), SignOnService::profile(4711, "Ada", ac)});
    auto& c = makeClient();
    c.start();
    ASSERT_TRUE(c.settle([&] { return c.modal->top<LoginDialog>() != nullptr; }));
    typeAndSend(kEmail, kPassword);
    c.in([&] {
        // Remembered before the server answers.
        EXPECT_EQ(c.modal->top<LoginDialog>()->currentState(), LoginDialog::PENDING_STATE);
        EXPECT_EQ(RememberedLogin::read().password, kPassword);
    });
    ASSERT_TRUE(c.settle([&] { return c.modal->top<ChangePasswordDialog>() != nullptr; }));
    EXPECT_EQ(world.callCount("AuthenticationService", "helloWorld"), 1);
    EXPECT_EQ(c.handedOn(), 0u);
    EXPECT_EQ(c.modal->flags.back(), (std::array<bool, 4>{false, false, true, true}));
    c.in([&] {
        EXPECT_EQ(Mapping::getInstance().ac(), ac.c_str());
        EXPECT_EQ(KalvoAccessCode::get(), ac.c_str());
        auto dialog = c.modal->top<ChangePasswordDialog>();
        EXPECT_EQ(dialog->oldPwd(), kPassword);
        int changes = 0;
        auto sub = dialog->addEventListener(Text(Event::CHANGE), [&](Event&) { ++changes; });
        dialog->initialize();
        dialog->field_password()->setText(Text(newPassword));
        dialog->field_password()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        named<KalvoTextInputMX>(*dialog, "field_passwordConfirm")->setText(Text(newPassword));
        named<KalvoTextInputMX>(*dialog, "field_passwordConfirm")
            ->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        dialog->submit();
        ASSERT_TRUE(c.cut.loop().runUntil([&] { return changes > 0; }, 10000));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(str(dialog->field_password()->text()), "");
        EXPECT_EQ(str(named<KalvoTextInputMX>(*dialog, "field_passwordConfirm")->text()), "");
        EXPECT_EQ(RememberedLogin::read().password, newPassword.c_str());
        EXPECT_FALSE(c.manager->changePassword);
        // Done, it leaves the screen: nothing of it covers the client that starts behind it.
        EXPECT_FALSE(c.modal->top<ChangePasswordDialog>());
    });
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
    EXPECT_EQ(c.startedId(), 4711u);
    EXPECT_EQ(auth.newPasswords(), std::vector<std::string>{newPassword});
    // The pair was handed over once, and the channels logged in with it.
    const auto logins = world.logins("s1.kalvo.test");
    ASSERT_FALSE(logins.empty());
    for (const auto& user : logins) EXPECT_EQ(user, LoginClient::kChannelUser);
    for (const auto& line : c.traces) EXPECT_EQ(line.find("credentials were not handed over"), std::string::npos);

    const std::vector<std::string> secrets{
        kPassword, newPassword, kToken, kSecret, ac, LoginClient::kChannelPassword, LoginClient::kChannelUser};
    const std::string stored = c.storedBytes();
    for (const auto& secret : secrets) {
        SCOPED_TRACE(secret);
        for (const auto& line : c.traces) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(stored.find(secret), std::string::npos);
    }
    EXPECT_FALSE(c.traces.empty());
}

// What a login answers decides what follows: a LoginResult or a bare text is the access code
// (only a demanded change brings the password dialog); no answer takes the failed path.
TEST_F(LoginWorldTest, ABareTextAnswerIsTheAccessCodeAndNoAnswerFailsTheLogin) {
    // The profile of the session carries the code the login gave.
    auth.addAccount(
        {kEmail, kPassword, Value(Text("bare-code-77")), SignOnService::profile(4711, "Ada", "bare-code-77")});
    auto& c = makeClient();
    c.start();
    ASSERT_TRUE(c.settle([&] { return c.modal->top<LoginDialog>() != nullptr; }));

    typeAndSend(kEmail, "wrong-password");
    ASSERT_TRUE(
        c.settle([&] { return c.has("error 10 The e-mail address or the password is wrong. Please try again."); }));
    c.in([&] {
        EXPECT_EQ(str(c.modal->top<LoginDialog>()->currentState()), "");
        EXPECT_FALSE(c.manager->credentialsSet);
        EXPECT_EQ(named<EmailTextInput>(*c.modal->top<LoginDialog>(), "loginNick")->text(), kEmail);
    });
    EXPECT_EQ(world.callCount("AuthenticationService", "helloWorld"), 0);

    typeAndSend(kEmail, kPassword);
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
    c.in([&] {
        EXPECT_EQ(Mapping::getInstance().ac(), "bare-code-77");
        EXPECT_TRUE(c.manager->credentialsSet);
        EXPECT_FALSE(c.manager->changePassword);
        EXPECT_FALSE(c.manager->loginDialog);
    });
}

// Notes that the logout call came back.
class LogoutWatch : public DesktopLoginMediator {
public:
    int completed = 0;

protected:
    void logoutCompleted() override { ++completed; }
};

TEST_F(LoginWorldTest, LogoutWithoutConfirmSendsAtOnceAndCancelSendsNothing) {
    signOn.setReply(kToken, WorldReply::ok(SignOnService::profile(4711, "Ada")));
    auto& c = makeClient();
    auto watch = std::make_shared<LogoutWatch>();
    c.start(watch);
    ASSERT_TRUE(c.settle([&] { return c.handedOn() == 1; })) << diag();
    auto login = [&] { return c.in([] { return Contexts::get(contexts::Main)->as<ILoginManager>(); }); };

    c.in([&] { login().logoutUser(false, true); });
    c.in([&] {
        auto dialog = c.modal->top<MultipleChoicesDialog>();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->buttons()->size(), 2u);
        std::dynamic_pointer_cast<MultipleChoicesDialogButton>((*dialog->buttons())[0])->callback();
        EXPECT_FALSE(c.modal->top<MultipleChoicesDialog>());
    });
    c.settle([] { return false; }, 300);
    EXPECT_EQ(world.callCount("AuthenticationService", "logoutUser"), 0);

    c.in([&] { login().logoutUser(false, false); });
    ASSERT_TRUE(c.settle([&] { return watch->completed == 1; }));
    EXPECT_EQ(world.callCount("AuthenticationService", "logoutUser"), 1);
    EXPECT_FALSE(c.modal->top<MultipleChoicesDialog>());
}

}  // namespace
}  // namespace kalvo::logintest
