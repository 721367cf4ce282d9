#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/context/ContextManager.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/activity/ActivityMessagingData.h"
#include "module/activity/ActivityOtherInstMediator.h"
#include "module/activity/ActivityStreamPanel.h"
#include "module/activity/IActivityMessagingData.h"
#include "module/alert/MessagingData.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ActivityStreams.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::ActivityStreams;
using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
constexpr int32_t kEve = 1003;
constexpr const char* kAlert = "com.kalvo::Alert";
constexpr const char* kBobsStream = "com.kalvo.alert::Activity_1002";

// Ann (1001) and Bob (1002) in the small world; Bob's stream holds three comments of Eve's.
class ActivityStreamEndToEndTest : public ::testing::Test {
protected:
    ActivityStreamEndToEndTest() {
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       WorldReply::ok(testing::SignOnService::profile(kAnn, "Ann")));
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        small.profileService().setUser({.id = kAnn, .name = "Ann"});
        small.profileService().setUser({.id = kBob, .name = "Bob"});
        small.profileService().setUser({.id = kEve, .name = "Eve"});
        small.activityStreams().addComments(kBob, kEve, 3);
    }

    static bool signedOn(WorldClient& client) {
        return client.in([] {
            auto user = Contexts::available("com.kalvo::User");
            auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
            return authUser && authUser->hasProfileData() && authUser->profile();
        });
    }
    static void openStream(WorldClient& client, int32_t owner) {
        client.in([owner] {
            Contexts::resolve({Text(kAlert)}, [owner](const std::vector<Value>& proxies) {
                if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    proxy->as<IActivityController>().openActivityStream(owner);
            });
        });
    }
    // The view of Bob's stream in Ann's client, once its window has made it.
    static std::shared_ptr<ActivityOtherInstMediator> bobsStreamView(WorldClient& client) {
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
    static int32_t unreadActivities(WorldClient& client) {
        return client.in([] {
            auto user = Contexts::available("com.kalvo::User");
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

    // Where the opening of Bob's stream stands, for a failure's message.
    std::string state(WorldClient& client) {
        const std::string contexts = client.in([] {
            std::string streams;
            for (const auto& name : Contexts::getInstance().manager().liveNames())
                if (name.str().find("Activity_") != std::string::npos) streams += " " + name.str();
            return std::string("alert ") + (Contexts::has(kAlert) ? "there" : "missing") + ", stream " +
                   (Contexts::has(kBobsStream) ? "there" : "missing") + " (" + streams + ")";
        });
        auto model = modelOf(bobsStreamView(client));
        return contexts + ", view " + (bobsStreamView(client) ? "there" : "missing") + ", entries " +
               std::to_string(model && model->activityList() ? model->activityList()->length() : 0) + ", pages " +
               std::to_string(world.callCount("NotificationService", "getActivityStream"));
    }

    testing::TestWorld world;
    SmallWorld small{world};
};

TEST_F(ActivityStreamEndToEndTest, AnnCommentsInBobsStreamWindowAndBobCountsItAtOnce) {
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
    ann.advance(500);
    EXPECT_EQ(world.callCount("NotificationService", "getActivityStream"), 1) << "one window per stream owner";

    // Ann comments: her stream window shows the post feedback.
    auto view = bobsStreamView(ann);
    ann.in([&] {
        auto box = view->panel()->commentBox();
        box->setMessage(Text("Hi Bob!"));
        box->post();
    });
    ASSERT_TRUE(ann.settle(
        [&] { return ann.in([&] { return modelOf(view)->activityList()->hasKey(Value(Text("postFeedback"))); }); }));
    ASSERT_EQ(small.activityStreams().comments().size(), 1u);
    EXPECT_EQ(small.activityStreams().comments()[0].author, kAnn);
    EXPECT_EQ(small.activityStreams().comments()[0].owner, kBob);
    EXPECT_EQ(ann.in([&] { return view->panel()->commentBox()->message().str(); }), "");

    // Bob hears of it on his user channel: his count rises at once, the comment is in his stream.
    ASSERT_TRUE(bob.settle([&] { return unreadActivities(bob) == 1; }, 30000))
        << "unread " << unreadActivities(bob) << ", Bob's alert "
        << bob.in([] { return Contexts::has(kAlert) ? "there" : "missing"; }) << ", entries "
        << (ownStream(bob) ? bob.in([&] { return ownStream(bob)->activityList()->length(); }) : 0u) << ", subscribers "
        << world.subscriberCount(ActivityStreams::userDestination, "user.1002");
    auto bobs = ownStream(bob);
    ASSERT_NE(bobs, nullptr);
    bob.in([&] {
        EXPECT_TRUE(bobs->tickerList()->hasKey(Text("posted1")));
        EXPECT_EQ(bobs->activityList()->hasKey(Value(Text("posted1"))), true);
    });

    // His comment alert follows once Ann's profile is in his cache: an envelope on his alert stack.
    auto commentAlert = [&]() -> std::shared_ptr<ActivityCommentMessage> {
        return bob.in([&]() -> std::shared_ptr<ActivityCommentMessage> {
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
            alert = commentAlert();
            return alert != nullptr;
        },
        30000));
    EXPECT_EQ(alert->profileId(), kAnn);
    EXPECT_EQ(alert->name().str(), "Ann");
}

}  // namespace
}  // namespace kalvo::app
