/*
 * Checks the login and password dialogs and the remembered login behind them on a client that is
 * made but not started. Dialogs are built and initialized directly, their inputs are found by
 * name, and change events are dispatched by hand. What a login dialog sends is caught by a
 * listener and collected in the fixture. Storage is tested by dropping the client and making
 * another on the same folder, while the password change at the end also waits for the service's
 * answer.
 */
#include "core/features/FeatureHost.h"
#include "domain/forms/Forms.gen.h"
#include "module/logindialog/LoginFixture.h"
#include "module/logindialog/events/LoginEvent.h"
#include "module/logindialog/view/ChangePasswordDialog.h"

namespace kalvo::logintest {
namespace {

// The dialogs on their own: no world is asked.
class LoginDialogTest : public LoginWorldTest {
protected:
    // Made here because the tests and dialog() work through client->in from their first line.
    LoginDialogTest() { makeClient(); }
    // Builds a new dialog and listens to it. The subscription replaces the one of the dialog
    // before, while sent is shared by them all and has to be cleared between cases.
    std::shared_ptr<LoginDialog> dialog() {
        return client->in([&] {
            auto d = std::make_shared<LoginDialog>();
            d->initialize();
            sub = d->addEventListener(Text(LoginEvent::LOGINEVENT), [this](Event& e) {
                // The cast is unchecked and relies on LOGINEVENT being dispatched with a
                // LoginEvent.
                auto& login = static_cast<LoginEvent&>(e);
                sent.push_back(login.nick.str() + "/" + login.password.str());
            });
            return d;
        });
    }
    std::vector<std::string> sent;
    // Kept as a member so that the listener outlasts dialog(). Declared after sent, it is
    // destroyed before the list its listener writes to.
    Subscription sub;
};

TEST_F(LoginDialogTest, ASendStopsAtTheFirstFieldThatFailsItsCheckAndTypingClearsBothMarks) {
    struct Case {
        const char* nick;
        const char* password;
        bool nickMarked, passwordMarked;
    };
    // In the first row both fields are empty, but only the nick is marked, since the check stops
    // there. The password is marked only once the e-mail passes, as in the third row.
    const Case cases[] = {{"", "", true, false},
                          {"no-at-sign", "pw", true, false},
                          {"ada@kalvo.test", "", false, true},
                          {"ada@kalvo.test", "pw", false, false}};
    // Must come before the first send: the last row is accepted, and the check after the loop
    // expects it to have left no remembered login.
    client->in([] { features::disable(features::isAir); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + "/" + c.password);
        sent.clear();
        auto d = dialog();
        client->in([&] {
            named<EmailTextInput>(*d, "loginNick")->setText(Text(c.nick));
            named<KalvoTextInputMX>(*d, "loginPwd")->setText(Text(c.password));
            d->send();
            EXPECT_EQ(named<LoginFormItem>(*d, "fiNick")->required(), c.nickMarked);
            EXPECT_EQ(named<LoginFormItem>(*d, "fiPwd")->required(), c.passwordMarked);
            const bool ok = !c.nickMarked && !c.passwordMarked;
            EXPECT_EQ(named<DisplayErrorListener>(*d, "fError")->visible(), !ok);
            EXPECT_EQ(str(d->currentState()), ok ? LoginDialog::PENDING_STATE : "");
            // The whole list is compared, so a second send of the same login would fail as well.
            EXPECT_EQ(sent, ok ? std::vector<std::string>{std::string(c.nick) + "/" + c.password}
                               : std::vector<std::string>{});
            // Typing in either field hides the error and both marks.
            named<KalvoTextInputMX>(*d, "loginPwd")->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
            // The event came from the password field, so in the first two rows this shows that it
            // also clears the mark on the nick.
            EXPECT_FALSE(named<LoginFormItem>(*d, "fiNick")->required());
            EXPECT_FALSE(named<LoginFormItem>(*d, "fiPwd")->required());
            EXPECT_FALSE(named<DisplayErrorListener>(*d, "fError")->visible());
        });
    }
    // Without the installed application nothing was remembered.
    client->in([] { EXPECT_TRUE(RememberedLogin::read().email.isNull()); });
}

TEST_F(LoginDialogTest, TheDialogIsWideAndCentredAboveTheMiddleByTheHostsOffset) {
    auto d = dialog();
    client->in([&] {
        // Set after the dialog was built and still in effect, so yOffset() reads the offset when
        // asked: 40 gives -40, that is, upwards.
        LoginMediator::setDIALOG_OFFSET_Y(40);
        EXPECT_EQ(d->width(), LoginDialog::WIDTH);
        EXPECT_EQ(d->yOffset(), -40);
        EXPECT_EQ(d->xOffset(), 0);
        EXPECT_EQ(d->automationName(), "LoginWindow");
        EXPECT_EQ(named<EmailTextInput>(*d, "loginNick")->softKeyboardType(), "email");
        EXPECT_TRUE(named<KalvoTextInputMX>(*d, "loginPwd")->displayAsPassword());
        EXPECT_FALSE(d->showCloseButton());
    });
}

// An earlier installation's plain entries fill the dialog once and are gone from the plain
// store; a second start on the same store still fills the dialog from the encrypted one.
TEST_F(LoginDialogTest, APlainRememberedLoginMovesIntoTheEncryptedStoreOnce) {
    // The plain entries have to be there before dialog() runs, because building the dialog is what
    // reads and moves them.
    client->in([&] {
        auto plain = client->stores->getLocal("KalvoVMLogin", "/");
        plain->set("loginEmail", Value(Text("old@kalvo.test")));
        plain->set("loginPassword", Value(Text("Old-Secret-3")));
        plain->flush();
    });
    auto d = dialog();
    client->in([&] {
        EXPECT_EQ(named<EmailTextInput>(*d, "loginNick")->text(), "old@kalvo.test");
        EXPECT_EQ(named<KalvoTextInputMX>(*d, "loginPwd")->text(), "Old-Secret-3");
        auto plain = client->stores->getLocal("KalvoVMLogin", "/");
        EXPECT_FALSE(plain->has("loginEmail"));
        EXPECT_FALSE(plain->has("loginPassword"));
    });
    // Looks through the stored bytes themselves: the password must not be readable there,
    // whichever store holds it.
    EXPECT_EQ(client->storedBytes().find("Old-Secret-3"), std::string::npos);

    // The folder is left in place here, unlike between rounds elsewhere. The plain entries are
    // already gone, so the text below can come only from the encrypted store.
    client.reset();
    makeClient();
    auto again = dialog();
    client->in([&] { EXPECT_EQ(named<KalvoTextInputMX>(*again, "loginPwd")->text(), "Old-Secret-3"); });
}

TEST_F(LoginDialogTest, ARememberedLoginThatDoesNotOpenFillsNothingAndIsLogged) {
    client->in([] { RememberedLogin::write(Text("ada@kalvo.test"), Text("Secret-4")); });
    client.reset();
    // The key file is removed while no client exists. The written entry stays behind but can no
    // longer be opened by the next client.
    std::filesystem::remove(folder / "login.key");
    makeClient();
    auto d = dialog();
    // An unreadable entry must not stop the dialog from being built; it leaves both fields empty
    // and a trace line.
    client->in([&] {
        EXPECT_EQ(named<EmailTextInput>(*d, "loginNick")->text(), "");
        EXPECT_EQ(named<KalvoTextInputMX>(*d, "loginPwd")->text(), "");
    });
    const auto& traces = client->traces;
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
        return t.find("the remembered login cannot be read and counts as empty") != std::string::npos;
    })) << ::testing::PrintToString(traces);
}

// An accepted password change replaces the remembered password only where both entries are.
TEST_F(LoginDialogTest, ANewPasswordReplacesTheRememberedOneOnlyBesideAnEmail) {
    // A null pointer stands for an entry that is not remembered.
    struct Case {
        const char* email;
        const char* password;
        bool replaced;
    };
    const Case cases[] = {
        {"ada@kalvo.test", "Old-1", true}, {"ada@kalvo.test", nullptr, false}, {nullptr, "Old-1", false}};
    for (const auto& c : cases) {
        // The dash replaces null, from which a std::string must not be built.
        SCOPED_TRACE(std::string(c.email ? c.email : "-") + "/" + (c.password ? c.password : "-"));
        client->in([&] {
            // Both entries are written in every row, a missing one as a null Text, so nothing of
            // the row before remains although the client is the same.
            RememberedLogin::write(c.email ? Text(c.email) : Text(), c.password ? Text(c.password) : Text());
            EXPECT_EQ(RememberedLogin::replacePassword(Text("New-2")), c.replaced);
            const auto now = RememberedLogin::read();
            // Without an e-mail the old password stays: the third row still reads Old-1. Without a
            // password none is added, so the second row reads as empty.
            EXPECT_EQ(str(now.password), c.replaced ? "New-2" : (c.password ? c.password : ""));
            EXPECT_EQ(str(now.email), c.email ? c.email : "");
        });
    }
}

// The six rules decide whether a change is sent, and the two inputs show which are unmet.
TEST_F(LoginDialogTest, APasswordChangeIsSentOnlyOnceEveryRuleIsMet) {
    struct Case {
        const char* password;
        const char* repetition;
        bool passwordOk, repetitionOk;
    };
    // The first row differs only in the repetition. The next six each break one rule: no capital,
    // no small letter, no digit, 3 characters, 21 characters, a space. Their repetition still
    // counts as right because it equals the password, however bad that is. The last row shows that
    // a punctuation mark is allowed.
    const Case cases[] = {
        {"Abcde1", "Abcde2", true, false},   {"abcde1", "abcde1", false, true},
        {"ABCDE1", "ABCDE1", false, true},   {"Abcdef", "Abcdef", false, true},
        {"Ab1", "Ab1", false, true},         {"Abcdefghij1234567890x", "Abcdefghij1234567890x", false, true},
        {"Abc de1", "Abc de1", false, true}, {"Abc!de1", "Abc!de1", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        client->in([&] {
            auto d = std::make_shared<ChangePasswordDialog>();
            d->initialize();
            auto profile = std::make_shared<MyProfileInfo>();
            d->setMyProfileInfo(profile);
            d->field_password()->setText(Text(c.password));
            // Setting the text is followed by the change event that typing would cause; the styles
            // are checked after it.
            d->field_password()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
            named<KalvoTextInputMX>(*d, "field_passwordConfirm")->setText(Text(c.repetition));
            named<KalvoTextInputMX>(*d, "field_passwordConfirm")
                ->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
            EXPECT_EQ(d->field_password()->styleName(),
                      c.passwordOk ? ChangePasswordDialog::STYLE_OK : ChangePasswordDialog::STYLE_ERROR);
            EXPECT_EQ(named<KalvoTextInputMX>(*d, "field_passwordConfirm")->styleName(),
                      c.repetitionOk ? ChangePasswordDialog::STYLE_OK : ChangePasswordDialog::STYLE_ERROR);
            // Called for the bad rows too, since submit() itself has to hold them back.
            d->submit();
            // The form takes up the password only when both inputs are right, so a rejected one
            // leaves it unchanged.
            EXPECT_EQ(d->form()->isChanged("password"), c.passwordOk && c.repetitionOk);
        });
    }
    // The one valid case was sent and answered.
    EXPECT_TRUE(client->settle([&] { return !auth.newPasswords().empty(); }));
    // The condition cannot come true, so this waits out its whole limit and gives any wrongly sent
    // change time to arrive.
    client->settle([] { return false; }, 200);
    // Exactly one entry: the seven other rows sent nothing, and the valid one was not sent twice.
    EXPECT_EQ(auth.newPasswords(), std::vector<std::string>{"Abc!de1"});
}

}  // namespace
}  // namespace kalvo::logintest
