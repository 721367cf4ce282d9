/*
 * Drives whole clients against one test world and checks the activity stream from both ends: what
 * a client shows and what the world has received. The fixture fills the world with users and
 * comments; each test then starts its clients, waits until they are signed on and opens a stream.
 * client.in runs code as that client, so the same static Contexts lookups answer for Ann or for
 * Bob. Work that takes time is awaited with settle, whose condition must therefore bear being
 * asked before anything is there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "framework/activityStream/ActivityMessagingData.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "module/activity/ActivityOtherInstMediator.h"
#include "module/activity/ActivityOwnInstMediator.h"
#include "module/activity/ActivitySettings.h"
#include "module/activity/ActivityStreamPanel.h"
#include "module/alert/MessagingData.h"
#include "platform/ui/containers/Box.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ActivityStreams.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::app {
namespace {

using testing::ActivityStreams;
using testing::SmallWorld;
using testing::WorldReply;

// Signs a client on as Bob; the fixture ties it to his profile, as it ties the small world's own
// token to Ann's.
constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
constexpr int32_t kEve = 1003;
constexpr const char* kAlert = contexts::Alert.data();
// The number at the end is kBob's id, so the two have to change together.
constexpr const char* kBobsStream = "com.kalvo.alert::Activity_1002";

// The content child of a kit container with this name, as T.
template <class T>
std::shared_ptr<T> childNamed(const std::shared_ptr<platform::Container>& box, std::string_view name) {
    // Looks at direct children only, and the first one with the name decides: if it is not a T,
    // the result is null. A null box counts as empty, so the result of a failed cast or lookup can
    // be passed straight in.
    for (const auto& child : box ? box->contentChildren() : std::vector<platform::DisplayObjectPtr>{})
        if (child->name().view() == name) return std::dynamic_pointer_cast<T>(child);
    return nullptr;
}

// Ann (1001) and Bob (1002) in the small world; Bob's stream holds three comments of Eve's.
class ActivityStreamEndToEndTest : public ::testing::Test {
protected:
    ActivityStreamEndToEndTest() {
        // All of this is in place before a test starts its first client. Ann and Bob get a sign-on
        // reply as well as a profile; Eve gets only a profile, since no client runs as her.
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       WorldReply::ok(testing::SignOnService::profile(kAnn, "Ann")));
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        small.profileService().setUser({.id = kAnn, .name = "Ann"});
        small.profileService().setUser({.id = kBob, .name = "Bob"});
        small.profileService().setUser({.id = kEve, .name = "Eve"});
        // The stream's owner comes first, then the author.
        small.activityStreams().addComments(kBob, kEve, 3);
    }

    // Turns true only when the user context, its user and that user's loaded profile are all
    // there. Each missing step gives false, so it can be polled from the client's very start.
    static bool signedOn(WorldClient& client) {
        return client.in([] {
            auto user = Contexts::available(contexts::User);
            auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
            return authUser && authUser->hasProfileData() && authUser->profile();
        });
    }
    static void openStream(WorldClient& client, int32_t owner) {
        client.in([owner] {
            // The stream is opened in the callback, once the alert context is resolved, and the
            // owner is copied into it so that it does not depend on this call's frame. No proxy
            // means that nothing opens; callers find out by waiting for the view.
            Contexts::resolve({Text(kAlert)}, [owner](const std::vector<Value>& proxies) {
                if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    proxy->as<IActivityController>().openActivityStream(owner);
            });
        });
    }
    // The view of Bob's stream in Ann's client, once its window has made it.
    static std::shared_ptr<ActivityOtherInstMediator> bobsStreamView(WorldClient& client) {
        // Null at each stage that is not reached yet: no context, no facade, no mediator, or a
        // mediator of another type.
        return client.in([]() -> std::shared_ptr<ActivityOtherInstMediator> {
            auto stream = Contexts::available(kBobsStream);
            auto facade = stream ? stream->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<ActivityOtherInstMediator>(
                                facade->retrieveMediator(Text("ActivityOtherInstMediator")))
                          : nullptr;
        });
    }
    static std::shared_ptr<IActivityMessagingData> modelOf(const std::shared_ptr<ActivityOtherInstMediator>& view) {
        return view ? view->data() : nullptr;
    }
    // Returns -1 while there is no profile, which keeps "not known yet" apart from a true count of
    // 0.
    static int32_t unreadActivities(WorldClient& client) {
        return client.in([] {
            auto user = Contexts::available(contexts::User);
            auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
            auto profile = authUser ? authUser->profile() : nullptr;
            return profile ? profile->unreadActivityCount() : -1;
        });
    }
    // Bob's own stream model ("MessagingData" of his Alert context).
    static std::shared_ptr<IActivityMessagingData> ownStream(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<IActivityMessagingData> {
            auto alert = Contexts::available(kAlert);
            auto facade = alert ? alert->facade() : nullptr;
            return facade
                       ? std::dynamic_pointer_cast<IActivityMessagingData>(facade->retrieveProxy(Text("MessagingData")))
                       : nullptr;
        });
    }

    // The view of the own stream in the notification panel, once the panel has made it.
    static std::shared_ptr<ActivityOwnInstMediator> ownStreamView(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<ActivityOwnInstMediator> {
            auto alert = Contexts::available(kAlert);
            auto facade = alert ? alert->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<ActivityOwnInstMediator>(
                                facade->retrieveMediator(Text("ActivityInstMediator")))
                          : nullptr;
        });
    }
    // The own stream's settings, opened as their button does, once their choices exist.
    static std::shared_ptr<ActivitySettings> openSettings(WorldClient& client) {
        std::shared_ptr<ActivitySettings> settings;
        // Each round tries again from the start, because the view, its panel and the choices
        // appear one after another. The settings are opened only if they are not showing, so later
        // rounds just wait for the three choices.
        const bool open = client.settle([&] {
            auto view = ownStreamView(client);
            if (!view || !view->panel()) return false;
            return client.in([&] {
                if (!view->areSettingsShown()) view->panel()->openSettings();
                settings = view->settings();
                return settings && settings->choiceButtons().size() == 3;
            });
        });
        // When the wait fails, settings may already point to a view without its choices, so the
        // outcome of the wait decides and not the pointer.
        return open ? settings : nullptr;
    }
    // The event goes straight to the button, so the pointer's position plays no part.
    static void click(WorldClient& client, const std::shared_ptr<platform::Button>& button) {
        client.in([&] { button->dispatchEvent(std::make_shared<Event>(Text("click"))); });
    }
    // Joins the names of all selected choices with a space. Two marked at once would read "FRIENDS
    // NOBODY" and fail a comparison with a single name, so each check also proves that nothing
    // else is marked.
    static std::string marked(WorldClient& client, const std::shared_ptr<ActivitySettings>& settings) {
        return client.in([&] {
            std::string out;
            for (const auto& button : settings->choiceButtons())
                if (button->selected()) out += (out.empty() ? "" : " ") + button->name().str();
            return out;
        });
    }

    // Where the opening of Bob's stream stands, for a failure's message.
    std::string state(WorldClient& client) {
        // Lists every live stream context by name, which shows when a stream was opened for
        // another owner than Bob.
        const std::string contexts = client.in([] {
            std::string streams;
            for (const auto& name : Contexts::getInstance().manager().liveNames())
                if (name.str().find("Activity_") != std::string::npos) streams += " " + name.str();
            return std::string("alert ") + (Contexts::has(kAlert) ? "there" : "missing") + ", stream " +
                   (Contexts::has(kBobsStream) ? "there" : "missing") + " (" + streams + ")";
        });
        // A missing model or list is reported as 0 entries, so this can be called at any point of
        // a failed opening.
        auto model = modelOf(bobsStreamView(client));
        return contexts + ", view " + (bobsStreamView(client) ? "there" : "missing") + ", entries " +
               std::to_string(model && model->activityList() ? model->activityList()->length() : 0) + ", pages " +
               std::to_string(world.callCount("NotificationService", "getActivityStream"));
    }

    // Declared before small, which is built on it, and so destroyed after it. The clients are
    // locals of the tests and are gone before both.
    testing::TestWorld world;
    SmallWorld small{world};
};

// Follows one comment all the way: from Ann's window to the world, then to Bob's unread count, his
// ticker, his stream and at last his alert stack.
TEST_F(ActivityStreamEndToEndTest, AnnCommentsInBobsStreamWindowAndBobCountsItAtOnce) {
    // Both clients share the fixture's world, which is how one hears of the other. The token given
    // to the second makes it Bob's.
    WorldClient ann(small, "ann");
    WorldClient bob(small, "bob", kBobToken);
    ASSERT_TRUE(ann.settle([&] { return signedOn(ann); }));
    ASSERT_TRUE(bob.settle([&] { return signedOn(bob); }));
    // Bob listens on his user channel before anything is said to him.
    ASSERT_TRUE(bob.settle([&] { return world.subscriberCount(ActivityStreams::userDestination, "user.1002") > 0; }));

    // Ann opens Bob's stream: its window loads the first page from the server.
    openStream(ann, kBob);
    ASSERT_TRUE(ann.settle(
        [&] {
            auto model = modelOf(bobsStreamView(ann));
            return model && model->activityList() && model->activityList()->length() == 4;
        },
        30000))
        << "the comment box and Eve's three comments (the stream is complete: no show-more); " << state(ann);
    EXPECT_EQ(world.callCount("NotificationService", "getActivityStream"), 1);
    openStream(ann, kBob);
    // Gives a second window the time to ask for its page; checked at once, the count would be 1
    // even if another request were about to go out.
    ann.advance(500);
    EXPECT_EQ(world.callCount("NotificationService", "getActivityStream"), 1) << "one window per stream owner";

    // Ann comments: her stream window shows the post feedback.
    auto view = bobsStreamView(ann);
    ann.in([&] {
        auto box = testing::named<ActivityCommentBox>(*view->panel(), "commentBox");
        box->setMessage(Text("Hi Bob!"));
        box->post();
    });
    // The feedback entry appears in the window's list some time after the post, so it is awaited
    // before the world is examined.
    ASSERT_TRUE(ann.settle(
        [&] { return ann.in([&] { return modelOf(view)->activityList()->hasKey(Value(Text("postFeedback"))); }); }));
    // Only posted comments are counted here, not the three of Eve's that the fixture put in the
    // stream.
    ASSERT_EQ(small.activityStreams().comments().size(), 1u);
    EXPECT_EQ(small.activityStreams().comments()[0].author, kAnn);
    EXPECT_EQ(small.activityStreams().comments()[0].owner, kBob);
    EXPECT_EQ(ann.in([&] { return testing::named<ActivityCommentBox>(*view->panel(), "commentBox")->message().str(); }),
              "");

    // Bob hears of it on his user channel: his count rises at once, the comment is in his stream.
    ASSERT_TRUE(bob.settle([&] { return unreadActivities(bob) == 1; }, 30000))
        << "unread " << unreadActivities(bob) << ", Bob's alert "
        << bob.in([] { return Contexts::has(kAlert) ? "there" : "missing"; }) << ", entries "
        << (ownStream(bob) ? bob.in([&] { return ownStream(bob)->activityList()->length(); }) : 0u) << ", subscribers "
        << world.subscriberCount(ActivityStreams::userDestination, "user.1002");
    // Fetched once and kept: the checks below and the search for the alert all use this same
    // model.
    auto bobs = ownStream(bob);
    ASSERT_NE(bobs, nullptr);
    // The comment must stand under the same key in both lists, the ticker and the stream.
    bob.in([&] {
        EXPECT_TRUE(bobs->tickerList()->hasKey(Text("posted1")));
        EXPECT_EQ(bobs->activityList()->hasKey(Value(Text("posted1"))), true);
    });

    // His comment alert follows once Ann's profile is in his cache: an envelope on his alert stack.
    auto commentAlert = [&]() -> std::shared_ptr<ActivityCommentMessage> {
        // Finds the first envelope on the stack whose key starts with the comment type; the rest
        // of the key is left open. Items that are not envelopes are passed over, and null means
        // that the alert has not arrived, which lets settle call this repeatedly.
        return bob.in([&]() -> std::shared_ptr<ActivityCommentMessage> {
            // The alert stack is reached through the concrete class, hence the cast from the
            // interface.
            auto data = std::dynamic_pointer_cast<MessagingData>(bobs);
            if (!data) return nullptr;
            for (const Value& item : data->list(NotificationTarget::ALERT_STACK)->items()) {
                auto envelope = item.as<NotificationEnvelope>();
                if (envelope && envelope->key().str().starts_with("ACTIVITY_COMMENT"))
                    return envelope->content().as<ActivityCommentMessage>();
            }
            return nullptr;
        });
    };
    std::shared_ptr<ActivityCommentMessage> alert;
    ASSERT_TRUE(bob.settle(
        [&] {
            // Stored from inside the condition, so the checks after the wait look at the very
            // alert that ended it.
            alert = commentAlert();
            return alert != nullptr;
        },
        30000));
    // The alert has to name the comment's author, not the owner of the stream.
    EXPECT_EQ(alert->profileId(), kAnn);
    EXPECT_EQ(alert->name().str(), "Ann");
}

// Follows an emotigram from the button beside the comment through the shop's tiles and the accept
// button into the comment that the world receives.
TEST_F(ActivityStreamEndToEndTest, AChosenEmotigramGoesOutWithTheComment) {
    // Ann's client is enough here: Bob's stream lives in the world, and nothing is checked on his
    // side.
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return signedOn(ann); }));
    openStream(ann, kBob);
    ASSERT_TRUE(ann.settle(
        [&] {
            auto model = modelOf(bobsStreamView(ann));
            return model && model->activityList() && model->activityList()->length() == 4;
        },
        30000))
        << state(ann);
    auto view = bobsStreamView(ann);
    auto panel = view->panel();

    // The emotigram button opens the choice, which loads the emotigram shop's first category.
    click(ann, ann.in([&] { return testing::named<platform::Button>(*panel, "commentBox/emotigramButton"); }));
    EXPECT_EQ(ann.in([&] { return panel->currentState().str(); }), "shopState");
    // Each emotigram shows with its picture.
    auto tiles = [&] {
        // Reads the row anew on every call, since its tiles appear only after the shop has
        // answered. A child that is not a container becomes a null entry, which childNamed
        // accepts.
        return ann.in([&] {
            auto row = childNamed<platform::Container>(panel->emotigramShop(), "emotigrams");
            std::vector<std::shared_ptr<platform::Container>> out;
            for (const auto& tile : row ? row->contentChildren() : std::vector<platform::DisplayObjectPtr>{})
                out.push_back(std::dynamic_pointer_cast<platform::Container>(tile));
            return out;
        });
    };
    // The wait below calls this from within ann.in, while tiles enters the client again, so
    // client.in must allow nested calls.
    auto pictures = [&] {
        std::vector<std::shared_ptr<LazyQueuedImage>> out;
        for (const auto& tile : tiles())
            if (auto picture = childNamed<LazyQueuedImage>(tile, "emotigramPicture")) out.push_back(picture);
        return out;
    };
    ASSERT_TRUE(ann.settle(
        [&] {
            return ann.in([&] {
                // The count is tested first because all_of is true for an empty list and would
                // pass before any tile exists. The size of the content is compared too: a picture
                // that is not broken may still be on its way.
                const auto shown = pictures();
                return shown.size() == 2 && std::all_of(shown.begin(), shown.end(), [](const auto& p) {
                           return !p->isBroken() && p->contentWidth() == SmallWorld::kEmotigramWidth &&
                                  p->contentHeight() == SmallWorld::kEmotigramHeight;
                       });
            });
        },
        30000))
        << "emotigrams offered: " << ann.in([&] { return panel->emotigramProducts().size(); });
    // One request is expected in all: opening the choice asks for its first category and no other.
    const auto requests = small.shopService().catalogRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].tags, std::vector<std::string>{SmallWorld::kEmotigramTag});

    // Ann selects the wink and accepts it: the comment box carries it, the choice closes.
    for (const auto& tile : tiles()) {
        auto toggle = childNamed<platform::Button>(tile, "emotigram");
        ASSERT_NE(toggle, nullptr);
        // The tile is picked by its label and not by its place, so the order of the products does
        // not matter.
        if (ann.in([&] { return toggle->label() == "Wink"; })) click(ann, toggle);
    }
    // An ASSERT in a lambda leaves only the lambda: with no selection the sku is not read, the
    // failure is recorded, and the test goes on after this block.
    ann.in([&] {
        ASSERT_NE(panel->selectedEmotigram(), nullptr);
        EXPECT_EQ(panel->selectedEmotigram()->sku().str(), SmallWorld::kEmotigramWink);
    });
    std::shared_ptr<platform::Button> accept;
    // The button sits one level down, in one of the shop's rows, so every row is searched. A child
    // that is no container turns into null and yields no button.
    ann.in([&] {
        for (const auto& row : panel->emotigramShop()->contentChildren())
            if (auto found = childNamed<platform::Button>(std::dynamic_pointer_cast<platform::Container>(row),
                                                          "emotigramAccept"))
                accept = found;
    });
    ASSERT_NE(accept, nullptr);
    click(ann, accept);
    // Accepting does two things that are checked together: the panel leaves its shop state, and
    // the comment box now holds the chosen product.
    ann.in([&] {
        EXPECT_EQ(panel->currentState().str(), "");
        auto emotigram = testing::named<ActivityCommentBox>(*panel, "commentBox")->emotigramProduct();
        ASSERT_NE(emotigram, nullptr);
        EXPECT_EQ(emotigram->sku().str(), SmallWorld::kEmotigramWink);
    });

    // The comment goes out with it: the world receives the wink's sku.
    ann.in([&] {
        testing::named<ActivityCommentBox>(*panel, "commentBox")->setMessage(Text("Hi Bob ;)"));
        testing::named<ActivityCommentBox>(*panel, "commentBox")->post();
    });
    // post only sets the sending in motion, so the comment's arrival is awaited before its fields
    // are read.
    ASSERT_TRUE(ann.settle([&] { return small.activityStreams().comments().size() == 1; }));
    const auto comment = small.activityStreams().comments()[0];
    EXPECT_EQ(comment.message, "Hi Bob ;)");
    EXPECT_EQ(comment.sku, SmallWorld::kEmotigramWink);
    // Awaited separately, because the world holds the comment before the box needs to have heard
    // of it.
    ASSERT_TRUE(ann.settle([&] {
        return ann.in(
            [&] { return testing::named<ActivityCommentBox>(*panel, "commentBox")->emotigramProduct() == nullptr; });
    })) << "a posted comment lets go of its emotigram";
}

// Takes the privacy setting through a refused save, an accepted one, a reopening of the view and a
// new session, comparing the marked choice with the server's copy along the way.
TEST_F(ActivityStreamEndToEndTest, APrivacyChoiceIsSavedAndReadBackOnTheNextOpening) {
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return signedOn(ann); }));
    // The own stream is in the notification panel's activity tab.
    openStream(ann, kAnn);
    // Waits for the own stream's view as well, so nothing has to be awaited between opening the
    // stream and this call.
    auto settings = openSettings(ann);
    ASSERT_NE(settings, nullptr) << "the own stream view " << (ownStreamView(ann) ? "is there" : "is missing");
    EXPECT_EQ(marked(ann, settings), "EVERYBODY") << "a profile without a setting";

    // A choice the server refuses is not shown as saved.
    world.script(testing::ProfileService::destination, "updateProfile", 1,
                 WorldReply::failure("IllegalState.ProfileLocked", "not now"));
    // Index 2 is "NOBODY" and index 1, used further down, is "FRIENDS".
    click(ann, settings->choiceButtons()[2]);
    // The click marks the choice at once, before the server has answered.
    EXPECT_EQ(marked(ann, settings), "NOBODY");
    // The mark is "NOBODY" at this point, so the condition can hold only after the refused save
    // has put the old choice back. The call count shows that a save was really tried, and tried
    // once.
    ASSERT_TRUE(ann.settle([&] {
        return world.callCount(testing::ProfileService::destination, "updateProfile") == 1 &&
               marked(ann, settings) == "EVERYBODY";
    })) << marked(ann, settings)
        << ", saves " << world.callCount(testing::ProfileService::destination, "updateProfile");
    // The refusal must leave the server's copy as it was, not just the buttons.
    EXPECT_EQ(small.profileService().user(kAnn).activityStreamPrivacySetting, "");

    // Friends only: the choice is saved at the server and in the own profile.
    click(ann, settings->choiceButtons()[1]);
    EXPECT_EQ(marked(ann, settings), "FRIENDS");
    // The scripted refusal was used up by the first save, so this one reaches the stored profile.
    ASSERT_TRUE(
        ann.settle([&] { return small.profileService().user(kAnn).activityStreamPrivacySetting == "FRIENDS"; }));
    // The client's own profile is a second copy of the setting and is awaited by itself, as it
    // need not change at the same moment as the server's.
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([] {
            auto user = Contexts::available(contexts::User);
            auto profile = user ? user->as<IUserHost>().authUser()->profile() : nullptr;
            auto setting = profile ? profile->activityStreamPrivacySetting() : nullptr;
            return setting && setting->val() == "FRIENDS";
        });
    }));

    // Closed and opened again, the settings show the saved choice.
    click(ann, settings->closeButton());
    // The view must really be closed: openSettings opens it only when it is not showing, and would
    // otherwise hand back the same open view with its mark untouched.
    ASSERT_FALSE(ann.in([&] { return ownStreamView(ann)->areSettingsShown(); }));
    settings = openSettings(ann);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(marked(ann, settings), "FRIENDS");

    // The next session reads it from the server's own profile.
    small.signOnService().setReply(SmallWorld::kSignOnToken, WorldReply::ok(small.profileService().ownProfile(kAnn)));
    // The sign-on reply has to be replaced before the restart, since the fixture's reply was made
    // before the choice and does not carry it.
    ann.restart();
    ASSERT_TRUE(ann.settle([&] { return signedOn(ann); }));
    // The new session starts without the stream view, so the stream is opened again and the
    // settings are fetched anew instead of using the old pointer.
    openStream(ann, kAnn);
    settings = openSettings(ann);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(marked(ann, settings), "FRIENDS");
}

}  // namespace
}  // namespace kalvo::app
