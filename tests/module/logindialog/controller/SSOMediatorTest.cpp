/*
 * Plays the registration that can follow a sign-on: the sign-on service is scripted with an offer,
 * and the tests then dispatch view events by hand and watch the mediator's answer in view states,
 * logged lines, popups and call counts. The reply has to be scripted before the client starts,
 * since the start itself leads to the sign-on. Work on the client's objects goes through
 * client->in, and settle waits for what arrives later. Tests that loop drop the client and its
 * folder after a round, so nothing stored reaches the next one.
 */
#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/logindialog/LoginFixture.h"
#include "module/logindialog/controller/SSOMediator.h"
#include "module/logindialog/view/SSOView.h"
#include "platform/value/ByteArray.h"

namespace kalvo::logintest {
namespace {

class SSOMediatorTest : public LoginWorldTest {
protected:
    // Signs on with a token that answers the offer: the registration starts.
    std::shared_ptr<SSOMediator> start(const std::vector<std::string>& flags, const std::string& sex = {}) {
        signOn.setReply(kToken, WorldReply::ok(SignOnService::offer(flags, sex)));
        auto& c = makeClient();
        c.in([&] {
            // The provider is a static setting, so it is set again for a new client and then hands
            // out that client's store.
            SSOMediator::setAuthStoreProvider([s = c.stores] { return s->getLocal(SSOMediator::AUTH_STORE, "/"); });
        });
        c.start();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. If no mediator appears, the caller gets null.
        EXPECT_TRUE(c.settle([&] { return sso() != nullptr; }));
        return sso();
    }
    // Looks the mediator up afresh at every call and gives null once none is registered under the
    // name, which is how the tests see that a registration has ended.
    std::shared_ptr<SSOMediator> sso() {
        return client->in([&] {
            return std::dynamic_pointer_cast<SSOMediator>(
                client->cut.facade().retrieveMediator(contexts::Main, Text(SSOMediator::NAME)));
        });
    }
    // Speaks for the view: the event is dispatched on it, and the result travels along as the
    // event's payload.
    void step(const std::shared_ptr<SSOMediator>& m, const char* type, Value result = Value::null()) {
        client->in([&] { m->view()->dispatchEvent(std::make_shared<SSOEvent>(Text(type), result)); });
    }
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(client->lines.begin(), client->lines.end(), line));
    }
};

TEST_F(SSOMediatorTest, TheTestPathWithAnOfferLogsVisibleTwice) {
    auto m = start({"chooseSex"}, "FEMALE");
    // The kept offer is handed back in, now with the mocked path switched on.
    client->in([&] { m->startSSO(m->offer(), true); });
    EXPECT_EQ(count("event registration avatar_chooser visible"), 3u);  // the sign-on's start, then two
    EXPECT_TRUE(m->isMocked());
    client->in([&] {
        ASSERT_TRUE(m->view()->sex);
        // The flag outweighs the sex sent with it: FEMALE was offered, yet UNKNOWN is shown.
        // Without chooseSex an offered sex stays, as the terms test checks with MALE.
        EXPECT_EQ(m->view()->sex->val(), "UNKNOWN");  // the offer asks to choose
        EXPECT_TRUE(m->view()->isMocked);
    });
}

// After each step the view is in the state the kept offer asks for, on both paths.
TEST_F(SSOMediatorTest, ViewStatesFollowTheOfferAfterEachStep) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        bool mocked;
        const char* stepType;
        const char* expected;  // a view state, or "finished"
    };
    // The same step can end differently on the two paths: with no flags, finished avatars lead to
    // the birthday state on the real path but finish the registration on the mocked one.
    const Case cases[] = {
        {"avatars, e-mail to change", {"changeEmail"}, false, SSOEvent::FINISHED_AVATARS, ""},
        {"avatars, sex to choose", {"chooseSex"}, false, SSOEvent::FINISHED_AVATARS, ""},
        {"avatars, nothing else", {}, false, SSOEvent::FINISHED_AVATARS, SSOView::STATE_NICKNAME_BIRTHDAY},
        {"birthday, nothing else", {}, false, SSOEvent::FINISHED_BIRTHDAY, SSOView::STATE_NICKNAME_BIRTHDAY},
        {"test path, avatars, birthday asked",
         {"chooseBirthday"},
         true,
         SSOEvent::FINISHED_AVATARS,
         SSOView::STATE_NICKNAME_BIRTHDAY},
        {"test path, avatars, e-mail asked", {"changeEmail"}, true, SSOEvent::FINISHED_AVATARS, ""},
        {"test path, avatars, nothing asked", {}, true, SSOEvent::FINISHED_AVATARS, "finished"},
        {"test path, birthday", {"changeEmail"}, true, SSOEvent::FINISHED_BIRTHDAY, "finished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = start(c.flags);
        ASSERT_TRUE(m);
        if (c.mocked) client->in([&] { m->startSSO(m->offer(), true); });
        // Plain bytes, not a profile, so on the real path this result is kept and the registration
        // goes on.
        const auto bytes = std::make_shared<ByteArray>(std::vector<uint8_t>{1, 2, 3});
        step(m, c.stepType, Value(std::static_pointer_cast<Object>(bytes)));
        if (std::string(c.expected) == "finished") {
            EXPECT_FALSE(sso());
            EXPECT_EQ(count("event registration finished"), 1u);
            // The test path ends in the login: nothing remembered, so the dialog.
            EXPECT_TRUE(client->in([&] { return client->modal->top<LoginDialog>() != nullptr; }));
        } else {
            client->in([&] { EXPECT_EQ(str(m->view()->currentState()), c.expected); });
            // Compares shared pointers, so the view must hold this very object and not an equal
            // copy.
            if (!c.mocked) client->in([&] { EXPECT_EQ(m->view()->encryptedUserData, bytes); });
        }
        // The client goes before the folder it stores into; the next round then starts with
        // neither.
        client.reset();
        std::filesystem::remove_all(folder);
    }
}

// A profile as the step's result ends the registration even though the offer still asks for an
// e-mail and a birthday.
TEST_F(SSOMediatorTest, AProfileResultEndsTheRegistrationAtOnce) {
    auto m = start({"changeEmail", "chooseBirthday"});
    client->in([&] { ASSERT_TRUE(client->cut.facade().retrieveMediator(contexts::Main, Text(SSOMediator::NAME))); });
    const Value profile = client->in([] {
        auto p = std::make_shared<MyProfileInfoImpl>();
        // The id is the trace to follow: the 5 set here must come out as the started id below.
        p->setProfileId(5);
        return Value(std::static_pointer_cast<Object>(p));
    });
    step(m, SSOEvent::FINISHED_AVATARS, profile);
    EXPECT_FALSE(sso());
    ASSERT_TRUE(client->settle([&] { return client->handedOn() == 1; }));
    EXPECT_EQ(client->startedId(), 5u);
    // The test's own pointer keeps the mediator alive after its removal, so it can still be asked
    // and must have let go of its view.
    EXPECT_TRUE(client->in([&] { return m->view() == nullptr; }));
}

TEST_F(SSOMediatorTest, StoredTermsAreAcceptedAtOnceAndARefusalOpensTheTermsPopup) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        signOn.setRegistrationReply(refused ? WorldReply::failure("IllegalState.Refused", "no") : WorldReply::ok());
        signOn.setReply(kToken, WorldReply::ok(SignOnService::offer({"mustAcceptTos"}, "MALE")));
        // start() is not used here, because the accepted terms must be in the store before the
        // client starts.
        auto& c = makeClient();
        c.in([&] {
            SSOMediator::setAuthStoreProvider([s = c.stores] { return s->getLocal(SSOMediator::AUTH_STORE, "/"); });
            auto store = c.stores->getLocal(SSOMediator::AUTH_STORE, "/");
            store->set(SSOMediator::TOS_KEY, Value(true));
            store->flush();
        });
        // The world serves both rounds, so calls are counted from here and not from zero.
        const int before = world.callCount("SignOnService", "updateUserdata");
        c.start();
        // This shows only that the call was made. Its answer is handled later, hence the further
        // settle in both branches.
        ASSERT_TRUE(c.settle([&] { return world.callCount("SignOnService", "updateUserdata") == before + 1; }));
        auto m = sso();
        ASSERT_TRUE(m);
        if (refused) {
            ASSERT_TRUE(c.settle([&] { return c.modal->top<SSOTosPopup>() != nullptr; }));
            c.in([&] { EXPECT_TRUE(m->offer()->mustAcceptTos()); });
        } else {
            ASSERT_TRUE(c.settle([&] { return c.in([&] { return !m->offer()->mustAcceptTos(); }); }));
            c.in([&] {
                EXPECT_FALSE(c.modal->top<SSOTosPopup>());
                EXPECT_EQ(m->view()->sex->val(), "MALE");
                EXPECT_EQ(str(m->view()->currentState()), "");
            });
        }
        // The stored acceptance stays true in both rounds; a refusal by the service does not erase
        // it.
        c.in(
            [&] { EXPECT_TRUE(c.stores->getLocal(SSOMediator::AUTH_STORE, "/")->get(SSOMediator::TOS_KEY).asBool()); });
        client.reset();
        std::filesystem::remove_all(folder);
    }
}

TEST_F(SSOMediatorTest, ARefusedExistingAccountLoginMarksBothFieldsUntilOneChanges) {
    auto m = start({"chooseSex"});
    client->in([&] {
        features::disable(features::mobile);
        features::disable(features::desktop);
        // The popup opens within the dispatch, so it can be fetched on the next line without a
        // settle.
        m->view()->dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_OPEN)));
        auto popup = client->modal->top<SSOLoginPopup>();
        ASSERT_TRUE(popup);
        // Set by hand as if a login were under way, so that the failure has something to clear.
        popup->isSomeFormCommitting = true;
        m->view()->dispatchEvent(std::make_shared<SSOLoginEvent>(Text(SSOLoginEvent::LOGIN_FAILED)));
        EXPECT_FALSE(popup->isSomeFormCommitting);
        EXPECT_EQ(popup->field_email()->errorString(), "Typo? Just type it in again.");
        EXPECT_EQ(popup->field_password()->errorString(), "Typo? Just type it in again.");
        // Only the password field reports a change, yet the e-mail field must lose its error too.
        popup->field_password()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        EXPECT_EQ(str(popup->field_email()->errorString()), "");
        EXPECT_EQ(str(popup->field_password()->errorString()), "");
    });
}

TEST_F(SSOMediatorTest, ARedoRequestCallsTheLoginManagerOnceAfterTenSecondsUnlessRemoved) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "registered");
        auto m = start({"chooseSex"});
        const int signOns = world.callCount("SignOnService", "signOn");
        client->in([&] { m->ssoFailedRedoSignOn(); });
        // One millisecond short of the ten seconds: 9999 must not fire, and the 1 added below
        // makes 10000.
        client->advance(9999);
        EXPECT_EQ(client->manager->ssoRetryCount, 0);
        // Removal comes just before the retry is due. The mediator itself lives on through m, so
        // it is the removal that has to stop the retry, not its destruction.
        if (removed) client->in([&] { client->cut.facade().removeMediator(contexts::Main, Text(SSOMediator::NAME)); });
        client->advance(1);
        EXPECT_EQ(client->manager->ssoRetryCount, removed ? 0 : 1);
        if (!removed) {
            // The new sign-on answers the offer again: a new registration takes over.
            EXPECT_TRUE(client->settle([&] { return world.callCount("SignOnService", "signOn") == signOns + 1; }));
            // The name is the same, so only the pointer tells the new mediator from the old; m
            // still holds the old one, so its address cannot be reused.
            EXPECT_TRUE(client->settle([&] { return sso() && sso() != m; }));
        }
        // Twice the delay again: a repeating timer would raise the count here, a single one leaves
        // it.
        client->advance(20000);
        EXPECT_EQ(client->manager->ssoRetryCount, removed ? 0 : 1);
        client.reset();
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace kalvo::logintest
